/*
 * Table-driven checks of PathUtils: each path is split into extension, folder, file name and path
 * without extension, then joins and trailing slashes are checked. The cases cover dotted folders,
 * hidden files, trailing dots and slashes, empty and null input, and multibyte UTF-8.
 */
#include "VeltoCore/PathUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace VeltoCore;

namespace
{
struct SPathSplitCase
{
    const char* myPath;
    const char* myExtension;
    const char* myFolder;
    const char* myFileName;
    const char* myWithoutExtension;
};

// A dot marks an extension only in the last component, and not as its first or last character, so
// 'a.d/b', 'a/.profile' and 'a/b.' have none. A root folder stays "/" instead of becoming empty.
const SPathSplitCase g_aPathSplitCases[] = {
    {"a/b/c.txt", "txt", "a/b", "c.txt", "a/b/c"},
    {"c.txt", "txt", "", "c.txt", "c"},
    {"/c.png", "png", "/", "c.png", "/c"},
    {"a/b.tar.gz", "gz", "a", "b.tar.gz", "a/b.tar"},
    {"a.d/b", "", "a.d", "b", "a.d/b"},
    {"a/.profile", "", "a", ".profile", "a/.profile"},
    {"a/b.", "", "a", "b.", "a/b."},
    {"a/b/", "", "a/b", "", "a/b/"},
    {"noext", "", "", "noext", "noext"},
    {"", "", "", "", ""},
    {nullptr, "", "", "", ""},
    // UTF-8 bytes pass through unchanged.
    {"d\xC3\xA9j\xC3\xA0/\xE6\x96\x87\xE4\xBB\xB6.\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "d\xC3\xA9j\xC3\xA0",
     "\xE6\x96\x87\xE4\xBB\xB6.\xC3\xA9t\xC3\xA9", "d\xC3\xA9j\xC3\xA0/\xE6\x96\x87\xE4\xBB\xB6"},
};
} // namespace

TEST(PathUtils, SplitsPathsAsTable)
{
    for(const SPathSplitCase& rCase : g_aPathSplitCases)
    {
        // A null path is replaced with a printable name before it is traced.
        SCOPED_TRACE(rCase.myPath ? rCase.myPath : "(null)");
        EXPECT_EQ(PathUtils::extractExtensionFromPath(rCase.myPath), rCase.myExtension);
        EXPECT_EQ(PathUtils::extractPathFromFullFilename(rCase.myPath), rCase.myFolder);
        EXPECT_EQ(PathUtils::extractPureFileNameFromPath(rCase.myPath), rCase.myFileName);
        EXPECT_EQ(PathUtils::removeExtension(rCase.myPath), rCase.myWithoutExtension);
    }
}

TEST(PathUtils, JoinsWithExactlyOneSlash)
{
    struct SJoinCase
    {
        const char* myFirst;
        const char* mySecond;
        const char* myResult;
    };
    // Slashes on both sides of the seam collapse to one, and an empty side yields the other side
    // unchanged.
    const SJoinCase aCases[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a/", "/b", "a/b"},
        {"", "b", "b"},    {"a", "", "a"},     {"/", "b", "/b"},   {"", "", ""},
    };
    for(const SJoinCase& rCase : aCases)
        EXPECT_EQ(PathUtils::joinPaths(rCase.myFirst, rCase.mySecond), rCase.myResult)
            << rCase.myFirst << " + " << rCase.mySecond;

    std::string strPath = "x";
    PathUtils::ensureTrailingSlash(strPath);
    // The second call adds no further slash, and an empty string gets none.
    PathUtils::ensureTrailingSlash(strPath);
    EXPECT_EQ(strPath, "x/");
    std::string strEmpty;
    PathUtils::ensureTrailingSlash(strEmpty);
    EXPECT_EQ(strEmpty, "");
}

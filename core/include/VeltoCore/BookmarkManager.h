#pragma once
// Remembers the files and folders the user picked in file panels.
//
// Where applications run sandboxed, a picked location must be bookmarked to
// stay accessible after the panel closes. There is no such sandbox here: the
// manager only records the paths, so that the toolkit's calls have the same
// meaning everywhere and the application can ask what the user granted.
// Thread safe.

#include <string>
#include <vector>

namespace VeltoCore
{

class BookmarkManager
{
public:
    // Records a path (as given; a path recorded before is kept once). False
    // for a null or empty path.
    static bool addBookmark(const char* pcsPath);
    static bool addBookmark(const std::string& strPath) { return addBookmark(strPath.c_str()); }
    static bool hasBookmark(const char* pcsPath);
    // The recorded paths, sorted.
    static std::vector<std::string> getBookmarks();
};

} // namespace VeltoCore

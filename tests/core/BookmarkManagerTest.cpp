/*
 * Checks that BookmarkManager keeps one process-wide set of paths. Adding the same path twice,
 * once as a std::string and once as a C string, succeeds both times but stores it once, while null
 * and empty paths are refused.
 */
#include "VeltoCore/BookmarkManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VeltoCore;

TEST(BookmarkManager, RecordsEachPathOnce)
{
    // The record is process-wide: a fresh path per run keeps the test repeatable.
    static int s_iRun = 0;
    // Non-ASCII bytes and a space must reach the record unchanged for the count below to find the
    // path.
    const std::string strPath = "/tmp/bookmark-test/\xC3\xA9t\xC3\xA9 folder " + std::to_string(s_iRun++);
    EXPECT_FALSE(BookmarkManager::hasBookmark(strPath.c_str()));
    EXPECT_TRUE(BookmarkManager::addBookmark(strPath));
    EXPECT_TRUE(BookmarkManager::addBookmark(strPath.c_str()));
    EXPECT_TRUE(BookmarkManager::hasBookmark(strPath.c_str()));
    std::vector<std::string> vecAll = BookmarkManager::getBookmarks();
    EXPECT_EQ(std::count(vecAll.begin(), vecAll.end(), strPath), 1);
    EXPECT_FALSE(BookmarkManager::addBookmark(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(BookmarkManager::addBookmark(""));
    EXPECT_FALSE(BookmarkManager::hasBookmark(nullptr));
}

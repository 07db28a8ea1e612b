/*
 * A process-wide set of bookmarked paths behind a mutex. A path added twice is kept once, and
 * getBookmarks returns a sorted copy.
 */
#include "VeltoCore/BookmarkManager.h"

#include <mutex>
#include <set>

namespace VeltoCore
{

namespace
{
struct SBookmarkManagerState
{
    std::mutex myMutex;
    std::set<std::string> myPaths;
};

SBookmarkManagerState& bookmarkManagerState()
{
    static SBookmarkManagerState theState;
    return theState;
}
} // namespace

bool BookmarkManager::addBookmark(const char* pcsPath)
{
    // Null and empty paths are refused with false; a path that is already present still returns
    // true.
    if(!pcsPath || !pcsPath[0])
        return false;
    SBookmarkManagerState& rState = bookmarkManagerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.myPaths.insert(pcsPath);
    return true;
}

bool BookmarkManager::hasBookmark(const char* pcsPath)
{
    if(!pcsPath)
        return false;
    SBookmarkManagerState& rState = bookmarkManagerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    return rState.myPaths.count(pcsPath) > 0;
}

std::vector<std::string> BookmarkManager::getBookmarks()
{
    SBookmarkManagerState& rState = bookmarkManagerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    // A copy in std::set order, which is ascending by bytes, so the caller can use it without the
    // lock.
    return std::vector<std::string>(rState.myPaths.begin(), rState.myPaths.end());
}

} // namespace VeltoCore

/*
 * Keeps a stack of cursors, each tagged with an id from a process-wide counter that only goes up.
 * The stack starts with an arrow at the bottom, which popCursor never removes. Pushing a cursor
 * shows it and returns its id. Popping needs the top's id and then shows the cursor beneath it.
 */
#include "App/ICursorManager.h"

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoUI
{

std::atomic<int64_t> ICursorManager::theCursorId{0};

ICursorManager::ICursorManager()
{
    myStack.push_back(SCursorItem{CursorArrow, theCursorId.fetch_add(1)});
}

ICursorManager::~ICursorManager() = default;

int64_t ICursorManager::pushCursor(CursorType eType)
{
    // A type outside the valid range returns -1 and changes nothing.
    if(eType < CursorArrow || eType >= CursorNoChange)
        return -1;
    setCursor(eType);
    SCursorItem item{eType, theCursorId.fetch_add(1)};
    myStack.push_back(item);
    return item.myId;
}

void ICursorManager::popCursor(int64_t iId)
{
    // Only the top entry can be popped, and only with its own id, so stale or out-of-order ids are
    // ignored.
    if(iId < 0 || myStack.size() < 2 || myStack.back().myId != iId)
        return;
    myStack.pop_back();
    setCursor(myStack.back().myType);
}

void ICursorManager::restoreLastCursor()
{
    setCursor(myStack.back().myType);
}

void ICursorManager::getCursorFilePath(const char* pcsFileName, bool bWithDensitySuffix, std::string& rPathOut)
{
    std::string strSuffix;
    if(bWithDensitySuffix)
        VeltoCore::ResourceManager::getInstance()->getDensityFileSuffix(strSuffix);
    // The result is the startup path, then "/cursors" followed by the density suffix, then "/" and
    // the file name; a null name leaves the path ending in "/".
    rPathOut = VeltoCore::getAppStartupPath();
    rPathOut += "/cursors";
    rPathOut += strSuffix;
    rPathOut += "/";
    rPathOut += pcsFileName ? pcsFileName : "";
}

} // namespace VeltoUI

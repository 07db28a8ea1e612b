#include "App/ICursorManager.h"

#include "VeltoCore/AppPaths.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoUI
{

std::atomic<long long> ICursorManager::theCursorId{0};

ICursorManager::~ICursorManager() = default;

long long ICursorManager::pushCursor(CursorType eType)
{
    if(eType < CursorArrow || eType >= CursorNoChange)
        return -1;
    setCursor(eType);
    SCursorItem item;
    item.myType = eType;
    item.myId = theCursorId.fetch_add(1);
    myStack.push_back(item);
    return item.myId;
}

void ICursorManager::popCursor(long long iId)
{
    if(iId < 0 || myStack.size() < 2 || myStack.back().myId != iId)
        return;
    myStack.pop_back();
    setCursor(myStack.back().myType);
}

CursorType ICursorManager::getTopCursor() const
{
    return myStack.empty() ? CursorArrow : myStack.back().myType;
}

void ICursorManager::getCursorFilePath(const char* pcsFileName, bool bWithDensitySuffix, std::string& rPathOut)
{
    std::string strSuffix;
    if(bWithDensitySuffix)
        VeltoCore::ResourceManager::getInstance()->getDensityFileSuffix(strSuffix);
    rPathOut = VeltoCore::getAppStartupPath();
    rPathOut += "/cursors";
    rPathOut += strSuffix;
    rPathOut += "/";
    rPathOut += pcsFileName ? pcsFileName : "";
}

} // namespace VeltoUI

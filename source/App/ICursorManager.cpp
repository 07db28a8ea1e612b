#include "App/ICursorManager.h"

namespace VeltoUI
{

int64_t ICursorManager::theCursorId = 0;

ICursorManager::ICursorManager()
{
    myStack.push_back(SCursorItem{CursorArrow, theCursorId++});
}

ICursorManager::~ICursorManager() = default;

int64_t ICursorManager::pushCursor(CursorType eType)
{
    if(eType < CursorArrow || eType >= CursorNoChange)
        return -1;
    setCursor(eType);
    int64_t iId = theCursorId++;
    myStack.push_back(SCursorItem{eType, iId});
    return iId;
}

void ICursorManager::popCursor(int64_t iId)
{
    if(iId < 0 || myStack.size() < 2 || myStack.back().myId != iId)
        return;
    myStack.pop_back();
    setCursor(myStack.back().myType);
}

void ICursorManager::restoreLastCursor()
{
    setCursor(myStack.back().myType);
}

} // namespace VeltoUI

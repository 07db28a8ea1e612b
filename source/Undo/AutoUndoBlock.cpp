/*
 * On destruction, ends its undo block in the current manager unless the held id is negative.
 */
#include "Undo/AutoUndoBlock.h"

#include "Undo/UndoManager.h"

namespace VeltoUI
{

AutoUndoBlock::~AutoUndoBlock()
{
    if(myBlockId >= 0)
        UndoManager::endUndoBlockInCurrentManager(myBlockId, myWindow, myObject, nullptr);
}

} // namespace VeltoUI

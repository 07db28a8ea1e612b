/*
 * Opens a container undo block when constructed and ends it when destroyed. The block lives either
 * in a given manager or in the one found for a window and object. A negative id, from the default
 * constructor or from a refused open, makes the destructor do nothing.
 */
#include "Undo/AutoUndoContainerBlock.h"

#include "Undo/UndoManager.h"

namespace VeltoUI
{

AutoUndoContainerBlock::AutoUndoContainerBlock(const char* pcsName, UndoManager* pManager, const char* pcsType)
    : myBlockId(UndoManager::addContainerBlockItemToManager(pManager, pcsName, pcsType)), myWindow(nullptr),
      myObject(nullptr), myManager(pManager)
{
}

AutoUndoContainerBlock::AutoUndoContainerBlock(const char* pcsName, Window* pWindow, VeltoCore::IBaseObject* pObject,
                                               const char* pcsType)
    : myBlockId(UndoManager::addContainerBlockItem(pcsName, pWindow, pObject, pcsType)), myWindow(pWindow),
      myObject(pObject), myManager(nullptr)
{
}

AutoUndoContainerBlock::AutoUndoContainerBlock()
    : myBlockId(-1), myWindow(nullptr), myObject(nullptr), myManager(nullptr)
{
}

AutoUndoContainerBlock::~AutoUndoContainerBlock()
{
    if(myBlockId >= 0)
        UndoManager::endUndoBlockInCurrentManager(myBlockId, myWindow, myObject, myManager);
}

} // namespace VeltoUI

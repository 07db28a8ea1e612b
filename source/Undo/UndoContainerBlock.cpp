/*
 * An undo block that also keeps a container type string, which is empty when none is given; all
 * undo behaviour comes from UndoBlock.
 */
#include "Undo/UndoContainerBlock.h"

namespace VeltoUI
{

UndoContainerBlock::UndoContainerBlock(UndoBlock* pParent, UndoManager* pManager, const char* pcsName,
                                       const char* pcsContainerType)
    : UndoBlock(pParent, pManager, pcsName), myContainerType(pcsContainerType ? pcsContainerType : "")
{
}

UndoContainerBlock::~UndoContainerBlock() = default;

} // namespace VeltoUI

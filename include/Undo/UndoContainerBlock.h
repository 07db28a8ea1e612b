#pragma once
// The block a control opens for a whole gesture (a table row drag, a gradient
// edit, a sliding-stops drag); its items are the single changes. Its type is
// the gesture's kind, so a following gesture of the same kind within one
// second can join it.

#include <string>

#include "Undo/UndoBlock.h"

namespace VeltoUI
{

class UndoContainerBlock : public UndoBlock
{
public:
    // A null type reads as "".
    UndoContainerBlock(UndoBlock* pParent, UndoManager* pManager, const char* pcsName, const char* pcsContainerType);
    ~UndoContainerBlock() override;

    const char* getType() const override { return myContainerType.c_str(); }

private:
    std::string myContainerType;
};

} // namespace VeltoUI

#pragma once
// Ends, when the scope ends, the block that an undo item was added to:
// controls keep the id that addUndoItemToCurrentManager answered in it.

#include <cstdint>

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

class Window;

struct AutoUndoBlock
{
    explicit AutoUndoBlock(int64_t iBlockId = -1, Window* pWindow = nullptr, VeltoCore::IBaseObject* pObject = nullptr)
        : myBlockId(iBlockId), myWindow(pWindow), myObject(pObject)
    {
    }
    // Ends the block in the current manager when the id is 0 or more.
    ~AutoUndoBlock();

    // A copy would end the block twice.
    AutoUndoBlock(const AutoUndoBlock&) = delete;
    AutoUndoBlock& operator=(const AutoUndoBlock&) = delete;

    int64_t myBlockId;
    Window* myWindow;
    VeltoCore::IBaseObject* myObject;
};

} // namespace VeltoUI

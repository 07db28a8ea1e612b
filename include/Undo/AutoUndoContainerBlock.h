#pragma once
// Opens a container undo block for the lifetime of a scope (a whole gesture of
// a control) and ends it when the scope ends. Items added in between land in
// the block.

#include <cstdint>

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

class UndoManager;
class Window;

class AutoUndoContainerBlock
{
public:
    // A block in the given manager (none when it is null or busy).
    AutoUndoContainerBlock(const char* pcsName, UndoManager* pManager, const char* pcsType);
    // A block in the current manager for the window and object.
    AutoUndoContainerBlock(const char* pcsName, Window* pWindow, VeltoCore::IBaseObject* pObject, const char* pcsType);
    // No block.
    AutoUndoContainerBlock();
    // Ends the block, when one was opened.
    virtual ~AutoUndoContainerBlock();

    AutoUndoContainerBlock(const AutoUndoContainerBlock&) = delete;
    AutoUndoContainerBlock& operator=(const AutoUndoContainerBlock&) = delete;

    // The block's id; -1 when none was opened.
    int64_t getBlockId() const { return myBlockId; }

private:
    int64_t myBlockId;
    Window* myWindow;
    VeltoCore::IBaseObject* myObject;
    UndoManager* myManager;
};

} // namespace VeltoUI

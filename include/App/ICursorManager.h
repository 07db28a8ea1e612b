#pragma once
// A window's stack of pointer shapes. Elements push the shape they want while
// the pointer is over them or while they drag, and pop it by the id the push
// answered; the shape on top is the one shown. The host layer supplies the
// concrete manager (showing a shape is a native call) and pushes the arrow
// when it makes one, so the stack has a bottom entry that is never popped.
//
// Main thread only, like the cursors themselves.

#include <atomic>
#include <string>
#include <vector>

#include "osx/CursorType.h"

namespace VeltoUI
{

struct SCursorItem
{
    CursorType myType = CursorArrow;
    long long myId = 0;
};

class ICursorManager
{
public:
    ICursorManager() = default;
    virtual ~ICursorManager();
    ICursorManager(const ICursorManager&) = delete;
    ICursorManager& operator=(const ICursorManager&) = delete;

    // Shows the shape (the host's native call).
    virtual void setCursor(CursorType eType) = 0;

    // Shows the shape and pushes it; the answer is the id to pop it with.
    // CursorNoChange (and any value outside 0..16) changes nothing and
    // answers -1.
    long long pushCursor(CursorType eType);
    // Pops the push with this id when it is on top and is not the bottom
    // entry, and shows the shape below. Any other id is ignored.
    void popCursor(long long iId);

    int getStackSize() const { return static_cast<int>(myStack.size()); }
    // The shape on top; the arrow for an empty stack.
    CursorType getTopCursor() const;

    // Where the image of a cursor lives: the application's data folder, then
    // "cursors" (with the density suffix appended to the folder name when
    // asked: "cursors@2x"), then the file name.
    static void getCursorFilePath(const char* pcsFileName, bool bWithDensitySuffix, std::string& rPathOut);

protected:
    std::vector<SCursorItem> myStack;

    // The running id of pushes, shared by every window's manager.
    static std::atomic<long long> theCursorId;
};

} // namespace VeltoUI

#pragma once
// A window's stack of pointer shapes. Elements push the shape they want while
// the pointer is over them or while they drag, and pop it by the id the push
// answered; the shape on top is the one shown. The host layer supplies the
// concrete manager (showing a shape is a native call). The bottom entry, the
// arrow pushed when the manager is made, is never popped.
//
// Threads: under the global lock (input on the main thread, element ticks on
// the frame-loop thread); the push counter is shared by every window.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "osx/CursorType.h"

namespace VeltoUI
{

struct SCursorItem
{
    CursorType myType = CursorArrow;
    int64_t myId = 0;
};

class ICursorManager
{
public:
    // Pushes the arrow as the bottom entry; subclasses show it once they can
    // (a virtual call made here would not reach them).
    ICursorManager();
    virtual ~ICursorManager();
    ICursorManager(const ICursorManager&) = delete;
    ICursorManager& operator=(const ICursorManager&) = delete;

    // Shows the shape (the host's native call).
    virtual void setCursor(CursorType eType) = 0;

    // Shows the shape and pushes it; the answer is the id to pop it with.
    // CursorNoChange (and any value outside the table) changes nothing and
    // answers -1.
    int64_t pushCursor(CursorType eType);
    // Pops the push with this id when it is on top and is not the bottom
    // entry, and shows the shape below. Any other id is ignored.
    void popCursor(int64_t iId);
    // Shows the top entry's shape again.
    void restoreLastCursor();

    const std::vector<SCursorItem>& getStack() const { return myStack; }
    int getStackSize() const { return static_cast<int>(myStack.size()); }
    // The shape on top.
    CursorType getTopCursor() const { return myStack.back().myType; }

    // Where the image of a cursor lives: the application's data folder, then
    // "cursors" (with the density suffix appended to the folder name when
    // asked: "cursors@2x"), then the file name.
    static void getCursorFilePath(const char* pcsFileName, bool bWithDensitySuffix, std::string& rPathOut);

private:
    std::vector<SCursorItem> myStack;

    static std::atomic<int64_t> theCursorId;
};

} // namespace VeltoUI

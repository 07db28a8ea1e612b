#pragma once
// The stack of pointer shapes of a window. The host layer supplies the
// concrete manager (setCursor shows a shape); elements push their cursor when
// the pointer glides over them and pop it by the id the push answered. The
// bottom entry (the default arrow, pushed when the manager is made) is never
// popped.
//
// Threads: under the global lock (input on the main thread, element ticks on
// the frame-loop thread), which also guards the process-wide push counter.

#include <cstdint>
#include <vector>

#include "osx/CursorType.h"

namespace VeltoUI
{

struct SCursorItem
{
    CursorType myType;
    int64_t myId;
};

class ICursorManager
{
public:
    // Pushes the default cursor (shape 0) as the bottom entry; subclasses
    // show it once they can.
    ICursorManager();
    virtual ~ICursorManager();
    ICursorManager(const ICursorManager&) = delete;
    ICursorManager& operator=(const ICursorManager&) = delete;

    // Shows the shape.
    virtual void setCursor(CursorType eType) = 0;

    // -1 and nothing for CursorNoChange (and shapes outside the table);
    // otherwise shows the shape, pushes it and answers its id.
    int64_t pushCursor(CursorType eType);
    // Pops the top entry when its id is iId and it is not the bottom one, then
    // shows the new top. Any other id changes nothing.
    void popCursor(int64_t iId);
    // Shows the top entry's shape again.
    void restoreLastCursor();
    const std::vector<SCursorItem>& getStack() const { return myStack; }

    // The next push id (process-wide, from 0).
    static int64_t theCursorId;

private:
    std::vector<SCursorItem> myStack;
};

} // namespace VeltoUI

#pragma once
// Which OpenGL context is current on the calling thread, as the platform's
// own contexts report it when they are made, made current, released and
// destroyed (HeadlessGLContext, the SDL windows). Code that keeps a record
// of GL state (what was last handed to OpenGL, names of textures) keys it by
// getCurrent(), so that what was set in one context is never taken for the
// state of another.
//
// Contexts are told apart by serials that are never handed out twice: a new
// context never inherits what was recorded for one that went before it, even
// at the same address. A context made current by other means (a host that
// calls EGL itself) is not seen: such code tells the records itself (for the
// toolkit's state record, OpenGLStateCleaner::invalidate()).
//
// Any thread. The current serial is per thread, as current contexts are.

#include <cstdint>

namespace Platform
{

class GLCurrentContext
{
public:
    // No context current on this thread, or one the platform did not make.
    static constexpr uint64_t NoContext = 0;

    // A serial for a context being made: never NoContext, never reused.
    static uint64_t newSerial();
    // The context now current on the calling thread (NoContext: none).
    static void noteCurrent(uint64_t iSerial);
    // The context current on the calling thread.
    static uint64_t getCurrent();
    // The context is gone. On the calling thread it is current no more.
    static void noteDestroyed(uint64_t iSerial);
    // Whether the serial was handed out and its context is not destroyed.
    static bool isAlive(uint64_t iSerial);
    // How many contexts were destroyed since the program started, so that a
    // record keyed by serials knows when to drop the entries of dead ones.
    static uint64_t getDestroyedCount();
};

} // namespace Platform

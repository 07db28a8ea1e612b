#pragma once
// The process-wide record of the OpenGL state that the rendering code sets
// most often: the three client-array pointers, the line width and the scissor
// box. Every client-array pointer of the toolkit is set through it, and each
// setter reaches OpenGL only when the requested values differ from the ones
// recorded, so that unchanged state is not sent again.
//
// Client state is never enabled or disabled here: the window enables the
// vertex, texture-coordinate and colour arrays once, and the flat drawing
// state turns the texture-coordinate array off and on.
//
// Each GL context has state of its own, and every window has its own
// context: the record holds for one context only. Every setter first checks
// which context is current on the calling thread (Platform::GLCurrentContext,
// which the platform's contexts keep) and forgets the record when it was
// made in another one, so that a value set in one window is never taken for
// the state of the next. Code that sets these values with OpenGL directly,
// or makes a context current by other means than the platform's, calls
// invalidate() afterwards so that the next setter reaches OpenGL again.
//
// Render thread only (the thread that holds the toolkit's global lock); the
// statics have no lock.

#include "Platform/GLCurrentContext.h"

#include <cstdint>

namespace VeltoUI
{

class OpenGLStateCleaner
{
public:
    // glVertexPointer, glTexCoordPointer and glColorPointer, each only when
    // one of the four values differs from the recorded ones. Return true when
    // OpenGL was called.
    static bool setVertexPointer(int iSize, int iType, int iStride, const void* pPointer);
    static bool setTexCoordPointer(int iSize, int iType, int iStride, const void* pPointer);
    static bool setColorPointer(int iSize, int iType, int iStride, const void* pPointer);

    // glLineWidth when the width differs from the recorded one.
    static bool setLineWidth(float fWidth);

    // glScissor when the box differs from the recorded one. The scissor test
    // itself is switched by the caller.
    static bool setScissorBox(int iX, int iY, int iWidth, int iHeight);

    // Forgets every recorded value (pointers null, sizes 0, line width -1,
    // box (-1, -1, 0, 0)), so that the next setter of each reaches OpenGL.
    static void invalidate();
    // Forgets the record when it was made in another context than the one
    // current on this thread; every setter does this first.
    static void followCurrentContext()
    {
        const uint64_t iContext = Platform::GLCurrentContext::getCurrent();
        if(iContext != theRecordContext)
            adoptContext(iContext);
    }

    // The recorded values, in the order the setters take them.
    static const void* theVPpointer;
    static int theVPsize;
    static int theVPstride;
    static int theVPtype;

    static const void* theTXpointer;
    static int theTXsize;
    static int theTXstride;
    static int theTXtype;

    static const void* theCLpointer;
    static int theCLsize;
    static int theCLstride;
    static int theCLtype;

    static float theLINEwidth;

    static int theSCIx;
    static int theSCIy;
    static int theSCIwidth;
    static int theSCIheight;

    // How many calls reached OpenGL since the program started: client-array
    // pointers, line widths and scissor boxes. Statistics for tests and
    // benchmarks; never reset.
    static long long thePointerCallCount;
    static long long theLineWidthCallCount;
    static long long theScissorCallCount;
    // How many times the record was forgotten because another context had
    // become current; never reset.
    static long long theContextChangeCount;

private:
    static void adoptContext(uint64_t iContext);

    // The context the record describes; none at first, so that the first
    // setter adopts the current one.
    static uint64_t theRecordContext;
};

} // namespace VeltoUI

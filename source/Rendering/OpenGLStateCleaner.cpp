/*
 * Keeps a process-wide record of the vertex, texture-coordinate and colour array pointers, the
 * line width and the scissor box last given to OpenGL, and skips the GL call when the same values
 * are set again. Each setter first calls followCurrentContext and then compares its arguments with
 * the record. On a difference it issues the GL call, stores the values, counts the call and
 * returns true. invalidate resets the record and ties it to the current context; adoptContext does
 * the same for a given context and counts the switch.
 */
#include "Rendering/OpenGLStateCleaner.h"

#include <GL/gl.h>

namespace VeltoUI
{

// A size of 0 is no valid array size for these GL calls, so any real pointer call differs from
// this record and is sent.
const void* OpenGLStateCleaner::theVPpointer = nullptr;
int OpenGLStateCleaner::theVPsize = 0;
int OpenGLStateCleaner::theVPstride = 0;
int OpenGLStateCleaner::theVPtype = 0;

const void* OpenGLStateCleaner::theTXpointer = nullptr;
int OpenGLStateCleaner::theTXsize = 0;
int OpenGLStateCleaner::theTXstride = 0;
int OpenGLStateCleaner::theTXtype = 0;

const void* OpenGLStateCleaner::theCLpointer = nullptr;
int OpenGLStateCleaner::theCLsize = 0;
int OpenGLStateCleaner::theCLstride = 0;
int OpenGLStateCleaner::theCLtype = 0;

// glLineWidth refuses -1, so the first real width always differs from the record and is sent.
float OpenGLStateCleaner::theLINEwidth = -1.0f;

// A box of (-1, -1, 0, 0) is the forgotten state: any other box differs and is sent.
int OpenGLStateCleaner::theSCIx = -1;
int OpenGLStateCleaner::theSCIy = -1;
int OpenGLStateCleaner::theSCIwidth = 0;
int OpenGLStateCleaner::theSCIheight = 0;

long long OpenGLStateCleaner::thePointerCallCount = 0;
long long OpenGLStateCleaner::theLineWidthCallCount = 0;
long long OpenGLStateCleaner::theScissorCallCount = 0;
long long OpenGLStateCleaner::theContextChangeCount = 0;

// All bits set stands for no context recorded yet.
uint64_t OpenGLStateCleaner::theRecordContext = ~uint64_t{0};

void OpenGLStateCleaner::adoptContext(uint64_t iContext)
{
    // What was recorded describes the context that was current then; in
    // this one any value may be set.
    invalidate();
    theRecordContext = iContext;
    theContextChangeCount++;
}

bool OpenGLStateCleaner::setVertexPointer(int iSize, int iType, int iStride, const void* pPointer)
{
    followCurrentContext();
    // Only the address is compared. Client arrays are read at draw time, so new contents at the
    // same address need no new call.
    if(pPointer == theVPpointer && iSize == theVPsize && iStride == theVPstride && iType == theVPtype)
        return false;
    glVertexPointer(iSize, static_cast<GLenum>(iType), iStride, pPointer);
    theVPpointer = pPointer;
    theVPsize = iSize;
    theVPstride = iStride;
    theVPtype = iType;
    thePointerCallCount++;
    return true;
}

bool OpenGLStateCleaner::setTexCoordPointer(int iSize, int iType, int iStride, const void* pPointer)
{
    followCurrentContext();
    if(pPointer == theTXpointer && iSize == theTXsize && iStride == theTXstride && iType == theTXtype)
        return false;
    glTexCoordPointer(iSize, static_cast<GLenum>(iType), iStride, pPointer);
    theTXpointer = pPointer;
    theTXsize = iSize;
    theTXstride = iStride;
    theTXtype = iType;
    thePointerCallCount++;
    return true;
}

bool OpenGLStateCleaner::setColorPointer(int iSize, int iType, int iStride, const void* pPointer)
{
    followCurrentContext();
    if(pPointer == theCLpointer && iSize == theCLsize && iStride == theCLstride && iType == theCLtype)
        return false;
    glColorPointer(iSize, static_cast<GLenum>(iType), iStride, pPointer);
    theCLpointer = pPointer;
    theCLsize = iSize;
    theCLstride = iStride;
    theCLtype = iType;
    thePointerCallCount++;
    return true;
}

bool OpenGLStateCleaner::setLineWidth(float fWidth)
{
    followCurrentContext();
    if(fWidth == theLINEwidth)
        return false;
    glLineWidth(fWidth);
    theLINEwidth = fWidth;
    theLineWidthCallCount++;
    return true;
}

bool OpenGLStateCleaner::setScissorBox(int iX, int iY, int iWidth, int iHeight)
{
    followCurrentContext();
    // Identical values return false with no GL call, so callers may set state before each draw
    // without cost.
    if(iX == theSCIx && iY == theSCIy && iWidth == theSCIwidth && iHeight == theSCIheight)
        return false;
    // OpenGL refuses a negative size (GL_INVALID_VALUE) and keeps its old
    // box; an empty box clips everything, which is what such a rectangle means.
    glScissor(iX, iY, iWidth < 0 ? 0 : iWidth, iHeight < 0 ? 0 : iHeight);
    // The record keeps the size as asked, so a later call with the same negative size is also
    // skipped.
    theSCIx = iX;
    theSCIy = iY;
    theSCIwidth = iWidth;
    theSCIheight = iHeight;
    theScissorCallCount++;
    return true;
}

void OpenGLStateCleaner::invalidate()
{
    // The record is of the current context from now on: forgotten, it holds
    // for any.
    theRecordContext = Platform::GLCurrentContext::getCurrent();
    theVPpointer = nullptr;
    theVPsize = 0;
    theVPstride = 0;
    theVPtype = 0;
    theTXpointer = nullptr;
    theTXsize = 0;
    theTXstride = 0;
    theTXtype = 0;
    theCLpointer = nullptr;
    theCLsize = 0;
    theCLstride = 0;
    theCLtype = 0;
    theLINEwidth = -1.0f;
    theSCIx = -1;
    theSCIy = -1;
    theSCIwidth = 0;
    theSCIheight = 0;
}

} // namespace VeltoUI

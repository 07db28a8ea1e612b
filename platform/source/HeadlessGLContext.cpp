/*
 * Provides an offscreen OpenGL context through EGL, drawing into its own framebuffer object.
 * create binds the desktop GL API and asks for a compatibility context, retrying without
 * attributes. It adds a small pbuffer only when surfaceless contexts are unsupported, makes the
 * context current, checks the version and profile, then builds a framebuffer with colour and
 * depth-stencil renderbuffers. Every failure goes through fail, which stores the reason and calls
 * destroy to release what was built. Serials registered with GLCurrentContext record which context
 * is current on each thread, and readPixels and writePNG read the framebuffer back through
 * FramebufferReader.
 */
#include "Platform/HeadlessGLContext.h"

#include "Platform/EGLConnection.h"
#include "Platform/FramebufferReader.h"
#include "Platform/GLCurrentContext.h"
#include "Platform/ImageDecoder.h"
#include "Platform/PngWriter.h"

#include "VeltoCore/Logger.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace Platform
{

namespace
{
// Both sides must lie from 1 to g_iMaxImageDimension.
bool headlessContextSizeInRange(int iWidth, int iHeight)
{
    return iWidth >= 1 && iHeight >= 1 && iWidth <= g_iMaxImageDimension && iHeight <= g_iMaxImageDimension;
}

const char* headlessContextGLString(GLenum eName)
{
    const GLubyte* pText = glGetString(eName);
    // A null result, for example when no context is current, becomes an empty string, so callers
    // can always concatenate or parse it.
    return pText ? reinterpret_cast<const char*>(pText) : "";
}
} // namespace

HeadlessGLContext::HeadlessGLContext()
{
    // The connection is created before any context exists, so that it is
    // still there when the last context goes.
    EGLConnection::getInstance();
}

HeadlessGLContext::~HeadlessGLContext()
{
    destroy();
}

// fail returns false, so create and its helpers can write return fail(...); destroy also undoes a
// half-built context.
bool HeadlessGLContext::fail(const std::string& strWhy)
{
    myFailure = strWhy;
    VeltoCore::Logger::log(VeltoCore::LogLevelError, "HeadlessGLContext: %s", strWhy.c_str());
    destroy();
    return false;
}

bool HeadlessGLContext::create(int iWidth, int iHeight)
{
    // Calling create again first tears down the previous context and clears the last failure.
    destroy();
    myFailure.clear();
    if(!headlessContextSizeInRange(iWidth, iHeight))
    {
        char acBuffer[128];
        std::snprintf(acBuffer, sizeof(acBuffer), "cannot create a %d x %d framebuffer (sides must be 1 to %d)", iWidth,
                      iHeight, g_iMaxImageDimension);
        return fail(acBuffer);
    }

    EGLConnection& rConnection = EGLConnection::getInstance();
    if(!rConnection.ensureInitialized())
        return fail("no EGL display: " + rConnection.getFailure());
    myDisplay = rConnection.getDisplay();

    // The API is bound per thread; contexts are created for the API bound on
    // the creating thread.
    if(!eglBindAPI(EGL_OPENGL_API))
        return fail("eglBindAPI(EGL_OPENGL_API) failed");
    const EGLint aCompatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // The first attempt asks for a compatibility profile by attribute.
    myContext = eglCreateContext(myDisplay, rConnection.getConfig(), EGL_NO_CONTEXT, aCompatibility);
    if(!myContext)
    {
        // EGL 1.4 without EGL_KHR_create_context knows no profile attribute;
        // its desktop contexts are compatibility contexts anyway.
        const EGLint aNone[] = {EGL_NONE};
        myContext = eglCreateContext(myDisplay, rConnection.getConfig(), EGL_NO_CONTEXT, aNone);
    }
    // A serial is issued only once a context exists, which also registers it as live.
    if(myContext)
        mySerial = GLCurrentContext::newSerial();
    if(!myContext)
    {
        char acBuffer[96];
        std::snprintf(acBuffer, sizeof(acBuffer), "eglCreateContext failed (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
        return fail(acBuffer);
    }

    // The pbuffer is used only to make the context current; its 16 x 16 size does not limit
    // drawing into the framebuffer object.
    if(!rConnection.getSupportsNoSurface())
    {
        // Only there to make the context current; drawing goes to our own
        // framebuffer object.
        const EGLint aPbuffer[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        mySurface = eglCreatePbufferSurface(myDisplay, rConnection.getConfig(), aPbuffer);
        if(!mySurface)
        {
            char acBuffer[96];
            std::snprintf(acBuffer, sizeof(acBuffer), "eglCreatePbufferSurface failed (EGL error 0x%04x)",
                          static_cast<unsigned>(eglGetError()));
            return fail(acBuffer);
        }
    }

    // When surfaceless contexts are supported, mySurface is still null, so the context is made
    // current with no surface.
    if(!eglMakeCurrent(myDisplay, mySurface, mySurface, myContext))
    {
        char acBuffer[96];
        std::snprintf(acBuffer, sizeof(acBuffer), "eglMakeCurrent failed (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
        return fail(acBuffer);
    }
    GLCurrentContext::noteCurrent(mySerial);
    // The version and renderer text is reused in later failure messages.
    myDescription = std::string(headlessContextGLString(GL_VERSION)) + ", " + headlessContextGLString(GL_RENDERER);
    if(!checkCompatibilityProfile())
        return false;

    // The size is stored first because allocateBuffers reads myWidth and myHeight.
    myWidth = iWidth;
    myHeight = iHeight;
    if(!createFramebuffer())
        return false;
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "HeadlessGLContext: %d x %d on %s (%s display)", myWidth, myHeight,
                           myDescription.c_str(), rConnection.getPlatformName().c_str());
    return true;
}

bool HeadlessGLContext::checkCompatibilityProfile()
{
    int iMajor = 0;
    int iMinor = 0;
    // A version string such as "4.6 (Compatibility Profile)" parses to 4 and 6; text with no
    // major.minor number fails.
    if(std::sscanf(headlessContextGLString(GL_VERSION), "%d.%d", &iMajor, &iMinor) != 2)
        return fail("cannot read the OpenGL version of the context (" + myDescription + ")");
    // Framebuffer objects with a packed depth-stencil buffer are core in 3.0.
    if(iMajor < 3)
        return fail("OpenGL 3.0 or later is needed for framebuffer objects, the context has " + myDescription);

    bool bCompatible = true;
    // Versions from 3.2 report the profile mask, 3.1 is compatible only with GL_ARB_compatibility,
    // and 3.0 is taken as compatible.
    if(iMajor > 3 || (iMajor == 3 && iMinor >= 2))
    {
        GLint iProfile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &iProfile);
        bCompatible = (iProfile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0;
    }
    else if(iMajor == 3 && iMinor == 1)
    {
        bCompatible = false;
        GLint iCount = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &iCount);
        // The scan stops at the first matching extension.
        for(GLint i = 0; i < iCount && !bCompatible; i++)
        {
            const GLubyte* pName = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
            bCompatible = pName && std::strcmp(reinterpret_cast<const char*>(pName), "GL_ARB_compatibility") == 0;
        }
    }
    if(!bCompatible)
        return fail("the context has no fixed-function pipeline (not a compatibility profile): " + myDescription);
    return true;
}

bool HeadlessGLContext::createFramebuffer()
{
    glGenFramebuffers(1, &myFramebuffer);
    glGenRenderbuffers(1, &myColorBuffer);
    glGenRenderbuffers(1, &myDepthStencilBuffer);
    // Storage is given to both renderbuffers before they are attached, so the completeness check
    // sees their final format and size.
    allocateBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, myDepthStencilBuffer);
    GLenum eStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if(eStatus != GL_FRAMEBUFFER_COMPLETE)
    {
        char acBuffer[128];
        std::snprintf(acBuffer, sizeof(acBuffer), "the framebuffer object is incomplete (status 0x%04x) on ",
                      static_cast<unsigned>(eStatus));
        return fail(acBuffer + myDescription);
    }
    // Drawing and reading both go to the colour attachment.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, myWidth, myHeight);
    return true;
}

void HeadlessGLContext::allocateBuffers()
{
    glBindRenderbuffer(GL_RENDERBUFFER, myColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, myWidth, myHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, myDepthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, myWidth, myHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// GL objects are deleted only when this context is current on the calling thread; otherwise the
// make-current call is skipped.
void HeadlessGLContext::destroy()
{
    if(myContext)
    {
        if(isCurrent())
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if(myFramebuffer)
                glDeleteFramebuffers(1, &myFramebuffer);
            GLuint aBuffers[2] = {myColorBuffer, myDepthStencilBuffer};
            glDeleteRenderbuffers(2, aBuffers);
            eglMakeCurrent(myDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            GLCurrentContext::noteCurrent(GLCurrentContext::NoContext);
        }
        // A context still current on another thread goes when that thread
        // releases it; its objects go with it.
        eglDestroyContext(myDisplay, myContext);
    }
    if(mySurface)
        eglDestroySurface(myDisplay, mySurface);
    // A serial already cleared to 0, or already removed, changes no count, so a second destroy,
    // such as fail followed by the destructor, is harmless.
    GLCurrentContext::noteDestroyed(mySerial);
    mySerial = 0;
    myContext = nullptr;
    mySurface = nullptr;
    myFramebuffer = 0;
    myColorBuffer = 0;
    myDepthStencilBuffer = 0;
    myWidth = 0;
    myHeight = 0;
    myDescription.clear();
}

bool HeadlessGLContext::isCurrent() const
{
    return myContext && eglGetCurrentContext() == myContext;
}

bool HeadlessGLContext::makeCurrent()
{
    if(!myContext)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "HeadlessGLContext: cannot make current, there is no context");
        return false;
    }
    // eglMakeCurrent is skipped when already current, but the serial is noted and the framebuffer
    // rebound every time, since the caller may have bound another.
    if(!isCurrent() && !eglMakeCurrent(myDisplay, mySurface, mySurface, myContext))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "HeadlessGLContext: eglMakeCurrent failed (EGL error 0x%04x)",
                               static_cast<unsigned>(eglGetError()));
        return false;
    }
    GLCurrentContext::noteCurrent(mySerial);
    bindFramebuffer();
    return true;
}

void HeadlessGLContext::releaseCurrent()
{
    if(isCurrent())
    {
        eglMakeCurrent(myDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        GLCurrentContext::noteCurrent(GLCurrentContext::NoContext);
    }
}

void HeadlessGLContext::bindFramebuffer()
{
    if(myFramebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
}

bool HeadlessGLContext::resize(int iWidth, int iHeight)
{
    if(!headlessContextSizeInRange(iWidth, iHeight))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "HeadlessGLContext: cannot resize to %d x %d (sides must be 1 to %d)",
                               iWidth, iHeight, g_iMaxImageDimension);
        return false;
    }
    if(!makeCurrent())
        return false;
    // Storage is reallocated only when the size changes; a same-size call only resets the
    // viewport.
    if(iWidth != myWidth || iHeight != myHeight)
    {
        myWidth = iWidth;
        myHeight = iHeight;
        allocateBuffers();
    }
    glViewport(0, 0, myWidth, myHeight);
    return true;
}

bool HeadlessGLContext::readPixels(SImageRGBA& rImage)
{
    rImage.clear();
    if(!makeCurrent())
        return false;
    // The image comes back top row first, at the current framebuffer size.
    return FramebufferReader::read(myFramebuffer, GL_COLOR_ATTACHMENT0, myWidth, myHeight, rImage);
}

bool HeadlessGLContext::writePNG(const char* pcsPath)
{
    SImageRGBA frame;
    if(!readPixels(frame))
        return false;
    // The file is written only if the read succeeded; otherwise false is returned and no file is
    // written.
    return PngWriter::writeFile(pcsPath, frame);
}

} // namespace Platform

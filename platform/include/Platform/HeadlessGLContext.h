#pragma once
// A desktop OpenGL context (compatibility profile: the fixed-function
// pipeline the toolkit draws with) that renders without any window, into a
// framebuffer object of its own: RGBA8 colour and a packed 24-bit depth /
// 8-bit stencil buffer. Rendering tests draw into it and read the pixels
// back; the headless windows use one each.
//
// The framebuffer object stays bound while the context is current, so code
// that draws "to the screen" draws into it. Code that binds a framebuffer of
// its own must bind getFramebuffer() back afterwards (or call
// bindFramebuffer()).
//
// Threads: a context is current on at most one thread at a time; release it
// on one thread before making it current on another. All operations except
// the getters need the calling thread to be able to make it current.

#include "Platform/SImageRGBA.h"

#include <cstdint>
#include <string>

namespace Platform
{

class HeadlessGLContext
{
public:
    HeadlessGLContext();
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Creates the context and its framebuffer (iWidth x iHeight pixels, each
    // 1 to g_iMaxImageDimension) and leaves it current on the calling thread
    // with the viewport covering the framebuffer. A context created before is
    // destroyed first. False when there is no usable EGL display, no
    // compatibility-profile context or no complete framebuffer; the reason is
    // logged and kept in getFailure().
    bool create(int iWidth, int iHeight);
    // Releases and destroys the context; does nothing when there is none.
    void destroy();
    bool isValid() const { return myContext != nullptr; }

    // Makes the context current on the calling thread and binds its
    // framebuffer. False (logged) when there is no context or EGL refuses.
    bool makeCurrent();
    // Leaves the calling thread without a current context, if this one is
    // current there.
    void releaseCurrent();
    bool isCurrent() const;

    // Gives the framebuffer a new size (contents undefined afterwards) and
    // sets the viewport to cover it. Makes the context current. False for a
    // size out of range or without a context; the old size is kept then.
    bool resize(int iWidth, int iHeight);
    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }

    // The GL name of the framebuffer object (0 without a context).
    unsigned int getFramebuffer() const { return myFramebuffer; }
    // Binds the framebuffer object for drawing and reading.
    void bindFramebuffer();

    // Finishes drawing and reads the whole colour buffer into rImage: RGBA8,
    // the top row of the picture first (window coordinates, y down), so
    // rImage.getPixel(x, y) is the pixel at (x, y) of a y-down orthographic
    // projection. Makes the context current. False (rImage emptied) without
    // a context.
    bool readPixels(SImageRGBA& rImage);
    // Reads the frame and writes it as a PNG file (PngWriter) for inspection.
    bool writePNG(const char* pcsPath);

    // Why the last create failed; empty after a successful one.
    const std::string& getFailure() const { return myFailure; }
    // GL_VERSION and GL_RENDERER of the context, for logs and test messages.
    const std::string& getDescription() const { return myDescription; }

private:
    bool fail(const std::string& strWhy);
    bool checkCompatibilityProfile();
    bool createFramebuffer();
    void allocateBuffers();

    void* myDisplay = nullptr;
    void* myContext = nullptr;
    void* mySurface = nullptr;
    // This context among all the process made (GLCurrentContext).
    uint64_t mySerial = 0;
    unsigned int myFramebuffer = 0;
    unsigned int myColorBuffer = 0;
    unsigned int myDepthStencilBuffer = 0;
    int myWidth = 0;
    int myHeight = 0;
    std::string myFailure;
    std::string myDescription;
};

} // namespace Platform

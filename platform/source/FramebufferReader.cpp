/*
 * Copies the RGBA pixels of a framebuffer's read buffer into an SImageRGBA with the top row first.
 * read saves the caller's read framebuffer, read buffer, pixel pack buffer and pack settings,
 * reads with known settings, then restores them all, so the caller's GL state is left as it was.
 */
#include "Platform/FramebufferReader.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

namespace Platform
{

bool FramebufferReader::read(unsigned int iFramebuffer, unsigned int eReadBuffer, int iWidth, int iHeight,
                             SImageRGBA& rImage)
{
    rImage.clear();
    // rImage is already cleared, so a zero or negative side returns false with an empty image.
    if(iWidth < 1 || iHeight < 1)
        return false;

    // Each pixel is 4 bytes, so every row is a multiple of the pack alignment of 4 and has no
    // padding: a width of 3 gives 12-byte rows.
    const size_t iRowBytes = static_cast<size_t>(iWidth) * 4;
    std::vector<unsigned char> vecBottomUp(iRowBytes * static_cast<size_t>(iHeight));

    GLint iOldFramebuffer = 0;
    GLint iOldReadBuffer = 0;
    GLint iPackBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &iOldFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, iFramebuffer);
    glGetIntegerv(GL_READ_BUFFER, &iOldReadBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &iPackBuffer);
    // With no pack buffer bound, glReadPixels writes into client memory at the pointer instead of
    // treating it as a buffer offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The pack settings are pushed so the overrides below vanish at the pop.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(eReadBuffer);
    glReadPixels(0, 0, iWidth, iHeight, GL_RGBA, GL_UNSIGNED_BYTE, vecBottomUp.data());
    glPopClientAttrib();
    glReadBuffer(static_cast<GLenum>(iOldReadBuffer));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(iPackBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(iOldFramebuffer));

    // GL's first row is the bottom one.
    rImage.myPixels.resize(vecBottomUp.size());
    // The image is flipped by rows: with a height of 3, output row 0 takes GL row 2, and output
    // row 2 takes GL row 0.
    for(int iRow = 0; iRow < iHeight; iRow++)
        std::memcpy(rImage.myPixels.data() + static_cast<size_t>(iRow) * iRowBytes,
                    vecBottomUp.data() + static_cast<size_t>(iHeight - 1 - iRow) * iRowBytes, iRowBytes);
    rImage.myWidth = iWidth;
    rImage.myHeight = iHeight;
    return true;
}

} // namespace Platform

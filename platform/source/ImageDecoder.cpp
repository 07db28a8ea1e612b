#include "Platform/ImageDecoder.h"

#include "VeltoCore/Logger.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace Platform
{

namespace
{
// Deflate cannot shrink data by more than about 1032 to 1. A file whose size
// times this ratio is still below the raw image data its header announces
// cannot hold that image, whatever the rest of it says; it is refused before
// the pixel buffer is allocated. The margin above 1032 covers chunk overhead.
constexpr unsigned long long g_iPngDecodeMaxDeflateRatio = 1100;

// What the libpng calls share. Plain data only: the two functions that call
// setjmp keep their state here and own nothing with a destructor, since libpng
// leaves them by longjmp when it meets an error.
struct SPngDecodeState
{
    FILE* myFile = nullptr;
    png_structp myPng = nullptr;
    png_infop myInfo = nullptr;
    unsigned long long myFileSize = 0;
    png_uint_32 myWidth = 0;
    png_uint_32 myHeight = 0;
    size_t myRawRowBytes = 0;
    char myError[256] = {};
    // The first warning, shown with an error that follows it: libpng tells
    // what exactly is wrong with a header in a warning before its error.
    char myWarning[160] = {};
};

void pngDecodeSetError(SPngDecodeState& rState, const char* pcsFormat, ...) __attribute__((format(printf, 2, 3)));

void pngDecodeSetError(SPngDecodeState& rState, const char* pcsFormat, ...)
{
    va_list vaArgs;
    va_start(vaArgs, pcsFormat);
    std::vsnprintf(rState.myError, sizeof(rState.myError), pcsFormat, vaArgs);
    va_end(vaArgs);
}

void pngDecodeOnError(png_structp pPng, png_const_charp pcsMessage)
{
    SPngDecodeState* pState = static_cast<SPngDecodeState*>(png_get_error_ptr(pPng));
    if(pState && pState->myError[0] == 0)
        std::snprintf(pState->myError, sizeof(pState->myError), "%s", pcsMessage ? pcsMessage : "libpng error");
    png_longjmp(pPng, 1);
}

// Warnings (unknown chunks, odd colour profiles) do not stop decoding.
void pngDecodeOnWarning(png_structp pPng, png_const_charp pcsMessage)
{
    SPngDecodeState* pState = static_cast<SPngDecodeState*>(png_get_error_ptr(pPng));
    if(pState && pState->myWarning[0] == 0 && pcsMessage)
        std::snprintf(pState->myWarning, sizeof(pState->myWarning), "%s", pcsMessage);
}

// libpng's own reader says only "Read Error" when the file ends early.
void pngDecodeRead(png_structp pPng, png_bytep pData, size_t iLength)
{
    SPngDecodeState* pState = static_cast<SPngDecodeState*>(png_get_io_ptr(pPng));
    if(std::fread(pData, 1, iLength, pState->myFile) == iLength)
        return;
    if(std::ferror(pState->myFile))
        png_error(pPng, "cannot read the file");
    png_error(pPng, "unexpected end of file (truncated)");
}

// Reads the header and sets up the transformations to RGBA8. False on a
// libpng error, with the message in the state.
bool pngDecodeReadHeader(SPngDecodeState& rState, png_uint_32 iMaxDimension)
{
    if(setjmp(png_jmpbuf(rState.myPng)))
        return false;

    png_structp pPng = rState.myPng;
    png_infop pInfo = rState.myInfo;
    png_set_read_fn(pPng, &rState, pngDecodeRead);
    png_set_sig_bytes(pPng, 8);
    // Reads the chunks before the image data; nothing sized by the header is
    // allocated yet (libpng itself refuses sides above a million pixels).
    png_read_info(pPng, pInfo);

    int iBitDepth = 0;
    int iColorType = 0;
    png_get_IHDR(pPng, pInfo, &rState.myWidth, &rState.myHeight, &iBitDepth, &iColorType, nullptr, nullptr, nullptr);
    if(rState.myWidth > iMaxDimension || rState.myHeight > iMaxDimension)
    {
        pngDecodeSetError(rState, "the image is %u x %u pixels, larger than the limit of %u per side",
                          static_cast<unsigned>(rState.myWidth), static_cast<unsigned>(rState.myHeight),
                          static_cast<unsigned>(iMaxDimension));
        return false;
    }
    rState.myRawRowBytes = png_get_rowbytes(pPng, pInfo);

    bool bHasTransparency = png_get_valid(pPng, pInfo, PNG_INFO_tRNS) != 0;
    if(iColorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(pPng);
    if(iColorType == PNG_COLOR_TYPE_GRAY && iBitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(pPng);
    if(bHasTransparency)
        png_set_tRNS_to_alpha(pPng);
    if(iBitDepth == 16)
        png_set_scale_16(pPng);
    if(iColorType == PNG_COLOR_TYPE_GRAY || iColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(pPng);
    if((iColorType & PNG_COLOR_MASK_ALPHA) == 0 && !bHasTransparency)
        png_set_filler(pPng, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(pPng);
    png_read_update_info(pPng, pInfo);

    if(png_get_rowbytes(pPng, pInfo) != static_cast<size_t>(rState.myWidth) * 4)
    {
        pngDecodeSetError(rState, "unsupported pixel layout (bit depth %d, colour type %d)", iBitDepth, iColorType);
        return false;
    }
    return true;
}

// Decodes every row (all interlace passes) into the rows given, then reads
// the rest of the file so that a file cut short after its image data is
// still caught.
bool pngDecodeReadRows(SPngDecodeState& rState, png_bytep* ppRows)
{
    if(setjmp(png_jmpbuf(rState.myPng)))
        return false;
    png_read_image(rState.myPng, ppRows);
    png_read_end(rState.myPng, nullptr);
    return true;
}

// Opens the file and checks its signature; fills the state's file and size.
bool pngDecodeOpen(const char* pcsPath, SPngDecodeState& rState)
{
    rState.myFile = std::fopen(pcsPath, "rb");
    if(!rState.myFile)
    {
        pngDecodeSetError(rState, "cannot open the file (%s)", std::strerror(errno));
        return false;
    }
    if(std::fseek(rState.myFile, 0, SEEK_END) == 0)
    {
        long iSize = std::ftell(rState.myFile);
        rState.myFileSize = iSize > 0 ? static_cast<unsigned long long>(iSize) : 0;
    }
    if(std::fseek(rState.myFile, 0, SEEK_SET) != 0)
    {
        pngDecodeSetError(rState, "cannot read the file (%s)", std::strerror(errno));
        return false;
    }

    png_byte aSignature[8] = {};
    size_t iRead = std::fread(aSignature, 1, sizeof(aSignature), rState.myFile);
    if(iRead != sizeof(aSignature) || png_sig_cmp(aSignature, 0, sizeof(aSignature)) != 0)
    {
        pngDecodeSetError(rState, "not a PNG file (no PNG signature)");
        return false;
    }
    return true;
}

void pngDecodePremultiply(std::vector<unsigned char>& rPixels)
{
    unsigned char* pPixel = rPixels.data();
    unsigned char* pEnd = pPixel + rPixels.size();
    for(; pPixel + 4 <= pEnd; pPixel += 4)
    {
        unsigned int iAlpha = pPixel[3];
        if(iAlpha == 255)
            continue;
        for(int iChannel = 0; iChannel < 3; iChannel++)
            pPixel[iChannel] = static_cast<unsigned char>((pPixel[iChannel] * iAlpha + 127) / 255);
    }
}

// Everything between opening the file and having premultiplied pixels; the
// caller releases the state's libpng structures and file.
bool pngDecodeRun(const char* pcsPath, SPngDecodeState& rState, SImageRGBA& rImage, int iMaxDimension)
{
    if(!pngDecodeOpen(pcsPath, rState))
        return false;

    rState.myPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &rState, pngDecodeOnError, pngDecodeOnWarning);
    if(rState.myPng)
        rState.myInfo = png_create_info_struct(rState.myPng);
    if(!rState.myPng || !rState.myInfo)
    {
        pngDecodeSetError(rState, "out of memory for the PNG reader");
        return false;
    }

    if(!pngDecodeReadHeader(rState, static_cast<png_uint_32>(iMaxDimension)))
        return false;

    const unsigned long long iWidth = rState.myWidth;
    const unsigned long long iHeight = rState.myHeight;
    // Each row of the compressed stream starts with a filter byte.
    const unsigned long long iRawBytes = iHeight * (static_cast<unsigned long long>(rState.myRawRowBytes) + 1);
    if(iRawBytes > rState.myFileSize * g_iPngDecodeMaxDeflateRatio)
    {
        pngDecodeSetError(rState, "the file (%llu bytes) is too short for its %llu x %llu image (truncated)", rState.myFileSize,
                          iWidth, iHeight);
        return false;
    }

    std::vector<png_bytep> vecRows;
    try
    {
        rImage.myPixels.assign(static_cast<size_t>(iWidth * iHeight * 4), 0);
        vecRows.resize(static_cast<size_t>(iHeight));
    }
    catch(const std::bad_alloc&)
    {
        pngDecodeSetError(rState, "out of memory for a %llu x %llu image", iWidth, iHeight);
        return false;
    }
    for(size_t iRow = 0; iRow < vecRows.size(); iRow++)
        vecRows[iRow] = rImage.myPixels.data() + iRow * static_cast<size_t>(iWidth) * 4;

    if(!pngDecodeReadRows(rState, vecRows.data()))
        return false;

    pngDecodePremultiply(rImage.myPixels);
    rImage.myWidth = static_cast<int>(iWidth);
    rImage.myHeight = static_cast<int>(iHeight);
    return true;
}
} // namespace

bool ImageDecoder::decodeFile(const char* pcsPath, SImageRGBA& rImage, int iMaxDimension)
{
    rImage.clear();
    if(!pcsPath || !*pcsPath)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ImageDecoder: cannot read an image without a file path");
        return false;
    }
    if(iMaxDimension <= 0)
        iMaxDimension = getLargestTextureSize();

    SPngDecodeState state;
    bool bDecoded = pngDecodeRun(pcsPath, state, rImage, iMaxDimension);
    if(state.myPng)
        png_destroy_read_struct(&state.myPng, state.myInfo ? &state.myInfo : nullptr, nullptr);
    if(state.myFile)
        std::fclose(state.myFile);

    if(!bDecoded)
    {
        rImage.clear();
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ImageDecoder: cannot read image '%s': %s%s%s%s", pcsPath,
                               state.myError[0] ? state.myError : "unknown error", state.myWarning[0] ? " (after: " : "",
                               state.myWarning, state.myWarning[0] ? ")" : "");
    }
    return bDecoded;
}

int ImageDecoder::getLargestTextureSize()
{
    // Without a current context the call does nothing (libglvnd dispatches it
    // to a no-op) and the value stays 0.
    GLint iLargest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &iLargest);
    if(iLargest <= 0)
        return g_iMaxImageDimension;
    return std::min(static_cast<int>(iLargest), g_iMaxImageDimension);
}

} // namespace Platform

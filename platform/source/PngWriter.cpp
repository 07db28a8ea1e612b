/*
 * Writes an RGBA image as an 8-bit, non-interlaced PNG through libpng. writeFile keeps a
 * plain-data state, and pngWriteRun checks the image, creates the file and the libpng structures.
 * pngWriteRows does the libpng calls behind setjmp. writeFile then frees the libpng structures and
 * closes the file. On any failure it deletes the file and logs the first error recorded.
 */
#include "Platform/PngWriter.h"

#include "VeltoCore/Logger.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Platform
{

namespace
{
// Plain data shared with libpng; the function that calls setjmp owns nothing
// with a destructor, as libpng leaves it by longjmp on an error.
struct SPngWriteState
{
    // Non-null means the file was created here, which tells writeFile to remove it on failure.
    FILE* myFile = nullptr;
    png_structp myPng = nullptr;
    png_infop myInfo = nullptr;
    // Holds only the first error; later messages do not overwrite it.
    char myError[256] = {};
};

void pngWriteOnError(png_structp pPng, png_const_charp pcsMessage)
{
    SPngWriteState* pState = static_cast<SPngWriteState*>(png_get_error_ptr(pPng));
    if(pState && pState->myError[0] == 0)
        std::snprintf(pState->myError, sizeof(pState->myError), "%s", pcsMessage ? pcsMessage : "libpng error");
    // Jumps back to the setjmp in pngWriteRows; this handler must not return to libpng.
    png_longjmp(pPng, 1);
}

// Warnings are dropped and do not stop writing.
void pngWriteOnWarning(png_structp, png_const_charp)
{
}

bool pngWriteRows(SPngWriteState& rState, int iWidth, int iHeight, png_bytep* ppRows)
{
    // An error inside libpng lands here through png_longjmp and reports false.
    if(setjmp(png_jmpbuf(rState.myPng)))
        return false;
    png_init_io(rState.myPng, rState.myFile);
    // Eight bits per channel RGBA means each row is width times 4 bytes, matching the size checked
    // in pngWriteRun.
    png_set_IHDR(rState.myPng, rState.myInfo, static_cast<png_uint_32>(iWidth), static_cast<png_uint_32>(iHeight), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(rState.myPng, rState.myInfo);
    png_write_image(rState.myPng, ppRows);
    png_write_end(rState.myPng, nullptr);
    return true;
}

bool pngWriteRun(const char* pcsPath, const SImageRGBA& rImage, SPngWriteState& rState)
{
    // The buffer must match exactly; for example, 3 x 2 needs 24 bytes.
    if(rImage.isEmpty() ||
       rImage.myPixels.size() != static_cast<size_t>(rImage.myWidth) * static_cast<size_t>(rImage.myHeight) * 4)
    {
        std::snprintf(rState.myError, sizeof(rState.myError), "the image is empty or its pixel buffer does not match %d x %d",
                      rImage.myWidth, rImage.myHeight);
        return false;
    }
    rState.myFile = std::fopen(pcsPath, "wb");
    if(!rState.myFile)
    {
        std::snprintf(rState.myError, sizeof(rState.myError), "cannot create the file (%s)", std::strerror(errno));
        return false;
    }
    rState.myPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &rState, pngWriteOnError, pngWriteOnWarning);
    if(rState.myPng)
        rState.myInfo = png_create_info_struct(rState.myPng);
    if(!rState.myPng || !rState.myInfo)
    {
        std::snprintf(rState.myError, sizeof(rState.myError), "out of memory for the PNG writer");
        return false;
    }

    // libpng takes non-const row pointers but only reads through them.
    std::vector<png_bytep> vecRows(static_cast<size_t>(rImage.myHeight));
    unsigned char* pFirst = const_cast<unsigned char*>(rImage.myPixels.data());
    for(size_t iRow = 0; iRow < vecRows.size(); iRow++)
        vecRows[iRow] = pFirst + iRow * static_cast<size_t>(rImage.myWidth) * 4;
    if(!pngWriteRows(rState, rImage.myWidth, rImage.myHeight, vecRows.data()))
        return false;
    // Flushing makes errors in buffered data show up before success is reported.
    if(std::fflush(rState.myFile) != 0)
    {
        std::snprintf(rState.myError, sizeof(rState.myError), "cannot write the file (%s)", std::strerror(errno));
        return false;
    }
    return true;
}
} // namespace

bool PngWriter::writeFile(const char* pcsPath, const SImageRGBA& rImage)
{
    if(!pcsPath || !*pcsPath)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "PngWriter: cannot write an image without a file path");
        return false;
    }
    SPngWriteState state;
    bool bWritten = pngWriteRun(pcsPath, rImage, state);
    if(state.myPng)
        png_destroy_write_struct(&state.myPng, state.myInfo ? &state.myInfo : nullptr);
    // A close failure counts only when nothing failed earlier, so the first error is the one kept.
    if(state.myFile && std::fclose(state.myFile) != 0 && bWritten)
    {
        bWritten = false;
        std::snprintf(state.myError, sizeof(state.myError), "cannot finish the file (%s)", std::strerror(errno));
    }
    if(!bWritten)
    {
        // Any file opened here is removed. Because "wb" has already truncated an earlier file at
        // that path, its old contents are lost either way.
        if(state.myFile)
            std::remove(pcsPath);
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "PngWriter: cannot write image '%s': %s", pcsPath,
                               state.myError[0] ? state.myError : "unknown error");
    }
    return bWritten;
}

} // namespace Platform

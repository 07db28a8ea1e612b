// Fuzzes PNG decoding: any bytes, read as an image file, decode or fail
// cleanly, and a decoded image holds exactly width x height RGBA pixels.

#include "Platform/ImageDecoder.h"
#include "Platform/SImageRGBA.h"
#include "VeltoCore/Logger.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
std::string g_strPngFuzzPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    g_strPngFuzzPath = "/tmp/velto-fuzz-png-" + std::to_string(getpid()) + ".png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    FILE* pFile = std::fopen(g_strPngFuzzPath.c_str(), "wb");
    if(!pFile)
        return 0;
    std::fwrite(pData, 1, iSize, pFile);
    std::fclose(pFile);
    Platform::SImageRGBA imgDecoded;
    // 2048 keeps one decode within a few megabytes.
    if(Platform::ImageDecoder::decodeFile(g_strPngFuzzPath.c_str(), imgDecoded, 2048))
        if(imgDecoded.myPixels.size() != static_cast<size_t>(imgDecoded.myWidth) * static_cast<size_t>(imgDecoded.myHeight) * 4)
            std::abort();
    return 0;
}

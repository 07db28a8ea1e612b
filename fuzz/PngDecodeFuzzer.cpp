// Fuzzes PNG decoding: any bytes, read as an image file, decode or fail
// cleanly (see FuzzAppReaders.h).

#include "FuzzAppReaders.h"

#include "VeltoCore/Logger.h"

#include <cstdlib>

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
    if(!VeltoFuzz::fuzzPngBytes(std::string_view(reinterpret_cast<const char*>(pData), iSize), g_strPngFuzzPath))
        std::abort();
    return 0;
}

// Fuzzes the user's own files: settings.txt, shortcuts.txt and
// startup_settings.txt (by the first byte), loaded from a private user folder
// as the application does at start (see FuzzAppReaders.h).

#include "FuzzAppReaders.h"

#include "VeltoCore/Logger.h"

#include <cstdlib>

namespace
{
std::string g_strUserFuzzFolder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    char acTemplate[] = "/tmp/velto-fuzz-user-XXXXXX";
    const char* pcsMade = mkdtemp(acTemplate);
    g_strUserFuzzFolder = pcsMade ? pcsMade : "/tmp";
    setenv("VELTOUI_USER_DIR", g_strUserFuzzFolder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(!VeltoFuzz::fuzzUserFile(std::string_view(reinterpret_cast<const char*>(pData), iSize), g_strUserFuzzFolder))
        std::abort();
    return 0;
}

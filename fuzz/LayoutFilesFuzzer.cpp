// Fuzzes saved layouts: the layout file and the user index, restored into a
// docking window in a headless OpenGL context (see FuzzLayoutFiles.h). With
// VELTO_FUZZ_STRICT=1 every restore must also keep each panel in the tree
// exactly once and the original layout must give back the original tree.
// Run with fuzz/layouts.dict.

#include "FuzzLayoutFiles.h"

#include "Platform/HeadlessGLContext.h"
#include "VeltoCore/Logger.h"

#include <cstdlib>
#include <cstring>

namespace
{
std::string g_strLayoutFuzzFolder;
bool g_bLayoutFuzzStrict = false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    char acTemplate[] = "/tmp/velto-fuzz-layouts-XXXXXX";
    const char* pcsMade = mkdtemp(acTemplate);
    g_strLayoutFuzzFolder = pcsMade ? pcsMade : "/tmp";
    setenv("VELTOUI_USER_DIR", g_strLayoutFuzzFolder.c_str(), 1);
    const char* pcsStrict = std::getenv("VELTO_FUZZ_STRICT");
    g_bLayoutFuzzStrict = pcsStrict && std::strcmp(pcsStrict, "1") == 0;
    // Never destroyed: the process ends with it, after EGL's own exit handlers.
    auto* pContext = new Platform::HeadlessGLContext();
    if(!pContext->create(800, 600) || !pContext->makeCurrent())
    {
        std::fprintf(stderr, "no headless OpenGL context: %s\n", pContext->getFailure().c_str());
        std::exit(1);
    }
    VeltoFuzz::fuzzLayoutCollectionId();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(!VeltoFuzz::fuzzLayoutFiles(std::string_view(reinterpret_cast<const char*>(pData), iSize), g_strLayoutFuzzFolder, g_bLayoutFuzzStrict))
        std::abort();
    return 0;
}

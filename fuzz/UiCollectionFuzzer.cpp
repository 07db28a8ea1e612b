// Fuzzes a UI collection end to end: built into a window in a headless
// OpenGL context and run for three frames of ticks, input and drawing (see
// FuzzAppReaders.h). Unbounded growth is caught by -rss_limit_mb. Run with
// fuzz/ui.dict, whose values include nan, inf, 1e30, -1 and 2147483648.

#include "FuzzAppReaders.h"

#include "Platform/HeadlessGLContext.h"
#include "VeltoCore/Logger.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    // Never destroyed: the process ends with it, after EGL's own exit handlers.
    auto* pContext = new Platform::HeadlessGLContext();
    if(!pContext->create(800, 600) || !pContext->makeCurrent())
    {
        std::fprintf(stderr, "no headless OpenGL context: %s\n", pContext->getFailure().c_str());
        std::exit(1);
    }
    VeltoFuzz::fuzzUiCollectionId();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(!VeltoFuzz::fuzzUiCollection(std::string_view(reinterpret_cast<const char*>(pData), iSize)))
        std::abort();
    return 0;
}

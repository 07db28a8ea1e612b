// Fuzzes the small value texts a collection holds: curves, gradients,
// colours, numbers with units, typed values and plain numbers (the first
// byte picks the reader; see FuzzCoreReaders.h).

#include "FuzzCoreReaders.h"

#include "VeltoCore/Logger.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(!VeltoFuzz::fuzzValueText(std::string_view(reinterpret_cast<const char*>(pData), iSize)))
        std::abort();
    return 0;
}

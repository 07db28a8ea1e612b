// Fuzzes numeric expressions: any source, parsed and evaluated as a number,
// a truth value and a text (see FuzzCoreReaders.h).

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
    if(!VeltoFuzz::fuzzExpression(std::string_view(reinterpret_cast<const char*>(pData), iSize)))
        std::abort();
    return 0;
}

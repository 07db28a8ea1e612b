// Fuzzes the 3D reader of MTL texts (see Fuzz3DReaders.h).

#include "Fuzz3DReaders.h"

#include "VeltoCore/Logger.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(!VeltoFuzz::fuzzMtlText(std::string_view(reinterpret_cast<const char*>(pData), iSize)))
        std::abort();
    return 0;
}

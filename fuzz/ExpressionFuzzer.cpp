// Fuzzes numeric expressions: any source, parsed and evaluated as a number,
// a truth value and a text, must not crash or reach undefined behaviour.

#include "VeltoCore/Logger.h"
#include "VeltoCore/NumericExpression.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    std::string_view svBody(reinterpret_cast<const char*>(pData), iSize);
    VeltoCore::NumericExpression expression("=", svBody);
    expression.getResultAsNumber();
    expression.getResultAsBool();
    expression.getResultAsString();
    return 0;
}

// Fuzzes the small value texts a collection holds: curves, gradients,
// colours, numbers with units, typed values and plain numbers. The first
// byte picks the reader; none may crash or reach undefined behaviour, and a
// curve or gradient that loads saves to a text that loads again to the same
// text.

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceValue.h"
#include "VeltoCore/ResourceValueText.h"
#include "VeltoCore/SCubicCurve.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/SUnitNumber.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace VeltoCore;

namespace
{
template<class T>
void fuzzValueRoundTrip(const std::string& strText)
{
    T first;
    if(!first.loadFromString(strText.c_str()))
        return;
    std::string strSaved;
    first.saveToString(strSaved);
    T second;
    if(!second.loadFromString(strSaved.c_str()))
        std::abort();
    std::string strAgain;
    second.saveToString(strAgain);
    if(strAgain != strSaved)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Logger::setSink([](int, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    if(iSize == 0)
        return 0;
    std::string strText(reinterpret_cast<const char*>(pData + 1), iSize - 1);
    switch(pData[0] % 6)
    {
    case 0: fuzzValueRoundTrip<SCubicCurve>(strText); break;
    case 1: fuzzValueRoundTrip<SGradient>(strText); break;
    case 2:
    {
        TColor<float, 1> colOut;
        ResourceValueText::parseColor(strText, colOut);
        TColor<float, 1> colHex;
        colHex.setFromHexString(strText);
        break;
    }
    case 3:
    {
        SUnitNumber unitNumber;
        if(unitNumber.setFromString(strText.c_str()))
        {
            std::string strOut;
            unitNumber.toStringUsingFormat("%g", true, strOut);
        }
        break;
    }
    case 4:
    {
        ResourceValue value;
        std::string strError;
        ResourceValueText::parse(strText, value, strError);
        std::string strFormatted;
        ResourceValueText::format(value, strFormatted);
        break;
    }
    default:
    {
        double dNumber = 0.0;
        ResourceValueText::parseLeadingNumber(strText, dNumber);
        StringUtils::isANumber(strText.c_str());
        StringUtils::convertStringToNumber(strText.c_str());
        break;
    }
    }
    return 0;
}

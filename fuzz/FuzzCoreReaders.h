#pragma once
// What the core's fuzz targets do with one input, shared with the test that
// replays every kept reproducer (tests/app/FuzzReproducersTest.cpp). Each
// answers false when the input broke a rule the reader promises; crashes
// and undefined behaviour are caught by the sanitizers.

#include "VeltoCore/NumericExpression.h"
#include "VeltoCore/ResourceValue.h"
#include "VeltoCore/ResourceValueText.h"
#include "VeltoCore/SCubicCurve.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/SUnitNumber.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VeltoFuzz
{

// A curve or gradient that loads saves to a text that loads again and saves
// to the same text.
template<class T>
bool fuzzValueRoundTrip(const std::string& strText)
{
    T first;
    if(!first.loadFromString(strText.c_str()))
        return true;
    std::string strSaved;
    first.saveToString(strSaved);
    T second;
    if(!second.loadFromString(strSaved.c_str()))
        return false;
    std::string strAgain;
    second.saveToString(strAgain);
    return strAgain == strSaved;
}

// The first byte picks the reader: curve, gradient, colour, unit number,
// typed value, plain number.
inline bool fuzzValueText(std::string_view svInput)
{
    if(svInput.empty())
        return true;
    std::string strText(svInput.substr(1));
    switch(static_cast<unsigned char>(svInput[0]) % 6)
    {
    case 0: return fuzzValueRoundTrip<VeltoCore::SCubicCurve>(strText);
    case 1: return fuzzValueRoundTrip<VeltoCore::SGradient>(strText);
    case 2:
    {
        VeltoCore::TColor<float, 1> colOut;
        VeltoCore::ResourceValueText::parseColor(strText, colOut);
        VeltoCore::TColor<float, 1> colHex;
        colHex.setFromHexString(strText);
        return true;
    }
    case 3:
    {
        VeltoCore::SUnitNumber unitNumber;
        if(unitNumber.setFromString(strText.c_str()))
        {
            std::string strOut;
            unitNumber.toStringUsingFormat("%g", true, strOut);
        }
        return true;
    }
    case 4:
    {
        VeltoCore::ResourceValue value;
        std::string strError;
        VeltoCore::ResourceValueText::parse(strText, value, strError);
        std::string strFormatted;
        VeltoCore::ResourceValueText::format(value, strFormatted);
        return true;
    }
    default:
    {
        double dNumber = 0.0;
        VeltoCore::ResourceValueText::parseLeadingNumber(strText, dNumber);
        VeltoCore::StringUtils::isANumber(strText.c_str());
        VeltoCore::StringUtils::convertStringToNumber(strText.c_str());
        return true;
    }
    }
}

// Any source, parsed and evaluated as a number, a truth value and a text.
inline bool fuzzExpression(std::string_view svBody)
{
    VeltoCore::NumericExpression expression("=", svBody);
    expression.getResultAsNumber();
    expression.getResultAsBool();
    expression.getResultAsString();
    return true;
}

} // namespace VeltoFuzz

#include "VeltoCore/ResourceValue.h"

#include "VeltoCore/ExpressionTypeManager.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/ResourceValueText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace VeltoCore
{

namespace
{

const char g_pcsResourceValueEmpty[] = "";

char* resourceValueDupText(std::string_view svText)
{
    char* pcsCopy = new char[svText.size() + 1];
    if(!svText.empty())
        std::memcpy(pcsCopy, svText.data(), svText.size());
    pcsCopy[svText.size()] = '\0';
    return pcsCopy;
}

// A double brought into the float range without undefined conversions.
float resourceValueToFloat(double dValue)
{
    if(std::isnan(dValue))
        return static_cast<float>(dValue);
    if(dValue > FLT_MAX)
        return dValue == std::numeric_limits<double>::infinity() ? std::numeric_limits<float>::infinity() : FLT_MAX;
    if(dValue < -FLT_MAX)
        return dValue == -std::numeric_limits<double>::infinity() ? -std::numeric_limits<float>::infinity() : -FLT_MAX;
    return static_cast<float>(dValue);
}

int64_t resourceValueToLong(double dValue)
{
    if(std::isnan(dValue))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it clamps.
    if(dValue >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if(dValue <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(dValue);
}

bool resourceValueEqualsNoCase(std::string_view svA, const char* pcsLowerB)
{
    size_t iLength = std::strlen(pcsLowerB);
    if(svA.size() != iLength)
        return false;
    for(size_t i = 0; i < iLength; i++)
    {
        char c = svA[i];
        if(c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if(c != pcsLowerB[i])
            return false;
    }
    return true;
}

bool resourceValueTextAsBool(std::string_view svText)
{
    if(resourceValueEqualsNoCase(svText, "true") || resourceValueEqualsNoCase(svText, "yes"))
        return true;
    double dValue = 0;
    return ResourceValueText::parseLeadingNumber(svText, dValue) && dValue != 0.0;
}

double resourceValueTextAsNumber(std::string_view svText)
{
    double dValue = 0;
    if(ResourceValueText::parseLeadingNumber(svText, dValue))
        return dValue;
    if(resourceValueEqualsNoCase(svText, "true"))
        return 1.0;
    return 0.0;
}

// Checks a printf format for exactly one numeric conversion, so a format
// that comes from resource data can never read arguments that are not there.
// Answers the conversion letter, or 0 when the format is not acceptable.
char resourceValueCheckFormat(const char* pcsFormat)
{
    char cConversion = 0;
    for(const char* pc = pcsFormat; *pc; pc++)
    {
        if(*pc != '%')
            continue;
        pc++;
        if(*pc == '%')
            continue;
        if(cConversion)
            return 0;
        while(*pc && std::strchr("-+ #0", *pc))
            pc++;
        for(int i = 0; i < 3 && *pc >= '0' && *pc <= '9'; i++)
            pc++;
        if(*pc == '.')
        {
            pc++;
            for(int i = 0; i < 3 && *pc >= '0' && *pc <= '9'; i++)
                pc++;
        }
        if(!*pc || !std::strchr("diufFeEgGaA", *pc))
            return 0;
        cConversion = *pc;
    }
    return cConversion;
}

bool resourceValueFormatNumber(const char* pcsFormat, double dValue, std::string& rOut)
{
    if(!pcsFormat || !*pcsFormat)
        return false;
    char cConversion = resourceValueCheckFormat(pcsFormat);
    if(!cConversion)
        return false;
    char acBuffer[128];
    int iWritten;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if(cConversion == 'd' || cConversion == 'i')
        iWritten = std::snprintf(acBuffer, sizeof(acBuffer), pcsFormat, static_cast<int>(resourceValueToLong(dValue)));
    else if(cConversion == 'u')
        iWritten = std::snprintf(acBuffer, sizeof(acBuffer), pcsFormat, static_cast<unsigned>(resourceValueToLong(dValue)));
    else
        iWritten = std::snprintf(acBuffer, sizeof(acBuffer), pcsFormat, dValue);
#pragma GCC diagnostic pop
    if(iWritten < 0)
        return false;
    if(static_cast<size_t>(iWritten) < sizeof(acBuffer))
    {
        rOut.assign(acBuffer, static_cast<size_t>(iWritten));
        return true;
    }
    std::vector<char> vecBuffer(static_cast<size_t>(iWritten) + 1);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if(cConversion == 'd' || cConversion == 'i')
        std::snprintf(vecBuffer.data(), vecBuffer.size(), pcsFormat, static_cast<int>(resourceValueToLong(dValue)));
    else if(cConversion == 'u')
        std::snprintf(vecBuffer.data(), vecBuffer.size(), pcsFormat, static_cast<unsigned>(resourceValueToLong(dValue)));
    else
        std::snprintf(vecBuffer.data(), vecBuffer.size(), pcsFormat, dValue);
#pragma GCC diagnostic pop
    rOut.assign(vecBuffer.data(), static_cast<size_t>(iWritten));
    return true;
}

} // namespace

ResourceValue::ResourceValue() noexcept
{
    myPayload.myLong = 0;
    myPayload.myFloat = 0.0f;
}

ResourceValue::~ResourceValue()
{
    release();
}

ResourceValue::ResourceValue(const ResourceValue& rOther)
{
    myPayload.myLong = 0;
    copyPayloadFrom(rOther);
}

ResourceValue::ResourceValue(ResourceValue&& rOther) noexcept
    : myPayload(rOther.myPayload), myTextCache(rOther.myTextCache), myKind(rOther.myKind)
{
    rOther.myTextCache = nullptr;
    rOther.myKind = PropertyDataNumber;
    rOther.myPayload.myLong = 0;
}

ResourceValue& ResourceValue::operator=(const ResourceValue& rOther)
{
    if(this != &rOther)
    {
        release();
        copyPayloadFrom(rOther);
    }
    return *this;
}

ResourceValue& ResourceValue::operator=(ResourceValue&& rOther) noexcept
{
    if(this != &rOther)
    {
        release();
        myPayload = rOther.myPayload;
        myTextCache = rOther.myTextCache;
        myKind = rOther.myKind;
        rOther.myTextCache = nullptr;
        rOther.myKind = PropertyDataNumber;
        rOther.myPayload.myLong = 0;
    }
    return *this;
}

void ResourceValue::copyPayloadFrom(const ResourceValue& rOther)
{
    myKind = rOther.myKind;
    myTextCache = nullptr;
    switch(rOther.myKind)
    {
    case PropertyDataString:
        myPayload.myText = resourceValueDupText(rOther.myPayload.myText);
        break;
    case PropertyDataColor:
        myPayload.myColor = new float[4];
        std::memcpy(myPayload.myColor, rOther.myPayload.myColor, 4 * sizeof(float));
        break;
    case PropertyDataStringList:
        myPayload.myTexts = new std::vector<std::string>(*rOther.myPayload.myTexts);
        break;
    case PropertyDataNumberList:
        myPayload.myNumbers = new std::vector<float>(*rOther.myPayload.myNumbers);
        break;
    case PropertyDataExpression:
        myPayload.myExpression = rOther.myPayload.myExpression->clone();
        if(!myPayload.myExpression)
        {
            // A type that cannot copy itself keeps its source as text.
            std::string strSource = rOther.myPayload.myExpression->getRawExpressionWithPrefix();
            myKind = PropertyDataString;
            myPayload.myText = resourceValueDupText(strSource);
        }
        break;
    default:
        myPayload = rOther.myPayload;
        break;
    }
}

void ResourceValue::release() noexcept
{
    switch(myKind)
    {
    case PropertyDataString:
        delete[] myPayload.myText;
        break;
    case PropertyDataColor:
        delete[] myPayload.myColor;
        break;
    case PropertyDataStringList:
        delete myPayload.myTexts;
        break;
    case PropertyDataNumberList:
        delete myPayload.myNumbers;
        break;
    case PropertyDataExpression:
        delete myPayload.myExpression;
        break;
    default:
        break;
    }
    myPayload.myLong = 0;
    myKind = PropertyDataNumber;
    dropTextCache();
}

void ResourceValue::dropTextCache() const noexcept
{
    delete[] myTextCache;
    myTextCache = nullptr;
}

const char* ResourceValue::cacheText(std::string_view svText) const
{
    dropTextCache();
    myTextCache = resourceValueDupText(svText);
    return myTextCache;
}

void ResourceValue::setNum(float fValue)
{
    release();
    myKind = PropertyDataNumber;
    myPayload.myFloat = fValue;
}

void ResourceValue::setDouble(double dValue)
{
    release();
    myKind = PropertyDataDouble;
    myPayload.myDouble = dValue;
}

void ResourceValue::setBool(bool bValue)
{
    release();
    myKind = PropertyDataBool;
    myPayload.myBool = bValue;
}

void ResourceValue::setString(const char* pcsText)
{
    setString(std::string_view(pcsText ? pcsText : ""));
}

void ResourceValue::setString(std::string_view svText)
{
    // The text may be this value's own (a cached form): copy before release.
    char* pcsCopy = resourceValueDupText(svText);
    release();
    myKind = PropertyDataString;
    myPayload.myText = pcsCopy;
}

void ResourceValue::setAsLong(int64_t iValue)
{
    release();
    myKind = PropertyDataLong;
    myPayload.myLong = iValue;
}

void ResourceValue::setAsColor(const TColor<float, 1>& rColor, bool bIncludeAlpha)
{
    float* pfColor = new float[4] { rColor.r, rColor.g, rColor.b, bIncludeAlpha ? rColor.a : 1.0f };
    release();
    myKind = PropertyDataColor;
    myPayload.myColor = pfColor;
}

void ResourceValue::setNone()
{
    release();
    myKind = PropertyDataNone;
}

bool ResourceValue::setExpression(const char* pcsText)
{
    IExpression* pExpression = pcsText ? ExpressionTypeManager::createExpression(pcsText) : nullptr;
    if(!pExpression)
    {
        setString(pcsText);
        return false;
    }
    setExpressionObject(pExpression);
    return true;
}

void ResourceValue::setExpressionObject(IExpression* pExpression)
{
    if(!pExpression)
    {
        setString("");
        return;
    }
    release();
    myKind = PropertyDataExpression;
    myPayload.myExpression = pExpression;
}

bool ResourceValue::setFromString(std::string_view svText, std::string* pErrorOut)
{
    std::string strError;
    // Parse into a scratch value: the text may be this value's own.
    ResourceValue parsed;
    bool bOk = ResourceValueText::parse(svText, parsed, strError);
    *this = std::move(parsed);
    if(pErrorOut)
        *pErrorOut = strError;
    return bOk;
}

void ResourceValue::reset(bool bAsEmptyList, int iReserve)
{
    release();
    if(!bAsEmptyList)
        return;
    myKind = PropertyDataNumberList;
    myPayload.myNumbers = new std::vector<float>();
    if(iReserve > 0)
        myPayload.myNumbers->reserve(static_cast<size_t>(iReserve));
}

float ResourceValue::getAsNumber() const
{
    switch(myKind)
    {
    case PropertyDataNumber:
        return myPayload.myFloat;
    case PropertyDataDouble:
    case PropertyDataLong:
    case PropertyDataString:
    case PropertyDataExpression:
        return resourceValueToFloat(getAsDouble());
    case PropertyDataBool:
        return myPayload.myBool ? 1.0f : 0.0f;
    case PropertyDataNumberList:
        return myPayload.myNumbers->empty() ? 0.0f : (*myPayload.myNumbers)[0];
    case PropertyDataStringList:
        return myPayload.myTexts->empty() ? 0.0f : resourceValueToFloat(resourceValueTextAsNumber((*myPayload.myTexts)[0]));
    default:
        return 0.0f;
    }
}

double ResourceValue::getAsDouble() const
{
    switch(myKind)
    {
    case PropertyDataDouble:
        return myPayload.myDouble;
    case PropertyDataLong:
        return static_cast<double>(myPayload.myLong);
    case PropertyDataString:
        return resourceValueTextAsNumber(myPayload.myText);
    case PropertyDataExpression:
        return myPayload.myExpression->getResultAsNumber();
    case PropertyDataStringList:
        return myPayload.myTexts->empty() ? 0.0 : resourceValueTextAsNumber((*myPayload.myTexts)[0]);
    default:
        return getAsNumber();
    }
}

bool ResourceValue::getAsBool() const
{
    switch(myKind)
    {
    case PropertyDataBool:
        return myPayload.myBool;
    case PropertyDataNumber:
        return myPayload.myFloat != 0.0f;
    case PropertyDataDouble:
        return myPayload.myDouble != 0.0;
    case PropertyDataLong:
        return myPayload.myLong != 0;
    case PropertyDataString:
        return resourceValueTextAsBool(myPayload.myText);
    case PropertyDataExpression:
        return myPayload.myExpression->getResultAsBool();
    case PropertyDataNumberList:
        return !myPayload.myNumbers->empty() && (*myPayload.myNumbers)[0] != 0.0f;
    case PropertyDataStringList:
        return !myPayload.myTexts->empty() && resourceValueTextAsBool((*myPayload.myTexts)[0]);
    default:
        return false;
    }
}

int64_t ResourceValue::getAsLong() const
{
    switch(myKind)
    {
    case PropertyDataLong:
        return myPayload.myLong;
    case PropertyDataBool:
        return myPayload.myBool ? 1 : 0;
    case PropertyDataString:
    {
        // Whole numbers beyond 2^53 keep every digit when written as such.
        std::string_view svText(myPayload.myText);
        size_t iPos = 0;
        while(iPos < svText.size() && (svText[iPos] == ' ' || svText[iPos] == '\t'))
            iPos++;
        if(iPos < svText.size() && svText[iPos] == '+')
            iPos++;
        int64_t iValue = 0;
        auto result = std::from_chars(svText.data() + iPos, svText.data() + svText.size(), iValue);
        if(result.ec == std::errc() &&
           (result.ptr == svText.data() + svText.size() || (*result.ptr != '.' && *result.ptr != 'e' && *result.ptr != 'E')))
            return iValue;
        return resourceValueToLong(getAsDouble());
    }
    default:
        return resourceValueToLong(getAsDouble());
    }
}

bool ResourceValue::getAsColor(TColor<float, 1>& rOut) const
{
    switch(myKind)
    {
    case PropertyDataColor:
        rOut = TColor<float, 1>(myPayload.myColor[0], myPayload.myColor[1], myPayload.myColor[2], myPayload.myColor[3]);
        return true;
    case PropertyDataString:
        return ResourceValueText::parseColor(myPayload.myText, rOut);
    case PropertyDataExpression:
        return ResourceValueText::parseColor(myPayload.myExpression->getResultAsString(), rOut);
    case PropertyDataNumberList:
    {
        const std::vector<float>& rNumbers = *myPayload.myNumbers;
        if(rNumbers.size() != 3 && rNumbers.size() != 4)
            return false;
        rOut = TColor<float, 1>(rNumbers[0], rNumbers[1], rNumbers[2], rNumbers.size() == 4 ? rNumbers[3] : 1.0f);
        return true;
    }
    default:
        return false;
    }
}

const char* ResourceValue::getStringValue() const
{
    switch(myKind)
    {
    case PropertyDataString:
        return myPayload.myText;
    case PropertyDataExpression:
        return cacheText(myPayload.myExpression->getResultAsString());
    default:
    {
        std::string strText;
        getAsString(strText, nullptr);
        return cacheText(strText);
    }
    }
}

void ResourceValue::getAsString(std::string& rOut, const char* pcsFormat) const
{
    switch(myKind)
    {
    case PropertyDataString:
        rOut.assign(myPayload.myText);
        return;
    case PropertyDataNumber:
        if(resourceValueFormatNumber(pcsFormat, myPayload.myFloat, rOut))
            return;
        rOut.clear();
        ResourceValueText::appendNumber(myPayload.myFloat, rOut);
        return;
    case PropertyDataDouble:
        if(resourceValueFormatNumber(pcsFormat, myPayload.myDouble, rOut))
            return;
        rOut.clear();
        ResourceValueText::appendNumber(myPayload.myDouble, rOut);
        return;
    case PropertyDataLong:
    {
        char acBuffer[32];
        auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), myPayload.myLong);
        rOut.assign(acBuffer, result.ptr);
        return;
    }
    case PropertyDataBool:
        rOut.assign(myPayload.myBool ? "true" : "false");
        return;
    case PropertyDataExpression:
        if(pcsFormat && *pcsFormat && resourceValueFormatNumber(pcsFormat, myPayload.myExpression->getResultAsNumber(), rOut))
            return;
        rOut = myPayload.myExpression->getResultAsString();
        return;
    default:
        rOut.clear();
        ResourceValueText::format(*this, rOut);
        return;
    }
}

bool ResourceValue::getIsNone() const
{
    if(myKind == PropertyDataNone)
        return true;
    return myKind == PropertyDataString && std::strcmp(myPayload.myText, "none") == 0;
}

IExpression* ResourceValue::getExpression() const noexcept
{
    return myKind == PropertyDataExpression ? myPayload.myExpression : nullptr;
}

int ResourceValue::getNumEnumValues() const
{
    switch(myKind)
    {
    case PropertyDataStringList:
        return static_cast<int>(myPayload.myTexts->size());
    case PropertyDataNumberList:
        return static_cast<int>(myPayload.myNumbers->size());
    case PropertyDataNone:
        return 0;
    default:
        return 1;
    }
}

const char* ResourceValue::getEnumValue(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumEnumValues())
        return g_pcsResourceValueEmpty;
    switch(myKind)
    {
    case PropertyDataStringList:
        return (*myPayload.myTexts)[static_cast<size_t>(iIndex)].c_str();
    case PropertyDataNumberList:
    {
        std::string strText;
        ResourceValueText::appendNumber((*myPayload.myNumbers)[static_cast<size_t>(iIndex)], strText);
        return cacheText(strText);
    }
    default:
        return getStringValue();
    }
}

float ResourceValue::getNumericEnumValue(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumEnumValues())
        return 0.0f;
    switch(myKind)
    {
    case PropertyDataNumberList:
        return (*myPayload.myNumbers)[static_cast<size_t>(iIndex)];
    case PropertyDataStringList:
        return resourceValueToFloat(resourceValueTextAsNumber((*myPayload.myTexts)[static_cast<size_t>(iIndex)]));
    default:
        return getAsNumber();
    }
}

float ResourceValue::scalarAsNumber() const
{
    return getAsNumber();
}

void ResourceValue::convertToTextList()
{
    if(myKind == PropertyDataStringList)
        return;
    auto* pTexts = new std::vector<std::string>();
    if(myKind == PropertyDataNumberList)
    {
        for(float fValue : *myPayload.myNumbers)
        {
            std::string strText;
            ResourceValueText::appendNumber(fValue, strText);
            pTexts->push_back(std::move(strText));
        }
    }
    else if(myKind != PropertyDataNone)
    {
        std::string strText;
        getAsString(strText, nullptr);
        pTexts->push_back(std::move(strText));
    }
    release();
    myKind = PropertyDataStringList;
    myPayload.myTexts = pTexts;
}

void ResourceValue::addEnumValue(const char* pcsText)
{
    std::string strText(pcsText ? pcsText : "");
    if(myKind == PropertyDataNumberList && myPayload.myNumbers->empty())
    {
        release();
        myKind = PropertyDataStringList;
        myPayload.myTexts = new std::vector<std::string>();
    }
    convertToTextList();
    dropTextCache();
    myPayload.myTexts->push_back(std::move(strText));
}

void ResourceValue::addNumericEnumValue(float fValue)
{
    if(myKind == PropertyDataStringList)
    {
        if(myPayload.myTexts->empty())
        {
            release();
            myKind = PropertyDataNumberList;
            myPayload.myNumbers = new std::vector<float>(1, fValue);
            return;
        }
        std::string strText;
        ResourceValueText::appendNumber(fValue, strText);
        dropTextCache();
        myPayload.myTexts->push_back(std::move(strText));
        return;
    }
    if(myKind == PropertyDataNumberList)
    {
        dropTextCache();
        myPayload.myNumbers->push_back(fValue);
        return;
    }
    if(myKind == PropertyDataNone)
    {
        reset(true, 1);
        myPayload.myNumbers->push_back(fValue);
        return;
    }
    if(myKind == PropertyDataString || myKind == PropertyDataColor || myKind == PropertyDataExpression)
    {
        // A text-like scalar keeps its text: the list becomes a text list.
        convertToTextList();
        std::string strText;
        ResourceValueText::appendNumber(fValue, strText);
        myPayload.myTexts->push_back(std::move(strText));
        return;
    }
    float fFirst = scalarAsNumber();
    reset(true, 2);
    myPayload.myNumbers->push_back(fFirst);
    myPayload.myNumbers->push_back(fValue);
}

bool ResourceValue::setEnumValue(int iIndex, const char* pcsText)
{
    if(iIndex < 0)
        return false;
    std::string strText(pcsText ? pcsText : "");
    if(myKind == PropertyDataNumberList && myPayload.myNumbers->empty())
    {
        release();
        myKind = PropertyDataStringList;
        myPayload.myTexts = new std::vector<std::string>();
    }
    convertToTextList();
    dropTextCache();
    std::vector<std::string>& rTexts = *myPayload.myTexts;
    if(static_cast<size_t>(iIndex) >= rTexts.size())
        rTexts.resize(static_cast<size_t>(iIndex) + 1);
    rTexts[static_cast<size_t>(iIndex)] = std::move(strText);
    return true;
}

bool ResourceValue::setNumericEnumValue(int iIndex, float fValue)
{
    if(iIndex < 0)
        return false;
    if(myKind == PropertyDataStringList)
    {
        std::string strText;
        ResourceValueText::appendNumber(fValue, strText);
        return setEnumValue(iIndex, strText.c_str());
    }
    if(myKind != PropertyDataNumberList)
    {
        if(myKind == PropertyDataString || myKind == PropertyDataColor || myKind == PropertyDataExpression)
        {
            std::string strText;
            ResourceValueText::appendNumber(fValue, strText);
            return setEnumValue(iIndex, strText.c_str());
        }
        bool bHadValue = myKind != PropertyDataNone;
        float fFirst = scalarAsNumber();
        reset(true, iIndex + 1);
        if(bHadValue)
            myPayload.myNumbers->push_back(fFirst);
    }
    dropTextCache();
    std::vector<float>& rNumbers = *myPayload.myNumbers;
    if(static_cast<size_t>(iIndex) >= rNumbers.size())
        rNumbers.resize(static_cast<size_t>(iIndex) + 1, 0.0f);
    rNumbers[static_cast<size_t>(iIndex)] = fValue;
    return true;
}

bool ResourceValue::removeEnumValue(int iIndex)
{
    if(iIndex < 0 || iIndex >= getNumEnumValues())
        return false;
    dropTextCache();
    if(myKind == PropertyDataStringList)
        myPayload.myTexts->erase(myPayload.myTexts->begin() + iIndex);
    else if(myKind == PropertyDataNumberList)
        myPayload.myNumbers->erase(myPayload.myNumbers->begin() + iIndex);
    else
        reset(true, 0);
    return true;
}

int ResourceValue::findStringInEnumValues(const char* pcsText) const
{
    std::string_view svText(pcsText ? pcsText : "");
    int iCount = getNumEnumValues();
    if(myKind == PropertyDataStringList)
    {
        for(int i = 0; i < iCount; i++)
            if((*myPayload.myTexts)[static_cast<size_t>(i)] == svText)
                return i;
        return -1;
    }
    for(int i = 0; i < iCount; i++)
        if(svText == getEnumValue(i))
            return i;
    return -1;
}

int ResourceValue::findNumInEnumValues(float fValue) const
{
    int iCount = getNumEnumValues();
    for(int i = 0; i < iCount; i++)
        if(getNumericEnumValue(i) == fValue)
            return i;
    return -1;
}

bool ResourceValue::isEqualTo(const ResourceValue& rOther) const
{
    if(myKind != rOther.myKind)
        return false;
    switch(myKind)
    {
    case PropertyDataNumber:
        return myPayload.myFloat == rOther.myPayload.myFloat;
    case PropertyDataDouble:
        return myPayload.myDouble == rOther.myPayload.myDouble;
    case PropertyDataLong:
        return myPayload.myLong == rOther.myPayload.myLong;
    case PropertyDataBool:
        return myPayload.myBool == rOther.myPayload.myBool;
    case PropertyDataNone:
        return true;
    case PropertyDataString:
        return std::strcmp(myPayload.myText, rOther.myPayload.myText) == 0;
    case PropertyDataColor:
        return std::memcmp(myPayload.myColor, rOther.myPayload.myColor, 4 * sizeof(float)) == 0;
    case PropertyDataStringList:
        return *myPayload.myTexts == *rOther.myPayload.myTexts;
    case PropertyDataNumberList:
        return *myPayload.myNumbers == *rOther.myPayload.myNumbers;
    case PropertyDataExpression:
        return myPayload.myExpression->getRawExpressionWithPrefix() == rOther.myPayload.myExpression->getRawExpressionWithPrefix();
    default:
        return false;
    }
}

} // namespace VeltoCore

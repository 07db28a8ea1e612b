/*
 * Holds one resource property value in 16 bytes: a kind byte, flag bits and two words that carry
 * either a scalar or a pointer to a block owning texts, a color, a list or an expression. Strings
 * and colors live in reference-counted blocks, allocated from a ResourceArena when one is given
 * and has room and otherwise on the heap, so copies share them, while lists are deep-copied and
 * expressions cloned. The getAs conversions read any kind as another, and getStringValue and
 * getEnumValue keep their computed text in a per-value cache slot so the returned pointer stays
 * valid. The enum calls treat a scalar as a one-entry list and turn the value into a number or
 * text list as entries are added or set. Every setter releases the old payload, and release leaves
 * a Number 0 that owns nothing.
 */
#include "VeltoCore/ResourceValue.h"

#include "VeltoCore/ExpressionTypeManager.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/ResourceArena.h"
#include "VeltoCore/ResourceValueText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace VeltoCore
{

namespace
{

// Returned for out-of-range enum indices, so callers still get a valid zero-terminated pointer
// that nothing frees.
const char g_pcsResourceValueEmpty[] = "";

// The copy belongs to the caller and is freed with delete[]. The memcpy is skipped for an empty
// view, whose data may be null, and the terminator is written in every case.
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
    // Converting a finite double beyond the float range is undefined, so it is clamped here. For
    // example, 1e39 gives FLT_MAX, +inf stays inf and NaN stays NaN.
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
    // -2^63 is itself INT64_MIN, so returning min at that point matches the plain conversion.
    if(dValue <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(dValue);
}

// pcsLowerB must already be lowercase, because only ASCII A-Z in svA is folded. For example, "YeS"
// matches "yes".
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

// "true" and "yes" are accepted in any case. Any other text is true only when
// ResourceValueText::parseLeadingNumber reads a nonzero number from it.
bool resourceValueTextAsBool(std::string_view svText)
{
    if(resourceValueEqualsNoCase(svText, "true") || resourceValueEqualsNoCase(svText, "yes"))
        return true;
    double dValue = 0;
    return ResourceValueText::parseLeadingNumber(svText, dValue) && dValue != 0.0;
}

// A number wins; otherwise only "true" counts as 1, so "yes" reads as 0 here although
// resourceValueTextAsBool takes it as true.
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
    // Each "%%" is skipped as a literal. A conversion may carry flags, up to three width digits, a
    // '.' and up to three precision digits, followed by one letter from the set. Length modifiers,
    // '*' and 's' are refused. For example, "%.2f%%" gives 'f', while "%d %d" gives 0 at its
    // second conversion.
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
        // The *pc guard is needed because strchr also matches the string's own terminator; without
        // it, a lone trailing '%' would be taken as a flag.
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
        // Same terminator guard: a format that ends mid-conversion is refused here.
        if(!*pc || !std::strchr("diufFeEgGaA", *pc))
            return 0;
        cConversion = *pc;
    }
    return cConversion;
}

// A null or empty format answers false, so callers fall back to their default number text.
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
    // The argument type must match the checked conversion letter, because passing a double to %d
    // is undefined. Integer conversions therefore go through the clamped resourceValueToLong.
    if(cConversion == 'd' || cConversion == 'i')
        iWritten = std::snprintf(acBuffer, sizeof(acBuffer), pcsFormat, static_cast<int>(resourceValueToLong(dValue)));
    else if(cConversion == 'u')
        iWritten = std::snprintf(acBuffer, sizeof(acBuffer), pcsFormat, static_cast<unsigned>(resourceValueToLong(dValue)));
    else
        iWritten = std::snprintf(acBuffer, sizeof(acBuffer), pcsFormat, dValue);
#pragma GCC diagnostic pop
    if(iWritten < 0)
        return false;
    // snprintf returns the full length it needed. Anything under 128 bytes is finished in the
    // stack buffer.
    if(static_cast<size_t>(iWritten) < sizeof(acBuffer))
    {
        rOut.assign(acBuffer, static_cast<size_t>(iWritten));
        return true;
    }
    // Widths and precisions of up to 999 can outgrow the stack buffer, so the text is formatted
    // again into a buffer of the exact size. For example, "%500.1f" needs 500 bytes.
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

static_assert(sizeof(ResourceValue) == 16 && alignof(ResourceValue) == 8, "property tables rely on a small value");

// The words start zeroed, and copyPayloadFrom then fills kind, flags and words.
ResourceValue::ResourceValue(const ResourceValue& rOther) : myWords{ 0, 0 }
{
    copyPayloadFrom(rOther);
}

ResourceValue& ResourceValue::operator=(const ResourceValue& rOther)
{
    // The self-check matters because release would drop this value's own shared block before it
    // could be copied.
    if(this != &rOther)
    {
        release();
        copyPayloadFrom(rOther);
    }
    return *this;
}

// Flags start at 0, so a source's cached-text or arena flags never carry over. Each copy gets its
// own storage, or a new reference to a shared block.
void ResourceValue::copyPayloadFrom(const ResourceValue& rOther)
{
    myKind = rOther.myKind;
    myFlags = 0;
    switch(rOther.myKind)
    {
    // Strings and colors share the block by taking one more reference. A relaxed increment is
    // enough because the source already holds a reference.
    case PropertyDataString:
    {
        STextBlock* pBlock = rOther.block<STextBlock>();
        pBlock->myRefs.fetch_add(1, std::memory_order_relaxed);
        storeWords(pBlock);
        break;
    }
    case PropertyDataColor:
    {
        SColorBlock* pBlock = rOther.block<SColorBlock>();
        pBlock->myRefs.fetch_add(1, std::memory_order_relaxed);
        storeWords(pBlock);
        break;
    }
    // Lists are copied element by element into a new heap block.
    case PropertyDataStringList:
    {
        auto* pBlock = new STextsBlock();
        pBlock->myValues = rOther.getTexts();
        storeWords(pBlock);
        break;
    }
    case PropertyDataNumberList:
    {
        auto* pBlock = new SNumbersBlock();
        pBlock->myValues = rOther.getNumbers();
        storeWords(pBlock);
        break;
    }
    // Expressions are cloned. A null clone makes this copy a string holding the source's text with
    // its prefix.
    case PropertyDataExpression:
    {
        IExpression* pCopy = rOther.getExpressionObject()->clone();
        if(!pCopy)
        {
            // A type that cannot copy itself keeps its source as text.
            myKind = PropertyDataString;
            storeWords(makeTextBlock(rOther.getExpressionObject()->getRawExpressionWithPrefix()));
            break;
        }
        storeWords(new SExpressionBlock{ pCopy, nullptr });
        break;
    }
    // Scalars are read through scalarWords(), because a source with a cached text holds a block
    // pointer in myWords (see cacheText).
    default:
        myWords[0] = rOther.scalarWords()[0];
        myWords[1] = rOther.scalarWords()[1];
        break;
    }
}

void ResourceValue::release() noexcept
{
    // A scalar that cached a text first gets its two words back from the block, so the value reads
    // as a plain scalar again.
    if(myFlags & g_uiFlagScalarBlock)
    {
        SScalarBlock* pBlock = block<SScalarBlock>();
        myWords[0] = pBlock->myWords[0];
        myWords[1] = pBlock->myWords[1];
        delete[] pBlock->myText;
        delete pBlock;
        myFlags = 0;
    }
    switch(myKind)
    {
    case PropertyDataString:
    {
        STextBlock* pBlock = block<STextBlock>();
        // fetch_sub returns the count before the decrement, with the arena bit masked off. For
        // example, an arena block with a prior count of bit|1 is the last reference, so it is
        // destroyed and handed back to the arena.
        uint32_t uiRefs = pBlock->myRefs.fetch_sub(1, std::memory_order_acq_rel);
        if((uiRefs & ~g_uiRefsArenaBit) == 1)
        {
            // The text sits right after the header in a raw allocation made by makeTextBlock. Such
            // a block is destroyed explicitly and freed with the matching ::operator delete, never
            // with delete.
            pBlock->~STextBlock();
            if(uiRefs & g_uiRefsArenaBit)
                ResourceArena::release(pBlock);
            else
                ::operator delete(pBlock);
        }
        break;
    }
    case PropertyDataColor:
    {
        SColorBlock* pBlock = block<SColorBlock>();
        uint32_t uiRefs = pBlock->myRefs.fetch_sub(1, std::memory_order_acq_rel);
        if((uiRefs & ~g_uiRefsArenaBit) == 1)
        {
            // The cached text of a color is freed whichever way the block itself was allocated.
            delete[] pBlock->myText;
            if(uiRefs & g_uiRefsArenaBit)
            {
                pBlock->~SColorBlock();
                ResourceArena::release(pBlock);
            }
            else
                delete pBlock;
        }
        break;
    }
    // List blocks are only ever made with new, so delete suits them; their cached text goes first.
    case PropertyDataStringList:
        delete[] block<STextsBlock>()->myText;
        delete block<STextsBlock>();
        break;
    case PropertyDataNumberList:
        delete[] block<SNumbersBlock>()->myText;
        delete block<SNumbersBlock>();
        break;
    case PropertyDataExpression:
    {
        SExpressionBlock* pBlock = block<SExpressionBlock>();
        delete[] pBlock->myText;
        delete pBlock->myExpression;
        // Expression blocks are not shared, so their arena origin is kept in myFlags rather than
        // in a reference count. The expression object is owned and deleted here.
        if(myFlags & g_uiFlagArenaBlock)
        {
            pBlock->~SExpressionBlock();
            ResourceArena::release(pBlock);
        }
        else
            delete pBlock;
        break;
    }
    default:
        break;
    }
    // Every path ends as Number 0 with no flags, which is what ownsMemory-skipping setters rely
    // on.
    myWords[0] = myWords[1] = 0;
    myKind = PropertyDataNumber;
    myFlags = 0;
}

// The method is const, but it writes the per-kind cache slot. Strings need no cache because their
// own text is returned.
const char* ResourceValue::cacheText(std::string_view svText) const
{
    char** ppcsSlot = nullptr;
    switch(myKind)
    {
    case PropertyDataString:
        return getText();
    case PropertyDataColor:
        ppcsSlot = &block<SColorBlock>()->myText;
        break;
    case PropertyDataStringList:
        ppcsSlot = &block<STextsBlock>()->myText;
        break;
    case PropertyDataNumberList:
        ppcsSlot = &block<SNumbersBlock>()->myText;
        break;
    case PropertyDataExpression:
        ppcsSlot = &block<SExpressionBlock>()->myText;
        break;
    default:
        // Scalars have no block, so their two words move into a new SScalarBlock whose pointer
        // takes their place in myWords. From then on they are read through scalarWords() until
        // release.
        if(!(myFlags & g_uiFlagScalarBlock))
        {
            auto* pBlock = new SScalarBlock{ { myWords[0], myWords[1] }, nullptr };
            std::memcpy(myWords, &pBlock, sizeof(pBlock));
            myFlags |= g_uiFlagScalarBlock;
        }
        ppcsSlot = &block<SScalarBlock>()->myText;
        break;
    }
    // Reading the same text again keeps the pointer handed out before.
    if(*ppcsSlot && svText == *ppcsSlot)
        return *ppcsSlot;
    // A different text frees the old copy, so a pointer handed out earlier becomes invalid. For
    // example, two getEnumValue calls on a number list with different entries free the first
    // pointer.
    delete[] *ppcsSlot;
    *ppcsSlot = resourceValueDupText(svText);
    return *ppcsSlot;
}

// Only lists are edited in place, so only their cached text is dropped before an edit. Any pointer
// obtained from it before the edit is then invalid.
void ResourceValue::dropTextCache() noexcept
{
    char** ppcsSlot = nullptr;
    if(myKind == PropertyDataStringList)
        ppcsSlot = &block<STextsBlock>()->myText;
    else if(myKind == PropertyDataNumberList)
        ppcsSlot = &block<SNumbersBlock>()->myText;
    if(ppcsSlot)
    {
        delete[] *ppcsSlot;
        *ppcsSlot = nullptr;
    }
}

// Callers pass only the two list kinds. Any kind other than the text list gets a numbers block.
void ResourceValue::makeEmptyList(PropertyDataType eKind, int iReserve)
{
    release();
    myKind = static_cast<uint8_t>(eKind);
    if(eKind == PropertyDataStringList)
    {
        auto* pBlock = new STextsBlock();
        if(iReserve > 0)
            pBlock->myValues.reserve(static_cast<size_t>(iReserve));
        storeWords(pBlock);
    }
    else
    {
        auto* pBlock = new SNumbersBlock();
        if(iReserve > 0)
            pBlock->myValues.reserve(static_cast<size_t>(iReserve));
        storeWords(pBlock);
    }
}

void ResourceValue::setNum(float fValue)
{
    // Values that own nothing skip the call (loading sets many).
    if(ownsMemory())
        release();
    myKind = PropertyDataNumber;
    storeWords(fValue);
}

void ResourceValue::setDouble(double dValue)
{
    if(ownsMemory())
        release();
    myKind = PropertyDataDouble;
    storeWords(dValue);
}

void ResourceValue::setBool(bool bValue)
{
    if(ownsMemory())
        release();
    myKind = PropertyDataBool;
    storeWords(bValue);
}

void ResourceValue::setString(const char* pcsText)
{
    setString(std::string_view(pcsText ? pcsText : ""));
}

void ResourceValue::setString(std::string_view svText)
{
    setString(svText, nullptr);
}

// The block comes from pArena when that arena hands out memory, and from the heap otherwise.
void ResourceValue::setString(std::string_view svText, ResourceArena* pArena)
{
    // The text may be this value's own (a kept text form): copy first.
    STextBlock* pBlock = makeTextBlock(svText, pArena);
    if(ownsMemory())
        release();
    myKind = PropertyDataString;
    storeWords(pBlock);
}

ResourceValue::STextBlock* ResourceValue::makeTextBlock(std::string_view svText, ResourceArena* pArena)
{
    // A single allocation holds the header followed by the text. For example, "abc" takes
    // sizeof(STextBlock) + 4 bytes.
    size_t iBytes = sizeof(STextBlock) + svText.size() + 1;
    void* pMemory = pArena ? pArena->allocate(iBytes) : nullptr;
    // The count starts at 1, and the arena bit records the memory's origin so release returns it
    // the same way.
    uint32_t uiRefs = pMemory ? 1u | g_uiRefsArenaBit : 1u;
    if(!pMemory)
        pMemory = ::operator new(iBytes);
    auto* pBlock = new(pMemory) STextBlock{ uiRefs };
    char* pcsText = reinterpret_cast<char*>(pBlock + 1);
    if(!svText.empty())
        std::memcpy(pcsText, svText.data(), svText.size());
    pcsText[svText.size()] = '\0';
    return pBlock;
}

void ResourceValue::setAsLong(int64_t iValue)
{
    if(ownsMemory())
        release();
    myKind = PropertyDataLong;
    storeWords(iValue);
}

void ResourceValue::setAsColor(const TColor<float, 1>& rColor, bool bIncludeAlpha)
{
    // Without bIncludeAlpha the stored color is opaque: alpha is forced to 1.
    TColor<float, 1> color(rColor.r, rColor.g, rColor.b, bIncludeAlpha ? rColor.a : 1.0f);
    setAsColor(color, nullptr);
}

void ResourceValue::setAsColor(const TColor<float, 1>& rColor, ResourceArena* pArena)
{
    // Arena-or-heap as for texts; an arena block is marked by the bit in its reference count.
    void* pMemory = pArena ? pArena->allocate(sizeof(SColorBlock)) : nullptr;
    SColorBlock* pBlock = pMemory ? new(pMemory) SColorBlock{ { rColor.r, rColor.g, rColor.b, rColor.a }, nullptr, 1u | g_uiRefsArenaBit }
                                  : new SColorBlock{ { rColor.r, rColor.g, rColor.b, rColor.a }, nullptr, 1u };
    if(ownsMemory())
        release();
    myKind = PropertyDataColor;
    storeWords(pBlock);
}

void ResourceValue::setNone()
{
    release();
    myKind = PropertyDataNone;
}

// A null or unparsable text is stored as a plain string (null as "") and answers false.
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
    setExpressionObject(pExpression, nullptr);
}

// The value takes ownership of pExpression, which release deletes. A null expression becomes an
// empty string.
void ResourceValue::setExpressionObject(IExpression* pExpression, ResourceArena* pArena)
{
    if(!pExpression)
    {
        setString("");
        return;
    }
    release();
    myKind = PropertyDataExpression;
    void* pMemory = pArena ? pArena->allocate(sizeof(SExpressionBlock)) : nullptr;
    if(pMemory)
    {
        storeWords(new(pMemory) SExpressionBlock{ pExpression, nullptr });
        // Set after storeWords, because release has just cleared the flags; release later reads
        // this flag to return the block to the arena.
        myFlags = g_uiFlagArenaBlock;
    }
    else
        storeWords(new SExpressionBlock{ pExpression, nullptr });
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
    if(bAsEmptyList)
        makeEmptyList(PropertyDataNumberList, iReserve);
}

// Double, Long, String and Expression go through getAsDouble and are clamped, so a Double of 1e300
// reads as FLT_MAX. Colors and None read as 0.
float ResourceValue::getAsNumber() const
{
    switch(myKind)
    {
    case PropertyDataNumber:
        return getFloat();
    case PropertyDataDouble:
    case PropertyDataLong:
    case PropertyDataString:
    case PropertyDataExpression:
        return resourceValueToFloat(getAsDouble());
    case PropertyDataBool:
        return getBool() ? 1.0f : 0.0f;
    case PropertyDataNumberList:
        return getNumbers().empty() ? 0.0f : getNumbers()[0];
    case PropertyDataStringList:
        return getTexts().empty() ? 0.0f : resourceValueToFloat(resourceValueTextAsNumber(getTexts()[0]));
    default:
        return 0.0f;
    }
}

double ResourceValue::getAsDouble() const
{
    switch(myKind)
    {
    case PropertyDataDouble:
        return getDouble();
    case PropertyDataLong:
        return static_cast<double>(getLong());
    case PropertyDataString:
        return resourceValueTextAsNumber(getText());
    case PropertyDataExpression:
        return getExpressionObject()->getResultAsNumber();
    case PropertyDataStringList:
        return getTexts().empty() ? 0.0 : resourceValueTextAsNumber(getTexts()[0]);
    // The float-based kinds go back to getAsNumber. This never loops, because getAsNumber sends to
    // getAsDouble only the kinds handled above.
    default:
        return getAsNumber();
    }
}

bool ResourceValue::getAsBool() const
{
    switch(myKind)
    {
    case PropertyDataBool:
        return getBool();
    case PropertyDataNumber:
        return getFloat() != 0.0f;
    case PropertyDataDouble:
        return getDouble() != 0.0;
    case PropertyDataLong:
        return getLong() != 0;
    case PropertyDataString:
        return resourceValueTextAsBool(getText());
    case PropertyDataExpression:
        return getExpressionObject()->getResultAsBool();
    case PropertyDataNumberList:
        return !getNumbers().empty() && getNumbers()[0] != 0.0f;
    case PropertyDataStringList:
        return !getTexts().empty() && resourceValueTextAsBool(getTexts()[0]);
    default:
        return false;
    }
}

int64_t ResourceValue::getAsLong() const
{
    switch(myKind)
    {
    case PropertyDataLong:
        return getLong();
    case PropertyDataBool:
        return getBool() ? 1 : 0;
    // from_chars neither skips blanks nor accepts '+', hence the manual skip. "9007199254740993"
    // stays exact here, while going through a double would round it to ...992.
    case PropertyDataString:
    {
        // Whole numbers beyond 2^53 keep every digit when written as such.
        std::string_view svText(getText());
        size_t iPos = 0;
        while(iPos < svText.size() && (svText[iPos] == ' ' || svText[iPos] == '\t'))
            iPos++;
        if(iPos < svText.size() && svText[iPos] == '+')
            iPos++;
        int64_t iValue = 0;
        auto result = std::from_chars(svText.data() + iPos, svText.data() + svText.size(), iValue);
        // A trailing '.', 'e' or 'E' means a fraction or exponent, so "12.5" falls back to the
        // double path and truncates to 12. An out-of-range integer fails from_chars and clamps
        // through the double path.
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
    {
        const float* pfColor = getColor();
        rOut = TColor<float, 1>(pfColor[0], pfColor[1], pfColor[2], pfColor[3]);
        return true;
    }
    case PropertyDataString:
        return ResourceValueText::parseColor(getText(), rOut);
    case PropertyDataExpression:
        return ResourceValueText::parseColor(getExpressionObject()->getResultAsString(), rOut);
    // Only three or four numbers make a color, and alpha defaults to 1. For example, [1,0,0] gives
    // (1,0,0,1).
    case PropertyDataNumberList:
    {
        const std::vector<float>& rNumbers = getNumbers();
        if(rNumbers.size() != 3 && rNumbers.size() != 4)
            return false;
        rOut = TColor<float, 1>(rNumbers[0], rNumbers[1], rNumbers[2], rNumbers.size() == 4 ? rNumbers[3] : 1.0f);
        return true;
    }
    default:
        return false;
    }
}

// Apart from strings, the pointer lives in the cache slot and stays valid until the next differing
// cached text or a change of the value.
const char* ResourceValue::getStringValue() const
{
    switch(myKind)
    {
    case PropertyDataString:
        return getText();
    case PropertyDataExpression:
        return cacheText(getExpressionObject()->getResultAsString());
    default:
    {
        std::string strText;
        getAsString(strText, nullptr);
        return cacheText(strText);
    }
    }
}

// pcsFormat applies only to Number, Double and Expression. Long and Bool ignore it.
void ResourceValue::getAsString(std::string& rOut, const char* pcsFormat) const
{
    switch(myKind)
    {
    case PropertyDataString:
        rOut.assign(getText());
        return;
    case PropertyDataNumber:
        if(resourceValueFormatNumber(pcsFormat, getFloat(), rOut))
            return;
        rOut.clear();
        ResourceValueText::appendNumber(getFloat(), rOut);
        return;
    case PropertyDataDouble:
        if(resourceValueFormatNumber(pcsFormat, getDouble(), rOut))
            return;
        rOut.clear();
        ResourceValueText::appendNumber(getDouble(), rOut);
        return;
    case PropertyDataLong:
    {
        char acBuffer[32];
        auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), getLong());
        rOut.assign(acBuffer, result.ptr);
        return;
    }
    case PropertyDataBool:
        rOut.assign(getBool() ? "true" : "false");
        return;
    case PropertyDataExpression:
        // An expression is formatted as a number only when a format is given and accepted;
        // otherwise its string result is used.
        if(pcsFormat && *pcsFormat && resourceValueFormatNumber(pcsFormat, getExpressionObject()->getResultAsNumber(), rOut))
            return;
        rOut = getExpressionObject()->getResultAsString();
        return;
    // Colors, lists and None are written by ResourceValueText::format.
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
    // Only the exact lowercase text "none" counts.
    return myKind == PropertyDataString && std::strcmp(getText(), "none") == 0;
}

IExpression* ResourceValue::getExpression() const noexcept
{
    return myKind == PropertyDataExpression ? getExpressionObject() : nullptr;
}

// Any scalar counts as a one-entry list; None has no entries.
int ResourceValue::getNumEnumValues() const
{
    switch(myKind)
    {
    case PropertyDataStringList:
        return static_cast<int>(getTexts().size());
    case PropertyDataNumberList:
        return static_cast<int>(getNumbers().size());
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
        return getTexts()[static_cast<size_t>(iIndex)].c_str();
    // Number entries are formatted into the single cache slot, so a pointer for one index may be
    // freed by asking for another.
    case PropertyDataNumberList:
    {
        std::string strText;
        ResourceValueText::appendNumber(getNumbers()[static_cast<size_t>(iIndex)], strText);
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
        return getNumbers()[static_cast<size_t>(iIndex)];
    case PropertyDataStringList:
        return resourceValueToFloat(resourceValueTextAsNumber(getTexts()[static_cast<size_t>(iIndex)]));
    default:
        return getAsNumber();
    }
}

void ResourceValue::convertToTextList()
{
    if(myKind == PropertyDataStringList)
        return;
    // The texts are built before makeEmptyList releases the payload they come from. None becomes
    // an empty text list.
    std::vector<std::string> vecTexts;
    if(myKind == PropertyDataNumberList)
    {
        for(float fValue : getNumbers())
        {
            std::string strText;
            ResourceValueText::appendNumber(fValue, strText);
            vecTexts.push_back(std::move(strText));
        }
    }
    else if(myKind != PropertyDataNone)
    {
        std::string strText;
        getAsString(strText, nullptr);
        vecTexts.push_back(std::move(strText));
    }
    makeEmptyList(PropertyDataStringList, 0);
    getTexts() = std::move(vecTexts);
}

void ResourceValue::addEnumValue(const char* pcsText)
{
    // The text is copied first, because pcsText may point into this value's cache, which the calls
    // below free.
    std::string strText(pcsText ? pcsText : "");
    // An empty list becomes a text list, keeping the room reserved for it.
    if(myKind == PropertyDataNumberList && getNumbers().empty())
        makeEmptyList(PropertyDataStringList, std::max(1, static_cast<int>(getNumbers().capacity())));
    convertToTextList();
    dropTextCache();
    getTexts().push_back(std::move(strText));
}

void ResourceValue::addNumericEnumValue(float fValue)
{
    if(myKind == PropertyDataStringList)
    {
        // An empty text list becomes a number list. A non-empty one stays text and gets the
        // formatted number.
        if(getTexts().empty())
        {
            makeEmptyList(PropertyDataNumberList, 1);
            getNumbers().push_back(fValue);
            return;
        }
        std::string strText;
        ResourceValueText::appendNumber(fValue, strText);
        dropTextCache();
        getTexts().push_back(std::move(strText));
        return;
    }
    if(myKind == PropertyDataNumberList)
    {
        dropTextCache();
        getNumbers().push_back(fValue);
        return;
    }
    if(myKind == PropertyDataNone)
    {
        makeEmptyList(PropertyDataNumberList, 1);
        getNumbers().push_back(fValue);
        return;
    }
    if(myKind == PropertyDataString || myKind == PropertyDataColor || myKind == PropertyDataExpression)
    {
        // A text-like scalar keeps its text: the list becomes a text list.
        convertToTextList();
        std::string strText;
        ResourceValueText::appendNumber(fValue, strText);
        getTexts().push_back(std::move(strText));
        return;
    }
    // The remaining scalars become a two-entry number list. For example, Bool true followed by 5
    // gives [1,5].
    float fFirst = getAsNumber();
    makeEmptyList(PropertyDataNumberList, 2);
    getNumbers().push_back(fFirst);
    getNumbers().push_back(fValue);
}

bool ResourceValue::setEnumValue(int iIndex, const char* pcsText)
{
    if(iIndex < 0)
        return false;
    std::string strText(pcsText ? pcsText : "");
    if(myKind == PropertyDataNumberList && getNumbers().empty())
        makeEmptyList(PropertyDataStringList, 0);
    convertToTextList();
    dropTextCache();
    std::vector<std::string>& rTexts = getTexts();
    // Gaps are filled with empty texts. For example, setting index 3 on ["a"] gives
    // ["a","","",text].
    if(static_cast<size_t>(iIndex) >= rTexts.size())
        rTexts.resize(static_cast<size_t>(iIndex) + 1);
    rTexts[static_cast<size_t>(iIndex)] = std::move(strText);
    return true;
}

bool ResourceValue::setNumericEnumValue(int iIndex, float fValue)
{
    if(iIndex < 0)
        return false;
    if(myKind == PropertyDataStringList || myKind == PropertyDataString || myKind == PropertyDataColor ||
       myKind == PropertyDataExpression)
    {
        std::string strText;
        ResourceValueText::appendNumber(fValue, strText);
        return setEnumValue(iIndex, strText.c_str());
    }
    // A scalar keeps its value as entry 0, while None starts empty.
    if(myKind != PropertyDataNumberList)
    {
        bool bHadValue = myKind != PropertyDataNone;
        float fFirst = getAsNumber();
        makeEmptyList(PropertyDataNumberList, iIndex + 1);
        if(bHadValue)
            getNumbers().push_back(fFirst);
    }
    dropTextCache();
    std::vector<float>& rNumbers = getNumbers();
    // Gaps are filled with 0. For example, Number 2 followed by setNumericEnumValue(2, 7) gives
    // [2,0,7].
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
        getTexts().erase(getTexts().begin() + iIndex);
    else if(myKind == PropertyDataNumberList)
        getNumbers().erase(getNumbers().begin() + iIndex);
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
            if(getTexts()[static_cast<size_t>(i)] == svText)
                return i;
        return -1;
    }
    // Non-text kinds compare through getEnumValue, which may cache formatted texts.
    for(int i = 0; i < iCount; i++)
        if(svText == getEnumValue(i))
            return i;
    return -1;
}

int ResourceValue::findNumInEnumValues(float fValue) const
{
    int iCount = getNumEnumValues();
    // Entries compare with float ==, so a NaN is never found.
    for(int i = 0; i < iCount; i++)
        if(getNumericEnumValue(i) == fValue)
            return i;
    return -1;
}

bool ResourceValue::isEqualTo(const ResourceValue& rOther) const
{
    // Kinds must match exactly, so Number 1 and Double 1 are not equal.
    if(myKind != rOther.myKind)
        return false;
    switch(myKind)
    {
    case PropertyDataNumber:
        return getFloat() == rOther.getFloat();
    case PropertyDataDouble:
        return getDouble() == rOther.getDouble();
    case PropertyDataLong:
        return getLong() == rOther.getLong();
    case PropertyDataBool:
        return getBool() == rOther.getBool();
    case PropertyDataNone:
        return true;
    case PropertyDataString:
        return std::strcmp(getText(), rOther.getText()) == 0;
    case PropertyDataColor:
        // Colors are compared byte for byte, so 0 and -0 differ.
        return std::memcmp(getColor(), rOther.getColor(), 4 * sizeof(float)) == 0;
    case PropertyDataStringList:
        return getTexts() == rOther.getTexts();
    case PropertyDataNumberList:
        return getNumbers() == rOther.getNumbers();
    case PropertyDataExpression:
        // Expressions are compared by their source text with prefix, not by their results.
        return getExpressionObject()->getRawExpressionWithPrefix() == rOther.getExpressionObject()->getRawExpressionWithPrefix();
    default:
        return false;
    }
}

} // namespace VeltoCore

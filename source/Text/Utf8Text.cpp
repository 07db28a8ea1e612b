#include "Text/Utf8Text.h"

namespace VeltoUI
{

namespace
{

bool utf8IsContinuation(unsigned char ucByte)
{
    return (ucByte & 0xC0u) == 0x80u;
}

// The length of the well-formed sequence at iPos and its code point, or 0
// when the byte there does not begin one. The second byte's range excludes
// overlong forms (E0, F0), surrogates (ED) and code points above U+10FFFF
// (F4).
size_t utf8ValidSequence(std::string_view svText, size_t iPos, uint32_t& rCode)
{
    const size_t iSize = svText.size();
    const unsigned char ucLead = static_cast<unsigned char>(svText[iPos]);
    if(ucLead < 0x80u)
    {
        rCode = ucLead;
        return 1;
    }
    size_t iLength;
    unsigned char ucLow = 0x80u;
    unsigned char ucHigh = 0xBFu;
    if(ucLead >= 0xC2u && ucLead <= 0xDFu)
        iLength = 2;
    else if(ucLead >= 0xE0u && ucLead <= 0xEFu)
    {
        iLength = 3;
        if(ucLead == 0xE0u)
            ucLow = 0xA0u;
        else if(ucLead == 0xEDu)
            ucHigh = 0x9Fu;
    }
    else if(ucLead >= 0xF0u && ucLead <= 0xF4u)
    {
        iLength = 4;
        if(ucLead == 0xF0u)
            ucLow = 0x90u;
        else if(ucLead == 0xF4u)
            ucHigh = 0x8Fu;
    }
    else
        return 0;
    if(iSize - iPos < iLength)
        return 0;
    const unsigned char ucSecond = static_cast<unsigned char>(svText[iPos + 1]);
    if(ucSecond < ucLow || ucSecond > ucHigh)
        return 0;
    uint32_t iCode = static_cast<uint32_t>(ucLead) & (0xFFu >> (iLength + 1));
    iCode = (iCode << 6) | (ucSecond & 0x3Fu);
    for(size_t k = 2; k < iLength; k++)
    {
        const unsigned char ucNext = static_cast<unsigned char>(svText[iPos + k]);
        if(!utf8IsContinuation(ucNext))
            return 0;
        iCode = (iCode << 6) | (ucNext & 0x3Fu);
    }
    rCode = iCode;
    return iLength;
}

} // namespace

uint32_t Utf8Text::decodeNext(std::string_view svText, size_t& rPos)
{
    uint32_t iCode = g_iUtf8ReplacementChar;
    const size_t iLength = utf8ValidSequence(svText, rPos, iCode);
    if(iLength == 0)
    {
        rPos++;
        return g_iUtf8ReplacementChar;
    }
    rPos += iLength;
    return iCode;
}

size_t Utf8Text::sequenceLength(std::string_view svText, size_t iPos)
{
    if(iPos >= svText.size())
        return 0;
    uint32_t iCode = 0;
    const size_t iLength = utf8ValidSequence(svText, iPos, iCode);
    return iLength == 0 ? 1 : iLength;
}

size_t Utf8Text::previousBoundary(std::string_view svText, size_t iPos)
{
    if(iPos > svText.size())
        return svText.size();
    if(iPos == 0)
        return 0;
    // Only one well-formed sequence can end at iPos (its lead byte is never a
    // continuation byte of a longer one); without one, the byte before iPos
    // stands alone.
    for(size_t k = 4; k >= 2; k--)
    {
        if(k > iPos)
            continue;
        uint32_t iCode = 0;
        if(utf8ValidSequence(svText, iPos - k, iCode) == k)
            return iPos - k;
    }
    return iPos - 1;
}

namespace
{
// The start of the valid sequence that holds the byte at iPos past its first
// byte, and that sequence's length; iPos and 0 when iPos starts a sequence or
// holds an invalid byte. A sequence that holds iPos started at most three
// bytes before it.
size_t utf8SequenceAround(std::string_view svText, size_t iPos, size_t& rLength)
{
    for(size_t k = 1; k <= 3 && k <= iPos; k++)
    {
        uint32_t iCode = 0;
        const size_t iLength = utf8ValidSequence(svText, iPos - k, iCode);
        if(iLength > k)
        {
            rLength = iLength;
            return iPos - k;
        }
    }
    rLength = 0;
    return iPos;
}
} // namespace

size_t Utf8Text::boundaryAtOrAfter(std::string_view svText, size_t iPos)
{
    if(iPos >= svText.size())
        return svText.size();
    size_t iLength = 0;
    const size_t iStart = utf8SequenceAround(svText, iPos, iLength);
    return iLength > 0 ? iStart + iLength : iPos;
}

size_t Utf8Text::boundaryAtOrBefore(std::string_view svText, size_t iPos)
{
    if(iPos >= svText.size())
        return svText.size();
    size_t iLength = 0;
    return utf8SequenceAround(svText, iPos, iLength);
}

size_t Utf8Text::countCodePoints(std::string_view svText)
{
    size_t iCount = 0;
    for(size_t iPos = 0; iPos < svText.size(); iCount++)
        iPos += sequenceLength(svText, iPos);
    return iCount;
}

} // namespace VeltoUI

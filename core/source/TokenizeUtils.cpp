/*
 * Splits a zero-terminated text into tokens at any byte from a separator list. The tokens come
 * back either as copied strings or as pointers into the text itself. Both methods build a 256-bit
 * byte set once per call, skip runs of separators, and never produce an empty token.
 */
#include "VeltoCore/TokenizeUtils.h"

#include <bitset>

namespace VeltoCore
{

namespace
{
std::bitset<256> tokenizeUtilsSeparatorSet(const char* pcsSeparators)
{
    // A null or empty separator list leaves the set empty, so any non-empty text comes back as one
    // token.
    std::bitset<256> setSeparators;
    if(pcsSeparators)
        for(const char* pcsChar = pcsSeparators; *pcsChar; pcsChar++)
            setSeparators.set(static_cast<unsigned char>(*pcsChar));
    return setSeparators;
}

bool tokenizeUtilsIsSeparator(const std::bitset<256>& rSet, char cChar)
{
    return rSet.test(static_cast<unsigned char>(cChar));
}
} // namespace

int TokenizeUtils::tokenizeString(const char* pcsText, const char* pcsSeparators, std::vector<std::string>& rOut)
{
    rOut.clear();
    if(!pcsText)
        return 0;
    std::bitset<256> setSeparators = tokenizeUtilsSeparatorSet(pcsSeparators);
    const char* pcsChar = pcsText;
    while(*pcsChar)
    {
        // Runs of separators are skipped, so "a,,b" with "," yields "a" and "b".
        while(*pcsChar && tokenizeUtilsIsSeparator(setSeparators, *pcsChar))
            pcsChar++;
        const char* pcsStart = pcsChar;
        while(*pcsChar && !tokenizeUtilsIsSeparator(setSeparators, *pcsChar))
            pcsChar++;
        if(pcsChar != pcsStart)
            rOut.emplace_back(pcsStart, pcsChar);
    }
    return static_cast<int>(rOut.size());
}

int TokenizeUtils::tokenizeStringToCharPtrsInPlace(char* pcsText, const char* pcsSeparators, std::vector<char*>& rOut)
{
    rOut.clear();
    if(!pcsText)
        return 0;
    std::bitset<256> setSeparators = tokenizeUtilsSeparatorSet(pcsSeparators);
    char* pcsChar = pcsText;
    while(*pcsChar)
    {
        while(*pcsChar && tokenizeUtilsIsSeparator(setSeparators, *pcsChar))
            *pcsChar++ = '\0';
        char* pcsStart = pcsChar;
        while(*pcsChar && !tokenizeUtilsIsSeparator(setSeparators, *pcsChar))
            pcsChar++;
        if(pcsChar != pcsStart)
            rOut.push_back(pcsStart);
    }
    return static_cast<int>(rOut.size());
}

} // namespace VeltoCore

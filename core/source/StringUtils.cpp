/*
 * Text helpers for number validation and formatting, UTF-8-aware truncation, frame-suffix parsing,
 * key sanitizing and bounded edit distance. The number checks share one grammar in
 * stringUtilsIsNumber, which isANumber, isANumberIgnoreSpaces, isAnUPNumber and
 * convertStringToNumber all feed after their own trimming or stripping. Number-to-text conversion
 * goes through std::to_chars.
 */
#include "VeltoCore/StringUtils.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

namespace VeltoCore
{

namespace
{
// Keys for the alpha-num map may hold only characters from '-' to 'z', and at most 65535 bytes;
// ensureValidForAlphaNumMap enforces both limits.
constexpr char g_cStringUtilsTrieFirst = '-';
constexpr char g_cStringUtilsTrieLast = 'z';
constexpr size_t g_iStringUtilsMaxTrieKey = 65535;
// Upper bound on the decimal count that numberToNiceString accepts.
constexpr int g_iStringUtilsMaxDecimals = 17;

bool stringUtilsIsDigit(char cChar)
{
    return cChar >= '0' && cChar <= '9';
}

std::string_view stringUtilsView(const char* pcsText)
{
    return pcsText ? std::string_view(pcsText) : std::string_view();
}

bool stringUtilsIsBlank(char cChar)
{
    return cChar == ' ' || cChar == '\t';
}

// The grammar of isANumber on a view.
bool stringUtilsIsNumber(std::string_view svText, bool bAllowFraction, bool bAllowSign)
{
    // Grammar: an optional sign, digits, an optional '.' followed by digits, at least one digit
    // overall, then an optional exponent with at least one digit, and nothing after. ".5" and "5."
    // pass, while ".", "1e" and "" fail. The exponent is only read when fractions are allowed.
    size_t iPos = 0;
    size_t iSize = svText.size();
    if(iPos < iSize && (svText[iPos] == '+' || svText[iPos] == '-'))
    {
        if(!bAllowSign)
            return false;
        iPos++;
    }
    size_t iDigits = 0;
    while(iPos < iSize && stringUtilsIsDigit(svText[iPos]))
    {
        iPos++;
        iDigits++;
    }
    if(bAllowFraction && iPos < iSize && svText[iPos] == '.')
    {
        iPos++;
        while(iPos < iSize && stringUtilsIsDigit(svText[iPos]))
        {
            iPos++;
            iDigits++;
        }
    }
    if(iDigits == 0)
        return false;
    if(bAllowFraction && iPos < iSize && (svText[iPos] == 'e' || svText[iPos] == 'E'))
    {
        iPos++;
        if(iPos < iSize && (svText[iPos] == '+' || svText[iPos] == '-'))
            iPos++;
        size_t iExpDigits = 0;
        while(iPos < iSize && stringUtilsIsDigit(svText[iPos]))
        {
            iPos++;
            iExpDigits++;
        }
        if(iExpDigits == 0)
            return false;
    }
    return iPos == iSize;
}

template <typename TValue>
std::string stringUtilsShortest(TValue tValue)
{
    // Without a format, to_chars writes the shortest text that reads back to the same value; 64
    // bytes is enough for any of these types.
    char acBuffer[64];
    std::to_chars_result result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), tValue);
    return std::string(acBuffer, result.ptr);
}
} // namespace

void StringUtils::shortenString(std::string& rText, int iMaxChars, const char* pcsSuffix)
{
    // A negative limit acts as zero, leaving only the suffix for non-empty text.
    int iLimit = iMaxChars < 0 ? 0 : iMaxChars;
    int iChars = 0;
    for(size_t i = 0; i < rText.size(); i++)
    {
        // Continuation bytes (10xxxxxx) belong to the code point before.
        if((static_cast<unsigned char>(rText[i]) & 0xC0) == 0x80)
            continue;
        // The cut falls on the lead byte of the first code point past the limit, so no code point
        // is split. Example: "héllo" with limit 2 becomes "hé" plus the suffix. Text within the
        // limit gets no suffix.
        if(iChars == iLimit)
        {
            rText.resize(i);
            rText += pcsSuffix ? pcsSuffix : "";
            return;
        }
        iChars++;
    }
}

int StringUtils::findFrameNum(const char* pcsName, int& rFrame)
{
    rFrame = -1;
    std::string_view svName = stringUtilsView(pcsName);
    size_t iColon = svName.rfind(':');
    // The colon must have at least one character after it, and its position must fit in an int
    // because it is the return value.
    if(iColon == std::string_view::npos || iColon + 1 >= svName.size() || iColon > static_cast<size_t>(INT_MAX))
        return -1;
    std::string_view svDigits = svName.substr(iColon + 1);
    if(!std::all_of(svDigits.begin(), svDigits.end(), stringUtilsIsDigit))
        return -1;
    int iNumber = 0;
    std::from_chars_result result = std::from_chars(svDigits.data(), svDigits.data() + svDigits.size(), iNumber);
    // Frame numbers in the name start at 1, so 0 is rejected, and an overflowing number makes
    // from_chars fail. Example: "walk:3" sets rFrame to 2 and returns 4.
    if(result.ec != std::errc() || iNumber < 1)
        return -1;
    rFrame = iNumber - 1;
    return static_cast<int>(iColon);
}

std::string StringUtils::numberToString(float fValue)
{
    return stringUtilsShortest(fValue);
}

std::string StringUtils::numberToString(double dValue)
{
    return stringUtilsShortest(dValue);
}

std::string StringUtils::numberToString(int iValue)
{
    return stringUtilsShortest(iValue);
}

std::string StringUtils::longNumberToString(long long iValue)
{
    return stringUtilsShortest(iValue);
}

std::string StringUtils::numberToNiceString(double dValue, int iDecimals, bool bKeepTrailingZeros)
{
    // Non-finite values are written exactly as to_chars gives them.
    if(!std::isfinite(dValue))
        return stringUtilsShortest(dValue);
    iDecimals = std::clamp(iDecimals, 0, g_iStringUtilsMaxDecimals);
    // Fixed notation of the largest double: 309 digits, sign, point, decimals.
    char acBuffer[360];
    std::to_chars_result result =
        std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), dValue, std::chars_format::fixed, iDecimals);
    std::string strText(acBuffer, result.ptr);
    // Trailing zeros are stripped only after a decimal point, so "100" keeps its zeros; "2.50"
    // becomes "2.5" and "3.00" becomes "3".
    if(!bKeepTrailingZeros && strText.find('.') != std::string::npos)
    {
        while(strText.back() == '0')
            strText.pop_back();
        if(strText.back() == '.')
            strText.pop_back();
    }
    // "-0", "-0.00": a value that rounds to zero carries no sign.
    if(strText[0] == '-' && strText.find_first_not_of("0.", 1) == std::string::npos)
        strText.erase(0, 1);
    return strText;
}

bool StringUtils::isANumber(const char* pcsText, bool bAllowFraction, bool bAllowSign)
{
    return stringUtilsIsNumber(stringUtilsView(pcsText), bAllowFraction, bAllowSign);
}

bool StringUtils::isANumberIgnoreSpaces(const char* pcsText, bool bAllowFraction, bool bAllowSign)
{
    std::string_view svText = stringUtilsView(pcsText);
    std::string strCompact;
    strCompact.reserve(svText.size());
    for(char cChar : svText)
        if(!stringUtilsIsBlank(cChar))
            strCompact += cChar;
    return stringUtilsIsNumber(strCompact, bAllowFraction, bAllowSign);
}

bool StringUtils::isAnUPNumber(const char* pcsText, int iLength)
{
    if(!pcsText)
        return false;
    std::string_view svText = stringUtilsView(pcsText);
    // A negative iLength, or one that reaches past the end, checks the whole string.
    if(iLength >= 0 && static_cast<size_t>(iLength) < svText.size())
        svText = svText.substr(0, static_cast<size_t>(iLength));
    // The "up" suffix is optional; "up" alone leaves nothing and fails.
    if(svText.size() >= 2 && svText.substr(svText.size() - 2) == "up")
        svText.remove_suffix(2);
    return stringUtilsIsNumber(svText, true, true);
}

float StringUtils::convertStringToNumber(const char* pcsText)
{
    std::string_view svText = stringUtilsView(pcsText);
    while(!svText.empty() && stringUtilsIsBlank(svText.front()))
        svText.remove_prefix(1);
    while(!svText.empty() && stringUtilsIsBlank(svText.back()))
        svText.remove_suffix(1);
    // FLT_MAX marks text that is not a number, and also values that from_chars finds out of float
    // range.
    if(!stringUtilsIsNumber(svText, true, true))
        return FLT_MAX;
    // from_chars takes no '+'.
    if(svText.front() == '+')
        svText.remove_prefix(1);
    float fValue = 0.0f;
    std::from_chars_result result = std::from_chars(svText.data(), svText.data() + svText.size(), fValue);
    if(result.ec != std::errc() || result.ptr != svText.data() + svText.size())
        return FLT_MAX;
    return fValue;
}

bool StringUtils::ensureValidForAlphaNumMap(std::string& rstrName)
{
    bool bChanged = false;
    if(rstrName.size() > g_iStringUtilsMaxTrieKey)
    {
        rstrName.resize(g_iStringUtilsMaxTrieKey);
        bChanged = true;
    }
    for(char& rChar : rstrName)
    {
        // '_' lies inside the allowed range, so the replacement is itself a valid key character.
        // Bytes outside '-' to 'z', including every byte of a UTF-8 multibyte sequence, become
        // '_'.
        if(rChar < g_cStringUtilsTrieFirst || rChar > g_cStringUtilsTrieLast)
        {
            rChar = '_';
            bChanged = true;
        }
    }
    return bChanged;
}

bool StringUtils::stripTrailingDigits(std::string& rstrText)
{
    size_t iEnd = rstrText.size();
    // Example: "frame12" becomes "frame", and a string of only digits becomes empty. Returns
    // whether anything was removed.
    while(iEnd > 0 && stringUtilsIsDigit(rstrText[iEnd - 1]))
        iEnd--;
    if(iEnd == rstrText.size())
        return false;
    rstrText.resize(iEnd);
    return true;
}

size_t StringUtils::boundedEditDistance(std::string_view svA, std::string_view svB, size_t iLimit)
{
    // Levenshtein distance computed over two rows. The distance is at least the length difference,
    // so a larger difference is over the limit at once.
    size_t iLenDiff = svA.size() > svB.size() ? svA.size() - svB.size() : svB.size() - svA.size();
    if(iLenDiff > iLimit)
        return iLimit + 1;
    std::vector<size_t> vecPrev(svB.size() + 1), vecCur(svB.size() + 1);
    for(size_t j = 0; j <= svB.size(); j++)
        vecPrev[j] = j;
    for(size_t i = 1; i <= svA.size(); i++)
    {
        vecCur[0] = i;
        size_t iRowMin = vecCur[0];
        for(size_t j = 1; j <= svB.size(); j++)
        {
            size_t iCost = svA[i - 1] == svB[j - 1] ? 0 : 1;
            vecCur[j] = std::min({vecPrev[j] + 1, vecCur[j - 1] + 1, vecPrev[j - 1] + iCost});
            iRowMin = std::min(iRowMin, vecCur[j]);
        }
        // A row's minimum never decreases in later rows, so once it passes the limit the final
        // distance must too. Any result above iLimit means over the limit: early exits give
        // exactly iLimit + 1, while a full run may give more.
        if(iRowMin > iLimit)
            return iLimit + 1;
        std::swap(vecPrev, vecCur);
    }
    return vecPrev[svB.size()];
}

} // namespace VeltoCore

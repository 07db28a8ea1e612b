/*
 * Converts between the text form of resource values and ResourceValue. parse decides the kind from
 * the first character and the shape of the text: quoted text, bool, none, list, rgba or hex
 * colour, float, 64-bit integer with an 'L' suffix, double with a 'd' suffix, or prefixed
 * expression. Anything else becomes plain text. format writes each kind back in a form that parse
 * reads as the same kind, and needsTextQuote keeps the two in step by deciding when plain text
 * needs a leading quote. The anonymous-namespace helpers do the character scanning, with
 * valueTextParseSimpleFloat tried as a fast path before std::from_chars. parseColor and
 * parseLeadingNumber are separate entry points for colour-only input and for a number at the start
 * of a text.
 */
#include "VeltoCore/ResourceValueText.h"

#include "VeltoCore/ExpressionTypeManager.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/ResourceValue.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace VeltoCore
{

namespace
{

bool valueTextIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool valueTextIsBlank(char c)
{
    // Only these four ASCII blanks are skipped; other whitespace such as a form feed stays part of
    // a token.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void valueTextSkipBlanks(std::string_view svText, size_t& rPos)
{
    while(rPos < svText.size() && valueTextIsBlank(svText[rPos]))
        rPos++;
}

// -?(digits[.digits]|.digits)([eE][+-]?digits)?, or -?inf / -?nan.
bool valueTextIsNumberCore(std::string_view svText)
{
    // A leading '+' is rejected, and "inf" and "nan" are accepted only in lower case and only as
    // the whole remainder after an optional '-'.
    size_t i = 0;
    if(i < svText.size() && svText[i] == '-')
        i++;
    std::string_view svRest = svText.substr(i);
    if(svRest == "inf" || svRest == "nan")
        return true;
    size_t iDigits = 0;
    while(i < svText.size() && valueTextIsDigit(svText[i]))
    {
        i++;
        iDigits++;
    }
    if(i < svText.size() && svText[i] == '.')
    {
        i++;
        while(i < svText.size() && valueTextIsDigit(svText[i]))
        {
            i++;
            iDigits++;
        }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." and
    // "-" alone do not.
    if(iDigits == 0)
        return false;
    if(i < svText.size() && (svText[i] == 'e' || svText[i] == 'E'))
    {
        i++;
        if(i < svText.size() && (svText[i] == '+' || svText[i] == '-'))
            i++;
        size_t iExpDigits = 0;
        while(i < svText.size() && valueTextIsDigit(svText[i]))
        {
            i++;
            iExpDigits++;
        }
        // An 'e' needs at least one exponent digit, so "1e" and "1e+" fail.
        if(iExpDigits == 0)
            return false;
    }
    // Any trailing character, such as an 'L' or 'd' suffix, makes the text not a plain number;
    // parse and needsTextQuote strip the suffix before calling here.
    return i == svText.size();
}

bool valueTextIsIntegerCore(std::string_view svText)
{
    size_t i = 0;
    if(i < svText.size() && svText[i] == '-')
        i++;
    // An empty text or a lone "-" is not an integer; the length is not limited here, so the range
    // is checked later by from_chars.
    if(i == svText.size())
        return false;
    for(; i < svText.size(); i++)
        if(!valueTextIsDigit(svText[i]))
            return false;
    return true;
}

// Plain decimals ("-12", "0.85", "400") as most files hold them: digits
// with at most one '.', seven significant digits or fewer and at most ten
// after the point. The digits then form an integer a float holds exactly,
// and so does the power of ten, so one division rounds exactly as
// from_chars would. False (rOut untouched) for anything else.
bool valueTextParseSimpleFloat(std::string_view svText, float& rOut)
{
    static constexpr float g_afValueTextPowers[] = { 1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                     1e6f, 1e7f, 1e8f, 1e9f, 1e10f };
    const char* pc = svText.data();
    const char* pcEnd = pc + svText.size();
    // Adding the bool to pc steps past the sign only when there is one.
    bool bNegative = pc != pcEnd && *pc == '-';
    pc += bNegative;
    const char* pcStart = pc;
    uint32_t uiDigits = 0;
    int iSignificant = 0;
    // Zeros before the first other digit are not significant; false past
    // seven significant digits.
    auto takeDigit = [&uiDigits, &iSignificant](unsigned uiDigit) {
        // A zero seen while nothing nonzero has been taken is skipped without counting, so "0007"
        // takes only the 7. Zeros after a nonzero digit do count, so "1.0000000" has eight
        // significant digits and leaves the fast path.
        if((uiDigits | uiDigit) == 0)
            return true;
        uiDigits = uiDigits * 10 + uiDigit;
        return ++iSignificant <= 7;
    };
    // The subtraction is unsigned, so characters below '0' wrap to large values, and one test
    // against 10 rejects characters on both sides of the digit range.
    auto digitAt = [](const char* pcChar) { return static_cast<unsigned>(static_cast<unsigned char>(*pcChar)) - '0'; };
    for(; pc != pcEnd && digitAt(pc) < 10; pc++)
        if(!takeDigit(digitAt(pc)))
            return false;
    bool bAnyDigit = pc != pcStart;
    int iFraction = 0;
    if(pc != pcEnd)
    {
        // Any character other than digits and one '.' (an exponent, a suffix, a second point, a
        // blank) sends the text to the slower paths.
        if(*pc != '.')
            return false;
        for(pc++; pc != pcEnd; pc++)
        {
            if(digitAt(pc) >= 10)
                return false;
            // iFraction counts every fraction digit, including skipped leading zeros, because each
            // one scales the result.
            iFraction++;
            if(!takeDigit(digitAt(pc)))
                return false;
        }
        bAnyDigit = bAnyDigit || iFraction > 0;
    }
    // Capping iFraction at 10 keeps it a valid index into the power table; "." and "-" fail here
    // because no digit was seen.
    if(!bAnyDigit || iFraction > 10)
        return false;
    // Example "0.085": the zeros are skipped, 8 and 5 give uiDigits 85, and iFraction is 3, so the
    // result is 85 / 1e3. Example "-12" gives 12 with no division, then the sign is applied.
    float fValue = static_cast<float>(uiDigits);
    if(iFraction > 0)
        fValue /= g_afValueTextPowers[iFraction];
    rOut = bNegative ? -fValue : fValue;
    return true;
}

template<class T>
bool valueTextParseFloating(std::string_view svText, T& rOut)
{
    // Only float gets the fast path; doubles always go through from_chars.
    if constexpr(std::is_same_v<T, float>)
    {
        if(valueTextParseSimpleFloat(svText, rOut))
            return true;
    }
    T tValue = 0;
    auto result = std::from_chars(svText.data(), svText.data() + svText.size(), tValue);
    // The call fails on an out-of-range value or when from_chars stops before the end, and rOut
    // then keeps its old value.
    if(result.ec != std::errc() || result.ptr != svText.data() + svText.size())
        return false;
    rOut = tValue;
    return true;
}

bool valueTextIsHex(char c)
{
    return valueTextIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "#" followed by exactly 6 or 8 hex digits.
bool valueTextIsHexColor(std::string_view svText)
{
    if(svText.size() != 7 && svText.size() != 9)
        return false;
    if(svText[0] != '#')
        return false;
    for(size_t i = 1; i < svText.size(); i++)
        if(!valueTextIsHex(svText[i]))
            return false;
    return true;
}

// Parses "rgba(" a, b, c, d ")" with three or four components.
bool valueTextParseRgba(std::string_view svText, TColor<float, 1>& rOut)
{
    // The prefix is checked here as well because parseColor calls in without the check that parse
    // makes first.
    if(svText.substr(0, 5) != "rgba(")
        return false;
    size_t iPos = 5;
    // Alpha defaults to 1, so three components give an opaque colour.
    float afValues[4] = { 0, 0, 0, 1 };
    int iCount = 0;
    while(true)
    {
        valueTextSkipBlanks(svText, iPos);
        size_t iStart = iPos;
        // A component ends at a comma, ')' or a blank. For example, "rgba(1 2, 3)" reads "1" and
        // then fails because '2' is neither ',' nor ')'.
        while(iPos < svText.size() && svText[iPos] != ',' && svText[iPos] != ')' && !valueTextIsBlank(svText[iPos]))
            iPos++;
        std::string_view svNumber = svText.substr(iStart, iPos - iStart);
        // A fifth component is rejected before it is parsed.
        if(iCount >= 4)
            return false;
        // An empty component, as in "rgba(1,,2)", fails both checks.
        if(!valueTextParseSimpleFloat(svNumber, afValues[iCount]) &&
           (!valueTextIsNumberCore(svNumber) || !valueTextParseFloating(svNumber, afValues[iCount])))
            return false;
        iCount++;
        valueTextSkipBlanks(svText, iPos);
        if(iPos >= svText.size())
            return false;
        if(svText[iPos] == ')')
        {
            iPos++;
            break;
        }
        if(svText[iPos] != ',')
            return false;
        iPos++;
    }
    // Nothing may follow ')', and at least three components are needed.
    if(iPos != svText.size() || iCount < 3)
        return false;
    rOut = TColor<float, 1>(afValues[0], afValues[1], afValues[2], afValues[3]);
    return true;
}

// A list: '[' then numbers or quoted texts separated by ',' then ']'.
bool valueTextParseList(std::string_view svText, ResourceValue& rOut, std::string& rError)
{
    // Parsing starts after the '[' that parse has already seen at index 0.
    size_t iPos = 1;
    std::vector<float> vecNumbers;
    std::vector<std::string> vecTexts;
    int iKind = -1; // 0 numbers, 1 texts
    valueTextSkipBlanks(svText, iPos);
    if(iPos < svText.size() && svText[iPos] == ']')
    {
        iPos++;
    }
    else
    {
        while(true)
        {
            valueTextSkipBlanks(svText, iPos);
            if(iPos >= svText.size())
            {
                rError = "a list closed by ']'";
                return false;
            }
            // The first item fixes iKind, and any later item of the other kind is rejected.
            if(svText[iPos] == '\'')
            {
                if(iKind == 0)
                {
                    rError = "a list of numbers only or of quoted texts only";
                    return false;
                }
                iKind = 1;
                iPos++;
                std::string strItem;
                bool bClosed = false;
                while(iPos < svText.size())
                {
                    char c = svText[iPos++];
                    if(c == '\\' && iPos < svText.size() && (svText[iPos] == '\\' || svText[iPos] == '\''))
                    {
                        strItem += svText[iPos++];
                        continue;
                    }
                    if(c == '\'')
                    {
                        bClosed = true;
                        break;
                    }
                    strItem += c;
                }
                if(!bClosed)
                {
                    rError = "a list text closed by a quote (write \\' for a quote inside it)";
                    return false;
                }
                vecTexts.push_back(std::move(strItem));
            }
            else
            {
                if(iKind == 1)
                {
                    rError = "a list of numbers only or of quoted texts only";
                    return false;
                }
                iKind = 0;
                size_t iStart = iPos;
                // A number item ends at a comma, ']' or a blank, in the same way as an rgba
                // component.
                while(iPos < svText.size() && svText[iPos] != ',' && svText[iPos] != ']' && !valueTextIsBlank(svText[iPos]))
                    iPos++;
                std::string_view svNumber = svText.substr(iStart, iPos - iStart);
                float fValue = 0;
                if(!valueTextIsNumberCore(svNumber) || !valueTextParseFloating(svNumber, fValue))
                {
                    rError = "a list of numbers or of quoted texts (such as [1, 2] or ['a', 'b'])";
                    return false;
                }
                vecNumbers.push_back(fValue);
            }
            valueTextSkipBlanks(svText, iPos);
            if(iPos >= svText.size())
            {
                rError = "a list closed by ']'";
                return false;
            }
            if(svText[iPos] == ']')
            {
                iPos++;
                break;
            }
            if(svText[iPos] != ',')
            {
                rError = "',' or ']' between list values";
                return false;
            }
            iPos++;
        }
    }
    // Text after the closing ']' makes the whole list invalid.
    if(iPos != svText.size())
    {
        rError = "nothing after the list's closing ']'";
        return false;
    }
    // rOut is sized to the item count before items are added. An empty "[]" leaves iKind at -1 and
    // takes the number branch with no items.
    rOut.reset(true, static_cast<int>(iKind == 1 ? vecTexts.size() : vecNumbers.size()));
    if(iKind == 1)
        for(const std::string& strItem : vecTexts)
            rOut.addEnumValue(strItem.c_str());
    else
        for(float fValue : vecNumbers)
            rOut.addNumericEnumValue(fValue);
    return true;
}

} // namespace

bool ResourceValueText::isNumberLiteral(std::string_view svText)
{
    return valueTextIsNumberCore(svText);
}

bool ResourceValueText::parse(std::string_view svText, ResourceValue& rOut, std::string& rError, ResourceArena* pArena)
{
    rError.clear();
    if(svText.empty())
    {
        // An empty text is stored as an empty string and counts as success.
        rOut.setString(svText, pArena);
        return true;
    }
    char cFirst = svText[0];
    if(cFirst == '\'')
    {
        // A leading quote marks text. Exactly that one character is dropped and no closing quote
        // is expected, so "'true" stores the text true.
        rOut.setString(svText.substr(1), pArena);
        return true;
    }
    if((cFirst == 't' || cFirst == 'f') && (svText == "true" || svText == "false"))
    {
        rOut.setBool(svText[0] == 't');
        return true;
    }
    if(cFirst == 'n' && svText == "none")
    {
        rOut.setNone();
        return true;
    }
    if(cFirst == '[')
    {
        // A malformed list is still stored as its text, but the false result and rError tell the
        // caller that the typed value was not accepted. Every typed failure below follows the same
        // pattern.
        if(valueTextParseList(svText, rOut, rError))
            return true;
        rOut.setString(svText, pArena);
        return false;
    }
    if(cFirst == 'r' && svText.substr(0, 5) == "rgba(")
    {
        TColor<float, 1> color;
        if(valueTextParseRgba(svText, color))
        {
            rOut.setAsColor(color, pArena);
            return true;
        }
        rError = "a colour rgba(red, green, blue, alpha) of three or four numbers";
        rOut.setString(svText, pArena);
        return false;
    }
    if(cFirst == '#' && valueTextIsHexColor(svText))
    {
        TColor<float, 1> color;
        color.setFromHexString(svText);
        rOut.setAsColor(color, pArena);
        return true;
    }
    // 'i' and 'n' let "inf", "nan" and their negatives reach the number checks, since "none" has
    // already been handled above.
    if(cFirst == '-' || cFirst == '.' || valueTextIsDigit(cFirst) || cFirst == 'i' || cFirst == 'n')
    {
        // Plain decimals, most numbers of a file, need no further checks.
        float fSimple = 0;
        if(valueTextParseSimpleFloat(svText, fSimple))
        {
            rOut.setNum(fSimple);
            return true;
        }
        char cLast = svText.back();
        // Example "12L": the fast path fails at 'L', the core "12" is digits only, and from_chars
        // gives the 64-bit value 12. A core that overflows int64 is reported rather than stored as
        // a number.
        if(cLast == 'L' && valueTextIsIntegerCore(svText.substr(0, svText.size() - 1)))
        {
            std::string_view svCore = svText.substr(0, svText.size() - 1);
            int64_t iValue = 0;
            auto result = std::from_chars(svCore.data(), svCore.data() + svCore.size(), iValue);
            if(result.ec == std::errc() && result.ptr == svCore.data() + svCore.size())
            {
                rOut.setAsLong(iValue);
                return true;
            }
            rError = "a 64-bit integer between -9223372036854775808 and 9223372036854775807";
            rOut.setString(svText, pArena);
            return false;
        }
        // The 'd' check comes after the 'L' check and before the general float check, so "1.5d"
        // becomes a double rather than failing as a float.
        if(cLast == 'd' && valueTextIsNumberCore(svText.substr(0, svText.size() - 1)))
        {
            double dValue = 0;
            if(valueTextParseFloating(svText.substr(0, svText.size() - 1), dValue))
            {
                rOut.setDouble(dValue);
                return true;
            }
            rError = "a double within the range of doubles";
            rOut.setString(svText, pArena);
            return false;
        }
        // Exponents and texts with more than seven significant digits reach this point. A valid
        // number outside the float range, such as "1e40", is reported as an error.
        if(valueTextIsNumberCore(svText))
        {
            float fValue = 0;
            if(valueTextParseFloating(svText, fValue))
            {
                rOut.setNum(fValue);
                return true;
            }
            rError = "a number within the float range (write a 'd' after it for a double)";
            rOut.setString(svText, pArena);
            return false;
        }
    }
    // Texts that fall through the number branch, such as "-x", end up here. A recognised prefix
    // whose expression cannot be created falls back to plain text, and parse still succeeds.
    if(ExpressionTypeManager::getPrefixLength(svText) > 0)
    {
        IExpression* pExpression = ExpressionTypeManager::createExpression(svText);
        if(pExpression)
        {
            rOut.setExpressionObject(pExpression, pArena);
            return true;
        }
    }
    rOut.setString(svText, pArena);
    return true;
}

bool ResourceValueText::needsTextQuote(std::string_view svText)
{
    // Mirrors parse: every text that parse would read as another kind (or
    // report as a malformed typed value) is written with the quote.
    if(svText.empty())
        return false;
    char cFirst = svText[0];
    // A text starting with a quote needs one more, because parse drops exactly one.
    if(cFirst == '\'' || cFirst == '[')
        return true;
    if(svText == "true" || svText == "false" || svText == "none")
        return true;
    if(svText.substr(0, 5) == "rgba(")
        return true;
    // Texts that start with '#' but are not hex colours, such as "#12", stay unquoted because
    // parse already keeps them as text.
    if(cFirst == '#' && valueTextIsHexColor(svText))
        return true;
    if(valueTextIsNumberCore(svText))
        return true;
    char cLast = svText.back();
    if(cLast == 'L' && valueTextIsIntegerCore(svText.substr(0, svText.size() - 1)))
        return true;
    if(cLast == 'd' && valueTextIsNumberCore(svText.substr(0, svText.size() - 1)))
        return true;
    // Any text with an expression prefix is quoted, even if parse could not build the expression,
    // so it is always read back as text.
    return ExpressionTypeManager::getPrefixLength(svText) > 0;
}

void ResourceValueText::appendNumber(float fValue, std::string& rOut)
{
    char acBuffer[64];
    // std::to_chars without a format gives the shortest text that reads back to the same value, so
    // parse restores the exact number. 64 characters exceed any float or double output.
    auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), fValue);
    rOut.append(acBuffer, result.ptr);
}

void ResourceValueText::appendNumber(double dValue, std::string& rOut)
{
    char acBuffer[64];
    auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), dValue);
    rOut.append(acBuffer, result.ptr);
}

void ResourceValueText::appendColor(const TColor<float, 1>& rColor, std::string& rOut)
{
    rOut += "rgba(";
    // Each component is written as a float, so parse reads it back through the rgba path; a colour
    // read from hex comes back in rgba form.
    appendNumber(rColor.r, rOut);
    rOut += ", ";
    appendNumber(rColor.g, rOut);
    rOut += ", ";
    appendNumber(rColor.b, rOut);
    rOut += ", ";
    appendNumber(rColor.a, rOut);
    rOut += ')';
}

void ResourceValueText::appendQuotedText(std::string_view svText, std::string& rOut)
{
    rOut += '\'';
    for(char c : svText)
    {
        // Escaping only backslash and quote is exactly what valueTextParseList undoes.
        if(c == '\\' || c == '\'')
            rOut += '\\';
        rOut += c;
    }
    rOut += '\'';
}

void ResourceValueText::format(const ResourceValue& rValue, std::string& rOut)
{
    switch(rValue.getPropertyDataType())
    {
    case PropertyDataNumber:
        appendNumber(rValue.getFloat(), rOut);
        break;
    case PropertyDataDouble:
        appendNumber(rValue.getDouble(), rOut);
        // The 'd' suffix makes parse read the value back as a double rather than a float.
        rOut += 'd';
        break;
    case PropertyDataLong:
    {
        char acBuffer[32];
        auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), rValue.getLong());
        rOut.append(acBuffer, result.ptr);
        // The 'L' suffix makes parse read the value back as a 64-bit integer.
        rOut += 'L';
        break;
    }
    case PropertyDataBool:
        rOut += rValue.getBool() ? "true" : "false";
        break;
    case PropertyDataNone:
        rOut += "none";
        break;
    case PropertyDataColor:
    {
        // getColor is read as four floats in r, g, b, a order.
        const float* pfColor = rValue.getColor();
        appendColor(TColor<float, 1>(pfColor[0], pfColor[1], pfColor[2], pfColor[3]), rOut);
        break;
    }
    case PropertyDataNumberList:
    {
        rOut += '[';
        const std::vector<float>& rNumbers = rValue.getNumbers();
        for(size_t i = 0; i < rNumbers.size(); i++)
        {
            if(i)
                rOut += ", ";
            appendNumber(rNumbers[i], rOut);
        }
        rOut += ']';
        break;
    }
    case PropertyDataStringList:
    {
        rOut += '[';
        const std::vector<std::string>& rTexts = rValue.getTexts();
        for(size_t i = 0; i < rTexts.size(); i++)
        {
            if(i)
                rOut += ", ";
            appendQuotedText(rTexts[i], rOut);
        }
        rOut += ']';
        break;
    }
    case PropertyDataExpression:
    {
        std::string strSource = rValue.getExpressionObject()->getRawExpressionWithPrefix();
        // An expression always carries its prefix; should its type ever stop
        // being recognised, it is kept as quoted text rather than lost.
        if(ExpressionTypeManager::getPrefixLength(strSource.c_str()) == 0)
            rOut += '\'';
        rOut += strSource;
        break;
    }
    case PropertyDataString:
    default:
    {
        std::string_view svText(rValue.getText());
        // Texts that need it get one leading quote, which parse strips again, so the stored text
        // survives a round trip.
        if(needsTextQuote(svText))
            rOut += '\'';
        rOut += svText;
        break;
    }
    }
}

bool ResourceValueText::parseColor(std::string_view svText, TColor<float, 1>& rOut)
{
    // Unlike parse, this trims blanks at both ends before checking the colour forms.
    while(!svText.empty() && valueTextIsBlank(svText.front()))
        svText.remove_prefix(1);
    while(!svText.empty() && valueTextIsBlank(svText.back()))
        svText.remove_suffix(1);
    // The hex form goes through setFromHexString, and its result is returned.
    if(valueTextIsHexColor(svText))
        return rOut.setFromHexString(svText);
    return valueTextParseRgba(svText, rOut);
}

bool ResourceValueText::parseLeadingNumber(std::string_view svText, double& rOut, std::string_view* pTail)
{
    size_t iPos = 0;
    valueTextSkipBlanks(svText, iPos);
    // Only one '+' is skipped here because std::from_chars does not accept a plus sign itself.
    if(iPos < svText.size() && svText[iPos] == '+')
        iPos++;
    double dValue = 0;
    // from_chars reads the longest number at the start and leaves the rest. If no number is found
    // it fails, and neither rOut nor pTail is changed.
    auto result = std::from_chars(svText.data() + iPos, svText.data() + svText.size(), dValue);
    if(result.ec == std::errc::result_out_of_range)
    {
        // Too large becomes infinite, too small zero, with the text's sign.
        bool bNegative = iPos < svText.size() && svText[iPos] == '-';
        bool bTiny = false;
        // The exponent sign decides the overflow direction. Example "1e-400": an 'e' followed by
        // '-' marks the value as tiny, giving 0. Example "-1e400" has no such marker and gives
        // negative infinity.
        for(const char* pc = svText.data() + iPos; pc < result.ptr; pc++)
            if((*pc == 'e' || *pc == 'E') && pc + 1 < result.ptr && pc[1] == '-')
                bTiny = true;
        double dMagnitude = bTiny ? 0.0 : std::numeric_limits<double>::infinity();
        rOut = bNegative ? -dMagnitude : dMagnitude;
        if(pTail)
            *pTail = svText.substr(static_cast<size_t>(result.ptr - svText.data()));
        return true;
    }
    if(result.ec != std::errc())
        return false;
    rOut = dValue;
    if(pTail)
        *pTail = svText.substr(static_cast<size_t>(result.ptr - svText.data()));
    return true;
}

} // namespace VeltoCore

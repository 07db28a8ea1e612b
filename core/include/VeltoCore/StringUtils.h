#pragma once
// Number formatting and parsing, and small text rewrites used by the toolkit.
//
// Text is bytes: nothing here decodes UTF-8, and bytes of 128 and above pass
// through unchanged except where a function says it rewrites them. Number
// texts never depend on the C locale (always '.' as the decimal point). A null
// text reads as "".

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace VeltoCore
{

class StringUtils
{
public:
    // A frame suffix ends an image name: ':' followed by decimal digits only,
    // "walk.png:3". Frame numbers in names count from 1. Returns the position
    // of the ':' and sets rFrame to the 0-based frame (3 gives 2); without a
    // suffix (also for ":0", a sign, or a number too large for an int) returns
    // -1 and sets rFrame to -1.
    static int findFrameNum(const char* pcsName, int& rFrame);
    static int findFrameNum(const std::string& strName, int& rFrame) { return findFrameNum(strName.c_str(), rFrame); }

    // A text longer than iMaxChars code points keeps its first iMaxChars
    // code points followed by the suffix (null: none); a shorter one stays.
    // Counting treats every byte that does not continue a UTF-8 sequence as
    // the start of a code point, so a cut never splits a sequence. A limit
    // below 0 counts as 0.
    static void shortenString(std::string& rText, int iMaxChars, const char* pcsSuffix);

    // The shortest text that reads back as exactly the same value ("0.1",
    // "5", "1e+20", "-0"; "nan", "inf", "-inf" for those).
    static std::string numberToString(float fValue);
    static std::string numberToString(double dValue);
    static std::string numberToString(int iValue);
    static std::string longNumberToString(long long iValue);

    // Fixed notation with iDecimals decimals (0 to 17; values outside are
    // clamped), correctly rounded (an exact tie goes to the even digit). Unless
    // bKeepTrailingZeros, trailing zeros of the fraction are removed and then a
    // lone '.', so 59.95 with 1 decimal gives "60" and 2.50 gives "2.5". A
    // result that rounds to zero is "0" (or "0.00" when keeping zeros), never
    // "-0". "nan", "inf", "-inf" for those.
    static std::string numberToNiceString(double dValue, int iDecimals = 2, bool bKeepTrailingZeros = false);

    // Whether the whole text is one decimal number: an optional sign (when
    // bAllowSign), digits, and with bAllowFraction an optional '.' with digits
    // and an optional exponent ("1.5e-3"). At least one digit; ".5" and "5."
    // are numbers; blanks, "inf" and "nan" are not.
    static bool isANumber(const char* pcsText, bool bAllowFraction = true, bool bAllowSign = true);
    // The same after removing every space and tab ("1 024", " -3.5 ").
    static bool isANumberIgnoreSpaces(const char* pcsText, bool bAllowFraction = true, bool bAllowSign = true);
    // Whether the text is a length in design units: a number of the
    // isANumber grammar, optionally followed by the unit "up" ("12",
    // "-2.5up"). Blanks are not allowed. iLength limits the test to the
    // first iLength bytes; -1 takes the whole text. A null text is not one.
    static bool isAnUPNumber(const char* pcsText, int iLength = -1);

    // The number a text holds (leading and trailing blanks allowed, otherwise
    // the isANumber grammar); the largest float (3.4028235e38) when the text
    // is not a number or does not fit a float.
    static float convertStringToNumber(const char* pcsText);

    // Rewrites a name into the characters '-' (45) to 'z' (122) that the
    // toolkit's name tries accept: every byte outside that range (space, '|',
    // '{', control bytes, every byte of a UTF-8 sequence) becomes '_'. Names
    // are cut to 65,535 bytes, the longest key a trie takes. Two names that
    // differ only in such bytes therefore map to the same key. Returns true
    // when the name was changed.
    static bool ensureValidForAlphaNumMap(std::string& rstrName);

    // Removes the decimal digits that end the text ("button12" gives
    // "button"). Returns true when there were any.
    static bool stripTrailingDigits(std::string& rstrText);

    // The edit (Levenshtein) distance of two texts, or iLimit + 1 as soon as
    // it is known to exceed iLimit: for "did you mean" suggestions.
    static size_t boundedEditDistance(std::string_view svA, std::string_view svB, size_t iLimit);

    // The "did you mean" answer: among the names fnNameOf gives for the
    // entries of rEntries, the one nearest to svName by edit distance,
    // allowing roughly one typo per four characters (at least two); of
    // equally near names the smallest wins. Empty when none is near enough.
    template<class R, class F>
    static std::string findNearestName(std::string_view svName, const R& rEntries, F fnNameOf)
    {
        const size_t iLimit = std::max<size_t>(2, svName.size() / 4);
        size_t iBest = iLimit + 1;
        std::string_view svBest;
        for(const auto& rEntry : rEntries)
        {
            const std::string_view svCandidate = fnNameOf(rEntry);
            const size_t iDist = boundedEditDistance(svName, svCandidate, std::min(iLimit, iBest));
            if(iDist < iBest || (iDist == iBest && svCandidate < svBest))
            {
                iBest = iDist;
                svBest = svCandidate;
            }
        }
        return iBest <= iLimit ? std::string(svBest) : std::string();
    }
};

} // namespace VeltoCore

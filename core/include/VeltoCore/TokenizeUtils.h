#pragma once
// Splitting text into words at a set of separator bytes.
//
// Every byte of the separator text is a separator (bytes of 128 and above
// too, so ASCII separators never split a UTF-8 sequence). Runs of separators
// count as one: empty words are never produced, and a text of separators only
// gives no word. A null or empty separator set leaves the text whole (one
// word unless the text is empty); a null text gives no word.

#include <string>
#include <vector>

namespace VeltoCore
{

class TokenizeUtils
{
public:
    // rOut is cleared and receives copies of the words. Returns their count.
    static int tokenizeString(const char* pcsText, const char* pcsSeparators, std::vector<std::string>& rOut);
    static int tokenizeString(const std::string& strText, const char* pcsSeparators, std::vector<std::string>& rOut)
    {
        return tokenizeString(strText.c_str(), pcsSeparators, rOut);
    }

    // Splits without copying: each separator byte in pcsText is overwritten
    // with '\0' and rOut (cleared first) receives pointers to the words inside
    // pcsText, valid as long as that text is. Returns their count.
    static int tokenizeStringToCharPtrsInPlace(char* pcsText, const char* pcsSeparators, std::vector<char*>& rOut);
};

} // namespace VeltoCore

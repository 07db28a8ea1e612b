/*
 * Checks two tokenizers against one table of texts and separator sets: one copies words into
 * strings, the other cuts the text in place and returns pointers into it. For every case both must
 * return the same count and the same words, and the in-place pointers must lie inside the buffer.
 * Null text is also checked.
 */
#include "VeltoCore/TokenizeUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VeltoCore;

TEST(TokenizeUtils, CopyingAndInPlaceSplitAgreeOnTable)
{
    struct SCase
    {
        const char* myText;
        const char* mySeparators;
        std::vector<std::string> myWords;
    };
    // Runs of separators give no empty words, an empty or null separator set gives the whole text
    // as one word, and separators are single bytes, so "\xC3" splits inside a UTF-8 sequence.
    const std::vector<SCase> vecCases = {
        {"layer|show  now", " |", {"layer", "show", "now"}},
        {"Ctrl+Shift A", " +", {"Ctrl", "Shift", "A"}},
        {"  lead and trail  ", " ", {"lead", "and", "trail"}},
        {"f 1//2 3/4/5\r", " \t\r/", {"f", "1", "2", "3", "4", "5"}},
        {"line1\r\nline2\n\nline3", "\r\n", {"line1", "line2", "line3"}},
        {"|||", "|", {}},
        {"", " ", {}},
        {"whole text", "", {"whole text"}},
        {"whole text", nullptr, {"whole text"}},
        {"caf\xC3\xA9 \xE2\x82\xAC", " ", {"caf\xC3\xA9", "\xE2\x82\xAC"}},
        {"a\xC3\xA9" "b", "\xC3", {"a", "\xA9" "b"}},
    };
    for(const SCase& rCase : vecCases)
    {
        SCOPED_TRACE(rCase.myText);
        // The vector starts with "stale", so an exact match shows the copying tokenizer empties it
        // first.
        std::vector<std::string> vecWords = {"stale"};
        EXPECT_EQ(TokenizeUtils::tokenizeString(rCase.myText, rCase.mySeparators, vecWords),
                  static_cast<int>(rCase.myWords.size()));
        EXPECT_EQ(vecWords, rCase.myWords);

        std::string strBuffer = rCase.myText;
        std::vector<char*> vecPtrs;
        EXPECT_EQ(TokenizeUtils::tokenizeStringToCharPtrsInPlace(strBuffer.data(), rCase.mySeparators, vecPtrs),
                  static_cast<int>(rCase.myWords.size()));
        ASSERT_EQ(vecPtrs.size(), rCase.myWords.size());
        for(size_t i = 0; i < vecPtrs.size(); i++)
        {
            EXPECT_EQ(std::string(vecPtrs[i]), rCase.myWords[i]);
            EXPECT_TRUE(vecPtrs[i] >= strBuffer.data() && vecPtrs[i] < strBuffer.data() + strBuffer.size())
                << "words point into the text";
        }
    }

    std::vector<std::string> vecWords = {"stale"};
    // Null text returns 0 and still leaves the vector empty.
    EXPECT_EQ(TokenizeUtils::tokenizeString(static_cast<const char*>(nullptr), " ", vecWords), 0);
    EXPECT_TRUE(vecWords.empty());
    std::vector<char*> vecPtrs;
    EXPECT_EQ(TokenizeUtils::tokenizeStringToCharPtrsInPlace(nullptr, " ", vecPtrs), 0);
}

/*
 * Tests SString, a byte string that keeps up to 15 bytes inside the object and longer text in a
 * heap buffer. The tests cover the switch between the two, refusal of null input, reuse of the
 * heap buffer and assigning from a pointer into the string's own text. They also cover copy, move,
 * comparison and hashing against other string types.
 */
#include "VeltoCore/SString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace VeltoCore;

TEST(SString, InlineUpTo15BytesThenHeap)
{
    struct SCase
    {
        size_t myLength;
        bool myHeap;
    };
    // 15 is the last length kept inline; 16 is the first on the heap.
    const SCase acCases[] = {{0, false}, {1, false}, {15, false}, {16, true}, {200, true}};
    for(const SCase& rCase : acCases)
    {
        std::string strText(rCase.myLength, 'k');
        SString sText(strText.c_str());
        EXPECT_EQ(sText.isHeapAllocated(), rCase.myHeap) << rCase.myLength;
        EXPECT_EQ(sText.length(), rCase.myLength);
        EXPECT_EQ(std::string(sText.c_str()), strText);
        EXPECT_EQ(sText.view(), strText);
    }
}

TEST(SString, NullGivesEmptyTextAndIsReported)
{
    SString sDefault;
    ASSERT_NE(sDefault.c_str(), nullptr);
    EXPECT_STREQ(sDefault.c_str(), "");
    EXPECT_FALSE(sDefault.wasNullRejected());

    // A null pointer gives an empty string whose c_str is still a valid "". The refusal is
    // remembered until the next assign succeeds.
    SString sNull(static_cast<const char*>(nullptr));
    ASSERT_NE(sNull.c_str(), nullptr);
    EXPECT_TRUE(sNull.empty());
    EXPECT_TRUE(sNull.wasNullRejected());

    SString sText("long enough to be on the heap");
    EXPECT_FALSE(sText.assign(nullptr));
    EXPECT_TRUE(sText.empty());
    EXPECT_STREQ(sText.c_str(), "");
    EXPECT_TRUE(sText.wasNullRejected());
    EXPECT_TRUE(sText.assign("x"));
    EXPECT_FALSE(sText.wasNullRejected());
}

TEST(SString, HeapBufferIsReusedWhileLargeEnough)
{
    SString sText(std::string(30, 'a'));
    const char* pBuffer = sText.c_str();
    // The heap capacity equals the text length exactly, with no room to grow.
    EXPECT_EQ(sText.capacity(), 30u);

    sText = std::string(20, 'b');
    // Shorter or equal text, even text that would fit inline, is copied into the existing heap
    // buffer, so the pointer stays the same.
    EXPECT_EQ(sText.c_str(), pBuffer);
    sText = "short";
    EXPECT_EQ(sText.c_str(), pBuffer);
    EXPECT_EQ(sText, "short");
    sText = std::string(30, 'c');
    EXPECT_EQ(sText.c_str(), pBuffer);

    // 31 bytes do not fit the 30-byte buffer, so a new one is taken, again sized to the text.
    sText = std::string(31, 'd');
    EXPECT_EQ(sText.length(), 31u);
    EXPECT_EQ(sText.capacity(), 31u);
    EXPECT_EQ(sText, std::string(31, 'd'));
}

TEST(SString, AssignFromItsOwnText)
{
    SString sHeap("0123456789abcdefghij");
    // The source points into the buffer being overwritten, so the copy must cope with overlapping
    // ranges.
    sHeap.assign(sHeap.c_str() + 5);
    EXPECT_EQ(sHeap, "56789abcdefghij");

    SString sInline("0123456789");
    sInline.assign(sInline.c_str() + 3, 4);
    EXPECT_EQ(sInline, "3456");

    SString sSelf("abcdefghijklmnop");
    SString& rSelf = sSelf;
    // Assigning to itself through a reference must keep the text.
    sSelf = rSelf;
    EXPECT_EQ(sSelf, "abcdefghijklmnop");
}

TEST(SString, CopyAndMove)
{
    // 5 bytes stay inline and 40 go to the heap, so both kinds of storage are copied and moved.
    for(size_t iLength : {5u, 40u})
    {
        std::string strText(iLength, 'q');
        SString sA(strText);
        SString sCopy(sA);
        EXPECT_EQ(sCopy, sA);
        EXPECT_NE(sCopy.c_str(), sA.c_str());
        sA = "changed";
        EXPECT_EQ(sCopy, strText) << "copies must not share storage";

        const char* pBuffer = sCopy.c_str();
        SString sMoved(std::move(sCopy));
        EXPECT_EQ(sMoved, strText);
        // Only a heap string hands over its buffer; inline text is copied, so the pointer is
        // checked for long text alone.
        if(iLength > SString::InlineCapacity)
        {
            EXPECT_EQ(sMoved.c_str(), pBuffer) << "a move takes the buffer";
        }
        // The moved-from string is left empty and stays usable.
        EXPECT_TRUE(sCopy.empty());
        EXPECT_STREQ(sCopy.c_str(), "");

        SString sTarget(std::string(50, 'z'));
        sTarget = std::move(sMoved);
        EXPECT_EQ(sTarget, strText);
        EXPECT_TRUE(sMoved.empty());
        sMoved = "reused after move";
        EXPECT_EQ(sMoved, "reused after move");
    }
}

TEST(SString, Comparisons)
{
    SString sAbc("abc");
    EXPECT_TRUE(sAbc == "abc");
    EXPECT_TRUE("abc" == sAbc);
    EXPECT_TRUE(sAbc == std::string_view("abc"));
    EXPECT_TRUE(sAbc == SString("abc"));
    EXPECT_FALSE(sAbc == "abcd");
    EXPECT_FALSE(sAbc == "ab");
    EXPECT_TRUE(sAbc < "abd");
    EXPECT_TRUE(sAbc < SString("abcd"));
    EXPECT_TRUE(SString("b") > sAbc);
    EXPECT_TRUE(SString("") == static_cast<const char*>(nullptr));
    // Byte 0xE9 is above 'z' (0x7A) only when bytes are read as unsigned.
    EXPECT_TRUE(SString("\xe9") > SString("z")) << "bytes compare unsigned";

    // An explicit length keeps inner zero bytes.
    SString sZero(std::string_view("a\0b", 3));
    EXPECT_EQ(sZero.length(), 3u);
    EXPECT_FALSE(sZero == "a");
    // The hash equals std::hash of the same text as a string_view, so both kinds of key hash
    // alike.
    EXPECT_EQ(std::hash<SString>()(sAbc), std::hash<std::string_view>()("abc"));
}

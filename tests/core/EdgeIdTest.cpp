/*
 * Checks EdgeId, which holds either a 64-bit number or an owned text, plus a source element id
 * where -1 means none. Equality compares the number and the text only. Copies and moves must
 * duplicate or hand over the text, and setFromString resets the number. generateSplitIds derives
 * texts ending in L and R, and saveToItem and loadFromItem round-trip through the svEdgeId and
 * svSourceElemId properties of a resource item.
 */
#include "VeltoCore/EdgeId.h"

#include "VeltoCore/TResourceItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace VeltoCore;

namespace
{

EdgeId makeTextId(const char* pcsText, int64_t iSource)
{
    EdgeId id;
    id.setFromString(pcsText, iSource);
    return id;
}

} // namespace

TEST(EdgeId, NewIsClearedAndClearFreesText)
{
    EdgeId id;
    EXPECT_EQ(id.getId(), 0);
    EXPECT_EQ(id.getText(), nullptr);
    EXPECT_EQ(id.getSourceElemId(), -1);

    // Assigning a text id replaces the default state, so clear must drop both that text and the
    // number set next.
    id = makeTextId("abc", 4);
    id.setId(9);
    id.clear();
    EXPECT_EQ(id.getId(), 0);
    EXPECT_FALSE(id.hasText());
    EXPECT_EQ(id.getSourceElemId(), -1);
}

TEST(EdgeId, SameEdgeCases)
{
    EdgeId numeric5(5);
    EdgeId numeric6(6);
    EdgeId textA = makeTextId("a", 1);
    EdgeId textAOtherSource = makeTextId("a", 2);
    EdgeId textB = makeTextId("b", 1);
    EdgeId textAWithId = makeTextId("a", 1);
    textAWithId.setId(5);

    // Equality ignores the source element but compares both number and text, so a text id carrying
    // a number differs from the same text without one.
    EXPECT_EQ(numeric5, EdgeId(5));
    EXPECT_NE(numeric5, numeric6);
    EXPECT_EQ(textA, textAOtherSource) << "the source element takes no part";
    EXPECT_NE(textA, textB);
    EXPECT_NE(textA, EdgeId()) << "text on one side only";
    EXPECT_NE(textAWithId, textA) << "numeric ids differ";
}

TEST(EdgeId, CopiesOwnTheirTextAndSelfOperationsKeepIt)
{
    EdgeId source = makeTextId("edge", 3);
    EdgeId copy(source);
    // Changing the source afterwards must not reach the copy, which therefore needs its own text
    // buffer.
    source.setFromString("changed", -1);
    EXPECT_STREQ(copy.getText(), "edge");
    EXPECT_EQ(copy.getSourceElemId(), 3);

    EdgeId& rSame = copy;
    copy = rSame;
    EXPECT_STREQ(copy.getText(), "edge") << "self-assignment";
    // Self-move must keep the text; a move that cleared its source first would empty the target as
    // well.
    copy = std::move(rSame);
    EXPECT_STREQ(copy.getText(), "edge") << "self-move";

    // Setting a text from the edge's own text.
    copy.setFromString(copy.getText(), -1);
    EXPECT_STREQ(copy.getText(), "edge");
    EXPECT_EQ(copy.getSourceElemId(), 3) << "a negative source keeps the old one";

    EdgeId moved(std::move(copy));
    EXPECT_STREQ(moved.getText(), "edge");
    EXPECT_FALSE(copy.hasText()) << "a moved-from id is cleared";
    EXPECT_EQ(copy.getSourceElemId(), -1);

    EdgeId target(7);
    target = std::move(moved);
    EXPECT_STREQ(target.getText(), "edge");
    // Move assignment takes the text and also resets the number the target held.
    EXPECT_EQ(target.getId(), 0);
}

TEST(EdgeId, SetFromStringResetsNumberAndSplitIdsAppendLR)
{
    EdgeId id(42);
    id.setSourceElemId(8);
    // Source 0 is a valid element id; only negative values mean none.
    id.setFromString("wall", 0);
    EXPECT_EQ(id.getId(), 0);
    EXPECT_EQ(id.getSourceElemId(), 0);

    EdgeId left;
    EdgeId right;
    id.generateSplitIds(left, right);
    EXPECT_STREQ(left.getText(), "wallL");
    EXPECT_STREQ(right.getText(), "wallR");
    EXPECT_EQ(left.getSourceElemId(), 0);
    EXPECT_EQ(right.getSourceElemId(), 0);

    // Splitting into itself reads the text before writing it.
    id.generateSplitIds(id, right);
    EXPECT_STREQ(id.getText(), "wallL");
    EXPECT_STREQ(right.getText(), "wallR");
}

TEST(EdgeId, NumericIdReadsAsItsNumber)
{
    std::string strText;
    // A numeric id's text form is its number, and its split ids append L and R to that text.
    EdgeId(17).getAsString(strText);
    EXPECT_EQ(std::stod(strText), 17.0);

    EdgeId left;
    EdgeId right;
    EdgeId(17).generateSplitIds(left, right);
    EXPECT_EQ(std::string(left.getText()), strText + "L");
}

TEST(EdgeId, SavedFormRoundTrips)
{
    using Item = TResourceItem<const char*, SString>;
    struct SCase
    {
        const char* myName;
        EdgeId mySaved;
        int64_t myExpectedId;
        const char* myExpectedText;
    };
    // 16777217 is 2^24 + 1, which a float's 24-bit significand cannot hold, so the saved value
    // comes back as 16777216.
    EdgeId big(16777217);
    big.setSourceElemId(5);
    const SCase aCases[] = {
        { "small number", EdgeId(42), 42, nullptr },
        { "numbers are saved as floats", big, 16777216, nullptr },
        { "text", makeTextId("rim", 9), 0, "rim" },
    };
    for(const SCase& rCase : aCases)
    {
        Item item;
        rCase.mySaved.saveToItem(item);
        // Loading starts from 77, so the check proves the loaded value replaces it.
        EdgeId loaded(77);
        ASSERT_TRUE(loaded.loadFromItem(item)) << rCase.myName;
        EXPECT_EQ(loaded.getId(), rCase.myExpectedId) << rCase.myName;
        if(rCase.myExpectedText)
            EXPECT_STREQ(loaded.getText(), rCase.myExpectedText) << rCase.myName;
        else
            EXPECT_FALSE(loaded.hasText()) << rCase.myName;
        EXPECT_EQ(loaded.getSourceElemId(), rCase.mySaved.getSourceElemId()) << rCase.myName;
    }
}

TEST(EdgeId, LoadingHandWrittenForms)
{
    using Item = TResourceItem<const char*, SString>;
    EdgeId id(3);
    Item empty;
    // A missing svEdgeId returns false and still clears the id.
    EXPECT_FALSE(id.loadFromItem(empty));
    EXPECT_EQ(id, EdgeId()) << "no svEdgeId: cleared";

    Item textOnly;
    textOnly.setStringProp("svEdgeId", "door");
    ASSERT_TRUE(id.loadFromItem(textOnly));
    EXPECT_STREQ(id.getText(), "door");
    EXPECT_EQ(id.getSourceElemId(), -1) << "no svSourceElemId: none";

    Item exact;
    // setAsLong keeps all 64 bits, so 2^40 + 1, which a float would round, is read back exactly.
    exact.setAsLong("svEdgeId", (int64_t(1) << 40) + 1);
    ASSERT_TRUE(id.loadFromItem(exact));
    EXPECT_EQ(id.getId(), (int64_t(1) << 40) + 1) << "a 64-bit value is read exactly";

    Item broken;
    // A NaN number loads as 0, and an out-of-range source stays positive instead of wrapping
    // negative.
    broken.setNumProp("svEdgeId", NAN);
    broken.setNumProp("svSourceElemId", 1e30f);
    ASSERT_TRUE(id.loadFromItem(broken));
    EXPECT_EQ(id.getId(), 0);
    EXPECT_GT(id.getSourceElemId(), 0);
}

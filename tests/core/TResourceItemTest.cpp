/*
 * Checks how TResourceItem behaves, mostly by building small graphs of items on the stack and
 * reading values back. Items link in two ways: a fallback chain, where an element reads what it
 * lacks from a definition and that definition reads from its own base, and a parent/child tree.
 * Copying, merging, id lookups, tags, lists, lifetime and change notifications are each checked
 * against both kinds of link. Calls that are expected to fail run inside a Logger::Capture, so the
 * test can count or match the lines they log. Small subclasses override hooks to count postInit
 * calls, record child attachment and record value changes.
 */
#include "ResourceTestNames.h"

#include "VeltoCore/ExpressionVariables.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItem.h"
#include "VeltoCore/TResourceItemClassAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace VeltoCore;
using namespace ResourceTestNames;

using Item = TResourceItem<int, int>;
using NamedItem = TResourceItem<const char*, SString>;

namespace
{
// An item class that counts its postInit calls; made by the allocator below
// for definitions whose PropertyElemType is "counted".
class ItemTestCounted : public Item
{
public:
    // postInitRecursive is expected to reach this once per item: once for the element and once for
    // its copied child.
    void postInit() override { myPostInits++; }
    int myPostInits = 0;
};

// Decides, for each definition being copied with children, which class the new child item becomes.
class ItemTestAllocator : public TResourceItemClassAllocator<int, int>
{
public:
    // An absent element type reads as "", so untyped definitions become ItemTestCounted just like
    // "counted" ones. Any other type gets null, and the copy then logs an error and skips that
    // child, as the 'strange' child shows.
    Item* allocateNewItem(const Item* pDefinition, IBaseObject*, const char*) override
    {
        std::string strType = pDefinition->getStringProp(g_iPropElemType);
        if(strType == "counted" || strType.empty())
            return new ItemTestCounted();
        return nullptr;
    }
    // The raw element type is what names the type in the copy's error message, for example
    // 'unheardOf'.
    const char* getTypeNameFor(const Item* pDefinition) const override { return pDefinition->getStringProp(g_iPropElemType); }
};
} // namespace

TEST(TResourceItem, ReadsWalkTheFallbackChainAndAbsentReadsAreEmpty)
{
    // This builds the chain element -> definition -> base; the element's own text "own" hides the
    // base's "base".
    Item base("button");
    base.setNumProp(g_iPropWidth, 100);
    base.setStringProp(g_iPropText, "base");
    Item definition("button");
    definition.setFallbackItem(&base);
    definition.setNumProp(g_iPropHeight, 20);
    Item element;
    element.setFallbackItem(&definition);
    element.setStringProp(g_iPropText, "own");

    // Width 100 comes two links up, from base; height 20 comes one link up, from definition.
    EXPECT_EQ(element.getNumProp(g_iPropWidth), 100.0f);
    EXPECT_EQ(element.getNumProp(g_iPropHeight), 20.0f);
    EXPECT_STREQ(element.getStringProp(g_iPropText), "own");
    // doesPropertyExist looks along the whole chain, while doesOwnPropertyExist only looks at the
    // item itself.
    EXPECT_TRUE(element.doesPropertyExist(g_iPropWidth));
    EXPECT_FALSE(element.doesOwnPropertyExist(g_iPropWidth));

    // Absent: 0, false, "", never null; -1 kind; colour untouched.
    EXPECT_EQ(element.getNumProp(g_iPropX), 0.0f);
    EXPECT_FALSE(element.getBoolProp(g_iPropIsHidden));
    ASSERT_NE(element.getStringProp(g_iPropLayer), nullptr);
    EXPECT_STREQ(element.getStringProp(g_iPropLayer), "");
    EXPECT_EQ(element.getPropertyDataType(g_iPropLayer), -1);
    TColor<float, 1> color(0.5f, 0.5f, 0.5f, 0.5f);
    // A missing colour returns false and leaves the output untouched, so r keeps its preset 0.5.
    EXPECT_FALSE(element.getAsColor(g_iPropBackColor, color));
    EXPECT_EQ(color.r, 0.5f);

    // Removing an override shows the definition's value again.
    EXPECT_TRUE(element.removeProperty(g_iPropText));
    EXPECT_STREQ(element.getStringProp(g_iPropText), "base");
    // The element has no own text any more, so a second removal reports false.
    EXPECT_FALSE(element.removeProperty(g_iPropText));

    // A loop is refused.
    {
        Logger::Capture capture;
        // base -> element would close the loop element -> definition -> base -> element. It is
        // refused and logged, and base keeps no fallback.
        EXPECT_FALSE(base.setFallbackItem(&element));
        EXPECT_TRUE(capture.contains("a loop"));
    }
    EXPECT_EQ(base.getFallbackItem(), nullptr);
}

TEST(TResourceItem, ExpressionsAreEvaluatedAtEachReadThroughTheChain)
{
    Item definition;
    // The value is stored as an expression because the text starts with '='.
    ASSERT_TRUE(definition.setExpressionProp(g_iPropWidth, "=w*2"));
    auto* pVariables = new ExpressionVariables();
    pVariables->setVariable("w", 4);
    // The variables are attached to the expression the definition owns; the element has no width
    // of its own and evaluates the definition's.
    definition.findOwnProperty(g_iPropWidth)->getExpression()->setContext(pVariables);
    Item element;
    element.setFallbackItem(&definition);
    // With w = 4 the width reads 4 * 2 = 8, and after w becomes 5 it reads 10, so nothing is
    // cached between reads.
    EXPECT_EQ(element.getNumProp(g_iPropWidth), 8.0f);
    pVariables->setVariable("w", 5);
    EXPECT_EQ(element.getNumProp(g_iPropWidth), 10.0f);
    // A string read of an expression gives its evaluated number as text.
    EXPECT_STREQ(element.getStringProp(g_iPropWidth), "10");
    EXPECT_EQ(element.getPropertyDataType(g_iPropWidth), PropertyDataExpression);
}

TEST(TResourceItem, ListsReadSafelyPastTheirEndAndEditsCopyInheritedLists)
{
    Item definition;
    definition.addToEnumProp(g_iPropKmgrUiAction, "undo");
    definition.addToEnumProp(g_iPropKmgrUiAction, "redo");
    Item element;
    element.setFallbackItem(&definition);

    EXPECT_EQ(element.getEnumPropCount(g_iPropKmgrUiAction), 2);
    // Index 2 is one past the end and -3 is negative; both read "" rather than failing.
    EXPECT_STREQ(element.getEnumPropValue(g_iPropKmgrUiAction, 2), "");
    EXPECT_STREQ(element.getEnumPropValue(g_iPropKmgrUiAction, -3), "");
    // The key list is absent altogether: a numeric read gives 0 and the count is 0.
    EXPECT_EQ(element.getNumericEnumPropValue(g_iPropKmgrKeys, 0), 0.0f);
    EXPECT_EQ(element.getEnumPropCount(g_iPropKmgrKeys), 0);
    EXPECT_EQ(element.findStringInEnumProp(g_iPropKmgrUiAction, "redo"), 1);
    EXPECT_LT(element.findStringInEnumProp(g_iPropKmgrKeys, "x"), 0);

    // Editing an inherited list first copies it into the element: [undo, redo] becomes [undo,
    // redo, copy], then [paste, redo, copy]. The definition keeps [undo, redo].
    element.addToEnumProp(g_iPropKmgrUiAction, "copy");
    element.setEnumProp(g_iPropKmgrUiAction, 0, "paste");
    EXPECT_EQ(element.getEnumPropCount(g_iPropKmgrUiAction), 3);
    EXPECT_STREQ(element.getEnumPropValue(g_iPropKmgrUiAction, 0), "paste");
    EXPECT_EQ(definition.getEnumPropCount(g_iPropKmgrUiAction), 2);
    EXPECT_STREQ(definition.getEnumPropValue(g_iPropKmgrUiAction, 0), "undo");

    // Removing index 1 (redo) leaves [paste, copy]; index 9 is out of range and reports false.
    EXPECT_TRUE(element.removeEnumValue(g_iPropKmgrUiAction, 1));
    EXPECT_FALSE(element.removeEnumValue(g_iPropKmgrUiAction, 9));
    EXPECT_STREQ(element.getEnumPropValue(g_iPropKmgrUiAction, 1), "copy");

    // Writing index 2 of an absent list grows it to three entries.
    element.setNumericEnumPropValue(g_iPropKmgrKeys, 2, 65658);
    EXPECT_EQ(element.getNumericEnumPropCount(g_iPropKmgrKeys), 3);
    EXPECT_EQ(element.getNumericEnumPropValue(g_iPropKmgrKeys, 2), 65658.0f);
    EXPECT_EQ(element.findNumInEnumProp(g_iPropKmgrKeys, 65658), 2);
}

TEST(TResourceItem, ChildrenKeepOrderAndParentsAndRefuseLoops)
{
    // The tree is root -> { a -> { a1 }, b }.
    Item root("root");
    Item* pA = root.addChildAndSetId("a");
    Item* pB = root.addChildAndSetId("b");
    Item* pA1 = pA->addChildAndSetId("a1");
    EXPECT_EQ(root.getNumChildren(), 2);
    EXPECT_EQ(root.getChildIndex(pB), 1);
    // getChildIndex only looks at direct children, so the grandchild a1 gives -1.
    EXPECT_EQ(root.getChildIndex(pA1), -1);
    EXPECT_EQ(root.getChild(2), nullptr);
    EXPECT_EQ(pA1->getParent(), pA);
    EXPECT_STREQ(pA1->getNodeName(), "a1");

    // Moving: taken from its parent, inserted at the index.
    EXPECT_TRUE(root.parentExistingNode(pA1, 0));
    EXPECT_EQ(pA->getNumChildren(), 0);
    EXPECT_EQ(root.getChild(0), pA1);
    EXPECT_EQ(pA1->getParent(), &root);
    // An index past the end is accepted; a is empty here, so a1 becomes its only child.
    EXPECT_TRUE(pA->parentExistingNode(pA1, 99));
    EXPECT_EQ(pA->getChild(0), pA1);

    {
        Logger::Capture capture;
        // Each of these three refusals logs one error: root under its own descendant a1, a under
        // itself, and a null node.
        EXPECT_FALSE(pA1->parentExistingNode(&root, -1));
        EXPECT_FALSE(pA->parentExistingNode(pA, -1));
        EXPECT_FALSE(pA->parentExistingNode(nullptr, -1));
        EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 3u);
    }

    // Detach without deleting, adopt again; then delete.
    EXPECT_TRUE(root.deleteChild(pB, false));
    EXPECT_EQ(pB->getParent(), nullptr);
    EXPECT_FALSE(root.deleteChild(pB, false));
    EXPECT_TRUE(pA->parentExistingNode(pB, -1));
    // b now sits under a, so only the recursive lookup (second argument true) finds it from root.
    EXPECT_EQ(root.getChildById("b", true, false), pB);
    EXPECT_EQ(root.getChildById("b", false, false), nullptr);
    // Passing true frees b; pB must not be used after this.
    EXPECT_TRUE(pA->deleteChild(pB, true));
    EXPECT_EQ(root.getChildById("b", true, false), nullptr);

    // A child deleted outright leaves its parent's list.
    delete pA1;
    // Deleting a1 directly also takes it out of a's child list.
    EXPECT_EQ(pA->getNumChildren(), 0);
}

namespace
{
// An item that records the children it is told have joined it.
class ItemTestAttaching : public Item
{
public:
    using Item::Item;
    // Records every item this parent is told has joined it, in order.
    void onChildAttached(Item* pChild) override { myAttached.push_back(pChild); }
    std::vector<Item*> myAttached;
};
} // namespace

// A subclass derives state from the items below it (a UI element, whether
// one of them has work for a tick): every way an item comes to have it as
// parent tells it, also for an item it keeps outside its child list.
TEST(TResourceItem, EveryWayAnItemGetsAParentIsToldToTheParent)
{
    // Each case pairs a way of attaching with whether the joined item ends up in the parent's
    // child list.
    struct SCase
    {
        const char* myName;
        // Gives the parent an item below it and answers that item.
        std::function<Item*(ItemTestAttaching& rParent, Item& rOther)> myAttach;
        bool myIsInList;
    };
    const SCase cases[] = {
        { "added", [](ItemTestAttaching& rParent, Item&) { return rParent.addChild("a"); }, true },
        { "adopted from another parent",
          [](ItemTestAttaching& rParent, Item& rOther) {
              Item* pChild = rOther.addChildAndSetId("moved");
              rParent.parentExistingNode(pChild, 0);
              return pChild;
          },
          true },
        { "moved within the list",
          [](ItemTestAttaching& rParent, Item&) {
              rParent.addChild("first");
              Item* pSecond = rParent.addChild("second");
              // The two additions above were recorded; clearing them leaves only the move, which
              // must be told again even though the parent stays the same.
              rParent.myAttached.clear();
              rParent.parentExistingNode(pSecond, 0);
              return pSecond;
          },
          true },
        { "copied in",
          [](ItemTestAttaching& rParent, Item& rOther) {
              rOther.addChildAndSetId("copied");
              // Copying with children makes a fresh copy of "copied", which becomes the parent's
              // only child.
              rParent.copyResourcesFrom(&rOther, true, nullptr, false);
              return rParent.getChild(0);
          },
          true },
        { "merged in",
          [](ItemTestAttaching& rParent, Item& rOther) {
              rOther.addChildAndSetId("merged");
              rParent.mergeResourcesFrom(&rOther, nullptr);
              return rParent.getChild(0);
          },
          true },
        // A table's cell, an element a rich text embeds.
        { "kept outside the list",
          [](ItemTestAttaching& rParent, Item& rOther) {
              Item* pKept = rOther.addChildAndSetId("kept");
              // The item is detached from other first. setParent then sets only the parent pointer
              // and does not insert the item into the child list.
              rOther.deleteChild(pKept, false);
              pKept->setParent(&rParent);
              return pKept;
          },
          false },
    };
    for(const SCase& rCase : cases)
    {
        // Each case gets a fresh parent and a fresh other, so no recordings carry over from an
        // earlier case.
        ItemTestAttaching parent("parent");
        Item other("other");
        Item* pJoined = rCase.myAttach(parent, other);
        ASSERT_NE(pJoined, nullptr) << rCase.myName;
        EXPECT_EQ(pJoined->getParent(), &parent) << rCase.myName;
        EXPECT_EQ(parent.getChildIndex(pJoined) >= 0, rCase.myIsInList) << rCase.myName;
        // Exactly one notification is expected, naming the joined item.
        EXPECT_EQ(parent.myAttached, std::vector<Item*>{ pJoined }) << rCase.myName;
        if(!rCase.myIsInList)
        {
            // Let go again: the pointer clears and nobody is told.
            pJoined->setParent(nullptr);
            EXPECT_EQ(pJoined->getParent(), nullptr) << rCase.myName;
            EXPECT_EQ(parent.myAttached.size(), 1u) << rCase.myName;
            // The kept item is in no child list, so nothing else frees it.
            delete pJoined;
        }
    }
}

TEST(TResourceItem, ChildLookupsAreDepthFirstAndTryOldIds)
{
    Item root;
    Item* pA = root.addChildAndSetId("a");
    Item* pA1 = pA->addChildAndSetId("x");
    Item* pB = root.addChildAndSetId("x");
    Item* pC = root.addChildAndSetId("c");
    pC->setStringProp(PropertyOldId, "former");
    // The recursive search is depth-first, so a's child "x" is found before root's direct child
    // "x".
    EXPECT_EQ(root.getChildById("x", true, false), pA1);
    EXPECT_EQ(root.getChildById("x", false, false), pB);
    EXPECT_EQ(root.getChildById("former", true, false), nullptr);
    // "former" is only an old id, so it is found only when the third argument allows old ids.
    EXPECT_EQ(root.getChildById("former", true, true), pC);
    // An empty value and a null id both find nothing.
    EXPECT_EQ(root.getChildByPropertyValue(g_iPropText, "", true), nullptr);
    EXPECT_EQ(root.getChildById(nullptr, true, true), nullptr);
}

// Large items answer id lookups from an index; each change below must give
// the answers the plain scan gives.
TEST(TResourceItem, IndexedChildLookupsFollowEveryChangeLikeTheScan)
{
    // Root gets 4 groups of 13 children each (item0..item11 plus a repeated "group1"), 20 top
    // items and one heir: 25 direct children and 77 descendants.
    Item definitions;
    Item* pTemplate = definitions.addChildAndSetId("inherited");
    Item root;
    std::vector<Item*> vecGroups;
    for(int g = 0; g < 4; g++)
    {
        Item* pGroup = root.addChildAndSetId(("group" + std::to_string(g)).c_str());
        vecGroups.push_back(pGroup);
        for(int i = 0; i < 12; i++)
            pGroup->addChildAndSetId(("item" + std::to_string(i)).c_str());
        // Every group repeats some ids; the first in depth-first order wins.
        pGroup->addChildAndSetId("group1");
    }
    for(int i = 0; i < 20; i++)
        root.addChildAndSetId(("top" + std::to_string(i)).c_str());
    // The heir has no id of its own, so any id it has comes through its fallback; changing the
    // template's id must therefore reach root's lookup.
    Item* pHeir = root.addChild();
    pHeir->setFallbackItem(pTemplate);
    // Group 2's fourth child carries the old id "renamed".
    vecGroups[2]->getChild(3)->setStringProp(PropertyOldId, "renamed");

    // The ids include some absent at first ("fresh", "moved"), a repeated one ("group1") and the
    // empty string.
    const std::vector<std::string> vecIds = { "group0", "group1", "group3", "item0", "item7", "item11", "top0", "top19", "inherited",
                                              "renamed", "fresh", "moved", "" };
    // The reference answer is a plain scan on the id, falling back to a scan on the old id only
    // when the first misses and old ids are allowed. Each id is checked in all four combinations
    // of recursion and old ids.
    auto fnExpectLikeTheScan = [&](const char* pcsStep) {
        for(const std::string& strId : vecIds)
            for(bool bRecursive : { false, true })
                for(bool bOld : { false, true })
                {
                    Item* pScan = root.getChildByPropertyValue(PropertyId, strId.c_str(), bRecursive);
                    if(!pScan && bOld)
                        pScan = root.getChildByPropertyValue(PropertyOldId, strId.c_str(), bRecursive);
                    EXPECT_EQ(root.getChildById(strId.c_str(), bRecursive, bOld), pScan)
                        << pcsStep << ": '" << strId << "' recursive " << bRecursive << " old " << bOld;
                }
    };

    struct SChange
    {
        const char* myName;
        std::function<void()> myApply;
    };
    // The changes apply cumulatively in this order, and each one relies on the state the earlier
    // ones left.
    const std::vector<SChange> vecChanges = {
        { "as built", [] {} },
        { "an id set", [&] { vecGroups[3]->getChild(0)->setId("fresh"); } },
        { "an earlier duplicate added", [&] { vecGroups[0]->addChildAndSetId("fresh"); } },
        { "a child moved to the front", [&] { root.parentExistingNode(vecGroups[3]->getChild(5), 0); } },
        { "a child removed", [&] { root.deleteChild(root.getChild(0), true); } },
        { "an old id removed", [&] { vecGroups[2]->getChild(3)->removeProperty(PropertyOldId); } },
        { "an old id given", [&] { root.getChild(1)->setStringProp(PropertyOldId, "moved"); } },
        { "the inherited id changed", [&] { pTemplate->setId("item7"); } },
        { "the fallback let go", [&] { pHeir->setFallbackItem(nullptr); } },
        { "a grandchild deleted outright", [&] { delete vecGroups[1]->getChild(2); } },
        { "children cleared", [&] { vecGroups[1]->deleteAllChildren(); } },
        { "a copy replaces a subtree", [&] { vecGroups[3]->copyResourcesFrom(vecGroups[2], true, nullptr, false); } },
    };
    for(const SChange& rChange : vecChanges)
    {
        rChange.myApply();
        fnExpectLikeTheScan(rChange.myName);
    }

    // An id written through a property pointer is not heard of; a hit that
    // no longer carries the id builds the index again.
    Item* pTop = root.getChildById("top4", false, false);
    ASSERT_NE(pTop, nullptr);
    pTop->findOwnProperty(PropertyId)->setString("top4b");
    // The index would still map "top4" to pTop; the lookup must notice that pTop no longer carries
    // it.
    EXPECT_EQ(root.getChildById("top4", false, false), nullptr);
    EXPECT_EQ(root.getChildById("top4b", false, false), pTop);
}

TEST(TResourceItem, TagsFromListsOrWordsAlongTheChain)
{
    Item definition;
    // Tags are split on spaces and '|'; the double space produces no empty tag.
    definition.setStringProp(PropertyTags, "dialog  popup|submenu");
    Item element;
    element.setFallbackItem(&definition);
    EXPECT_TRUE(element.hasTag("popup"));
    EXPECT_TRUE(element.hasTag("submenu"));
    // Tags match whole words only: "pop" is a prefix and misses, and "" never matches.
    EXPECT_FALSE(element.hasTag("pop"));
    EXPECT_FALSE(element.hasTag(""));
    // Adding a tag gives the element its own tags holding just "extra". These hide the
    // definition's tags, so "dialog" stops matching.
    element.addTag("extra");
    EXPECT_TRUE(element.hasTag("extra"));
    EXPECT_FALSE(element.hasTag("dialog"));
    element.setStringProp(PropertyTags, "a b");
    // Adding to an own word string turns it into a string list [a, b, c].
    element.addTag("c");
    EXPECT_EQ(element.getPropertyDataType(PropertyTags), PropertyDataStringList);
    EXPECT_EQ(element.getEnumPropCount(PropertyTags), 3);
}

TEST(TResourceItem, CopiesLinkToTheirSourceAndMakeChildrenThroughTheAllocator)
{
    Item definition("panel");
    definition.setId("panel");
    definition.setNumProp(g_iPropWidth, 50);
    Item* pChild = definition.addChildAndSetId("label");
    pChild->setStringProp(g_iPropText, "hello");
    // The allocator returns null for the type "unheardOf", so this child cannot be copied.
    Item* pStrange = definition.addChildAndSetId("strange");
    pStrange->setStringProp(g_iPropElemType, "unheardOf");

    ItemTestAllocator allocator;
    ItemTestCounted element;
    {
        Logger::Capture capture;
        // The result is a copy with children, built through the allocator and linked to its source
        // as fallback.
        element.copyResourcesFrom(&definition, true, &allocator, true);
        // Only the 'strange' child fails. The untyped "label" goes through the allocator and
        // becomes ItemTestCounted.
        ASSERT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
        EXPECT_TRUE(capture.contains("'strange' of type 'unheardOf'"));
    }
    EXPECT_STREQ(element.getNodeName(), "panel");
    EXPECT_EQ(element.getFallbackItem(), &definition);
    ASSERT_EQ(element.getNumChildren(), 1);
    auto* pCopy = dynamic_cast<ItemTestCounted*>(element.getChild(0));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->getFallbackItem(), pChild);
    EXPECT_STREQ(pCopy->getStringProp(g_iPropText), "hello");

    // An own copy hides later changes of the definition until removed.
    definition.setNumProp(g_iPropWidth, 70);
    EXPECT_EQ(element.getNumProp(g_iPropWidth), 50.0f);
    element.removeProperty(g_iPropWidth);
    EXPECT_EQ(element.getNumProp(g_iPropWidth), 70.0f);

    element.postInitRecursive();
    EXPECT_EQ(element.myPostInits, 1);
    EXPECT_EQ(pCopy->myPostInits, 1);

    // Without the link the copy reads what the source read.
    Item base;
    base.setNumProp(g_iPropHeight, 9);
    definition.setFallbackItem(&base);
    Item plain;
    // Without the link, the copy takes the source's own fallback (base) and no children, so height
    // 9 comes from base.
    plain.copyResourcesFrom(&definition, false, nullptr, false);
    EXPECT_EQ(plain.getFallbackItem(), &base);
    EXPECT_EQ(plain.getNumChildren(), 0);
    EXPECT_EQ(plain.getNumProp(g_iPropHeight), 9.0f);

    // Copying an item into its own descendant does nothing.
    pChild->copyResourcesFrom(&definition, true, nullptr, false);
    EXPECT_EQ(pChild->getNumChildren(), 0);
}

TEST(TResourceItem, MergeOverlaysPropertiesAndChildrenById)
{
    Item target;
    target.setNumProp(g_iPropWidth, 1);
    target.setNumProp(g_iPropHeight, 2);
    Item* pKeep = target.addChildAndSetId("keep");
    Item* pSame = target.addChildAndSetId("same");
    pSame->setStringProp(g_iPropText, "old");

    Item source;
    source.setNumProp(g_iPropWidth, 10);
    Item* pSourceSame = source.addChildAndSetId("same");
    pSourceSame->setStringProp(g_iPropText, "new");
    pSourceSame->setNumProp(g_iPropX, 3);
    source.addChildAndSetId("added");

    // Properties overlay, so width becomes 10 and height keeps 2. Children are matched by id:
    // "same" is updated in place, "keep" stays, and "added" is appended last.
    target.mergeResourcesFrom(&source, nullptr);
    EXPECT_EQ(target.getNumProp(g_iPropWidth), 10.0f);
    EXPECT_EQ(target.getNumProp(g_iPropHeight), 2.0f);
    ASSERT_EQ(target.getNumChildren(), 3);
    EXPECT_EQ(target.getChild(0), pKeep);
    EXPECT_EQ(target.getChild(1), pSame);
    EXPECT_STREQ(pSame->getStringProp(g_iPropText), "new");
    EXPECT_EQ(pSame->getNumProp(g_iPropX), 3.0f);
    EXPECT_STREQ(target.getChild(2)->getId(), "added");
}

TEST(TResourceItem, DefinitionsOutliveTheirCollectionWhileElementsReadThem)
{
    auto pCollection = std::make_unique<TResourceCollection<int, int>>();
    Item* pDefinition = pCollection->addItem("def", "button");
    pDefinition->setNumProp(g_iPropWidth, 42);
    Item* pDefinitionChild = pDefinition->addChildAndSetId("inner");
    pDefinitionChild->setNumProp(g_iPropHeight, 7);

    auto pElement = std::make_unique<Item>();
    // The element links to the definition, and both own copies are removed so that reads go
    // through to it.
    pElement->copyResourcesFrom(pDefinition, true, nullptr, true);
    pElement->removeProperty(g_iPropWidth);
    pElement->getChild(0)->removeProperty(g_iPropHeight);

    // The collection goes; the definition stays readable (ASan watches).
    pCollection.reset();
    EXPECT_TRUE(pDefinition->isRetired());
    EXPECT_EQ(pElement->getNumProp(g_iPropWidth), 42.0f);
    EXPECT_EQ(pElement->getChild(0)->getNumProp(g_iPropHeight), 7.0f);

    // Moving the element onto a part of the retired tree keeps that part
    // alive even though the retired root is let go.
    const Item* pRetiredChild = pElement->getChild(0)->getFallbackItem();
    // The copied child drops its link to the retired inner item, and the element links to that
    // inner item instead of the retired root.
    pElement->getChild(0)->setFallbackItem(nullptr);
    pElement->setFallbackItem(pRetiredChild);
    EXPECT_EQ(pElement->getNumProp(g_iPropHeight), 7.0f);

    // When the element goes, the retired definition is freed with it.
    pElement.reset();

    // An item deleted outright unlinks the items that read it.
    auto pFallback = std::make_unique<Item>();
    pFallback->setNumProp(g_iPropWidth, 5);
    Item reader;
    reader.setFallbackItem(pFallback.get());
    // The reader linking to pFallback makes it a dependent; deleting pFallback clears that link,
    // so width reads 0.
    EXPECT_TRUE(pFallback->hasDependents());
    pFallback.reset();
    EXPECT_EQ(reader.getFallbackItem(), nullptr);
    EXPECT_EQ(reader.getNumProp(g_iPropWidth), 0.0f);
}

TEST(TResourceItem, ClearingKeepsIdentityOrEverythingGoes)
{
    Item definition;
    definition.setNumProp(g_iPropWidth, 3);
    Item item;
    item.setFallbackItem(&definition);
    item.setId("me");
    item.addTag("t");
    item.setNumProp(g_iPropWidth, 8);
    item.setStringProp(g_iPropText, "x");
    item.addChild("child");
    // Own width and text go, but the id, tags and children stay; width then reads 3 from the
    // definition.
    item.clearModifiedProps();
    EXPECT_STREQ(item.getId(), "me");
    EXPECT_TRUE(item.hasTag("t"));
    EXPECT_EQ(item.getNumProp(g_iPropWidth), 3.0f);
    EXPECT_EQ(item.getNumChildren(), 1);
    // Everything the item owns goes, including its id and children, but the fallback link stays.
    item.clearEverything();
    EXPECT_STREQ(item.getId(), "");
    EXPECT_EQ(item.getNumOwnProperties(), 0);
    EXPECT_EQ(item.getNumChildren(), 0);
    EXPECT_EQ(item.getFallbackItem(), &definition);
}

TEST(TResourceItem, OwnPropertiesAreVisitedInTableOrder)
{
    Item item;
    // Inserted in an order unrelated to the buckets.
    const int aiKeys[] = { 1355, 1024, 3075, 1200, 1100, 1300, 3072, 1041 };
    for(int iKey : aiKeys)
        item.setNumProp(iKey, static_cast<float>(iKey));
    std::vector<int> vecVisited;
    // Each own key is visited once.
    item.forEachOwnProperty([&](int iKey, const ResourceValue&) { vecVisited.push_back(iKey); });
    ASSERT_EQ(vecVisited.size(), std::size(aiKeys));
    // Bucket by bucket; within a bucket, the order of insertion.
    using Table = Item::PropertyTable;
    // For each adjacent pair, buckets never go down. Within a bucket, keys keep the order in which
    // aiKeys inserted them.
    for(size_t i = 1; i < vecVisited.size(); i++)
    {
        int iPrevBucket = Table::getBucketOf(vecVisited[i - 1]);
        int iBucket = Table::getBucketOf(vecVisited[i]);
        EXPECT_LE(iPrevBucket, iBucket);
        if(iPrevBucket == iBucket)
        {
            auto itPrev = std::find(std::begin(aiKeys), std::end(aiKeys), vecVisited[i - 1]);
            auto itThis = std::find(std::begin(aiKeys), std::end(aiKeys), vecVisited[i]);
            EXPECT_LT(itPrev, itThis);
        }
    }
}

TEST(TResourceItem, NameKeyedItemsKeep64BitIntegersAndCreationOrder)
{
    NamedItem item("colList");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; storing it as a long keeps
    // it exact.
    item.setAsLong("svUIGLastId", 9007199254740993LL);
    EXPECT_EQ(item.getAsLong("svUIGLastId"), 9007199254740993LL);
    EXPECT_EQ(item.getPropertyDataType("svUIGLastId"), PropertyDataLong);
    item.setNumProp("n", 1.5f);
    EXPECT_EQ(item.getPropertyDataType("n"), PropertyDataNumber);
    EXPECT_EQ(item.getPropertyDataType("missing"), -1);
    item.setAsColor("col", TColor<float, 1>(1, 0, 0, 0.5f));
    TColor<float, 1> color;
    ASSERT_TRUE(item.getAsColor("col", color));
    EXPECT_EQ(color.a, 0.5f);
    // Children c0..c4 keep their creation order.
    for(int i = 0; i < 5; i++)
        item.addChildAndSetId(std::string("c").append(std::to_string(i)).c_str());
    for(int i = 0; i < 5; i++)
        EXPECT_STREQ(item.getChild(i)->getId(), std::string("c").append(std::to_string(i)).c_str());
    EXPECT_EQ(item.getChildById("c3", false, false), item.getChild(3));
    // A null key is refused, never crashes.
    Logger::Capture capture;
    // These null-key calls run inside the capture above, so anything they log stays there.
    item.setNumProp(nullptr, 1);
    EXPECT_FALSE(item.doesPropertyExist(nullptr));
    EXPECT_STREQ(item.getStringProp(nullptr), "");
}

TEST(TResourceItem, WordPairsSetPropertiesAndReportStrays)
{
    NamedItem parameters;
    Logger::Capture capture;
    // title, count and flag are set, so 3 is returned; "dangling" has no partner and is reported.
    // "3" is stored as a number.
    EXPECT_EQ(parameters.loadFromStringList({ "title", "Hello", "count", "3", "flag", "true", "dangling" }), 3);
    EXPECT_STREQ(parameters.getStringProp("title"), "Hello");
    EXPECT_EQ(parameters.getPropertyDataType("count"), PropertyDataNumber);
    EXPECT_TRUE(parameters.getBoolProp("flag"));
    EXPECT_TRUE(capture.contains("'dangling' at the end of a word list has no value"));

    Item item;
    capture.clear();
    // Integer-keyed items map property names to keys; the misspelt "PropertyWidht" is unknown and
    // logged, so only 1 is set.
    EXPECT_EQ(item.loadFromStringList({ "PropertyWidth", "12", "PropertyWidht", "3" }), 1);
    EXPECT_EQ(item.getNumProp(g_iPropWidth), 12.0f);
    EXPECT_TRUE(capture.contains("unknown property name 'PropertyWidht'"));
}

TEST(TResourceItem, GridsReadFromListsAndTexts)
{
    Item item;
    std::vector<int> vecGrid;
    int iWidth = -1, iHeight = -1;
    // An absent grid reports false and sets both sizes to 0.
    EXPECT_FALSE(item.getArray2DProp(g_iPropSubtileMap, vecGrid, iWidth, iHeight));
    EXPECT_EQ(iWidth, 0);
    EXPECT_EQ(iHeight, 0);

    // Rows split at ';' and newlines, and cells at spaces or commas: [1 2 3], [4 5], [6]. The
    // width is the longest row (3) and short rows are padded with 0.
    item.setStringProp(g_iPropSubtileMap, "1 2 3; 4,5\n6");
    ASSERT_TRUE(item.getArray2DProp(g_iPropSubtileMap, vecGrid, iWidth, iHeight));
    EXPECT_EQ(iWidth, 3);
    EXPECT_EQ(iHeight, 3);
    EXPECT_EQ(vecGrid, (std::vector<int>{ 1, 2, 3, 4, 5, 0, 6, 0, 0 }));

    // In the list form, each quoted string is one row, giving a 2 by 2 grid.
    item.setFromString(g_iPropSubtileMap, "['7 8', '9 10']");
    ASSERT_TRUE(item.getArray2DProp(g_iPropSubtileMap, vecGrid, iWidth, iHeight));
    EXPECT_EQ(iWidth, 2);
    EXPECT_EQ(vecGrid, (std::vector<int>{ 7, 8, 9, 10 }));
}

TEST(TResourceItem, NodeNamesOutliveTheirTextAndItemsOutsideACollectionHaveNoCacheKey)
{
    // Node names are kept as shared copies: an item's name does not depend
    // on the text it was given, and items of one name share its copy.
    std::string strName = "panel-of-a-long-node-name";
    Item first(strName.c_str());
    Item second;
    second.setNodeName(strName.c_str());
    // Overwriting the source text changes neither name, and both items hand out the same shared
    // pointer.
    strName.assign(40, 'x');
    EXPECT_STREQ(first.getNodeName(), "panel-of-a-long-node-name");
    EXPECT_EQ(first.getNodeName(), second.getNodeName());
    // A null name reads as "".
    second.setNodeName(nullptr);
    EXPECT_STREQ(second.getNodeName(), "");
    Item copy;
    copy.copyResourcesFrom(&first, false, nullptr, false);
    EXPECT_STREQ(copy.getNodeName(), "panel-of-a-long-node-name");

    first.setId("filed-nowhere");
    // An item outside any collection has an empty cache key even after it gets an id.
    EXPECT_STREQ(first.getCacheKey(), "");
}

namespace
{
// An item that records what it is told about changes of its values.
class ItemTestListening : public Item
{
public:
    using Item::Item;
    // Records each single key it is told was written.
    void onPropertyWritten(int iKey) override { myWritten.push_back(iKey); }
    // Counts the times it is told many values changed at once.
    void onPropertiesReplaced() override { myReplaced++; }
    std::vector<int> myWritten;
    int myReplaced = 0;
};
} // namespace

// Whoever keeps a copy of a value hears of every way it can change: one
// value written (on the item, or on the item it falls back on while it has
// none of its own), or many at once (a copy, a merge, a new fallback item,
// everything cleared), the latter told to the items falling back on it too.
TEST(TResourceItem, ChangesOfValuesAreToldToTheItemAndToItemsFallingBackOnIt)
{
    struct SCase
    {
        const char* myName;
        std::function<void(ItemTestListening& rBase)> myChange;
        // What the base, an item falling back on it without a width of its
        // own, and one with its own width, are told.
        // -1: many values (the single-value hook is not looked at: a copy
        // or merge also reports the id, which it may have changed).
        int myWrittenKey;
        bool myIsReplaced;
    };
    const SCase cases[] = {
        { "a width written", [](ItemTestListening& rBase) { rBase.setNumProp(g_iPropWidth, 5.0f); }, g_iPropWidth, false },
        { "a width removed", [](ItemTestListening& rBase) { rBase.removeProperty(g_iPropWidth); }, g_iPropWidth, false },
        { "copied over",
          [](ItemTestListening& rBase) {
              Item source("static");
              source.setNumProp(g_iPropHeight, 7.0f);
              rBase.copyResourcesFrom(&source, false, nullptr, false);
          },
          -1, true },
        { "merged in",
          [](ItemTestListening& rBase) {
              Item source("static");
              source.setNumProp(g_iPropHeight, 7.0f);
              rBase.mergeResourcesFrom(&source, nullptr);
          },
          -1, true },
        { "a new fallback item",
          [](ItemTestListening& rBase) {
              Item fallback("static");
              fallback.setNumProp(g_iPropHeight, 7.0f);
              rBase.setFallbackItem(&fallback);
              // Setting a fallback and then clearing it again is expected to count as a many-value
              // change.
              rBase.setFallbackItem(nullptr);
          },
          -1, true },
        { "everything cleared", [](ItemTestListening& rBase) { rBase.clearEverything(); }, -1, true },
    };
    for(const SCase& rCase : cases)
    {
        // Each case builds a fresh chain base <- reader <- owner. Only base and owner hold a
        // width, so the reader sees base's width and the owner hides it.
        ItemTestListening base("static");
        base.setNumProp(g_iPropWidth, 1.0f);
        ItemTestListening reader("static");
        ItemTestListening owner("static");
        ASSERT_TRUE(reader.setFallbackItem(&base));
        ASSERT_TRUE(owner.setFallbackItem(&reader));
        owner.setNumProp(g_iPropWidth, 2.0f);
        // Clears what the setup above reported, so only the case's own change is checked.
        for(ItemTestListening* pItem : { &base, &reader, &owner })
        {
            pItem->myWritten.clear();
            pItem->myReplaced = 0;
        }
        rCase.myChange(base);
        // For a single key, base and reader are told once; the owner is not, because its own width
        // hides base's.
        if(rCase.myWrittenKey >= 0)
        {
            const std::vector<int> vecWritten{ rCase.myWrittenKey };
            EXPECT_EQ(base.myWritten, vecWritten) << rCase.myName;
            EXPECT_EQ(reader.myWritten, vecWritten) << rCase.myName << ": it reads the base's value";
            EXPECT_TRUE(owner.myWritten.empty()) << rCase.myName << ": its own value hides the base's";
        }
        // Many-value changes are told to base and to both items falling back on it, even the owner
        // two links down.
        EXPECT_EQ(base.myReplaced > 0, rCase.myIsReplaced) << rCase.myName;
        EXPECT_EQ(reader.myReplaced > 0, rCase.myIsReplaced) << rCase.myName;
        EXPECT_EQ(owner.myReplaced > 0, rCase.myIsReplaced) << rCase.myName << ": two links down the chain";
    }
}

// Finding elements: by id, old id, tag, type and path, by link, and under a
// point.

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "UI/LinkedToSelfElemIterator.h"
#include "UI/UIAllocator.h"

using namespace VeltoUI;
using VeltoTest::UITest;

// Each case starts a lookup at an element: ".." steps to the parent, "." stays put, "$n" takes the
// child at index n, and any other segment matches a child's id or old id. A step that leaves the
// tree, a negative or too large index, an empty path or an unknown name all give null.
TEST_F(UITest, PathsWalkParentsChildIndicesAndIds)
{
    makeWindow("tree.xml");
    UIElement* pRoot = element("root");
    UIElement* pS1 = element("s1");
    UIElement* pK1 = element("k1");
    struct SCase
    {
        UIElement* myFrom;
        const char* myPath;
        UIElement* myExpected;
    };
    // Worked through: "$0/$2" from root takes its first child s1, then s1's third child k3.
    // "s1/../../x" climbs from s1 to root and then above it, so it fails just as ".." from root
    // does.
    const SCase aCases[] = {
        {pK1, "..", pS1},
        {pK1, "../k2", element("k2")},
        {pK1, ".", pK1},
        {pRoot, "$0/$2", element("k3")},
        {pRoot, "s1/./k3", element("k3")},
        {pRoot, "former", element("s2")},
        {pS1, "$5", nullptr},
        {pRoot, "$-1", nullptr},
        {pRoot, "..", nullptr},
        {pRoot, "", nullptr},
        {pRoot, "s1/missing", nullptr},
        {pRoot, "s1/../../x", nullptr},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(rCase.myFrom->getElementAtPath(rCase.myPath), rCase.myExpected) << rCase.myPath;

    std::string strPath;
    pK1->getFullPath(strPath);
    EXPECT_EQ(strPath, "root/s1/k1");
    // strPath still holds "root/s1/k1" here, so expecting exactly "root" shows the call replaces
    // the string's content rather than appending to it.
    pRoot->getFullPath(strPath);
    EXPECT_EQ(strPath, "root");
}

TEST_F(UITest, SearchesByIdTagTypeAndPropertyValue)
{
    makeWindow("tree.xml");
    UIElement* pRoot = element("root");
    // The second flag makes the search recursive and the third lets old ids match. k2 lies under
    // s1, so only the recursive call finds it, and "former" is found only as an old id.
    EXPECT_EQ(pRoot->getChildById("k2", false, false), nullptr) << "not recursive";
    EXPECT_EQ(pRoot->getChildById("k2", true, false), element("k2"));
    EXPECT_EQ(pRoot->getChildById("former", false, false), nullptr);
    EXPECT_EQ(pRoot->getChildById("former", false, true), element("s2"));
    EXPECT_EQ(pRoot->getChildById("root", true, true), nullptr) << "the element itself is not tested";
    // The second name is looked up only under the child found by the first; s2 is not under s1.
    EXPECT_EQ(pRoot->getChildAndSubchild("s1", "k3"), element("k3"));
    EXPECT_EQ(pRoot->getChildAndSubchild("s1", "s2"), nullptr);
    // The type is matched by the name it was declared with, and only the recursive search reaches
    // k2. getElemType on k2 still reports UiElemStatic.
    EXPECT_EQ(pRoot->getChildByElemType("slidingStopsEdit", false), nullptr);
    EXPECT_EQ(pRoot->getChildByElemType("slidingStopsEdit", true), element("k2"));
    // From root, k2 is found even with the flag off, so the search goes below the direct children.
    // The flag lets the element itself match: s1 carries the group tag and none of its children
    // do.
    EXPECT_EQ(pRoot->findChildWithTag("marked", false), element("k2"));
    EXPECT_EQ(element("s1")->findChildWithTag("group", true), element("s1"));
    EXPECT_EQ(element("s1")->findChildWithTag("group", false), nullptr);
    // Only ancestors are tested, so k3's own id does not match.
    EXPECT_EQ(element("k3")->getParentById("root", false), pRoot);
    EXPECT_EQ(element("k3")->getParentById("k3", false), nullptr);
    // Every element passes a cast to UIElement, so the first child, s1, comes back.
    EXPECT_EQ(pRoot->getChildByClass<UIElement>(true), element("s1"));

    // Tab order: the smallest value strictly above 3, the first one on ties.
    EXPECT_EQ(element("tabs")->findNextChildByPropertyValue(PropertyTabIndex, 3.0f, 3.4028235e38f), element("t4a"));
    // No child of tabs has a tab index above 5. The last argument bounds the search from above;
    // here it is the largest finite float.
    EXPECT_EQ(element("tabs")->findNextChildByPropertyValue(PropertyTabIndex, 5.0f, 3.4028235e38f), nullptr);

    // Old ids are found only by the slow search.
    EXPECT_EQ(plane()->getElementByIdInternal("former", true, false), nullptr);
    EXPECT_EQ(plane()->getElementByIdInternal("former", true, true), element("s2"));
    // The SLOW variant with recursion off looks only at top-level elements, and s2 sits under
    // root.
    EXPECT_EQ(plane()->getElementByIdInternalSLOW("s2", false, false), nullptr) << "not recursive";
    // Top-level elements are looked up by their layer; an unknown layer gives null.
    EXPECT_EQ(plane()->getTopLevelElementByLayerName("paths"), pRoot);
    EXPECT_EQ(plane()->getTopLevelElementByLayerName("__none__"), nullptr);
    EXPECT_EQ(element("k2")->getElemType(), UiElemStatic) << "slidingStopsEdit is a plain element";
    EXPECT_EQ(UIAllocator::extractParentPlane(element("k2")), plane()) << "an element gives its plane, not its parent";
}

TEST_F(UITest, LinksAndLayers)
{
    makeWindow("tree.xml");
    UIElement* pTarget = element("target");
    // l1a resolves its link to target; other has no link and gives null.
    EXPECT_EQ(element("l1a")->getLinkedToElement(), pTarget);
    EXPECT_EQ(element("other")->getLinkedToElement(), nullptr);
    std::vector<UIElement*> vecLinked;
    // The walk yields each element whose link resolves to the target, and a null item ends it. The
    // expected order is l1, l1a, l2.
    for(LinkedToSelfElemIterator it = pTarget->linkedToSelfElemIteratorFirst(nullptr); it.getItem(); it.next())
        vecLinked.push_back(it.getItem());
    EXPECT_EQ(vecLinked, (std::vector<UIElement*>{element("l1"), element("l1a"), element("l2")}));
    EXPECT_EQ(pTarget->getElementLinkedToSelfWithMaxPropValue(PropertyTabIndex), element("l1a")) << "matches' children count";
    // With the minimum, l1 wins.
    EXPECT_EQ(pTarget->getElementLinkedToSelfWithMinPropValue(PropertyTabIndex), element("l1"));
    EXPECT_EQ(element("linkHost")->getElementLinkedToSelfWithMaxPropValue(PropertyTabIndex), nullptr) << "no parent";

    // Three children are prepared: s1 with a real layer of its own, k1 with the "__none__"
    // placeholder, and k3 with no layer at all. The call below overwrites only k1 and k3.
    UIElement* pS1 = element("s1");
    pS1->setStringProp(PropertyLayer, "own");
    element("k1")->setStringProp(PropertyLayer, "__none__");
    element("k3")->removeProperty(PropertyLayer);
    element("root")->defineLayersOnChildren("spread", 0);
    EXPECT_STREQ(element("root")->getStringProp(PropertyLayer), "paths") << "depth 0 is left alone";
    EXPECT_STREQ(pS1->getStringProp(PropertyLayer), "own");
    EXPECT_STREQ(element("k1")->getStringProp(PropertyLayer), "spread");
    EXPECT_STREQ(element("k3")->getStringProp(PropertyLayer), "spread");
}

TEST_F(UITest, LayersGivenFromAnElementReadAsItsTextFormAndShareATextLayer)
{
    makeWindow("tree.xml");
    UIElement* pRoot = element("root");
    UIElement* pSource = element("tabs");
    const std::vector<UIElement*> vecBelow = {element("s1"), element("k1"), element("k2"), element("k3"), element("s2")};
    // Layers unset in three ways, and one set.
    auto prepare = [&]() {
        for(UIElement* pElement : vecBelow)
            pElement->removeProperty(PropertyLayer);
        vecBelow[0]->setStringProp(PropertyLayer, "own");
        vecBelow[1]->setStringProp(PropertyLayer, "__none__");
        vecBelow[2]->setStringProp(PropertyLayer, "");
    };
    // Each element's layer text, its kind, and whether it is its own.
    auto layers = [&]() {
        std::vector<std::string> vecOut;
        for(UIElement* pElement : vecBelow)
            vecOut.push_back(std::string(pElement->getStringProp(PropertyLayer)) + "/" +
                             std::to_string(pElement->getPropertyDataType(PropertyLayer)) + "/" +
                             (pElement->doesOwnPropertyExist(PropertyLayer) ? "own" : "inherited"));
        return vecOut;
    };
    // A text layer, a number, and none at all: the element form gives what
    // the text form gives.
    for(int iCase = 0; iCase < 3; iCase++)
    {
        // Case 0 gives the source a text layer, case 1 a number, and case 2 removes the property.
        if(iCase == 0)
            pSource->setStringProp(PropertyLayer, "spread");
        else if(iCase == 1)
            pSource->setNumProp(PropertyLayer, 7.0f);
        else
            pSource->removeProperty(PropertyLayer);
        prepare();
        pRoot->defineLayersOnChildren(*pSource, 0);
        const std::vector<std::string> vecShared = layers();
        EXPECT_STREQ(pRoot->getStringProp(PropertyLayer), "paths") << "depth 0 is left alone";
        // EXPECT_EQ on two const char* compares pointers. Every element from k1 on therefore holds
        // the source's very text, not an equal copy. This includes k1 and k2, whose "__none__" and
        // empty layers were replaced, while s1 keeps "own".
        if(iCase == 0)
        {
            for(size_t i = 1; i < vecBelow.size(); i++)
                EXPECT_EQ(vecBelow[i]->getStringProp(PropertyLayer), pSource->getStringProp(PropertyLayer))
                    << vecBelow[i]->getId() << " shares the source's text";
        }
        prepare();
        // The source's layer is read as text. For the number case this is its text form, so the
        // text call must match what the element call did with the number.
        const std::string strLayer(pSource->getStringProp(PropertyLayer));
        pRoot->defineLayersOnChildren(strLayer.c_str(), 0);
        EXPECT_EQ(vecShared, layers()) << "case " << iCase;
    }
    // The last case left the source without a layer, so the text form passed an empty text. s1
    // kept its own layer, and k1's placeholder became an empty string-typed value.
    EXPECT_STREQ(vecBelow[0]->getStringProp(PropertyLayer), "own");
    EXPECT_STREQ(vecBelow[1]->getStringProp(PropertyLayer), "");
    EXPECT_EQ(vecBelow[1]->getPropertyDataType(PropertyLayer), VeltoCore::PropertyDataString);
}

TEST_F(UITest, ARenamedElementsOldIdSharesItsTextIdAndIsTheTextOfAnyOther)
{
    makeWindow("tree.xml");
    UIElement* pK3 = element("k3");
    UIElement* pPlain = element("plain");
    ASSERT_TRUE(pK3 && pPlain && element("k1"));

    // k3 takes k1's name, which the plane gives k1: k3 is renamed.
    pK3->setId("k1");
    // This pointer is k3's id text just after setId. The pointer comparison further down shows the
    // old id reuses that buffer.
    const char* pcsBefore = pK3->getId();
    // The plane already maps "k1" to k1, so k3 gets a new id that begins with "k1", and "k1" is
    // recorded as its old id.
    pK3->setUniqueName(plane(), false);
    EXPECT_STRNE(pK3->getId(), "k1");
    // rfind with start position 0 can only match at index 0, so this is a prefix check.
    EXPECT_EQ(std::string(pK3->getId()).rfind("k1", 0), 0u) << pK3->getId();
    EXPECT_STREQ(pK3->getStringProp(PropertyOldId), "k1");
    EXPECT_EQ(pK3->getStringProp(PropertyOldId), pcsBefore) << "the old id is the former id's own text";
    // The plane's name map still resolves "k1" to the original element, not to the renamed one.
    EXPECT_EQ(plane()->getElementByIdInternal("k1", true, false), element("k1"));

    // An id held as a number is kept as its text.
    pPlain->setId("12");
    // Registering plain as "12" makes the name taken, so k2's numeric id 12 collides and must be
    // renamed.
    plane()->insertIntoNamesMap(pPlain, false);
    UIElement* pK2 = element("k2");
    pK2->setNumProp(PropertyId, 12.0f);
    pK2->setUniqueName(plane(), false);
    EXPECT_STREQ(pK2->getStringProp(PropertyOldId), "12");
    EXPECT_EQ(pK2->getPropertyDataType(PropertyOldId), VeltoCore::PropertyDataString);
    EXPECT_STRNE(pK2->getId(), "12");

    // An element that keeps an old id already is not given another.
    UIElement* pS2 = element("s2");
    // s2 already holds the old id "former" from its data. Renaming it off the taken "k1" keeps
    // that old id.
    pS2->setId("k1");
    pS2->setUniqueName(plane(), false);
    EXPECT_STREQ(pS2->getStringProp(PropertyOldId), "former");
}

TEST_F(UITest, LinksAreFollowedToTheFirstElementWithAValidTargetAndCyclesEndWithNull)
{
    makeWindow("tree.xml");
    UIElement* pTarget = element("target");
    UIElement* pL1a = element("l1a");
    UIElement* pL2 = element("l2");
    // The walk follows PropertyLinkTo from l1a to target, and neither has a target yet.
    EXPECT_EQ(pL1a->getLinkedToElementWithValidTarget(), nullptr) << "no element of the chain has a target";
    EXPECT_EQ(element("other")->getLinkedToElementWithValidTarget(), nullptr) << "no link at all";

    // With a target of its own, target is the answer for itself and for l1a, which links to it.
    pTarget->setTargetUiElem(element("other"));
    EXPECT_EQ(pTarget->getLinkedToElementWithValidTarget(), pTarget);
    EXPECT_EQ(pL1a->getLinkedToElementWithValidTarget(), pTarget);

    // Two elements linking to each other, and one linking to itself.
    pTarget->setTargetIdentifier(nullptr);
    pTarget->setStringProp(PropertyLinkTo, "../l2");
    // The walk ends with null instead of looping around the cycle.
    EXPECT_EQ(pL2->getLinkedToElementWithValidTarget(), nullptr);
    EXPECT_EQ(pTarget->getLinkedToElementWithValidTarget(), nullptr);
    element("other")->setStringProp(PropertyLinkTo, ".");
    EXPECT_EQ(element("other")->getLinkedToElementWithValidTarget(), nullptr);

    // The guards were released: the same chain resolves once a target is
    // set inside the cycle.
    pL2->setTargetUiElem(element("other"));
    // The walk starts at target and follows its link to l2, the first element in the chain with a
    // target. l1a reaches l2 the same way, through target.
    EXPECT_EQ(pTarget->getLinkedToElementWithValidTarget(), pL2);
    EXPECT_EQ(pL1a->getLinkedToElementWithValidTarget(), pL2);
}

TEST_F(UITest, HitTestsIncludeEdgesSkipFadedChildrenAndPassThrough)
{
    makeWindow("tree.xml");
    UIElement* pPanel = element("hitPanel");
    struct SCase
    {
        float myX;
        float myY;
        UIElement* myExpected;
    };
    // The cases fix hitPanel's box at x 300 to 500 and y 250 to 350, with both edges counting as
    // inside. So 500.5 misses while 500 hits.
    const SCase aCases[] = {
        {360.0f, 300.0f, element("over")},   // both children: the later one is on top
        {325.0f, 300.0f, element("under")},
        {500.0f, 350.0f, pPanel},            // bottom-right corner, inside
        {300.0f, 250.0f, pPanel},            // top-left corner
        {500.5f, 350.0f, nullptr},
        {460.0f, 300.0f, pPanel},            // over a child whose progress is 0
        {400.0f, 330.0f, element("pane")},   // through a passthrough container
        {480.0f, 340.0f, pPanel},            // the container's empty area
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(pPanel->getChildAtRecursive(rCase.myX, rCase.myY, false, false), rCase.myExpected) << rCase.myX << ", " << rCase.myY;

    UIElement* pGlass = element("glassTop");
    // glassTop passes the pointer on: a point over its child btn finds btn, and a point on
    // glassTop alone finds nothing.
    EXPECT_EQ(pGlass->getChildAtRecursive(400.0f, 500.0f, false, false), element("btn"));
    EXPECT_EQ(pGlass->getChildAtRecursive(440.0f, 500.0f, false, false), nullptr) << "a passthrough element is never the hit itself";
    // When no child is hit, the element the search started from is returned, here pGlass. A null
    // start gives null.
    EXPECT_EQ(plane()->getFinalChildAtCoords(440.0f, 500.0f, pGlass, false, false), pGlass);
    EXPECT_EQ(plane()->getFinalChildAtCoords(0.0f, 0.0f, nullptr, false, false), nullptr);

    EXPECT_TRUE(pPanel->isInsideLocal(500.0f, 350.0f, false));
    EXPECT_FALSE(pPanel->isInsideLocal(400.0f, 300.0f, true)) << "a plain element is skipped when asked";
    VeltoCore::TRect2D<float> rect;
    // under's box begins at (320, 280) and is 60 wide, which is why (325, 300) hits it.
    element("under")->getGlobalRectangle(rect);
    EXPECT_FLOAT_EQ(rect.x, 320.0f);
    EXPECT_FLOAT_EQ(rect.y, 280.0f);
    EXPECT_FLOAT_EQ(rect.width, 60.0f);

    // In a layer: only elements with progress count; passthrough ones only
    // through their children.
    EXPECT_EQ(plane()->getElementInLayerAt(400.0f, 300.0f, "hits", false), nullptr) << "nothing shown yet";
    // Setting the state to 1 without animation gives both elements progress. Before that,
    // getElementInLayerAt skips them and finds nothing.
    pPanel->getStateAnim().setNonAnimValue(1.0f);
    pGlass->getStateAnim().setNonAnimValue(1.0f);
    EXPECT_EQ(plane()->getElementInLayerAt(400.0f, 300.0f, "hits", false), pPanel);
    EXPECT_EQ(plane()->getElementInLayerAt(400.0f, 500.0f, "hits", false), element("btn"));
    EXPECT_EQ(plane()->getElementInLayerAt(440.0f, 500.0f, "hits", false), nullptr);
}

TEST_F(UITest, HitTestsInsideScaledParentsFindWhatIsDrawn)
{
    makeWindow("tree.xml");
    UIElement* pPanel = element("scalePanel");
    // The panel is given progress first, so its children are hit-tested as shown.
    pPanel->getStateAnim().setNonAnimValue(1.0f);
    struct SCase
    {
        float myX;
        float myY;
        UIElement* myExpected;
    };
    // Worked: scaleDeep's drawn box is x 455 to 465 and y 295 to 305. So (460, 300) is its centre,
    // and (470, 300) misses it. (445, 300) and (460, 310) fall outside it but inside scaleRight,
    // and (460, 315) misses both, leaving the panel.
    const SCase aCases[] = {
        {370.0f, 300.0f, element("scaleLeft")},  // the child's drawn box at half size
        {260.0f, 300.0f, nullptr},               // inside the unscaled boxes, outside the drawn ones
        {380.0f, 300.0f, pPanel},
        {460.0f, 300.0f, element("scaleDeep")},  // two scales of 0.5 compound
        {445.0f, 300.0f, element("scaleRight")},
        {470.0f, 300.0f, pPanel},
        {460.0f, 310.0f, element("scaleRight")},
        {460.0f, 315.0f, pPanel},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(pPanel->getChildAtRecursive(rCase.myX, rCase.myY, false, false), rCase.myExpected) << rCase.myX << ", " << rCase.myY;
    // A search that starts at a scaled child uses the same boxes.
    EXPECT_EQ(element("scaleRight")->getChildAtRecursive(460.0f, 300.0f, false, false), element("scaleDeep"));

    // The global rectangle, from the same rule, holds exactly the hits.
    VeltoCore::TRect2D<float> rect;
    // These are the same numbers that decide the hits above. A point at 465 is inside and one at
    // 470 is outside.
    element("scaleDeep")->getGlobalRectangle(rect);
    EXPECT_FLOAT_EQ(rect.x, 455.0f);
    EXPECT_FLOAT_EQ(rect.y, 295.0f);
    EXPECT_FLOAT_EQ(rect.width, 10.0f);
    EXPECT_FLOAT_EQ(rect.height, 10.0f);
}

TEST_F(UITest, AnOpenDropdownIsHitBeforeHigherStages)
{
    makeWindow("tree.xml");
    UIElement* pPanel = element("hitPanel");
    // While the list is closed, the point falls through to the panel.
    EXPECT_EQ(pPanel->getChildAtRecursive(440.0f, 300.0f, false, false), pPanel) << "the list is closed";
    UIElement* pList = element("dropList");
    // Opening the list makes it take the hit ahead of other elements. 440, 340 lies in the list
    // but not on an item, so the list itself answers.
    pList->getStateAnim().setNonAnimValue(1.0f);
    EXPECT_EQ(pPanel->getChildAtRecursive(440.0f, 300.0f, false, false), element("item1"));
    EXPECT_EQ(pPanel->getChildAtRecursive(440.0f, 340.0f, false, false), pList);
    EXPECT_EQ(pPanel->getChildAtRecursive(320.0f, 300.0f, false, false), element("under")) << "outside the list";
}

TEST_F(UITest, HitTestsLookForOpenDropdownsOnlyWhileSomeExist)
{
    // The count is shared by all windows, so it is measured against its value before this window
    // exists.
    const int iBefore = UIElement::getNumDropdownParts();
    {
        makeWindow("tree.xml");
        EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore + 1) << "dropList is the fixture's one dropdown part";
        UIElement* pPanel = element("hitPanel");
        element("dropList")->getStateAnim().setNonAnimValue(1.0f);

        // A table of points over the window: the same answers as the walk
        // that always visits the tree.
        auto hitsEverywhere = [&] {
            std::vector<UIElement*> vecHits;
            for(float fY = 0.0f; fY <= 600.0f; fY += 10.0f)
                for(float fX = 0.0f; fX <= 800.0f; fX += 10.0f)
                    vecHits.push_back(pPanel->getChildAtRecursive(fX, fY, false, false));
            return vecHits;
        };
        const std::vector<UIElement*> vecShortcut = hitsEverywhere();
        // Forcing the walk makes each hit test visit the tree for open dropdowns whatever the
        // count says. Equal results show the shortcut changes no answer.
        UIPlane::setIsDropdownWalkForced(true);
        const std::vector<UIElement*> vecWalked = hitsEverywhere();
        UIPlane::setIsDropdownWalkForced(false);
        EXPECT_EQ(vecShortcut, vecWalked);

        // No longer a dropdown part once the property says so and the
        // element's caches are refreshed, as any property change does...
        UIElement* pList = element("dropList");
        // Only the write plus onPropertyChanged is exercised here; the count drops by one.
        pList->setBoolProp(PropertyIsDropdownPart, false);
        pList->onPropertyChanged(PropertyIsDropdownPart);
        EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore);
        EXPECT_EQ(pPanel->getChildAtRecursive(440.0f, 300.0f, false, false), pPanel);
        // ...and one again the same way: hit first, over the higher stage.
        pList->setBoolProp(PropertyIsDropdownPart, true);
        pList->onPropertyChanged(PropertyIsDropdownPart);
        EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore + 1);
        EXPECT_EQ(pPanel->getChildAtRecursive(440.0f, 300.0f, false, false), element("item1"));
    }
    // Closing the window takes its dropdown part out of the count.
    myWindows.clear();
    EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore);
}

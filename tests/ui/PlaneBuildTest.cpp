// Building a plane from a collection: order, stages, the id registry and
// unique names, adding elements at run time, and the faults a collection can
// hold (unknown types, ids the registry cannot key).

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// Counts the captured log lines that contain the text anywhere. A line holding the text twice
// still counts once, so a count of 1 means exactly one line reported it.
int countLinesWith(const VeltoCore::Logger::Capture& rCapture, const char* pcsText)
{
    int iCount = 0;
    for(const std::string& strLine : rCapture.lines())
        if(strLine.find(pcsText) != std::string::npos)
            iCount++;
    return iCount;
}
} // namespace

TEST_F(UITest, PlaneBuildsTopLevelElementsInIdOrderIntoTheirStages)
{
    makeWindow("tree.xml");
    // This is a reference to the plane's own list. The test only reads it and adds nothing while
    // it is held.
    const std::vector<UIElement*>& vecTop = plane()->getTopLevelElements();
    ASSERT_FALSE(vecTop.empty());
    // The ids are compared as std::string, so the order is byte-wise. The loop starts at 1 and
    // compares each neighbouring pair. A single element passes trivially, which is why the list is
    // first asserted non-empty.
    for(size_t i = 1; i < vecTop.size(); i++)
        EXPECT_LT(std::string(vecTop[i - 1]->getId()), std::string(vecTop[i]->getId())) << "collection order is ascending id order";
    // Gives an element's position in the top-level list. An element that is not top-level gives
    // the list's size.
    auto indexOf = [&](const char* pcsId) { return std::find(vecTop.begin(), vecTop.end(), element(pcsId)) - vecTop.begin(); };
    EXPECT_LT(indexOf("a"), indexOf("b"));
    EXPECT_LT(indexOf("b"), indexOf("c"));

    const std::vector<UIElement*>* pStage3 = plane()->getElementStage(3);
    ASSERT_NE(pStage3, nullptr);
    // The whole vector is compared, so stage 3 must hold hitPanel and nothing else.
    EXPECT_EQ(*pStage3, std::vector<UIElement*>{element("hitPanel")});
    EXPECT_EQ(plane()->getElementStage(2), nullptr) << "a stage has a list only once an element uses it";
    EXPECT_STREQ(element("k1")->getStringProp(PropertyLayer), "paths") << "layers spread to children";
    EXPECT_EQ(element("hitPanel")->getUIPlane(), plane());
    // Both sides are compared as UIElementCallback*. A pointer to a base can differ in value from
    // the derived pointer, so the plane is cast to that base before comparing.
    EXPECT_EQ(element("k1")->getElementCallback(), static_cast<UIElementCallback*>(plane())) << "clicks are reported to the plane";
    // This element is default-constructed and never placed on a plane, so it has no callback.
    UIElement rUnplaced;
    EXPECT_EQ(rUnplaced.getElementCallback(), nullptr);
    // makeWindow appended the window just made, so back() is the one that owns the plane.
    EXPECT_EQ(element("k1")->getParentWindow(), myWindows.back().get());
}

TEST_F(UITest, PlaneWithoutCollectionIsEmpty)
{
    // No collection file is given, so the plane is built with nothing to read definitions from.
    makeWindow(nullptr);
    EXPECT_TRUE(plane()->getTopLevelElements().empty());
    EXPECT_EQ(plane()->getCollectionId(), -1);
    // Without a collection there is no definition to find, so the call gives null.
    EXPECT_EQ(plane()->addNewElement("a", nullptr, -1, nullptr), nullptr);
    EXPECT_EQ(plane()->getDefaultsForTag("static"), nullptr);
}

TEST_F(UITest, SharedIdsFindTheLastRegisteredAndNewcomersGetNumberedIds)
{
    makeWindow("tree.xml");
    // Of the three dialogs holding defOkButton, dlgC's button is the one registered last.
    UIElement* pLastOk = element("dlgC")->getChildById("defOkButton", false, false);
    // A lookup of an id held by several elements gives the holder registered last.
    EXPECT_EQ(plane()->getElementByIdInternal("defOkButton", true, false), pLastOk);
    // The count is 3, which is why a newcomer below gets the suffix 4.
    EXPECT_EQ(plane()->getNameCount("defOkButton"), 3);

    // dlgA is already taken, so the copy is numbered dlgA2. Its child follows the same rule for
    // its shared id: 3 holders, so the child becomes defOkButton4.
    UIElement* pCopy = plane()->addNewElement("dlgA", nullptr, -1, nullptr);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_STREQ(pCopy->getId(), "dlgA2");
    UIElement* pCopyOk = pCopy->getChildElement(0);
    EXPECT_STREQ(pCopyOk->getId(), "defOkButton4");
    // The renamed child keeps the id it had in the definition as PropertyOldId.
    EXPECT_STREQ(pCopyOk->getStringProp(PropertyOldId), "defOkButton");
    EXPECT_EQ(plane()->getElementByIdInternal("defOkButton4", true, false), pCopyOk);
    EXPECT_EQ(plane()->getElementByIdInternal("defOkButton", true, false), pLastOk) << "the other elements keep their ids";

    // The element is made on the plane but has no id of its own.
    UIElement rNameless(plane());
    std::string strName;
    // Each call moves a counter on, even for the same element. The first call gives __generic__1
    // and the second gives __generic__2.
    plane()->generateUniqueName(&rNameless, strName);
    EXPECT_EQ(strName, "__generic__1");
    plane()->generateUniqueName(&rNameless, strName);
    EXPECT_EQ(strName, "__generic__2");
}

TEST_F(UITest, AddingElementsFromDefinitionsTextAndTemplates)
{
    makeWindow("tree.xml");
    UIElement* pRoot = element("root");

    // A new id keeps an old id the definition already carries.
    UIElement* pFresh = plane()->addNewElement("renamedDef", nullptr, -1, "fresh");
    ASSERT_NE(pFresh, nullptr);
    EXPECT_STREQ(pFresh->getStringProp(PropertyOldId), "veryOld");
    EXPECT_EQ(plane()->getElementByIdInternal("fresh", true, false), pFresh);

    // The parent is pRoot and the index is 0, so the new element goes in before root's existing
    // children.
    UIElement* pChild = plane()->addNewElement("plain", pRoot, 0, "inserted");
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pRoot->getChildElement(0), pChild);
    // The layer is not set on the element itself; it comes from root.
    EXPECT_STREQ(pChild->getStringProp(PropertyLayer), "paths");
    // A progress of 1 means fully shown at once, with no animation of its own.
    EXPECT_FLOAT_EQ(pChild->getStateAnimProgress(), 1.0f) << "a child without PropertyAnimateChild shows with its parent";
    EXPECT_EQ(plane()->addNewElement("noSuchDefinition", nullptr, -1, nullptr), nullptr);

    // The markup is parsed into a new element under pRoot. There is no named definition behind it,
    // and its attribute text becomes a number property.
    UIElement* pText = plane()->addNewElementFromText("<static id=\"fromText\" PropertyWidth=\"5\"/>", pRoot);
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(pText->getHasNoDefinition());
    EXPECT_FLOAT_EQ(pText->getNumProp(PropertyWidth), 5.0f);
    EXPECT_EQ(pText->getParentElement(), pRoot);
    EXPECT_EQ(element("fromText"), pText);
    // Text with no tag at all gives null.
    EXPECT_EQ(plane()->addNewElementFromText("no tag here", nullptr), nullptr);
    {
        // The capture lives only for this block, so it takes the log output of the unterminated
        // tag and nothing after it.
        VeltoCore::Logger::Capture rQuiet;
        EXPECT_EQ(plane()->addNewElementFromText("<static id=\"broken\"", nullptr), nullptr);
    }

    // A template is built in code: an id, a type, and one typed child. addChildAndSetId gives the
    // child its id.
    VeltoCore::TResourceItem<int, int> rTemplate("static");
    rTemplate.setStringProp(PropertyId, "templated");
    rTemplate.setStringProp(PropertyElemType, "static");
    rTemplate.addChildAndSetId("templatedKid")->setStringProp(PropertyElemType, "static");
    // With a null parent the element becomes top-level. Its child is registered too, which is why
    // element() finds templatedKid.
    UIElement* pTemplated = plane()->addNewElementFromTemplate(&rTemplate, nullptr);
    ASSERT_NE(pTemplated, nullptr);
    EXPECT_EQ(pTemplated->getNumChildren(), 1);
    EXPECT_EQ(element("templatedKid"), pTemplated->getChildElement(0));

    // Kept top-level but neither staged nor registered; the plane frees it.
    UIElement* pLoose = plane()->createAndAddUIElement("c");
    ASSERT_NE(pLoose, nullptr);
    // tree.xml already has a "c". Because the new element is not registered, the lookup still
    // gives the earlier one.
    EXPECT_NE(plane()->getElementByIdInternal("c", true, false), pLoose);
    // The element is appended at the end of the top-level list, outside the ascending-id order the
    // first test checks.
    EXPECT_EQ(plane()->getTopLevelElements().back(), pLoose);
    EXPECT_EQ(plane()->createAndAddUIElement("noSuchDefinition"), nullptr);
}

TEST_F(UITest, UnknownTypesAndUnusableIdsAreReportedAndTheRestBuilds)
{
    // The capture is made before the window, so it holds every line written while faults.xml
    // loads.
    VeltoCore::Logger::Capture rCapture;
    makeWindow("faults.xml");
    // ghost has the unknown type sparkle, so no element is built for it.
    EXPECT_EQ(element("ghost"), nullptr);
    EXPECT_EQ(countLinesWith(rCapture, "sparkle"), 1) << "one line for the unknown top-level type";
    EXPECT_TRUE(rCapture.contains("faults.xml")) << "the lines name the file";
    EXPECT_TRUE(rCapture.contains("'ghost'"));
    // The child ghostChild under haunted has the unknown type shimmer. It is dropped, and its
    // sibling keptChild stays.
    EXPECT_EQ(countLinesWith(rCapture, "shimmer"), 1);
    EXPECT_TRUE(rCapture.contains("'ghostChild'"));
    ASSERT_NE(element("haunted"), nullptr);
    EXPECT_EQ(element("haunted")->getNumChildren(), 1);
    EXPECT_NE(element("keptChild"), nullptr);
    EXPECT_NE(element("fine"), nullptr);
    EXPECT_NE(element("zz"), nullptr) << "building goes on after the faults";
    EXPECT_NE(element("lbl_x"), nullptr) << "an id the trie cannot key is renamed at load";
    // The log line names the id as written, with its space.
    EXPECT_TRUE(rCapture.contains("lbl x"));

    // Items sharing an id: one line with the file and both lines, and one
    // element built from each item, each knowing its own definition.
    EXPECT_EQ(countLinesWith(rCapture, "\"twin\""), 1);
    EXPECT_TRUE(rCapture.contains("faults.xml:18: id \"twin\" is also used by the item at line 15"));
    std::vector<UIElement*> vecTwins;
    for(UIElement* pTop : plane()->getTopLevelElements())
        if(std::string(pTop->getId()) == "twin")
            vecTwins.push_back(pTop);
    ASSERT_EQ(vecTwins.size(), 2u);
    EXPECT_STREQ(vecTwins[0]->getText(), "first");
    EXPECT_STREQ(vecTwins[1]->getText(), "second");
    EXPECT_STREQ(vecTwins[1]->getChildElement(0)->getText(), "second kid");
    ASSERT_NE(vecTwins[0]->getOwnDefinition(), nullptr);
    // Each twin points to its own item, not to one shared definition.
    EXPECT_NE(vecTwins[0]->getOwnDefinition(), vecTwins[1]->getOwnDefinition());
    EXPECT_STREQ(vecTwins[1]->getOwnDefinition()->getStringProp(PropertyText), "second");
    // The child's definition is the matching child item of its parent's definition.
    EXPECT_EQ(vecTwins[1]->getChildElement(0)->getOwnDefinition(), vecTwins[1]->getOwnDefinition()->getChild(0));

    // The capture is cleared so the checks below see only what addNewElement writes.
    rCapture.clear();
    // Both the space and the bar are rewritten as underscores, so "bad id|1" becomes bad_id_1.
    UIElement* pBad = plane()->addNewElement("zz", nullptr, -1, "bad id|1");
    ASSERT_NE(pBad, nullptr);
    EXPECT_STREQ(pBad->getId(), "bad_id_1");
    // The old id is the definition name zz, not the id the caller asked for.
    EXPECT_STREQ(pBad->getStringProp(PropertyOldId), "zz");
    EXPECT_EQ(plane()->getElementByIdInternal("bad_id_1", true, false), pBad);
    EXPECT_TRUE(rCapture.contains("bad id|1"));
    // The warning names faults.xml, the collection the definition came from.
    EXPECT_TRUE(rCapture.contains("faults.xml"));
}

// Finding the definition an element was made from: by id at the top level,
// inside an anchor's definition, under an anchor id with its number suffix
// stripped, by old id, and again after the application reloads its
// collections.

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// Makes sure the fixture's collection is loaded before returning it. Tests call this again after a
// reload to get the current collection rather than keep an old pointer.
VeltoCore::TResourceCollection<int, int>* treeCollection()
{
    int iId = VeltoTest::uiFixtureCollection("tree.xml");
    VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(iId);
    return VeltoCore::ResourceManager::getInstance()->getCollection(iId);
}
} // namespace

TEST_F(UITest, DefinitionsOfTopLevelAndNestedElements)
{
    makeWindow("tree.xml");
    VeltoCore::TResourceCollection<int, int>* pCollection = treeCollection();
    // The definition item for the top-level "dialog".
    VeltoCore::TResourceItem<int, int>* pDialog = pCollection->getItemById("dialog");
    ASSERT_NE(pDialog, nullptr);

    EXPECT_EQ(element("dialog")->getOwnDefinition(), pDialog);
    // The first lookup stores its result, which later calls read from the cache.
    EXPECT_EQ(element("dialog")->getCachedOwnDefinition(), pDialog) << "kept once found";
    UIElement* pOk = element("dialog")->getChildAndSubchild("body", "okButton");
    // "okButton" is found in depth under the dialog item, while "body" is a direct child.
    EXPECT_EQ(pOk->getOwnDefinition(), pDialog->getChildById("okButton", true, false));
    EXPECT_EQ(pOk->getParentDefinition(), pDialog->getChildById("body", false, false));
    // A top-level element has no parent definition.
    EXPECT_EQ(element("dialog")->getParentDefinition(), nullptr);

    // Anchors: the nearest element naming a definition, its own name first.
    VeltoCore::TResourceItem<int, int>* pWidgetKnob = pCollection->getItemById("widget")->getChildById("knob", false, false);
    VeltoCore::TResourceItem<int, int>* pGadgetKnob = pCollection->getItemById("gadget")->getChildById("knob", false, false);
    // slot, host and owner each hold a "knob" child. Which definition it resolves to depends on
    // the nearest anchor naming a definition.
    EXPECT_EQ(element("slot")->getChildById("knob", false, false)->getOwnDefinition(), pWidgetKnob);
    EXPECT_EQ(element("host")->getChildById("knob", false, false)->getOwnDefinition(), pGadgetKnob);
    EXPECT_EQ(element("owner")->getChildById("knob", false, false)->getOwnDefinition(), pWidgetKnob)
        << "an element's own PropertyParentElementId wins over its anchor's";
}

TEST_F(UITest, NumberedCopiesAndRenamedElementsFindTheirDefinitions)
{
    makeWindow("tree.xml");
    VeltoCore::TResourceItem<int, int>* pDialog = treeCollection()->getItemById("dialog");
    // Adding a second "dialog" gives it the numbered id "dialog2", and its children get the same
    // suffix, such as "body2" and "okButton2".
    UIElement* pCopy = plane()->addNewElement("dialog", nullptr, -1, nullptr);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_STREQ(pCopy->getId(), "dialog2");
    // The copy keeps the definition of the item it was made from.
    EXPECT_EQ(pCopy->getOwnDefinition(), pDialog) << "by its old id";
    UIElement* pCopyOk = pCopy->getChildAndSubchild("body2", "okButton2");
    ASSERT_NE(pCopyOk, nullptr);
    EXPECT_EQ(pCopyOk->getOwnDefinition(), pDialog->getChildById("okButton", true, false))
        << "the anchor 'dialog2' is found as 'dialog'";

    // A top-level element whose id changed finds its definition by its old
    // id; one whose old id names a nested item, by the search in depth.
    UIElement* pC = element("c");
    // The old id is recorded before the rename, and resetOnReloadDebug drops the cached definition
    // so the lookup runs again under the new id.
    pC->setStringProp(PropertyOldId, "c");
    pC->setId("renamedC");
    pC->resetOnReloadDebug();
    EXPECT_EQ(pC->getOwnDefinition(), treeCollection()->getItemById("c"));
    UIElement* pB = element("b");
    // This old id names an item nested under "dialog", not a top-level one.
    pB->setStringProp(PropertyOldId, "okButton");
    pB->setId("renamedB");
    pB->resetOnReloadDebug();
    EXPECT_EQ(pB->getOwnDefinition(), pDialog->getChildById("okButton", true, false));
}

TEST_F(UITest, MissingDefinitionsAreSearchedAgainAndCachesCanBeSet)
{
    makeWindow("tree.xml");
    VeltoCore::TResourceCollection<int, int>* pCollection = treeCollection();
    // Built from text, with no matching item in the collection yet.
    UIElement* pLoose = plane()->addNewElementFromText("<static id=\"lateDefinition\"/>", nullptr);
    ASSERT_NE(pLoose, nullptr);
    EXPECT_EQ(pLoose->getOwnDefinition(), nullptr);
    // The item is added after the first failed lookup; the next call finds it.
    VeltoCore::TResourceItem<int, int>* pLate = pCollection->addItem("lateDefinition", "static");
    EXPECT_EQ(pLoose->getOwnDefinition(), pLate) << "a null result is not kept";
    // The item is removed and the element reset, so the element no longer holds a cached pointer
    // to the removed item.
    pCollection->removeItem(pLate);
    pLoose->resetOnReloadDebug();

    VeltoCore::TResourceItem<int, int>* pDialog = pCollection->getItemById("dialog");
    UIElement* pDialogElement = element("dialog");
    // With true, setting the cached definition also reaches the children. Both "title" and body's
    // first child end up with the matching items.
    pDialogElement->setCachedOwnDef(pDialog, true);
    EXPECT_EQ(pDialogElement->getChildById("title", false, false)->getCachedOwnDefinition(), pDialog->getChildById("title", false, false));
    EXPECT_EQ(pDialogElement->getChildById("body", false, false)->getChildElement(0)->getCachedOwnDefinition(),
              pDialog->getChildById("okButton", true, false));

    // A blind search for "former" finds the item s2 nested under root. A collection id of -1 finds
    // nothing.
    EXPECT_EQ(UIElement::getDefinitionBlindSearch(VeltoTest::uiFixtureCollection("tree.xml"), "former"),
              pCollection->getItemById("root")->getChildById("s2", true, false));
    EXPECT_EQ(UIElement::getDefinitionBlindSearch(-1, "dialog"), nullptr);
    // This lookup checks top-level items only, so the nested "title" is not found.
    EXPECT_EQ(findUiItemInCollections(VeltoTest::uiFixtureCollection("tree.xml"), "title", -1), nullptr) << "top level only";
}

TEST_F(UITest, ReloadingCollectionsLeavesNoElementWithAStaleDefinition)
{
    makeWindow("tree.xml");
    // Element pointers are kept across the reload; only their cached definitions are expected to
    // change.
    UIElement* pOk = element("dialog")->getChildAndSubchild("body", "okButton");
    UIElement* pKnob = element("slot")->getChildById("knob", false, false);
    VeltoCore::TResourceItem<int, int>* pOldOk = pOk->getOwnDefinition();
    ASSERT_NE(pOldOk, nullptr);
    ASSERT_NE(pKnob->getOwnDefinition(), nullptr);

    Application::reloadAll();
    // The reload lays the window out again, which looks the definitions up
    // afresh: whatever is cached now belongs to the reloaded collection.
    EXPECT_EQ(pOk->getCachedOwnDefinition(), treeCollection()->getItemById("dialog")->getChildById("okButton", true, false))
        << "nested elements forget their definitions too";
    // The knob's cache matches a fresh lookup under its own id.
    EXPECT_EQ(pKnob->getCachedOwnDefinition(), pKnob->getOwnDefinitionInternal(pKnob->getId()));
    VeltoCore::TResourceItem<int, int>* pNewOk = pOk->getOwnDefinition();
    EXPECT_EQ(pNewOk, treeCollection()->getItemById("dialog")->getChildById("okButton", true, false));
    // The texts come from the reloaded items.
    EXPECT_STREQ(pNewOk->getStringProp(PropertyText), "OK");
    EXPECT_STREQ(pKnob->getOwnDefinition()->getStringProp(PropertyText), "widget knob");
    // Elements are still found by id after the reload.
    EXPECT_EQ(element("defOkButton"), element("dlgC")->getChildElement(0)) << "the registry survives the reload";
}

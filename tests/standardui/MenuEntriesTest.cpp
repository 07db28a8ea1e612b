// Building and laying out menu entries from a provider, removing provider
// items, enable state, and walks that meet a cycle of submenus.

#include "MenuTestSupport.h"

#include "App/KeyManager.h"
#include "StandardUI/IMenuVisitor.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pMenuEntriesEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

namespace
{
// Gathers the ids of the built entries in order, so a test can compare them with the provider's
// items and see which were dropped or collapsed; an id that is an empty string stays in the list
// as an empty string.
std::vector<std::string> entryIds(UIMenuElement& rMenu)
{
    std::vector<std::string> vecIds;
    for(int i = 0; i < rMenu.getNumEntries(); i++)
        vecIds.push_back(rMenu.getEntry(i)->myId);
    return vecIds;
}

// Sets only the id, label and action and leaves every other field at its default, so callers set
// mySubmenu or myValue3 afterwards; item("__sep__") gives a separator with empty label and action.
SVectorMenuItem item(const char* pcsId, const char* pcsLabel = "", const char* pcsAction = "")
{
    SVectorMenuItem result;
    result.myId = pcsId;
    result.myLabel = pcsLabel;
    result.myAction = pcsAction;
    return result;
}

class MenuEntriesTest : public UIFontTest
{
protected:
    // The base setup runs first so the plane exists before the window is made, and the key manager
    // is reset so key assignments from earlier tests do not show up as shortcut texts here.
    void SetUp() override
    {
        UIFontTest::SetUp();
        makeWindow("menus.xml");
        KeyManager::getInstance()->resetAll();
    }
    // The key manager is reset before the base teardown, the reverse of the order in SetUp.
    void TearDown() override
    {
        KeyManager::getInstance()->resetAll();
        UIFontTest::TearDown();
    }
    // A menu on the plane, outside the tree, with the fixture's font.
    std::unique_ptr<UIMenuElement> makeMenu(bool bVertical)
    {
        // The returned pointer owns the menu, which is never added to the element tree; the cached
        // variables are reset only after the orientation and font properties are set, so the reset
        // sees them.
        auto pMenu = std::make_unique<UIMenuElement>(plane());
        pMenu->setBoolProp(PropertyIsVertical, bVertical);
        pMenu->setStringProp(PropertyFont, "ftMain");
        pMenu->setNumProp(PropertyFontSize, 13.0f);
        pMenu->resetUiElemCachedVars(false);
        return pMenu;
    }
};
} // namespace

TEST_F(MenuEntriesTest, EntriesAreBuiltAndSizedFromTheProvider)
{
    struct SCase
    {
        const char* myName;
        bool myVertical;
        std::vector<SVectorMenuItem> myItems;
        std::vector<std::string> myIds;
    };
    // The separator cases keep the first of a run of "__sep__" items and one at the start of the
    // list; an id that only ends in "_DEBUGONLY" is dropped, while an id equal to the suffix
    // itself is kept.
    const SCase aCases[] = {
        {"consecutive separators collapse", true, {item("a", "A"), item("__sep__"), item("__sep__"), item("b", "B")}, {"a", "__sep__", "b"}},
        {"a leading separator stays", true, {item("__sep__"), item("a", "A")}, {"__sep__", "a"}},
        {"debug-only ids longer than the suffix go", false, {item("tool_DEBUGONLY", "T"), item("_DEBUGONLY", "D")}, {"_DEBUGONLY"}},
    };
    for(const SCase& rCase : aCases)
    {
        auto pMenu = makeMenu(rCase.myVertical);
        VectorMenuProvider provider;
        provider.myItems = rCase.myItems;
        pMenu->initMenuFrom(&provider, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(entryIds(*pMenu), rCase.myIds) << rCase.myName;
    }

    // "__none__" empties the label (no text width) but the action stays.
    auto pBar = makeMenu(false);
    VectorMenuProvider provider;
    // Item "n" has "__none__" as label, action and submenu: the label and submenu become empty but
    // the action is kept, so the entry takes zero width and entry 1 starts one common horizontal
    // offset after it.
    provider.myItems = {item("n", "__none__", "__none__"), item("m", "Menu")};
    provider.myItems[0].mySubmenu = "__none__";
    pBar->initMenuFrom(&provider, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(pBar->getNumEntries(), 2);
    EXPECT_EQ(pBar->getEntry(0)->myLabel, "");
    EXPECT_EQ(pBar->getEntry(0)->myAction, "__none__");
    EXPECT_EQ(pBar->getEntry(0)->mySubmenu, "");
    EXPECT_FLOAT_EQ(pBar->getEntry(0)->myWidth, 0.0f);
    EXPECT_GT(pBar->getEntry(1)->myWidth, 0.0f);
    EXPECT_FLOAT_EQ(pBar->getEntry(1)->myX, pBar->getEntry(0)->myX + pBar->getCommonHorOffset()) << "entries follow one another";
}

TEST_F(MenuEntriesTest, AVerticalMenuTakesAnOddWholeWidthAFixedWidthOrItsHeightLimit)
{
    struct SCase
    {
        float mySpacing;
        float myFixedWidth;
        float myMaxHeight;
        float myWidth;
        float myHeight;
    };
    // With empty labels and no icon padding the content is 16 wide: the
    // width is 16 + 2 x spacing, made odd in its integer part. Three entries
    // are 16.5 + 3 x 14.5 + 2 = 62 high.
    const SCase aCases[] = {
        {52.2f, 0.0f, 0.0f, 121.4f, 62.0f},
        {52.7f, 0.0f, 0.0f, 121.4f, 62.0f},
        {52.2f, 150.0f, 0.0f, 150.0f, 62.0f},
        {52.2f, 0.0f, 40.0f, 121.4f, 40.0f},
        {52.2f, 0.0f, 80.0f, 121.4f, 62.0f},
    };
    // Worked case: spacing 52.2 gives 16 + 104.4 = 120.4, whose even integer part becomes odd, so
    // 121.4; spacing 52.7 gives 121.4 with an odd integer part already. A fixed width of 150
    // replaces the computed width, and a height limit of 40 cuts 62 to 40, while a limit of 80
    // leaves 62.
    for(const SCase& rCase : aCases)
    {
        auto pMenu = makeMenu(true);
        pMenu->setNumProp(PropertyMenuItemSpacing, rCase.mySpacing);
        pMenu->setNumProp(PropertyMenuLeftNoIconPadding, 0.0f);
        VectorMenuProvider provider;
        provider.myItems = {item("a", "__none__"), item("b", "__none__"), item("c", "__none__")};
        // The return value is the full content height, 62 here, even when the height limit of 40
        // makes the menu shorter.
        const float fTotal = pMenu->initMenuFrom(&provider, rCase.myFixedWidth, rCase.myMaxHeight, 0.0f);
        EXPECT_NEAR(pMenu->getNumProp(PropertyWidth), rCase.myWidth, 1e-3f) << rCase.mySpacing << " " << rCase.myFixedWidth;
        EXPECT_NEAR(pMenu->getNumProp(PropertyHeight), rCase.myHeight, 1e-3f) << rCase.myMaxHeight;
        EXPECT_NEAR(fTotal, 62.0f, 1e-3f) << "the full height whatever the limit";
    }
}

TEST_F(MenuEntriesTest, AHorizontalMenuShrinksOnlyWhenAllowed)
{
    // The bar starts 500 wide with a single short entry; its content stays under 500, and the
    // width is set to that content size only when shrinking is allowed.
    for(bool bShrink : {false, true})
    {
        auto pBar = makeMenu(false);
        pBar->setNumProp(PropertyWidth, 500.0f);
        pBar->setBoolProp(PropertyMenuAllowShrinking, bShrink);
        VectorMenuProvider provider;
        provider.myItems = {item("a", "A")};
        const float fTotal = pBar->initMenuFrom(&provider, 0.0f, 0.0f, 0.0f);
        EXPECT_LT(fTotal, 500.0f);
        EXPECT_FLOAT_EQ(pBar->getNumProp(PropertyWidth), bShrink ? fTotal : 500.0f);
    }
}

TEST_F(MenuEntriesTest, ShortcutTextsComeFromTheKeyManagerUnlessAThirdValueIsGiven)
{
    // 'o' with only the first modifier flag set shows as "Ctrl+O". The "variant" entry shares the
    // action but has a third value, so it gets no shortcut text, and "otherAction" has no key yet.
    KeyManager::getInstance()->assignKey("openAction", nullptr, 'o', true, false, false);
    auto pMenu = makeMenu(true);
    VectorMenuProvider provider;
    provider.myItems = {item("open", "Open", "openAction"), item("variant", "Open as", "openAction"), item("other", "Other", "otherAction")};
    provider.myItems[1].myValue3 = "asCopy";
    pMenu->initMenuFrom(&provider, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pMenu->getEntry(0)->myShortcutText, "Ctrl+O");
    EXPECT_EQ(pMenu->getEntry(1)->myShortcutText, "");
    EXPECT_EQ(pMenu->getEntry(2)->myShortcutText, "");
    // Entries with a shortcut reach across the menu, less the padding.
    EXPECT_NEAR(pMenu->getEntry(0)->myWidth, pMenu->getNumProp(PropertyWidth) - 8.0f, 1e-3f);

    // A stale shortcut is recomputed when the menu is next shown.
    KeyManager::getInstance()->assignKey("otherAction", nullptr, 'k', true, false, true);
    // Marking the shortcuts stale and then ensuring them recomputes the texts, so the key assigned
    // after the build shows as "Ctrl+Shift+K", and the stale flag is cleared.
    pMenu->setShortcutsStale(true);
    pMenu->ensureShortcutsValid();
    EXPECT_EQ(pMenu->getEntry(2)->myShortcutText, "Ctrl+Shift+K");
    EXPECT_FALSE(pMenu->getShortcutsStale());
}

TEST_F(MenuEntriesTest, RemovingAProviderItemErasesTheEntryBuiltFromIt)
{
    auto pMenu = makeMenu(true);
    // With no provider, the menu is built from its own id and label lists, which are kept the same
    // length. "x_DEBUGONLY" and the second of the two separators build no entry, so six items give
    // four entries, and fCY records where "c" sits.
    pMenu->setEnumProp(PropertyMenuIds, 0, "a");
    for(const char* pcsId : {"x_DEBUGONLY", "b", "__sep__", "__sep__", "c"})
        pMenu->addToEnumProp(PropertyMenuIds, pcsId);
    pMenu->setEnumProp(PropertyMenuLabels, 0, "A");
    for(const char* pcsLabel : {"X", "B", "", "", "C"})
        pMenu->addToEnumProp(PropertyMenuLabels, pcsLabel);
    pMenu->initMenuFrom(nullptr, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(entryIds(*pMenu), (std::vector<std::string>{"a", "b", "__sep__", "c"}));
    const float fCY = pMenu->getEntry(3)->myY;

    struct SCase
    {
        int myIndex;
        std::vector<std::string> myIds;
        std::vector<std::string> myEntries;
    };
    // Indices -1 and 6 fall outside the six items and change nothing. Each later case removes from
    // the list left by the case before it.
    const SCase aCases[] = {
        {-1, {"a", "x_DEBUGONLY", "b", "__sep__", "__sep__", "c"}, {"a", "b", "__sep__", "c"}},
        {6, {"a", "x_DEBUGONLY", "b", "__sep__", "__sep__", "c"}, {"a", "b", "__sep__", "c"}},
        // The debug-only item built no entry: the entries stay.
        {1, {"a", "b", "__sep__", "__sep__", "c"}, {"a", "b", "__sep__", "c"}},
        // Later items have shifted: index 1 is now "b".
        {1, {"a", "__sep__", "__sep__", "c"}, {"a", "__sep__", "c"}},
        // The collapsed separator built no entry.
        {2, {"a", "__sep__", "c"}, {"a", "__sep__", "c"}},
        {2, {"a", "__sep__"}, {"a", "__sep__"}},
    };
    for(const SCase& rCase : aCases)
    {
        pMenu->removeItem(rCase.myIndex);
        std::vector<std::string> vecIds;
        for(int i = 0; i < pMenu->getEnumPropCount(PropertyMenuIds); i++)
            vecIds.push_back(pMenu->getEnumPropValue(PropertyMenuIds, i));
        EXPECT_EQ(vecIds, rCase.myIds) << rCase.myIndex;
        EXPECT_EQ(entryIds(*pMenu), rCase.myEntries) << rCase.myIndex;
        EXPECT_EQ(pMenu->getEnumPropCount(PropertyMenuLabels), pMenu->getEnumPropCount(PropertyMenuIds)) << "the lists stay in step";
        // When three entries remain, entry 2 is "c", and it must still sit at fCY: removing an
        // item erases the entry built from it but does not lay out the remaining entries again.
        if(pMenu->getNumEntries() == 3)
        {
            EXPECT_FLOAT_EQ(pMenu->getEntry(2)->myY, fCY) << "entries keep their places";
        }
    }
}

TEST_F(MenuEntriesTest, EnableStateComesFromTheCallbackOfTheMenuOrItsChain)
{
    // ListEnableStatus takes two lists of ids: as the expectations show, those in the first are
    // reported disabled and those in the second are reported checked.
    auto* pFile = dynamic_cast<UIMenuElement*>(element("fileMenu"));
    auto* pBar = dynamic_cast<UIMenuElement*>(element("mainBar"));
    ASSERT_TRUE(pFile && pBar);
    // Without a callback anywhere: all enabled, nothing checked.
    pFile->refreshMenuItemEnabledStatus(true);
    for(int i = 0; i < pFile->getNumEntries(); i++)
        EXPECT_TRUE(pFile->getEntry(i)->myIsEnabled);
    // The bar's callback reaches the submenu it opened.
    pBar->setEnableStatusCallback(new ListEnableStatus({"save"}, {}));
    // Opening the file menu as the bar's submenu records "mainBar" as its parent id, and its
    // refresh then uses the bar's callback because the file menu has none of its own.
    pFile->setupAsSubmenu(pBar, pBar->getEntry(0));
    EXPECT_EQ(pFile->getParentMenuId(), "mainBar");
    pFile->refreshMenuItemEnabledStatus(true);
    EXPECT_FALSE(pFile->getEntry(pFile->getEntryById("save"))->myIsEnabled);
    EXPECT_TRUE(pFile->getEntry(pFile->getEntryById("open"))->myIsEnabled);

    auto* pEdit = dynamic_cast<UIMenuElement*>(element("editMenu"));
    pEdit->setEnableStatusCallback(new ListEnableStatus({}, {"prefs"}));
    pEdit->refreshMenuItemEnabledStatus(true);
    EXPECT_TRUE(pEdit->getEntry(2)->myIsChecked);
    EXPECT_FALSE(pEdit->getEntry(0)->myIsChecked) << "only checkmark entries are asked";
}

namespace
{
// Records each visit as "menuId/entryId" in visiting order; the int argument is ignored.
struct SCountingVisitor : IMenuVisitor
{
    void visit(SMenuEntry* pEntry, UIMenuElement* pMenu, int) override { myVisits.push_back(std::string(pMenu->getId()) + "/" + pEntry->myId); }
    std::vector<std::string> myVisits;
};
} // namespace

TEST_F(MenuEntriesTest, WalksOverACycleOfSubmenusEnd)
{
    // The first entry of cycA opens cycB, whose only entry opens cycA again. The walk must visit
    // toB, then toA, then return to a2 without entering cycA a second time, and it logs exactly
    // one line, which names cycA.
    UIElement* pA = plane()->addNewElementFromText(
        "<menu id=\"cycA\" PropertyLayer=\"cycA\" PropertyIsVertical=\"true\" PropertyMenuIds=\"['toB', 'a2']\" "
        "PropertyMenuSubitems=\"['cycB', '']\"/>",
        nullptr);
    UIElement* pB = plane()->addNewElementFromText(
        "<menu id=\"cycB\" PropertyLayer=\"cycB\" PropertyIsVertical=\"true\" PropertyMenuIds=\"['toA']\" PropertyMenuSubitems=\"['cycA']\"/>",
        nullptr);
    auto* pMenuA = dynamic_cast<UIMenuElement*>(pA);
    auto* pMenuB = dynamic_cast<UIMenuElement*>(pB);
    ASSERT_TRUE(pMenuA && pMenuB);
    VeltoCore::Logger::Capture capture;
    SCountingVisitor visitor;
    pMenuA->iterateOverMenuItems(visitor);
    EXPECT_EQ(visitor.myVisits, (std::vector<std::string>{"cycA/toB", "cycB/toA", "cycA/a2"}));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("cycA"), std::string::npos);

    // Parent ids left from two openings close a loop: the walks up stop.
    pMenuB->setupAsSubmenu(pMenuA, pMenuA->getEntry(0));
    pMenuA->setupAsSubmenu(pMenuB, pMenuB->getEntry(0));
    capture.clear();
    UIMenuElement* pTop = pMenuA->getTopLevelMenuParent();
    EXPECT_TRUE(pTop == pMenuA || pTop == pMenuB);
    std::vector<UIElement*> vecChain;
    pMenuA->getHierarchyChain(pMenuA, vecChain);
    EXPECT_EQ(vecChain.size(), 2u);
    pMenuA->killHighlightRecursiveUp();
    EXPECT_EQ(pMenuA->getEnableStatusCallback(), nullptr);
    EXPECT_EQ(capture.lines().size(), 4u) << "one line per walk";
}

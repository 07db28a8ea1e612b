// Menus by injected clicks and glides: a menu bar opens its submenus, a
// release runs an entry's action through the proxy once, a disabled entry
// or one without an action goes to customMenuItemAction, a second click
// closes the submenu; submenus stay inside the window; highlights and
// disabled labels in pixels.

#include "MenuTestSupport.h"

#include <GL/gl.h>

#include "Rendering/TextureManager.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using namespace VeltoTest;

// Registers MenuEnvironment with googletest at static initialisation, so its SetUp registers the
// "actionProbe" and "recordingMenu" constructors before any test builds a window from "menus.xml",
// whose "ctxMenu" must come out as a RecordingMenu.
static const ::testing::Environment* const g_pMenuInputEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

namespace
{
// Counts a menu as open both while its show transition runs and once it is fully shown, so a check
// made right after a click does not depend on whether the fade has ended.
bool isOpen(UIElement* pElement)
{
    return pElement->getIsBeingShown() || pElement->getIsFullyShown();
}

class MenuInputTest : public UIFontTest
{
protected:
    // Each test gets a new 800 x 600 window, and later tests rely on those numbers: the window
    // centre (400, 300) and the bottom edge at 600.
    void SetUp() override
    {
        UIFontTest::SetUp();
        myWindow = makeWindow<ActionWindow>("menus.xml");
        myWindow->onWindowSizeChanged(800, 600);
        myBar = dynamic_cast<UIMenuElement*>(element("mainBar"));
        myFile = dynamic_cast<UIMenuElement*>(element("fileMenu"));
        myEdit = dynamic_cast<UIMenuElement*>(element("editMenu"));
        // A fatal failure here ends SetUp, and googletest then skips the test body, so the bodies
        // may use the three menus without null checks.
        ASSERT_TRUE(myBar && myFile && myEdit);
        // The bar shows as the host shows it: its layer, then itself.
        plane()->showUI("bar", true, nullptr, nullptr, VeltoCore::PropertyNone);
        myBar->show(true, nullptr, 0, true);
        // Sixty ticks on both clocks let the bar's show finish before any test clicks it.
        advanceUi(60);
    }
    // Sends a cursor glide to the point, a move with no press, then lets 60 ticks pass so any
    // submenu it opens or closes has settled before the caller checks.
    void glideTo(const VeltoCore::SVector2D& svPoint)
    {
        auto vecTouches = touchAt(svPoint.x, svPoint.y);
        myWindow->onCursorGlide(vecTouches);
        advanceUi(60);
    }

    // Raw pointers into the window's elements, set again in every SetUp.
    ActionWindow* myWindow = nullptr;
    UIMenuElement* myBar = nullptr;
    UIMenuElement* myFile = nullptr;
    UIMenuElement* myEdit = nullptr;
};
} // namespace

TEST_F(MenuInputTest, TheBarOpensSubmenusByClickThenByGlideAndASecondClickClosesThem)
{
    // Gliding over the bar before any click opens nothing.
    glideTo(entryCenter(myBar, 0));
    EXPECT_FALSE(isOpen(myFile));

    // The first click opens the submenu and also switches the bar into the mode where a glide
    // opens submenus.
    clickAndSettle(myWindow, entryCenter(myBar, 0));
    ASSERT_TRUE(isOpen(myFile));
    EXPECT_TRUE(myBar->getGlideOpensSubmenus());
    EXPECT_EQ(myFile->getParentMenuId(), "mainBar");
    // Below its entry: the submenu's top edge is 4 units above the bar's
    // entry bottom.
    VeltoCore::TRect2D<float> rcFile;
    myFile->getGlobalRectangle(rcFile);
    // entryCenter's y is the entry's centre, so adding half the entry height gives its bottom
    // edge; for example, a centre at 15 with height 30 gives a bottom of 30 and an expected
    // submenu top of 26.
    EXPECT_NEAR(rcFile.y, entryCenter(myBar, 0).y + myBar->getEntry(0)->myHeight / 2.0f - 4.0f, 0.01f);

    // Gliding now works because the click above turned glide opening on.
    glideTo(entryCenter(myBar, 1));
    EXPECT_TRUE(isOpen(myEdit));
    EXPECT_FALSE(isOpen(myFile)) << "a sibling closes";

    clickAndSettle(myWindow, entryCenter(myBar, 1));
    EXPECT_FALSE(isOpen(myEdit)) << "the second click closes it";
    // Closing by a second click also turns glide opening off, which the next glide confirms.
    EXPECT_FALSE(myBar->getGlideOpensSubmenus());
    glideTo(entryCenter(myBar, 0));
    EXPECT_FALSE(isOpen(myFile)) << "no more opening on glide";
    // Entries of the bar only open submenus, so none of these clicks reached the window as an
    // action.
    EXPECT_TRUE(myWindow->myActions.empty());
}

TEST_F(MenuInputTest, AReleasedEntryRunsItsActionOnceWithItsOwnValues)
{
    clickAndSettle(myWindow, entryCenter(myBar, 0));
    ASSERT_TRUE(isOpen(myFile));
    // getEntryById returns the entry's index, which is what entryCenter takes.
    clickAndSettle(myWindow, entryCenter(myFile, myFile->getEntryById("open")));
    // Exactly one recorded action shows the release ran the action once.
    ASSERT_EQ(myWindow->myActions.size(), 1u);
    EXPECT_EQ(myWindow->myActions[0].myAction, "openAction");
    EXPECT_EQ(myWindow->myActions[0].myValue, "o1");
    EXPECT_EQ(myWindow->myActions[0].myValue2, "o2");
    EXPECT_FALSE(isOpen(myFile)) << "the release closes the submenus";

    // The next entry has no values: none are sent, not the last entry's.
    clickAndSettle(myWindow, entryCenter(myBar, 0));
    clickAndSettle(myWindow, entryCenter(myFile, myFile->getEntryById("save")));
    ASSERT_EQ(myWindow->myActions.size(), 2u);
    EXPECT_EQ(myWindow->myActions[1].myAction, "saveAction");
    EXPECT_EQ(myWindow->myActions[1].myValue, "");
    EXPECT_EQ(myWindow->myActions[1].myValue2, "");

    // A release over the separator runs nothing (and does not count as an
    // entry).
    clickAndSettle(myWindow, entryCenter(myBar, 0));
    // getEntry on that id gives the separator's own row, so the hit test below aims at its middle.
    const SMenuEntry* pSep = myFile->getEntry(myFile->getEntryById("__sep__"));
    VeltoCore::TRect2D<float> rcFile;
    myFile->getGlobalRectangle(rcFile);
    // The point is the menu's horizontal middle at the separator's myY, the same row entryCenter
    // would use for it.
    EXPECT_EQ(myFile->getEntryAt(rcFile.x + rcFile.width / 2.0f, rcFile.y + pSep->myY, nullptr), -1);
}

TEST_F(MenuInputTest, DisabledEntriesAndEntriesWithoutActionGoToTheCustomAction)
{
    auto* pCtx = dynamic_cast<RecordingMenu*>(element("ctxMenu"));
    ASSERT_NE(pCtx, nullptr);
    // Disables "paste" and reports "wrap" as checked.
    pCtx->setEnableStatusCallback(new ListEnableStatus({"paste"}, {"wrap"}));
    plane()->showUI("ctxLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    advanceUi(60);
    // Only "paste" is disabled by the callback, so entry 1 reads as disabled only if showing
    // queried the callback.
    EXPECT_FALSE(pCtx->getEntry(1)->myIsEnabled) << "showing refreshed the enable state";
    for(const char* pcsId : {"paste", "plain", "cut"})
    {
        // The layer is shown again before every click, so each click lands on a visible menu
        // whatever the previous release did to it.
        plane()->showUI("ctxLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
        advanceUi(60);
        clickAndSettle(myWindow, entryCenter(pCtx, pCtx->getEntryById(pcsId)));
    }
    // The disabled "paste" and the action-less "plain" reach customMenuItemAction in click order;
    // "cut" does not.
    EXPECT_EQ(pCtx->myCustomIds, (std::vector<std::string>{"paste", "plain"}));
    ASSERT_EQ(myWindow->myActions.size(), 1u);
    EXPECT_EQ(myWindow->myActions[0].myAction, "cutAction");

    // A released checkmark entry asks for its state again.
    plane()->showUI("ctxLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    advanceUi(60);
    // Clearing the flag first means a true afterwards can only come from the state asked for on
    // release.
    pCtx->getEntry(3)->myIsChecked = false;
    clickAndSettle(myWindow, entryCenter(pCtx, 3));
    EXPECT_TRUE(pCtx->getEntry(3)->myIsChecked);
}

TEST_F(MenuInputTest, SubmenusOpenToTheLeftAtTheRightEdgeAndMoveUpAtTheBottom)
{
    auto* pCtx = dynamic_cast<UIMenuElement*>(element("ctxMenu"));
    VeltoCore::SVector2D svFile;
    // The full box size; the expectations below use half of it because the menu's position is its
    // centre.
    myFile->getBoxSize(svFile);
    struct SCase
    {
        float myParentX;
        float myParentY;
        bool myToTheLeft;
        bool myAtTheBottom;
    };
    // A parent in the middle, one near the right edge where a submenu on the right would pass x
    // 800, and one near the bottom where it would pass y 600.
    const SCase aCases[] = {{300.0f, 300.0f, false, false}, {760.0f, 300.0f, true, false}, {300.0f, 595.0f, false, true}};
    for(const SCase& rCase : aCases)
    {
        pCtx->setMenuPosition(VeltoCore::SVector2D(rCase.myParentX, rCase.myParentY));
        VeltoCore::TRect2D<float> rcParent;
        pCtx->getGlobalRectangle(rcParent);
        SMenuEntry* pEntry = pCtx->getEntry(0);
        myFile->setupAsSubmenu(pCtx, pEntry);
        const float fEntryLeft = rcParent.x + pEntry->myX;
        const float fEntryTop = rcParent.y + pEntry->myY - pEntry->myHeight / 2.0f;
        // On the right, the submenu's left edge overlaps the entry's right edge by 6; on the left,
        // its right edge meets the entry's left edge. For example, an entry at left 310 and 100
        // wide with a 120-wide submenu gives a centre x of 310 + 100 + 60 - 6 = 464.
        const float fX = rCase.myToTheLeft ? fEntryLeft - svFile.x / 2.0f : fEntryLeft + pEntry->myWidth + svFile.x / 2.0f - 6.0f;
        // At the bottom, the centre sits half a height above y 600, so the bottom edge rests on
        // the window's edge; otherwise, the top edge is 9 above the entry's top.
        const float fY = rCase.myAtTheBottom ? 600.0f - svFile.y / 2.0f : fEntryTop + svFile.y / 2.0f - 9.0f;
        // A top-level menu is placed from the window centre.
        EXPECT_NEAR(myFile->getNumProp(PropertyX), fX - 400.0f, 0.01f) << rCase.myParentX;
        EXPECT_NEAR(myFile->getNumProp(PropertyY), fY - 300.0f, 0.01f) << rCase.myParentY;
    }
}

TEST_F(MenuInputTest, HighlightsAreDrawnAtAnEvenWholeWidthAndDisabledLabelsFaint)
{
    TextureFolder images;
    // An opaque white image for the highlight and a fully transparent icon, so only highlight
    // pixels are opaque.
    images.writeImage("white.png", 8, 8, 0xffffffff);
    images.writeImage("icon.png", 20, 12, 0x00000000);
    TextureManager* pTextures = myWindow->getTextureManager();
    pTextures->initAnimation("menuHiAnim", "white", false, BlendModeNormal, false, nullptr, images.path().c_str());
    pTextures->initAnimation("blankIcon", "icon", false, BlendModeNormal, false, nullptr, images.path().c_str());

    // An icon 20 wide and no label: the entry is 19 wide. With a padding
    // of 9.3 the highlight is 37.6 wide: drawn 38; with 9.8 (38.6), 38 too.
    for(float fPadding : {9.3f, 9.8f})
    {
        UIElement* pElement = plane()->addNewElementFromText(
            "<menu id=\"hiBar\" PropertyLayer=\"hiLayer\" PropertyWidth=\"800\" PropertyHeight=\"30\" PropertyMenuIds=\"['i']\" "
            "PropertyMenuIcons=\"['blankIcon']\" PropertyMenuHighlightOffset=\"[0, 0]\"/>",
            nullptr);
        auto* pMenu = dynamic_cast<UIMenuElement*>(pElement);
        ASSERT_NE(pMenu, nullptr);
        // First component is the case's padding, second is 0, so only the width varies.
        pMenu->setNumericEnumPropValue(PropertyMenuHighlightPadding, 0, fPadding);
        pMenu->setNumericEnumPropValue(PropertyMenuHighlightPadding, 1, 0.0f);
        ASSERT_FLOAT_EQ(pMenu->getEntry(0)->myWidth, 19.0f);
        // The bar is hidden so its pixels do not add to the count on the row.
        plane()->hideUI("bar", true, 0.0f);
        plane()->showUI("hiLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
        pMenu->getEntry(0)->myHighlight.setNonAnimValue(1.0f);
        Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
        const int iRow = static_cast<int>(entryCenter(pMenu, 0).y);
        int iWhite = 0;
        // Counts pixels whose top byte, read here as alpha, is 0xff along the entry's centre row.
        for(int iX = 0; iX < 800; iX++)
            if((imgFrame.getPixel(iX, iRow) >> 24) == 0xff)
                iWhite++;
        // 37.6 and 38.6 both give 38, so neither is rounded to the nearest whole number, which
        // would make 38.6 into 39.
        EXPECT_EQ(iWhite, 38) << fPadding;
        plane()->hideUI("hiLayer", true, 0.0f);
        // Deleting the menu lets the next round create "hiBar" again with the same id.
        plane()->deleteElement(pMenu);
    }

    // White labels, one disabled: drawn at 0.35 of the text's alpha.
    UIElement* pElement = plane()->addNewElementFromText(
        "<menu id=\"faint\" PropertyLayer=\"faintLayer\" PropertyIsVertical=\"true\" PropertyTextColor=\"rgba(1, 1, 1, 1)\" "
        "PropertyMenuIds=\"['on', 'off']\" PropertyMenuLabels=\"['MMMM', 'MMMM']\"/>",
        nullptr);
    auto* pFaint = dynamic_cast<UIMenuElement*>(pElement);
    ASSERT_NE(pFaint, nullptr);
    pFaint->setEnableStatusCallback(new ListEnableStatus({"off"}, {}));
    plane()->hideUI("bar", true, 0.0f);
    plane()->showUI("faintLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // Showing the layer has already queried the callback.
    ASSERT_FALSE(pFaint->getEntry(1)->myIsEnabled);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    // The highest alpha within 6 rows of each entry's centre, over the full width.
    int aiBrightest[2] = {0, 0};
    for(int iEntry = 0; iEntry < 2; iEntry++)
    {
        VeltoCore::SVector2D svCenter = entryCenter(pFaint, iEntry);
        for(int iY = static_cast<int>(svCenter.y) - 6; iY <= static_cast<int>(svCenter.y) + 6; iY++)
            for(int iX = 0; iX < 800; iX++)
                aiBrightest[iEntry] = std::max(aiBrightest[iEntry], static_cast<int>(imgFrame.getPixel(iX, iY) >> 24));
    }
    // Letters are laid down twice: alpha a covers 1 - (1 - a)^2.
    EXPECT_GT(aiBrightest[0], 250);
    // A disabled pass keeps 0.35, so it leaves 0.65 uncovered; two layers give 1 - 0.65 x 0.65 =
    // 0.5775 of the enabled entry's peak, about 147 for a peak of 255, within 6.
    EXPECT_NEAR(aiBrightest[1], aiBrightest[0] * (1.0f - 0.65f * 0.65f), 6.0f);
}

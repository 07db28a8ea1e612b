// Dropdowns by injected clicks and keys: opening places the list and
// stretches the box, picking an entry sends the two selection actions,
// shows the label, writes the target and is one undo step; the keys wrap;
// a tall list clips and scrolls to the selection; a second toggle closes.

#include "MenuTestSupport.h"

#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UIDropdownMenu.h"
#include "StandardUI/UISliderElement.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

using namespace VeltoUI;
using namespace VeltoTest;

// gtest takes ownership of the MenuEnvironment passed here. The static initializer registers it
// when the binary loads, so the environment's SetUp runs before any dropdown test.
static const ::testing::Environment* const g_pDropdownEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

namespace
{
// Each test gets a fresh ActionWindow built from "menus.xml" with the "main" UI shown. The four
// element pointers are looked up once per test and used directly by every test body and helper.
class DropdownTest : public UIFontTest
{
protected:
    // The window is sized before showUI, so the UI is laid out at 800 x 600. The lookups come only
    // after advanceUi. If the closing ASSERT fails, gtest skips the test body, so no test runs
    // with a null pointer.
    void SetUp() override
    {
        UIFontTest::SetUp();
        myWindow = makeWindow<ActionWindow>("menus.xml");
        myWindow->onWindowSizeChanged(800, 600);
        plane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
        advanceUi(60);
        myDropdown = dynamic_cast<UIDropdown*>(element("dd"));
        // The list is found by its template id in the shown UI, not through the dropdown. A
        // dropdown without that element is the case the last test covers.
        myList = dynamic_cast<UIDropdownMenu*>(element("__dropdownTemplate__"));
        myHolder = dynamic_cast<ActionProbe*>(element("ddHolder"));
        ASSERT_TRUE(myDropdown && myList && myHolder);
    }
    // Clicks the centre of "defButton" through the window, so the click goes through hit-testing
    // and the button's own path. This differs from calling handleAction with "uiaToggleDropdown"
    // directly.
    void toggle()
    {
        VeltoCore::TRect2D<float> rcButton;
        element("defButton")->getGlobalRectangle(rcButton);
        clickAndSettle(myWindow, VeltoCore::SVector2D(rcButton.x + rcButton.width / 2.0f, rcButton.y + rcButton.height / 2.0f));
    }
    // The list must already be open. The click lands on the centre that entryCenter computes for
    // the entry index returned by getEntryById.
    void pick(const char* pcsId)
    {
        ASSERT_TRUE(myDropdown->getIsListOpen());
        clickAndSettle(myWindow, entryCenter(myList, myList->getEntryById(pcsId)));
    }
    // The label the dropdown shows lives in its "defTextPart" child, so the selection is checked
    // through that element's text.
    std::string shownText() { return element("defTextPart")->getText(); }

    ActionWindow* myWindow = nullptr;
    UIDropdown* myDropdown = nullptr;
    UIDropdownMenu* myList = nullptr;
    ActionProbe* myHolder = nullptr;
};
} // namespace

// Opens through handleAction rather than the button, then closes with a real click on the button.
// Both paths must keep the button's pushed state and the dropdown's height in step with the list.
TEST_F(DropdownTest, OpeningPlacesTheListStretchesTheBoxAndPushesTheButton)
{
    EXPECT_EQ(shownText(), "Alpha") << "the first real item is selected at first";
    // Opened by a source other than its button, the button is pushed.
    std::string strToggle("uiaToggleDropdown");
    EXPECT_TRUE(myDropdown->handleAction(strToggle, nullptr, nullptr));
    // Gives the open animation time to finish before the list's size and position are read.
    advanceUi(60);
    ASSERT_TRUE(myDropdown->getIsListOpen());
    EXPECT_TRUE(dynamic_cast<UIButtonElement*>(element("defButton"))->getIsPushed());
    // Alpha, Beta and Gamma plus the placeholder make the four entries.
    EXPECT_EQ(myList->getNumEntries(), 4) << "the placeholder entry draws nothing but is listed";
    EXPECT_EQ(myList->getSelectedIndex(), myList->getEntryById("a"));
    VeltoCore::TRect2D<float> rcDropdown;
    VeltoCore::TRect2D<float> rcList;
    myDropdown->getGlobalRectangle(rcDropdown);
    myList->getGlobalRectangle(rcList);
    // The list's left edge meets the dropdown's; its top is 1.5 below the
    // dropdown's top, and the dropdown's box covers the list.
    EXPECT_NEAR(rcList.x, 125.0f, 0.01f);
    // 188 is the collapsed dropdown's top, so the list starts 1.5 below it.
    EXPECT_NEAR(rcList.y, 188.0f + 1.5f, 0.01f);
    // While open, the dropdown's height is the list's height, which is what lets its box cover the
    // list.
    EXPECT_FLOAT_EQ(myDropdown->getNumProp(PropertyHeight), rcList.height);
    EXPECT_FLOAT_EQ(myList->getNumProp(PropertyWidth), 150.0f) << "as wide as the dropdown";
    EXPECT_FALSE(element("__dropdownTemplateScrollbar__")->getIsVisible()) << "a short list does not scroll";

    toggle();
    EXPECT_FALSE(myDropdown->getIsListOpen());
    // Closing restores the 24-pixel collapsed height and the zero offset, which the test below
    // relies on for its pixel checks.
    EXPECT_FLOAT_EQ(myDropdown->getNumProp(PropertyHeight), 24.0f) << "the collapsed height again";
    EXPECT_FLOAT_EQ(myDropdown->getNumProp(PropertyBoxOffsetY), 0.0f);
    EXPECT_FALSE(dynamic_cast<UIButtonElement*>(element("defButton"))->getIsPushed());
}

TEST_F(DropdownTest, TheOpenBoxDrawsItsBackDownOverTheListNotAboveIt)
{
    // A back colour fills the box: collapsed, the 24 rows from y 188; open,
    // the box stretches downwards over the list, never above the dropdown.
    myDropdown->setAsColor(PropertyBackColor, VeltoCore::TColor<float, 1>(1.0f, 0.0f, 0.0f, 1.0f));
    // Clears the cached values so the new back colour is used by the next rendered frame.
    myDropdown->resetUiElemCachedVars(false);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    // y 190 lies inside the collapsed rows 188..211, while y 186 is just above the dropdown.
    EXPECT_TRUE(pixelNear(imgFrame, 128, 190, 0xff0000ff));
    EXPECT_TRUE(pixelNear(imgFrame, 128, 186, 0x00000000));

    std::string strToggle("uiaToggleDropdown");
    ASSERT_TRUE(myDropdown->handleAction(strToggle, nullptr, nullptr));
    advanceUi(60);
    ASSERT_TRUE(myDropdown->getIsListOpen());
    // The box offset keeps the box's top where the collapsed one had it.
    const float fOpenHeight = myDropdown->getNumProp(PropertyHeight);
    ASSERT_GT(fOpenHeight, 40.0f);
    // The offset is half the open height less half the collapsed 24. For an open height of 60 the
    // offset is 30 - 12 = 18, so the box centre moves from 200 to 218 and its top stays at 218 -
    // 30 = 188.
    ASSERT_FLOAT_EQ(myDropdown->getNumProp(PropertyBoxOffsetY), fOpenHeight / 2.0f - 12.0f);
    imgFrame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 128, 186, 0x00000000)) << "nothing above the dropdown";
    // With the top kept at 188, the box ends at 188 plus the open height. The pixels 2 above and 2
    // below that line straddle the bottom edge.
    const int iBottom = static_cast<int>(188.0f + fOpenHeight);
    EXPECT_TRUE(pixelNear(imgFrame, 128, iBottom - 2, 0xff0000ff)) << "the back reaches the box's bottom, " << iBottom;
    EXPECT_TRUE(pixelNear(imgFrame, 128, iBottom + 2, 0x00000000));
}

TEST_F(DropdownTest, PickingAnEntrySelectsItAsOneUndoStepAndWritesTheTarget)
{
    // The unique_ptr keeps the store alive until the end of the test, after the dropdown has been
    // unbound from it.
    auto pTarget = std::make_unique<VeltoCore::TResourceItem<const char*, VeltoCore::SString>>("store");
    pTarget->setStringProp("choice", "a");
    myDropdown->setTargetResourceItemParm(pTarget.get(), "choice");
    toggle();
    pick("b");
    // Both actions arrive for one pick, in this order, each prefixed with the sending dropdown's
    // id "dd".
    EXPECT_EQ(myHolder->myActions, (std::vector<std::string>{"dd:uiaDropdownItemSelectedBeforeTextUpdate", "dd:uiaDropdownItemSelected"}));
    EXPECT_EQ(shownText(), "Beta");
    EXPECT_STREQ(myDropdown->getSelectedId(), "b");
    EXPECT_STREQ(pTarget->getStringProp("choice"), "b");
    EXPECT_FALSE(myDropdown->getIsListOpen()) << "the release closes the list";
    EXPECT_FLOAT_EQ(myDropdown->getNumProp(PropertyHeight), 24.0f) << "its hide animation restored the closed state";
    // Unbinds the store, so the undo part below works on the dropdown's own selection only.
    myDropdown->setTargetIdentifier(nullptr);

    // With an undo manager of its own the change is undone and redone.
    myWindow->createAndPushOverrideUndoManager(myHolder);
    UndoManager* pUndo = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pUndo, nullptr);
    toggle();
    pick("c");
    EXPECT_EQ(shownText(), "Gamma");
    // A single undo brings back both the id and the label of "b", which shows that the pick of "c"
    // was recorded as one step.
    ASSERT_TRUE(pUndo->undo());
    EXPECT_STREQ(myDropdown->getSelectedId(), "b");
    EXPECT_EQ(shownText(), "Beta");
    ASSERT_TRUE(pUndo->redo());
    EXPECT_STREQ(myDropdown->getSelectedId(), "c");
    EXPECT_EQ(shownText(), "Gamma");
    myWindow->destroyAndPopOverrideUndoManager(myHolder);
}

TEST_F(DropdownTest, KeysStepTheSelectionAndWrap)
{
    UIElement* pText = element("defTextPart");
    struct SCase
    {
        int myKey;
        const char* myId;
    };
    // Alpha, Beta, Gamma: up from the first wraps to the last and back.
    const SCase aCases[] = {{SpecialKeyUp, "c"}, {SpecialKeyDown, "a"}, {SpecialKeyDown, "b"}, {SpecialKeyDown, "c"}, {SpecialKeyDown, "a"}};
    // onKeyUp returns true for a handled step key. Each step is checked against the expected id,
    // so both wrap directions are exercised.
    for(const SCase& rCase : aCases)
    {
        EXPECT_TRUE(pText->onKeyUp(rCase.myKey, false, false, false, false));
        EXPECT_STREQ(myDropdown->getSelectedId(), rCase.myId);
    }
    // A key that is not a step key is reported unhandled.
    EXPECT_FALSE(pText->onKeyUp('x', false, false, false, false));
    // The five step keys above give five actions; the unhandled 'x' adds none.
    EXPECT_EQ(myHolder->myActions.size(), 5u) << "only the after-text action";

    // Only the placeholder: down selects index 0 (no id), up the placeholder.
    myDropdown->clearContents();
    myDropdown->setSelectedIndex(-1);
    pText->onKeyUp(SpecialKeyDown, false, false, false, false);
    EXPECT_EQ(myDropdown->getSelectedIndex(), 0);
    EXPECT_STREQ(myDropdown->getSelectedId(), "");
    pText->onKeyUp(SpecialKeyUp, false, false, false, false);
    EXPECT_EQ(myDropdown->getSelectedIndex(), -1);
    EXPECT_STREQ(myDropdown->getSelectedId(), "__none__");
}

TEST_F(DropdownTest, ATallListClipsScrollsToTheSelectionAndTheItemsAreData)
{
    std::vector<std::string> vecIds;
    std::vector<std::string> vecLabels;
    // Thirty ids and labels, "id0".."id29" and "Item 0".."Item 29".
    for(int i = 0; i < 30; i++)
    {
        vecIds.push_back("id" + std::to_string(i));
        vecLabels.push_back("Item " + std::to_string(i));
    }
    // Fewer labels than ids: the last ids get empty labels.
    vecLabels.pop_back();
    // 30 ids with 29 labels leave "id29" with an empty label. The placeholder brings the count of
    // choices to 31.
    myDropdown->setFromVectors(vecIds, vecLabels);
    EXPECT_EQ(myDropdown->getNumChoices(), 31);
    // "em 2" also occurs in "Item 20".."Item 28", and the test expects "id2" from this search.
    EXPECT_STREQ(myDropdown->findIdByLabel("em 2"), "id2") << "a piece anywhere in the label";
    EXPECT_STREQ(myDropdown->findIdByLabel("Item 28"), "id28");
    // No match yields an empty string, not a null pointer; EXPECT_STREQ distinguishes the two.
    EXPECT_STREQ(myDropdown->findIdByLabel("nothing"), "");
    myDropdown->selectItem("id15", false);
    myDropdown->selectItem("__none__", false);
    myDropdown->selectItem("unlisted", false);
    EXPECT_STREQ(myDropdown->getSelectedId(), "id15") << "the placeholder and unknown ids keep the selection";

    toggle();
    ASSERT_TRUE(myDropdown->getIsListOpen());
    // 31 entries of 14.5 from 16.5, plus 2: far above the 200 allowed.
    const float fContent = 16.5f + 31 * 14.5f + 2.0f;
    auto* pScroll = dynamic_cast<UISliderElement*>(element("__dropdownTemplateScrollbar__"));
    ASSERT_NE(pScroll, nullptr);
    EXPECT_TRUE(pScroll->getIsVisible());
    EXPECT_FLOAT_EQ(pScroll->getMinValue(), 0.0f);
    // The content is 16.5 + 31 * 14.5 + 2 = 468, so the slider ranges from 0 to 468 - 200 = 268.
    EXPECT_NEAR(pScroll->getMaxValue(), fContent - 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pScroll->getValue(), 0.0f) << "the list opens scrolled to its top";
    EXPECT_FLOAT_EQ(myList->getNumProp(PropertyHeight), 200.0f);
    // The list is capped at 200 and scissored, so entries outside the visible window are clipped.
    EXPECT_TRUE(myList->getDoScissorRect());
    // The selection sits about mid-list.
    const SMenuEntry* pFirst = myList->getEntry(0);
    const SMenuEntry* pSelected = myList->getEntry(myList->getEntryById("id15"));
    // The offset is the distance from the first entry to the selected one, plus one entry height,
    // minus half of the 200-pixel view. That places the selected entry's bottom near the view's
    // middle; the offset itself is negative, hence the sign flip.
    EXPECT_NEAR(-myList->getExtraScrollOffset().y, pFirst->myHeight + pSelected->myY - pFirst->myY - 100.0f, 1e-3f);
}

TEST_F(DropdownTest, ADropdownWithoutItsListOpensNothingAndSaysWhy)
{
    // This dropdown is set up without its list template; the single log line checked below names
    // that template.
    UIElement* pBroken = element("brokenDd");
    ASSERT_NE(pBroken, nullptr);
    VeltoCore::Logger::Capture capture;
    std::string strAction("uiaToggleDropdown");
    // The action still reports handled, logs exactly one line, and leaves the collapsed 24-pixel
    // height unchanged.
    EXPECT_TRUE(pBroken->handleAction(strAction, nullptr, nullptr));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("__dropdownTemplate__"), std::string::npos);
    EXPECT_FLOAT_EQ(pBroken->getNumProp(PropertyHeight), 24.0f);
}

// The gradient editor driven by injected input: adding stops above and
// below the strip's middle, dragging with the value-drag events and one
// undo step, dragging off to remove, nudging with keys, the Ctrl selection,
// the stop panel's message, an emptied gradient, a strip of no height, and
// the gradient's undo kind and value transfers.

#include "StandardUITestSupport.h"

#include <cmath>

#include "App/KeyManager.h"
#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "StandardUI/UIGradientEdit.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/IParmBasedIdentifier.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// The strip of "grad": (212, 120), 376 x 100.
constexpr float g_fGradStripX = 212.0f;
// The strip spans x 212..588 and y 120..220, with its middle at y 170. The opacity row at y 110
// lies above the strip and the colour row at y 230 below it, where the stop markers are hit.
constexpr float g_fGradStripWidth = 376.0f;
constexpr float g_fGradOpacityRow = 110.0f;
constexpr float g_fGradColorRow = 230.0f;

// Maps a 0..1 gradient position to a window x. For example, 0.25 gives 212 + 376 * 0.25 = 306, and
// 1.0 gives 588.
float gradX(float fPosition)
{
    return g_fGradStripX + g_fGradStripWidth * fPosition;
}

// Listens on the EventManager for as long as the object lives. It registers in the constructor and
// unregisters in the destructor, so it must not outlive the test. It keeps only the three event
// ids the drag test checks, in arrival order.
class DragEventLog : public EventReceiver
{
public:
    DragEventLog() { EventManager::getInstance()->registerObject(this); }
    ~DragEventLog() override { EventManager::getInstance()->unregisterObject(this); }
    void receiveEvent(int iEventId, VeltoCore::IBaseObject*) override
    {
        if(iEventId >= 1026 && iEventId <= 1028)
            myEvents.push_back(iEventId);
    }
    std::vector<int> myEvents;
};

class GradientEditTest : public ControlTest
{
protected:
    // The key manager is reset first so that a modifier left down by an earlier test, such as the
    // Ctrl of the selection test, cannot change how these clicks select. Log lines from showUI are
    // captured so they do not appear in the output.
    void SetUp() override
    {
        ControlTest::SetUp();
        KeyManager::getInstance()->resetAll();
        myWindow = makeWindow("gradients.xml");
        registerImages(myWindow, {{"gradControlsPage", 8, 8, 0xffffffff}, {"emptyBack", 8, 8, 0x404040ff}});
        myWindow->onWindowSizeChanged(800, 600);
        {
            VeltoCore::Logger::Capture capture;
            plane()->showUI("grads", true, nullptr, nullptr, VeltoCore::PropertyNone);
        }
        myEditor = dynamic_cast<UIGradientEdit*>(element("grad"));
        ASSERT_NE(myEditor, nullptr);
        // Red to blue, opaque to half.
        VeltoCore::SGradient gradStart;
        // Two colour stops and two opacity stops, so the editor starts with four stop markers.
        gradStart.setColorStop(0.0f, 1.0f, 0.0f, 0.0f);
        gradStart.setColorStop(1.0f, 0.0f, 0.0f, 1.0f);
        gradStart.setOpacityStop(0.0f, 1.0f);
        gradStart.setOpacityStop(1.0f, 0.5f);
        myEditor->setGradient(gradStart);
        // Bound to a resource item, so that changes are stored and undoable.
        myStore.setStringProp("gradient", "");
        myEditor->setTargetResourceItemParm(&myStore, "gradient");
        myEditor->handleTargetElementUpdate(false, false);
        renderWindowFrame(myWindow);
    }
    // Tests compare this with gradientText to check that each edit was written through to the
    // bound store.
    std::string storedText() const { return myStore.getStringProp("gradient"); }
    std::string gradientText() const
    {
        std::string strText;
        myEditor->getGradient().saveToString(strText);
        return strText;
    }
    std::string messageText()
    {
        std::string strText;
        element("defGradMultSelMessage")->getTextAsString(strText, nullptr);
        return strText;
    }
    // Counts the selected stops among all markers, colour and opacity alike.
    int numSelected() const
    {
        int iCount = 0;
        for(UISliderStop* pStop : myEditor->getStops())
            iCount += pStop->myIsSelected ? 1 : 0;
        return iCount;
    }
    UndoManager* undo() const { return UndoManager::getCurrentUndoManager(nullptr, myWindow); }
    // Sends a full press and release through the window, with Shift as the fourth flag. The editor
    // must hold focus for the keys to reach it.
    void key(int iKey, bool bShift = false)
    {
        myWindow->onKeyDown(iKey, false, false, bShift, false);
        myWindow->onKeyUp(iKey, false, false, bShift, false);
    }

    Window* myWindow = nullptr;
    UIGradientEdit* myEditor = nullptr;
    VeltoCore::TResourceItem<const char*, VeltoCore::SString> myStore{"store"};
};
} // namespace

TEST_F(GradientEditTest, AClickOnEmptyStripAddsAnOpacityStopAboveTheMiddleAndAColourStopBelow)
{
    ASSERT_EQ(myEditor->getStops().size(), 4u);
    EXPECT_EQ(messageText(), "No stops selected.");
    // y 140 is above the strip's middle at 170, so an opacity stop is added. At 0.5 it takes the
    // interpolated opacity, halfway between 1 and 0.5, which is 0.75.
    click(myWindow, gradX(0.5f), 140.0f);
    ASSERT_EQ(myEditor->getGradient().getOpacityStops().size(), 3u);
    EXPECT_NEAR(myEditor->getGradient().getOpacityStops()[1].getOpacity(), 0.75f, 1e-5f);
    EXPECT_EQ(numSelected(), 1) << "the new stop is selected";
    EXPECT_TRUE(element("defGradOpacity")->getIsVisible());
    EXPECT_EQ(storedText(), gradientText()) << "the target follows";

    // With a stop selected a click on empty space only deselects.
    click(myWindow, gradX(0.25f), 200.0f);
    EXPECT_EQ(numSelected(), 0);
    EXPECT_EQ(myEditor->getGradient().getColorStops().size(), 2u);
    click(myWindow, gradX(0.25f), 200.0f);
    // The second click at y 200, below the middle, adds a colour stop. At 0.25 between red and
    // blue its colour is r 0.75 and b 0.25.
    ASSERT_EQ(myEditor->getGradient().getColorStops().size(), 3u);
    const VeltoCore::SGradientStop& rAdded = myEditor->getGradient().getColorStops()[1];
    EXPECT_NEAR(rAdded.myPosition, 0.25f, 1e-5f);
    EXPECT_NEAR(rAdded.myColor.r, 0.75f, 1e-5f);
    EXPECT_NEAR(rAdded.myColor.b, 0.25f, 1e-5f);
    EXPECT_TRUE(element("defGradColor")->getIsVisible());
    EXPECT_FALSE(element("defGradOpacity")->getIsVisible());

    // Past the ends: -0.08 is taken at 0, 1.2 is refused (delivered to the
    // editor itself, as the pointer may be captured there).
    struct SCase
    {
        float myPosition;
        size_t myColorStops;
        float myAddedAt;
    };
    // Three colour stops exist before the loop. The -0.08 press is taken at 0, giving 4, and it
    // sorts after the existing stop at 0, at index 1. The 1.2 press is refused, so the count stays
    // at 4.
    for(const SCase& rCase : {SCase{-0.08f, 4u, 0.0f}, SCase{1.2f, 4u, -1.0f}})
    {
        SCOPED_TRACE(rCase.myPosition);
        // Deselecting first matters because, with a stop selected, a click on empty space would
        // only deselect.
        myEditor->deselectAllStops();
        auto vecTouches = touches(gradX(rCase.myPosition), 200.0f);
        myEditor->onPressed(vecTouches);
        myEditor->onReleased(vecTouches, false);
        EXPECT_EQ(myEditor->getGradient().getColorStops().size(), rCase.myColorStops);
        if(rCase.myAddedAt >= 0.0f)
        {
            EXPECT_EQ(myEditor->getGradient().getColorStops()[1].myPosition, rCase.myAddedAt);
        }
    }
}

TEST_F(GradientEditTest, DraggingAStopSendsTheDragEventsAndIsOneUndoStep)
{
    DragEventLog log;
    // The block count is taken before the press, so the whole drag can be checked to add exactly
    // one undo block.
    int iBlocks = undo()->getNumBlocks();
    std::string strBefore = gradientText();
    press(myWindow, gradX(0.0f), g_fGradColorRow);
    EXPECT_EQ(numSelected(), 1);
    move(myWindow, gradX(0.1f), g_fGradColorRow);
    // Moving 5 pixels off the row keeps the stop, unlike the far drag in the next test.
    move(myWindow, gradX(0.25f), g_fGradColorRow + 5.0f);
    EXPECT_FALSE(myEditor->getWillRemove());
    release(myWindow, gradX(0.25f), g_fGradColorRow + 5.0f);
    EXPECT_NEAR(myEditor->getGradient().getColorStops()[0].myPosition, 0.25f, 1e-4f);
    // 1026 once, 1027 per move (the release's last move too), 1028 at the
    // release.
    EXPECT_EQ(log.myEvents, (std::vector<int>{1026, 1027, 1027, 1027, 1028}));
    EXPECT_EQ(undo()->getNumBlocks(), iBlocks + 1);
    EXPECT_EQ(storedText(), gradientText());
    UITextFieldElement* pPosition = element("defGradPosition")->getChildById<UITextFieldElement>("defNumBox", true, true);
    // The position field shows percent, so the position 0.25 reads as 25.
    EXPECT_NEAR(pPosition->getNumericValue(VeltoCore::UnitNone, 0.0f), 25.0f, 0.02f);

    undo()->undo();
    EXPECT_EQ(gradientText(), strBefore);
    EXPECT_EQ(storedText(), strBefore);
}

TEST_F(GradientEditTest, DraggingAStopFarUpRemovesItAndDrawsItFadedOnTheWay)
{
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    // The blue stop's colour square (below its 8-pixel sprite), in the
    // stop's opacity.
    uint32_t iNormal = (frame.getPixel(static_cast<int>(gradX(1.0f)), static_cast<int>(g_fGradColorRow) + 5) >> 8) & 0xff;
    EXPECT_GT(iNormal, 0xF0u);
    press(myWindow, gradX(1.0f), g_fGradColorRow);
    move(myWindow, gradX(0.98f), g_fGradColorRow - 10.0f);
    EXPECT_FALSE(myEditor->getWillRemove());
    // 10 pixels above the row still keeps the stop, while 20 pixels marks it for removal. The
    // threshold lies somewhere between the two.
    move(myWindow, gradX(0.98f), g_fGradColorRow - 20.0f);
    EXPECT_TRUE(myEditor->getWillRemove());
    frame = renderWindowFrame(myWindow);
    uint32_t iFaded = (frame.getPixel(static_cast<int>(gradX(0.98f)), static_cast<int>(g_fGradColorRow) + 5) >> 8) & 0xff;
    // While marked for removal the square is drawn at about 0.45 of its normal strength, with a
    // tolerance of 4 levels.
    EXPECT_NEAR(static_cast<float>(iFaded), 0.45f * static_cast<float>(iNormal), 4.0f);
    release(myWindow, gradX(0.98f), g_fGradColorRow - 25.0f);
    // The blue colour stop goes, leaving one colour stop and three markers in all.
    EXPECT_EQ(myEditor->getGradient().getColorStops().size(), 1u);
    EXPECT_EQ(myEditor->getStops().size(), 3u);
    EXPECT_EQ(storedText(), gradientText());
}

TEST_F(GradientEditTest, KeysNudgeSelectedStopsAndForwardDeleteNeedsASelection)
{
    // Focus on the editor is what routes the window's key events to it.
    myWindow->setFocusElement(myEditor, false);
    // Nothing selected: delete does nothing and stores nothing.
    std::string strBefore = storedText();
    EXPECT_FALSE(myEditor->onKeyUp(SpecialKeyForwardDelete, false, false, false, false));
    EXPECT_EQ(storedText(), strBefore);

    // The opacity stop at 0: shift+right moves it 0.1, up raises it 0.01
    // (it is at 1 already, so first down).
    click(myWindow, gradX(0.0f), g_fGradOpacityRow);
    ASSERT_EQ(numSelected(), 1);
    key(SpecialKeyRight, true);
    EXPECT_NEAR(myEditor->getGradient().getOpacityStops()[0].myPosition, 0.1f, 1e-5f);
    // The opacity goes 1, then 0.99, then 0.98, then back up to 0.99.
    key(SpecialKeyDown);
    key(SpecialKeyDown);
    key(SpecialKeyUp);
    EXPECT_NEAR(myEditor->getGradient().getOpacityStops()[0].getOpacity(), 0.99f, 1e-5f);
    EXPECT_EQ(storedText(), gradientText());

    // A colour stop has no value to raise.
    click(myWindow, gradX(1.0f), g_fGradColorRow);
    std::string strColour = gradientText();
    // onKeyUp reports the up key unhandled for a colour stop, and the gradient text is unchanged.
    EXPECT_FALSE(myEditor->onKeyUp(SpecialKeyUp, false, false, false, false));
    EXPECT_EQ(gradientText(), strColour);
    key(SpecialKeyForwardDelete);
    EXPECT_EQ(myEditor->getGradient().getColorStops().size(), 1u);
}

TEST_F(GradientEditTest, CtrlClickTogglesStopsInTheSelectionAndThePanelSaysHowMany)
{
    KeyManager* pKeys = KeyManager::getInstance();
    click(myWindow, gradX(0.0f), g_fGradColorRow);
    // Ctrl is held through the KeyManager, not through window key events. It is released before
    // the test ends.
    pKeys->onModifierKeyDown(true, false, false, false);
    click(myWindow, gradX(1.0f), g_fGradOpacityRow);
    EXPECT_EQ(numSelected(), 2);
    EXPECT_EQ(messageText(), "Multiple stops selected.");
    EXPECT_TRUE(element("defGradMultSelMessage")->getIsVisible());
    // With two stops selected the position field is disabled and the message is shown.
    EXPECT_FALSE(element("defGradPosition")->getIsEnabled());
    click(myWindow, gradX(0.0f), g_fGradColorRow);
    pKeys->onModifierKeyUp(true, false, false, false);
    EXPECT_EQ(numSelected(), 1) << "Ctrl on a selected stop deselects only that one";
    // The opacity stop at 1, added with Ctrl, is the one still selected, at index 3 of the
    // markers.
    EXPECT_TRUE(myEditor->getStops()[3]->myIsSelected);
    EXPECT_FALSE(element("defGradMultSelMessage")->getIsVisible());
    EXPECT_TRUE(element("defGradPosition")->getIsEnabled());
}

TEST_F(GradientEditTest, ThePanelEditsTheSelectedStopAndSplitsIt)
{
    click(myWindow, gradX(0.0f), g_fGradColorRow);
    // The secondary colour field stays disabled until the stop is split.
    EXPECT_FALSE(element("defGradSecondaryColor")->getIsEnabled());
    auto* pSplit = dynamic_cast<UIButtonElement*>(element("defGradSplitKey"));
    ASSERT_NE(pSplit, nullptr);
    EXPECT_TRUE(pSplit->getIsEnabled());
    // A frame is rendered before the split button's rectangle is read for the click. Log lines
    // from that click are captured.
    renderWindowFrame(myWindow);
    VeltoCore::TRect2D<float> rc;
    pSplit->getGlobalRectangle(rc);
    {
        VeltoCore::Logger::Capture capture;
        click(myWindow, rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f);
    }
    EXPECT_TRUE(myEditor->getGradient().getColorStops()[0].myIsSplit);
    EXPECT_TRUE(element("defGradSecondaryColor")->getIsEnabled());
    auto* pSecond = element("defGradSecondaryColor")->getChildById<UIColorSwatch>("defColor", true, true);
    // Sets the secondary colour to green through the panel's swatch. The swap then moves green
    // into the primary colour.
    pSecond->changeColorFromUI(UIElement::Color(0.0f, 1.0f, 0.0f, 1.0f), false);
    EXPECT_EQ(myEditor->getGradient().getColorStops()[0].mySecondaryColor.g, 1.0f);
    std::string strSwap("uiaSwapGradStopColors");
    EXPECT_TRUE(myEditor->handleAction(strSwap, nullptr, nullptr));
    EXPECT_EQ(myEditor->getGradient().getColorStops()[0].myColor.g, 1.0f);
    EXPECT_EQ(storedText(), gradientText());
    // The position field moves the stop.
    auto* pPosition = element("defGradPosition")->getChildById<UITextFieldElement>("defNumBox", true, true);
    // The field takes percent, so 40 moves the stop to 0.4.
    pPosition->changeValueTo(40.0f, nullptr, false, false);
    EXPECT_NEAR(myEditor->getGradient().getColorStops()[0].myPosition, 0.4f, 1e-5f);
}

TEST_F(GradientEditTest, AnEmptiedGradientIsTransparentAndTakesNewStops)
{
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    // The top byte of the packed pixel is red, which is high near the red end at x 250.
    EXPECT_GT(frame.getPixel(250, 170) >> 24, 0xC0u) << "red near the left end";
    // Each of the four stops is selected by a click on its row and then deleted. Focus is set
    // again before each delete.
    for(float fX : {0.0f, 1.0f})
    {
        for(float fY : {g_fGradOpacityRow, g_fGradColorRow})
        {
            click(myWindow, gradX(fX), fY);
            myWindow->setFocusElement(myEditor, false);
            key(SpecialKeyForwardDelete);
        }
    }
    EXPECT_TRUE(myEditor->getGradient().isEmpty());
    EXPECT_TRUE(myEditor->getStops().empty());
    // With no stops the gradient yields fully transparent black at any position.
    UIElement::Color colEmpty = myEditor->getGradient().getColorAndOpacityFor(0.5f);
    EXPECT_EQ(colEmpty.a, 0.0f);
    EXPECT_EQ(colEmpty.r, 0.0f);
    frame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(frame, 250, 170, 0x404040ff)) << "only the checkerboard shows";
    // A click below the middle on an empty gradient adds a colour stop; there is no selection that
    // would turn it into a deselect.
    click(myWindow, gradX(0.5f), 200.0f);
    EXPECT_EQ(myEditor->getGradient().getColorStops().size(), 1u);
}

TEST_F(GradientEditTest, AStripOfNoHeightDrawsAndAddsNothing)
{
    auto* pShort = dynamic_cast<UIGradientEdit*>(element("gradShort"));
    ASSERT_NE(pShort, nullptr);
    // The "gradShort" editor reports a gradient area width of 0. The click then adds no stop and
    // the frame must still render.
    EXPECT_EQ(pShort->getGradAreaWidth(), 0.0f);
    VeltoCore::TRect2D<float> rc;
    pShort->getGlobalRectangle(rc);
    click(myWindow, rc.x + rc.width * 0.5f, rc.y + 5.0f);
    EXPECT_TRUE(pShort->getGradient().isEmpty());
    renderWindowFrame(myWindow);
}

TEST_F(GradientEditTest, StopIdsStayWideAndTheGradientTravelsAsText)
{
    // Ids beyond 32 bits stay whole in the markers.
    myStore.setStringProp("gradient", "grad1|c:5000000000,0.2,1,1,0|o:5000000001,0.5,0.4");
    myEditor->getTargetIdentifier()->refreshUIFromStoredValue(myEditor);
    ASSERT_EQ(myEditor->getStops().size(), 2u);
    EXPECT_EQ(myEditor->getStops()[0]->myDataStopId, 5000000000LL);
    click(myWindow, gradX(0.2f), g_fGradColorRow);
    myWindow->setFocusElement(myEditor, false);
    // Right without Shift moves the selected stop by 0.01, from 0.2 to 0.21.
    key(SpecialKeyRight);
    EXPECT_NEAR(myEditor->getGradient().getColorStops()[0].myPosition, 0.21f, 1e-5f);
    EXPECT_EQ(storedText(), gradientText());

    // A text that does not load changes nothing.
    std::string strBefore = gradientText();
    {
        VeltoCore::Logger::Capture capture;
        myStore.setStringProp("gradient", "grad1|c:1,x");
        // The stored text fails to load, so at least one line is logged and the editor keeps its
        // gradient.
        myEditor->getTargetIdentifier()->refreshUIFromStoredValue(myEditor);
        EXPECT_FALSE(capture.lines().empty());
    }
    EXPECT_EQ(gradientText(), strBefore);

    // The undo item restores the gradient from its text.
    UndoItemUIValueChange item(myEditor);
    myEditor->setGradient(VeltoCore::SGradient());
    ASSERT_TRUE(item.undo(nullptr, myEditor));
    EXPECT_EQ(gradientText(), strBefore);
    EXPECT_EQ(myEditor->getStops().size(), 2u);
    ASSERT_TRUE(item.redo(nullptr, myEditor));
    EXPECT_TRUE(myEditor->getGradient().isEmpty());
}

// The window's overlays: tooltips after their delay at their place, and the
// drag, hover, drop and cancel paths of drag and drop with custom renderers.

#include "UITestSupport.h"

#include "App/DragDropManager.h"
#include "App/ICustomDragRenderer.h"
#include "App/IDragDropHandler.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/TooltipManager.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/SCachedTextObject.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/ScreenDensity.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// A window whose pointer the test moves.
class PointerWindow : public Window
{
public:
    using Window::Window;
    // Moves the window's recorded cursor without sending any event, so each test then ticks the
    // tooltip manager or calls the drag manager itself.
    void pointAt(float fX, float fY) { setCursorPos(VeltoCore::SVector2D(fX, fY)); }
    void pressTouch(bool bDown)
    {
        // Pressed means one entry under key 1 in the window's touch map, which the tooltip case of
        // a held button relies on; released clears the whole map.
        if(bDown)
            getTouchMap()[1] = STouchInfo{ 0.0f, 0.0f, 1 };
        else
            getTouchMap().clear();
    }
};

// Records the drag and drop calls it gets; takes drops when told to.
class DragProbe : public UIElement
{
public:
    using UIElement::UIElement;
    // Registered under "dragProbe" by the environment below, so the UI allocator builds this class
    // for that type name.
    static UIElement* allocateProbe(UIPlane* pPlane) { return new DragProbe(pPlane); }
    void onDragDropSelfBegin() override { myLog += "self;"; }
    void onDragDropChildBegin(UIElement* pChild) override { myLog += std::string("child ") + pChild->getId() + ";"; }
    // Logs the offer and then answers with myAccepts, which each test sets to make the target take
    // or refuse the drop.
    bool receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D&) override
    {
        myLog += std::string("receive ") + pDragged->getId() + ";";
        return myAccepts;
    }
    void onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D&) override { myLog += std::string("hover ") + pDragged->getId() + ";"; }
    void onDragDropFinished(UIElement* pTarget) override { myLog += std::string("finished ") + pTarget->getId() + ";"; }
    // The target can be null on a cancel; the log then reads "cancelled -;".
    void onDragDropCancelled(UIElement* pTarget) override { myLog += std::string("cancelled ") + (pTarget ? pTarget->getId() : "-") + ";"; }
    // Each call is appended with a trailing ';', so the tests compare the whole sequence of calls
    // in order with one string.
    std::string myLog;
    bool myAccepts = false;
};

// Registration has to happen before any test builds a window from a layout, so it runs as a gtest
// global environment.
class DragProbeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Application::getInstance()->getUIAllocator()->registerConstructor("dragProbe", &DragProbe::allocateProbe); }
};
// The global constant is initialised before main, so the environment is added before the tests
// run; gtest takes ownership of the object passed to it.
const ::testing::Environment* const g_pDragProbeEnvironment = ::testing::AddGlobalTestEnvironment(new DragProbeEnvironment());

// Counts its render calls, so a test can tell which registered renderer the drag manager picked.
class CountingRenderer : public ICustomDragRenderer
{
public:
    void render(UIElement*, VeltoCore::SVector2D) override { myCalls++; }
    int myCalls = 0;
};

// Counts drops through a pointer to the caller's counter and always claims the drop.
class TakingHandler : public IDragDropHandler
{
public:
    explicit TakingHandler(int* pDrops) : myDrops(pDrops) {}
    void onDragMove(Window*, std::vector<STouchInfo>&, UIElement*) override {}
    bool onDragDrop(Window*, std::vector<STouchInfo>&, UIElement*, UIElement*) override
    {
        (*myDrops)++;
        return true;
    }
    int* myDrops;
};

std::vector<STouchInfo> overlayTouchAt(float fX, float fY)
{
    return { STouchInfo{ fX, fY, 1 } };
}

// The cast yields null for any element that is not a DragProbe, which the callers check with
// ASSERT_TRUE.
DragProbe* dragProbe(UIElement* pElement)
{
    return dynamic_cast<DragProbe*>(pElement);
}
} // namespace

TEST_F(UITest, TooltipsShowAfterTheirDelayOverElementsThatHaveOne)
{
    auto* pWindow = makeWindow<PointerWindow>("overlays.xml");
    plane()->showUI("tips", true, nullptr, nullptr, VeltoCore::PropertyNone);
    TooltipManager* pTips = pWindow->getTooltipManager();
    ASSERT_FLOAT_EQ(pTips->getTooltipDelay(), 0.75f) << "no setting: three quarters of a second";
    // Ticks continue from the UI clock's current value, and restFor passes each following value to
    // the manager; one tick is a sixtieth of a second, as the 600 ticks for 10 s below show.
    long long iTick = Application::getInstance()->getClockValue(ClockUi);
    auto restFor = [&](int iTicks) {
        for(int i = 0; i < iTicks; i++)
            pTips->onTimerTick(++iTick);
    };

    pWindow->pointAt(400.0f, 300.0f);
    // The first tick takes in the new pointer position; the 45 after it equal 0.75 s exactly,
    // which is not more than the delay.
    restFor(1);
    restFor(45);
    EXPECT_FALSE(pTips->getIsShowingTooltip()) << "45 ticks of rest are not more than the delay";
    // A one-pixel move with one more tick makes 46 ticks, more than 45, so the tooltip shows.
    pWindow->pointAt(401.0f, 300.0f);
    restFor(1);
    EXPECT_TRUE(pTips->getIsShowingTooltip()) << "a move of a pixel does not restart the rest";
    EXPECT_EQ(pTips->getText(), "Hello tip");

    // Off the element with a tooltip, onto one without.
    pWindow->pointAt(200.0f, 300.0f);
    // Moving onto an element with no tooltip hides the box on the next tick.
    restFor(1);
    EXPECT_FALSE(pTips->getIsShowingTooltip());
    restFor(60);
    EXPECT_FALSE(pTips->getIsShowingTooltip()) << "no tooltip, so none shows";
    // The cache is emptied first, so the text count afterwards comes from render alone.
    pWindow->getDrawingCache()->flush();
    pTips->render();
    EXPECT_EQ(pWindow->getDrawingCache()->getQueuedTextCount(), 0) << "the old text does not come back";

    // Each case holds the pointer for 100 ticks, well past 45, and expects no tooltip anyway.
    struct SCase
    {
        float myX;
        float myY;
        bool myTouchDown;
        const char* myLayer;
        const char* myWhy;
    };
    const SCase acNone[] = {
        { 600.0f, 300.0f, false, nullptr, "a tooltip of \"__none__\"" },
        { 400.0f, 300.0f, true, nullptr, "a button held down" },
        { 400.0f, 300.0f, false, "uilNewNodeMenu", "while the new-node menu shows" },
    };
    // After each case the touch is released, the layer hidden and the pointer parked at (0, 0) for
    // a tick, so the next case starts a fresh rest.
    for(const SCase& rCase : acNone)
    {
        if(rCase.myLayer)
            plane()->showUI(rCase.myLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
        pWindow->pressTouch(rCase.myTouchDown);
        pWindow->pointAt(rCase.myX, rCase.myY);
        restFor(100);
        EXPECT_FALSE(pTips->getIsShowingTooltip()) << rCase.myWhy;
        pWindow->pressTouch(false);
        if(rCase.myLayer)
            plane()->hideUI(rCase.myLayer, true, 0.0f);
        pWindow->pointAt(0.0f, 0.0f);
        restFor(1);
    }

    // Near the bottom edge the box goes above the pointer, kept inside the
    // window at the left edge.
    pWindow->pointAt(2.0f, 595.0f);
    restFor(60);
    ASSERT_TRUE(pTips->getIsShowingTooltip());
    // Mouse-down hides the tooltip; because the pointer stays put, another 60 ticks show it again.
    pTips->onMouseDown();
    EXPECT_FALSE(pTips->getIsShowingTooltip()) << "a button going down fades it";
    restFor(60);
    ASSERT_TRUE(pTips->getIsShowingTooltip());
    DrawingCache* pCache = pWindow->getDrawingCache();
    pCache->flush();
    pTips->render();
    ASSERT_EQ(pCache->getQueuedTextCount(), 1);
    VeltoCore::SVector2D svText;
    // The expected box is the measured text plus 12 units of padding; the font size and the wrap
    // width of 90 units are truncated to whole pixels.
    RenderUtils::measureText(pCache, "Low", TooltipManager::TooltipFont, static_cast<int>(VeltoCore::upToScreen(6.5f)),
                             static_cast<float>(static_cast<int>(VeltoCore::upToScreen(90.0f))), svText);
    float fBoxWidth = svText.x + VeltoCore::upToScreen(12.0f);
    float fBoxHeight = svText.y + VeltoCore::upToScreen(12.0f);
    const SCachedTextObject& rText = *pCache->getQueuedTextObjects()[0];
    EXPECT_EQ(rText.myText, "Low");
    // The pointer is at x = 2, yet the box starts at 5 units, so it is pushed inside the left
    // edge; the text sits at the box centre.
    EXPECT_FLOAT_EQ(rText.myX, VeltoCore::upToScreen(5.0f) + fBoxWidth * 0.5f);
    // The box's lower edge lies 10 units above the pointer's y of 595.
    EXPECT_FLOAT_EQ(rText.myY, 595.0f - VeltoCore::upToScreen(10.0f) - fBoxHeight * 0.5f);
    pCache->flush();
}

TEST_F(UITest, TooltipDelayFromTheSettingsAndTheWaysATooltipFades)
{
    // The delay is read once per manager, so each case gets a new window.
    VeltoCore::TResourceItem<int, int>* pSettings = SettingsCollection::getInstance()->getSettingsItem();
    struct SCase
    {
        float mySetting;
        float myDelay;
    };
    // 20 clamps down to 10 and -3 clamps up to 0; 2.5 is kept as it is.
    const SCase aCases[] = {
        {20.0f, 10.0f}, // at most 10 s
        {-3.0f, 0.0f},
        {2.5f, 2.5f},
    };
    for(const SCase& rCase : aCases)
    {
        pSettings->setNumProp(PropertySetTooltipDelay, rCase.mySetting);
        auto* pWindow = makeWindow<PointerWindow>("overlays.xml");
        EXPECT_FLOAT_EQ(pWindow->getTooltipManager()->getTooltipDelay(), rCase.myDelay) << rCase.mySetting;
        // Changing the setting after the window exists leaves the manager's delay unchanged.
        pSettings->setNumProp(PropertySetTooltipDelay, 1.0f);
        EXPECT_FLOAT_EQ(pWindow->getTooltipManager()->getTooltipDelay(), rCase.myDelay) << "kept once read";
    }

    // The clamped 10 s are 600 ticks of rest; the fades run on clock 2.
    pSettings->setNumProp(PropertySetTooltipDelay, 20.0f);
    auto* pWindow = makeWindow<PointerWindow>("overlays.xml");
    TooltipManager* pTips = pWindow->getTooltipManager();
    ASSERT_FLOAT_EQ(pTips->getTooltipDelay(), 10.0f);
    // Removing the setting means later windows fall back to the default delay.
    pSettings->removeProperty(PropertySetTooltipDelay);
    plane()->showUI("tips", true, nullptr, nullptr, VeltoCore::PropertyNone);
    long long iTick = Application::getInstance()->getClockValue(ClockUi);
    auto restFor = [&](int iTicks) {
        for(int i = 0; i < iTicks; i++)
        {
            // The UI clock is advanced along with each tick because the fade opacity is read from
            // that clock, as the kill case below shows.
            Application::getInstance()->setClockValue(ClockUi, ++iTick);
            pTips->onTimerTick(iTick);
        }
    };
    pWindow->pointAt(400.0f, 300.0f);
    restFor(1);
    // One tick for the position, then 600 ticks, which equal 10 s exactly and are not more than
    // the delay; the next tick shows the tooltip.
    restFor(600);
    EXPECT_FALSE(pTips->getIsShowingTooltip()) << "600 ticks are not more than 10 s";
    restFor(1);
    ASSERT_TRUE(pTips->getIsShowingTooltip());
    // Fading in takes 0.1 s, six ticks.
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 0.0f);
    // Three of the six fade-in ticks give an opacity of 3/6 = 0.5.
    restFor(3);
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 0.5f);
    restFor(3);
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 1.0f);

    // Disabled: the tooltip fades out and none shows however long the rest.
    pTips->setIsEnabled(false);
    EXPECT_FALSE(pTips->getIsShowingTooltip());
    restFor(3);
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 0.5f);
    restFor(700);
    EXPECT_FALSE(pTips->getIsShowingTooltip());
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 0.0f);
    // Enabled again, the rest is timed from the last tick while disabled.
    pTips->setIsEnabled(true);
    // The rest counts from the last tick while disabled, so 600 ticks are not enough and two more
    // are.
    restFor(600);
    EXPECT_FALSE(pTips->getIsShowingTooltip());
    restFor(2);
    ASSERT_TRUE(pTips->getIsShowingTooltip());
    restFor(6);

    // Killed: fades out over the same six ticks. The rest goes on, so the
    // next tick over the element shows the tooltip again.
    pTips->killTooltip();
    EXPECT_FALSE(pTips->getIsShowingTooltip());
    // The clock alone is advanced, without onTimerTick; the opacity still drops to 0.5, so the
    // fade follows the clock rather than the ticks.
    iTick += 3;
    Application::getInstance()->setClockValue(ClockUi, iTick);
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 0.5f);
    restFor(1);
    EXPECT_TRUE(pTips->getIsShowingTooltip());

    // Killing with nothing shown leaves the box invisible.
    pWindow->pointAt(200.0f, 300.0f);
    restFor(7);
    ASSERT_FALSE(pTips->getIsShowingTooltip());
    pTips->killTooltip();
    restFor(3);
    EXPECT_FLOAT_EQ(pTips->getOpacity(), 0.0f);
}

TEST_F(UITest, DragsHoverDropAndCancel)
{
    auto* pWindow = makeWindow<PointerWindow>("overlays.xml");
    plane()->showUI("drag", true, nullptr, nullptr, VeltoCore::PropertyNone);
    DragDropManager* pDrags = pWindow->getDragDropManager();
    DragProbe* pHost = dragProbe(element("dragHost"));
    DragProbe* pSource = dragProbe(element("source"));
    DragProbe* pTarget = dragProbe(element("target"));
    DragProbe* pSecond = dragProbe(element("second"));
    ASSERT_TRUE(pHost && pSource && pTarget && pSecond);
    std::vector<STouchInfo> vecOnTarget = overlayTouchAt(500.0f, 300.0f);
    std::vector<STouchInfo> vecOnSource = overlayTouchAt(300.0f, 300.0f);

    // A disabled manager ignores beginDrag entirely.
    pDrags->setIsEnabled(false);
    pDrags->beginDrag(pSource);
    EXPECT_FALSE(pDrags->isDragging()) << "disabled";
    pDrags->setIsEnabled(true);

    // Beginning a drag notifies the source itself and its host as the parent, and lowers the
    // source's opacity to DraggedOpacity.
    pDrags->beginDrag(pSource);
    EXPECT_EQ(pSource->myLog, "self;");
    EXPECT_EQ(pHost->myLog, "child source;");
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), DragDropManager::DraggedOpacity);
    pWindow->getDrawingCache()->flush();
    pDrags->render();
    // Before the first move there is no pointer position to draw at, so nothing is queued.
    EXPECT_TRUE(pWindow->getDrawingCache()->isEmpty()) << "nothing drawn before the first move";
    pDrags->onTouchMove(vecOnTarget);
    EXPECT_EQ(pTarget->myLog, "hover source;");
    pTarget->myAccepts = true;
    // A target that accepts receives the drop, the source is told it finished on that target, and
    // onTouchUp reports that it used the touch.
    EXPECT_TRUE(pDrags->onTouchUp(vecOnTarget));
    EXPECT_EQ(pTarget->myLog, "hover source;receive source;");
    EXPECT_EQ(pSource->myLog, "self;finished target;");
    EXPECT_FALSE(pDrags->isDragging());
    // 0.8 is the opacity the source had before the drag.
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), 0.8f) << "the opacity comes back";

    // Released over itself: cancelled with itself as target.
    pSource->myLog.clear();
    pDrags->beginDrag(pSource);
    EXPECT_TRUE(pDrags->onTouchUp(vecOnSource));
    EXPECT_EQ(pSource->myLog, "self;cancelled source;");
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), 0.8f);

    // A target that refuses: the host's handler takes it, else it is cancelled.
    pTarget->myAccepts = false;
    pSource->myLog.clear();
    pDrags->beginDrag(pSource);
    pDrags->onTouchUp(vecOnTarget);
    EXPECT_EQ(pSource->myLog, "self;cancelled target;");
    int iHandled = 0;
    // With a handler set, the refused drop goes to the handler instead, and the source gets
    // neither a finished nor a cancelled call.
    pDrags->setDragHandler(new TakingHandler(&iHandled));
    pSource->myLog.clear();
    pDrags->beginDrag(pSource);
    pDrags->onTouchUp(vecOnTarget);
    EXPECT_EQ(iHandled, 1);
    EXPECT_EQ(pSource->myLog, "self;");
    EXPECT_FALSE(pDrags->onTouchUp(vecOnTarget)) << "no drag running";

    // A second drag gives the first element its opacity back.
    pDrags->beginDrag(pSource);
    // Starting a second drag restores the first element's opacity before the new one is dimmed.
    pDrags->beginDrag(pSecond);
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), 0.8f);
    // The second element either has no opacity of its own or has exactly DraggedOpacity.
    EXPECT_FALSE(pSecond->doesOwnPropertyExist(PropertyOpacity) && pSecond->getNumProp(PropertyOpacity) != DragDropManager::DraggedOpacity);

    // Renderers: by id before by type; one that unregistered is not called.
    CountingRenderer byId;
    CountingRenderer byType;
    // The same renderer is registered under two names; the one matching the dragged element
    // "second" is used ahead of the "static" type renderer.
    pDrags->registerRendererByTypename("second", &byId);
    pDrags->registerRendererByTypename("source", &byId);
    pDrags->registerRendererByElemType("static", &byType);
    pDrags->onTouchMove(vecOnTarget);
    pDrags->render();
    EXPECT_EQ(byId.myCalls, 1);
    EXPECT_EQ(byType.myCalls, 0);
    // Unregistering removes the renderer under both names, so the type renderer takes over.
    pDrags->unregisterRenderer(&byId);
    pDrags->render();
    EXPECT_EQ(byId.myCalls, 1) << "unregistered under both ids";
    EXPECT_EQ(byType.myCalls, 1);
    pDrags->unregisterRenderer(&byType);
    // Commit empties the queue, so any rectangles counted afterwards come from this render.
    pWindow->getDrawingCache()->commit();
    pDrags->render();
    EXPECT_GT(pWindow->getDrawingCache()->getQueuedRectangleCount(), 0) << "without renderers the element draws its back at the pointer";

    // Deleting the dragged element ends the drag.
    plane()->deleteElement(pSecond);
    EXPECT_FALSE(pDrags->isDragging());
}

TEST_F(UITest, ADragIsCancelledOnlyForItsOwnElementAndOnDragEndKeepsItRunning)
{
    auto* pWindow = makeWindow<PointerWindow>("overlays.xml");
    plane()->showUI("drag", true, nullptr, nullptr, VeltoCore::PropertyNone);
    DragDropManager* pDrags = pWindow->getDragDropManager();
    DragProbe* pSource = dragProbe(element("source"));
    DragProbe* pTarget = dragProbe(element("target"));
    ASSERT_TRUE(pSource && pTarget);

    pDrags->beginDrag(pSource);
    // A cancel for any other element, or for null, leaves the running drag untouched.
    pDrags->cancelDragFor(pTarget);
    pDrags->cancelDragFor(nullptr);
    EXPECT_TRUE(pDrags->isDragging()) << "another element, or none, changes nothing";
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), DragDropManager::DraggedOpacity);

    // onDragEnd gives the element its opacity back but the drag goes on.
    pDrags->onDragEnd(pSource);
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), 0.8f);
    EXPECT_TRUE(pDrags->isDragging());

    // Cancelled for its element: restored and ended without a drop call.
    pDrags->cancelDragFor(pSource);
    EXPECT_FALSE(pDrags->isDragging());
    EXPECT_FLOAT_EQ(pSource->getNumProp(PropertyOpacity), 0.8f);
    EXPECT_EQ(pSource->myLog, "self;");
    std::vector<STouchInfo> vecOnTarget = overlayTouchAt(500.0f, 300.0f);
    EXPECT_FALSE(pDrags->onTouchUp(vecOnTarget)) << "nothing is dragged any more";
    EXPECT_EQ(pTarget->myLog, "");

    // An element without its own opacity gets none back.
    pDrags->beginDrag(pTarget);
    pDrags->cancelDragFor(pTarget);
    EXPECT_FALSE(pTarget->doesOwnPropertyExist(PropertyOpacity));
}

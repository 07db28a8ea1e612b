// The window: its construction and managers, ticks and the clocks, the
// tick-time ring, the frame-rate samples, its OpenGL view helpers, actions
// and focus, undo managers, and a window built from a collection file and
// ticked.

#include "UITestSupport.h"

#include <GL/gl.h>

#include "App/IWindowFactory.h"
#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "Events/EventManager.h"
#include "Events/ExecuteActionEvent.h"
#include "Rendering/DrawingCache.h"
#include "Text/TextCacher.h"
#include "UI/UIAllocator.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/DateUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// The id of the first window of the program, made before any test runs.
long long g_iFirstWindowId = 0;

// A time source the tests set by hand.
double g_dWindowTestNow = 0.0;
// Returns whatever a test last stored in g_dWindowTestNow. The context pointer is ignored, and it
// is registered as nullptr.
double windowTestTime(void*)
{
    return g_dWindowTestNow;
}
// Installs the hand-set time source for one scope and sets the source back to nullptr when the
// scope ends, so it does not outlive the test.
struct SManualTime
{
    SManualTime() { VeltoCore::DateUtils::setTimeSource(&windowTestTime, nullptr); }
    ~SManualTime() { VeltoCore::DateUtils::setTimeSource(nullptr, nullptr); }
};

// Takes a snapshot of every clock at construction. The difference between two snapshots gives each
// clock's advance across the calls in between.
struct SClocks
{
    SClocks()
    {
        for(int i = 0; i < Application::NumClocks; i++)
            myValues[i] = Application::getInstance()->getClockValue(static_cast<ClockType>(i));
    }
    long long myValues[Application::NumClocks];
};

struct SRecordedAction
{
    std::string myAction;
    std::string mySourceId;
    std::string myValue;
    std::string myValue2;
    bool myHadDataSource = false;
};

// Records each action instead of performing it. getIsActionEnabled answers with myActionsEnabled,
// so a test can refuse all actions, and onInitialized is counted to check that it runs exactly
// once.
class RecordingWindow : public Window
{
public:
    using Window::Window;
    bool processActionSubclass(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty, int iValue2Property,
                               int, MouseButtonType) override
    {
        // The two values are read from the source's properties named by the given ids. For the
        // data source, only whether one was passed is kept.
        myActions.push_back({strAction, pSource->getId(), pSource->getStringProp(iValueProperty), pSource->getStringProp(iValue2Property),
                             pcsDataSource != nullptr});
        return true;
    }
    bool getIsActionEnabled(const char*, const char*) override { return myActionsEnabled; }
    void onInitialized() override { myInitializedCount++; }
    std::vector<SRecordedAction> myActions;
    bool myActionsEnabled = true;
    int myInitializedCount = 0;
};

// A control that moves the focus on from its focus handler, to the element
// its PropertyActionValue names, and may refuse to give the focus up.
class FocusProbe : public UIElement
{
public:
    using UIElement::UIElement;
    // Matches the allocator signature that registerConstructor expects for the "focusProbe" type.
    static UIElement* allocateProbe(UIPlane* pPlane) { return new FocusProbe(pPlane); }
    void onGainedFocus() override
    {
        myGains++;
        const char* pcsNext = getStringProp(PropertyActionValue);
        if(pcsNext[0])
            getUIPlane()->queueForFocus(pcsNext);
    }
    void onLostFocus(bool) override { myLosses++; }
    bool getAllowRemovingFocus() override { return myLetsGo; }
    int myGains = 0;
    int myLosses = 0;
    bool myLetsGo = true;
};

// Makes the program's first window, and registers the control type of
// window.xml before any plane is built from it.
class FirstWindowEnvironment : public ::testing::Environment
{
public:
    // The temporary window exists only to take the first window id, which is checked to be 2
    // later. It is destroyed before any test runs. The constructor registration makes window.xml's
    // "focusProbe" elements become FocusProbe objects.
    void SetUp() override
    {
        {
            Window rWindow(16, 16, false);
            g_iFirstWindowId = rWindow.getWindowId();
        }
        Application::getInstance()->getUIAllocator()->registerConstructor("focusProbe", &FocusProbe::allocateProbe);
    }
};
// AddGlobalTestEnvironment takes ownership of the environment and runs SetUp once before the first
// test. The constant only forces the call during static initialisation.
const ::testing::Environment* const g_pFirstWindowEnvironment = ::testing::AddGlobalTestEnvironment(new FirstWindowEnvironment());

// One full tick as a host timer would drive it: begin, then end.
void windowTestTick(Window* pWindow)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
}
} // namespace

TEST_F(UITest, WindowsRegisterOnConstructionWithTheirManagers)
{
    EXPECT_EQ(g_iFirstWindowId, 2) << "the registry takes 1";
    auto* pRegistry = TWindowManager<Window>::getInstance();
    long long iId;
    {
        Window rMain(640, 480, true);
        iId = rMain.getWindowId();
        EXPECT_GT(iId, g_iFirstWindowId);
        EXPECT_EQ(pRegistry->getWindowById(iId), &rMain);
        EXPECT_EQ(pRegistry->getMainWindow(), &rMain);
        Window rOther(320, 240, false);
        EXPECT_EQ(rOther.getWindowId(), iId + 1);
        EXPECT_EQ(pRegistry->getMainWindow(), &rMain) << "only a main window becomes the main window";

        EXPECT_FLOAT_EQ(rMain.getWidth(), 640.0f);
        EXPECT_EQ(rMain.getUIPlane(), nullptr) << "the plane comes with finishPrelimInit";
        EXPECT_FALSE(rMain.getIsInitialized());
        EXPECT_EQ(rMain.getBlendMode(), BlendModeNotSet);
        EXPECT_FLOAT_EQ(rMain.getCursorPos().x, -1.0f);
        ASSERT_NE(rMain.getDrawingCache(), nullptr);
        EXPECT_EQ(rMain.getDrawingCache()->getTextureManager(), rMain.getTextureManager());
        EXPECT_EQ(rMain.getDrawingCache()->getFontManager(), rMain.getFontManager());
        EXPECT_EQ(rMain.getDrawingCache()->getWindow(), &rMain);
        EXPECT_FALSE(rMain.getIsShowingAnyUI());
    }
    // Destroying the windows removes them from the registry, and the main-window slot becomes
    // empty too.
    EXPECT_EQ(pRegistry->getWindowById(iId), nullptr);
    EXPECT_EQ(pRegistry->getMainWindow(), nullptr);

    // The caller owns the window, which is held here by unique_ptr. The first argument is passed
    // through as given.
    std::unique_ptr<Window> pMade(Application::getInstance()->allocateWindow(7, 800, 600, false));
    ASSERT_NE(pMade, nullptr) << "the application starts with a factory of plain windows";
    EXPECT_FLOAT_EQ(pMade->getWidth(), 800.0f);
    EXPECT_FLOAT_EQ(pMade->getHeight(), 600.0f);
}

TEST_F(UITest, FinishingTheSetUpMakesThePlaneAndAlwaysCallsOnInitialized)
{
    // Covers the layer names "__none__", empty, null and "main". Each must still produce an
    // initialised window with a plane and exactly one onInitialized call.
    for(const char* pcsLayer : {"__none__", "", static_cast<const char*>(nullptr), "main"})
    {
        RecordingWindow rWindow(800, 600, false);
        rWindow.finishPrelimInit(VeltoTest::uiFixtureCollection("window.xml"), pcsLayer);
        EXPECT_TRUE(rWindow.getIsInitialized());
        ASSERT_NE(rWindow.getUIPlane(), nullptr);
        EXPECT_EQ(rWindow.myInitializedCount, 1) << (pcsLayer ? pcsLayer : "(null)");
    }
}

TEST_F(UITest, OnlyTheMainWindowAdvancesTheClocksAndSuspensionStopsEverything)
{
    Window* pMain = makeWindow("window.xml", true);
    Window* pOther = makeWindow("window.xml", false);

    SClocks before;
    // A non-main window with a plane ticks successfully but leaves every clock unchanged.
    EXPECT_TRUE(pOther->onTimerTickBegin()) << "a window with a plane ticks it";
    SClocks afterOther;
    for(int i = 0; i < Application::NumClocks; i++)
        EXPECT_EQ(afterOther.myValues[i], before.myValues[i]) << "clock " << i;

    EXPECT_TRUE(pMain->onTimerTickBegin());
    SClocks afterMain;
    // Only the main window advances the clocks: universal, pausable and UI each move by one per
    // tick, while the host clock does not move.
    EXPECT_EQ(afterMain.myValues[ClockUniversal], before.myValues[ClockUniversal] + 1);
    EXPECT_EQ(afterMain.myValues[ClockPausable], before.myValues[ClockPausable] + 1) << "no pausing layer shows";
    EXPECT_EQ(afterMain.myValues[ClockUi], before.myValues[ClockUi] + 1);
    EXPECT_EQ(afterMain.myValues[ClockHost], before.myValues[ClockHost]);

    // While suspended, tick begin returns false, the frame light and tick ring stay as they were,
    // and render draws nothing. The flush count is set to 5 as a marker that any drawing would
    // change.
    Application::getInstance()->setIsSuspended(true);
    pMain->addFrameCustomLight(VeltoCore::SVector2D(1.0f, 2.0f), 3.0f, Window::Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0.0f, 0.0f);
    int iTicks = pMain->getTickTimes().size();
    pMain->getDrawingCache()->setFlushCount(5);
    EXPECT_FALSE(pMain->onTimerTickBegin());
    pMain->onTimerTickEnd();
    pMain->render();
    Application::getInstance()->setIsSuspended(false);
    SClocks afterSuspended;
    for(int i = 0; i < Application::NumClocks; i++)
        EXPECT_EQ(afterSuspended.myValues[i], afterMain.myValues[i]) << "clock " << i;
    EXPECT_EQ(pMain->getNumFrameCustomLights(), 1) << "the lights stay while suspended";
    EXPECT_EQ(pMain->getTickTimes().size(), iTicks);
    EXPECT_EQ(pMain->getDrawingCache()->getFlushCount(), 5) << "nothing was drawn";

    // The first tick after resuming drops the light added while suspended.
    EXPECT_TRUE(pMain->onTimerTickBegin());
    EXPECT_EQ(pMain->getNumFrameCustomLights(), 0) << "every tick starts without lights";

    Window rWithoutPlane(100, 100, false);
    EXPECT_FALSE(rWithoutPlane.onTimerTickBegin());
}

// The ticks are stamped with times 1 through 300. The ring keeps the newest entries oldest first,
// so starting at 61 and ending at 300 means it holds 240 entries.
TEST_F(UITest, TheTickRingKeepsTheNewestTimesInOrder)
{
    SManualTime manualTime;
    Window* pWindow = makeWindow("window.xml");
    for(int i = 1; i <= 300; i++)
    {
        g_dWindowTestNow = i;
        pWindow->onTimerTickEnd();
    }
    const VeltoCore::RingBuffer<double>& rTicks = pWindow->getTickTimes();
    ASSERT_EQ(rTicks.size(), Window::TickRingLimit);
    for(int i = 0; i < rTicks.size(); i++)
        EXPECT_DOUBLE_EQ(rTicks[i], 61.0 + i) << i;

    // Samples one apart would give a plain average interval of 1.0. The expected 29/30 shows the
    // sum of the newest 29 intervals is divided by the sample count, 30.
    VeltoCore::RingBuffer<double> rRing;
    for(int i = 0; i < 33; i++)
        Window::pushTime(rRing, i, Window::DrawRingLimit);
    EXPECT_EQ(rRing.size(), 33) << "the ring grows past its first 32 entries";
    EXPECT_DOUBLE_EQ(rRing[0], 0.0);
    EXPECT_DOUBLE_EQ(rRing[32], 32.0);
    EXPECT_DOUBLE_EQ(Window::computeAverageInterval(rRing), 29.0 / 30.0) << "29 intervals of the newest 30 samples, divided by 30";
    VeltoCore::RingBuffer<double> rOne;
    Window::pushTime(rOne, 5.0, Window::DrawRingLimit);
    // A ring with one sample has no interval, so the average is 0.
    EXPECT_DOUBLE_EQ(Window::computeAverageInterval(rOne), 0.0);
}

TEST_F(UITest, FrameRateSamplesAreNewestFirstAndStopAfterTheAskedCount)
{
    SManualTime manualTime;
    Window* pWindow = makeWindow("window.xml");
    // Pre-filling "stale" shows that the output is replaced, not appended to.
    std::string strSamples = "stale";
    pWindow->getFramerateSamples(strSamples, 0);
    EXPECT_EQ(strSamples, "");
    // The nine intervals are 0.5, 0.5, 0, 0.1 (five times) and 0.25. Newest first, 0.25 s gives
    // "4s", 0.1 s gives "10s", the zero interval gives "-", and 0.5 s gives "2s". A count of 1
    // still yields the two newest entries.
    const double adTimes[] = {0.0, 0.5, 1.0, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.75};
    for(double dTime : adTimes)
    {
        g_dWindowTestNow = dTime;
        pWindow->renderFramerates(true);
    }
    EXPECT_EQ(pWindow->getDrawTimes().size(), 10);
    pWindow->getFramerateSamples(strSamples, 1);
    EXPECT_EQ(strSamples, "4s, 10s");
    pWindow->getFramerateSamples(strSamples, 0);
    EXPECT_EQ(strSamples, "4s, 10s, 10s, 10s, 10s, 10s, -, 2s, 2s");
}

TEST_F(UITest, BlendModesReachOpenGLOnlyWhenTheyChange)
{
    Window* pWindow = makeWindow(nullptr);
    auto blendSource = [] {
        GLint iSource = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &iSource);
        return iSource;
    };
    pWindow->setBlendMode(BlendModeDiscolour);
    EXPECT_EQ(blendSource(), GL_ONE);
    EXPECT_EQ(pWindow->getBlendMode(), BlendModeDiscolour);
    // Changing OpenGL state directly leaves the window's stored mode unchanged. Normal differs
    // from the stored Discolour, so it is applied again and the source factor returns to GL_ONE.
    glBlendFunc(GL_ZERO, GL_ZERO);
    pWindow->setBlendMode(BlendModeNormal);
    EXPECT_EQ(blendSource(), GL_ONE) << "3 is stored apart from 0, so 0 is set again";
    glBlendFunc(GL_ZERO, GL_ZERO);
    // The stored mode is already Normal, so no OpenGL call is made and the GL_ZERO set by hand
    // survives.
    pWindow->setBlendMode(BlendModeNormal);
    EXPECT_EQ(blendSource(), GL_ZERO) << "unchanged: no OpenGL call";
    pWindow->setBlendMode(BlendModeAdditive);
    EXPECT_EQ(blendSource(), GL_SRC_ALPHA);
    // An unknown mode value is stored as given but leaves OpenGL's blend factors as they were.
    pWindow->setBlendMode(static_cast<BlendModeType>(7));
    EXPECT_EQ(pWindow->getBlendMode(), 7);
    EXPECT_EQ(blendSource(), GL_SRC_ALPHA);
}

TEST_F(UITest, ThePerspectiveViewKeepsTheWindowsAspectAndClearsDepthOncePerTick)
{
    Window* pWindow = makeWindow(nullptr);
    pWindow->onWindowSizeChanged(800, 600);
    pWindow->setup3DGlView(false, true, false, false);
    GLfloat afProjection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, afProjection);
    // For a standard perspective matrix, element 5 divided by element 0 equals the aspect ratio,
    // here 800 / 600, about 1.333.
    EXPECT_NEAR(afProjection[5] / afProjection[0], 800.0 / 600.0, 1e-4) << "800 / 600 in floating point, not 1";

    // Reads the depth buffer value at pixel (10, 10).
    auto depthAt = [] {
        GLfloat fDepth = -1.0f;
        glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
        return fDepth;
    };
    // The first setup in this clock-0 tick cleared depth to 1.0.
    EXPECT_FLOAT_EQ(depthAt(), 1.0f);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    // A second setup in the same clock-0 tick leaves the hand-cleared 0.25 in place. After the
    // clock advances, the next setup clears it to 1.0 again.
    pWindow->setup3DGlView(false, true, false, false);
    EXPECT_NEAR(depthAt(), 0.25f, 1e-3) << "cleared once per clock-0 tick";
    Application* pApp = Application::getInstance();
    pApp->setClockValue(ClockUniversal, pApp->getClockValue(ClockUniversal) + 1);
    pWindow->setup3DGlView(false, true, false, false);
    EXPECT_FLOAT_EQ(depthAt(), 1.0f);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    pApp->setClockValue(ClockUniversal, pApp->getClockValue(ClockUniversal) + 1);
    // Here the clock has advanced, but the third argument set to true keeps the hand-cleared
    // depth.
    pWindow->setup3DGlView(false, true, true, false);
    EXPECT_NEAR(depthAt(), 0.25f, 1e-3) << "kept when asked";
    Window::setup2DGlView();

    // The reload box is 24 scaled units wide and sits against the right edge with a 2.5-unit
    // margin. For an 800-pixel window, x = 800 − upToScreen(2.5) − upToScreen(24).
    EXPECT_FLOAT_EQ(pWindow->getReloadBoxSize().x, VeltoCore::upToScreen(24.0f));
    EXPECT_FLOAT_EQ(pWindow->getReloadBoxPos().x, 800.0f - VeltoCore::upToScreen(2.5f) - VeltoCore::upToScreen(24.0f));
}

TEST_F(UITest, QueuedActionsReachTheWindowThroughTheElementChain)
{
    RecordingWindow* pWindow = makeWindow<RecordingWindow>("window.xml");
    VeltoCore::Logger::Capture rCapture;
    EventManager::getInstance()->sendMainThreadEvent(new ExecuteActionEvent(pWindow, "uiaTest", "v1", "v2"));
    auto pGone = std::make_unique<Window>(10, 10, false);
    // This window is set up with collection id -1 and no layer. Its queued event remains after the
    // window is destroyed, and the tick must drop it.
    pGone->finishPrelimInit(-1, nullptr);
    EventManager::getInstance()->sendMainThreadEvent(new ExecuteActionEvent(pGone.get(), "uiaLost", nullptr, nullptr));
    pGone.reset();
    windowTestTick(pWindow);

    ASSERT_EQ(pWindow->myActions.size(), 1u) << "the action for the closed window is dropped";
    const SRecordedAction& rAction = pWindow->myActions[0];
    EXPECT_EQ(rAction.myAction, "uiaTest");
    EXPECT_EQ(rAction.mySourceId, "__performUiActionDummy__");
    EXPECT_EQ(rAction.myValue, "v1");
    EXPECT_EQ(rAction.myValue2, "v2");
    EXPECT_FALSE(rAction.myHadDataSource);
    EXPECT_TRUE(rCapture.contains(
        "Button pressed id = __performUiActionDummy__ action = uiaTest actionValue = v1 actionValue2 = v2 actionValue3 =  dataSource = "));

    // The "__none__" action records nothing. The sourced call is recorded with an empty value and
    // with a data source present.
    pWindow->getUIPlane()->performUiAction("__none__", nullptr, nullptr, nullptr);
    pWindow->getUIPlane()->performUiAction("uiaSourced", "__none__", "", "data");
    ASSERT_EQ(pWindow->myActions.size(), 2u) << "\"__none__\" does not fire";
    EXPECT_EQ(pWindow->myActions[1].myValue, "");
    EXPECT_TRUE(pWindow->myActions[1].myHadDataSource);

    // Of the four key-down calls, only the first is recorded: the call with the fourth argument
    // set to true, the tab meaning and the call made while actions are refused all record nothing.
    pWindow->performOneTimeKeyDownAction(KeyMeaningUiAction, "uiaKey", "kv", false, false);
    pWindow->performOneTimeKeyDownAction(KeyMeaningUiAction, "uiaBlocked", "kv", true, false);
    pWindow->performOneTimeKeyDownAction(KeyMeaningTab, "uiaTab", "kv", false, false);
    pWindow->myActionsEnabled = false;
    pWindow->performOneTimeKeyDownAction(KeyMeaningUiAction, "uiaRefused", "kv", false, false);
    ASSERT_EQ(pWindow->myActions.size(), 3u);
    EXPECT_EQ(pWindow->myActions[2].myAction, "uiaKey");
    EXPECT_EQ(pWindow->myActions[2].myValue, "kv");
}

TEST_F(UITest, FocusQueuedFromFocusHandlersMovesAtTheNextTick)
{
    Window* pWindow = makeWindow("window.xml", false);
    auto* pField1 = dynamic_cast<FocusProbe*>(element("field1"));
    auto* pField2 = dynamic_cast<FocusProbe*>(element("field2"));
    ASSERT_NE(pField1, nullptr);
    ASSERT_NE(pField2, nullptr);

    // The tick focuses field1, whose handler queues the element named by its PropertyActionValue.
    // The next tick moves the focus to field2, and field1 loses it once.
    plane()->queueForFocus("field1");
    windowTestTick(pWindow);
    EXPECT_EQ(pWindow->getFocusElement(), pField1) << "field1 queued field2 while the queue was being handled";
    windowTestTick(pWindow);
    EXPECT_EQ(pWindow->getFocusElement(), pField2);
    EXPECT_EQ(pField1->myLosses, 1);

    pField2->myLetsGo = false;
    pWindow->setFocusElement(pField1, false);
    EXPECT_EQ(pWindow->getFocusElement(), pField2) << "the focus refuses to go";
    pField2->myLetsGo = true;

    // Queuing nullptr clears the focus at the next tick, and field2 records one loss.
    plane()->queueForFocus(nullptr);
    windowTestTick(pWindow);
    EXPECT_EQ(pWindow->getFocusElement(), nullptr);
    EXPECT_EQ(pField2->myLosses, 1);

    // Deleting the focused element clears the window's focus.
    pWindow->setFocusElement(pField1, false);
    plane()->deleteElement(pField1);
    EXPECT_EQ(pWindow->getFocusElement(), nullptr) << "a deleted element loses the focus";
}

TEST_F(UITest, OverrideUndoManagersStackNewestFirst)
{
    Window* pWindow = makeWindow("window.xml");
    UIElement* pPanel = element("mainPanel");
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), nullptr);
    UIElement* pCaption = element("caption");
    pWindow->createAndPushOverrideUndoManager(pPanel);
    UndoManager* pFirst = pWindow->getLastOverrideUndoManager();
    // Pushing again for the same element reuses its manager instead of stacking a second one.
    pWindow->createAndPushOverrideUndoManager(pPanel);
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), pFirst) << "one manager per element";
    pWindow->createAndPushOverrideUndoManager(pCaption);
    UndoManager* pSecond = pWindow->getLastOverrideUndoManager();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_NE(pSecond, pFirst);
    // The current manager for a window is its newest override manager.
    EXPECT_EQ(UndoManager::getCurrentUndoManager(nullptr, pWindow), pSecond);
    // Making the window current lets a lookup without a window resolve to it.
    Application::getInstance()->onSwitchedTo(pWindow);
    EXPECT_EQ(UndoManager::getCurrentUndoManager(nullptr, nullptr), pSecond) << "the current window's without a window given";
    // Popping takes the named element's own manager even when it is not the newest. A second pop
    // for the panel finds nothing of its own and leaves the caption's manager alone.
    pWindow->destroyAndPopOverrideUndoManager(pPanel);
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), pSecond) << "the panel's own manager went, not the newest";
    pWindow->destroyAndPopOverrideUndoManager(pPanel);
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), pSecond) << "another element's manager is never taken";
    pWindow->destroyAndPopOverrideUndoManager(pCaption);
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), nullptr);
    pWindow->createAndPushOverrideUndoManager(pPanel);
    // Switching to nullptr removes this window as the current one before the test ends.
    Application::getInstance()->onSwitchedTo(nullptr);
    // The window deletes the manager still pushed.
}

TEST_F(UITest, TheDrawingCacheGoesBeforeTheFontsAndTexturesItUses)
{
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    ASSERT_TRUE(pResources->setCollectionSource(ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath));
    auto pWindow = std::make_unique<Window>(200, 100, false);
    pWindow->onWindowSizeChanged(200, 100);
    DrawingCache* pCache = pWindow->getDrawingCache();
    pCache->getTextCacher()->setIsEnabled(true);
    const Window::Color colWhite(1.0f, 1.0f, 1.0f, 1.0f);
    pCache->addText("Cached", "ftMain", 16, 10.0f, 10.0f, colWhite, HorAlignLeft, VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true,
                    nullptr, BlendModeNormal, false);
    pCache->flush();
    // Rendering to a texture makes the text cacher hold at least one texture, while the second
    // text stays queued and unflushed.
    pWindow->renderToTexture();
    EXPECT_GT(pCache->getTextCacher()->getTextureCount(), 0) << "a text texture to free with the window";
    pCache->addText("Queued", "ftMain", 16, 10.0f, 40.0f, colWhite, HorAlignLeft, VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true,
                    nullptr, BlendModeNormal, false);
    EXPECT_EQ(pCache->getQueuedTextCount(), 1);
    // The window is destroyed while it still holds a cached text texture and a queued text. This
    // runs its teardown with both present.
    pWindow.reset();
    pResources->setCollectionSource(ResourceFonts, "ResourceFonts.xml", VeltoCore::FileSourceAppData);
}

TEST_F(UITest, AHeadlessWindowBuiltFromACollectionFileTicks)
{
    // The snapshot is taken before the window is made, so the clock checks count exactly the ten
    // ticks below.
    SClocks before;
    Window* pWindow = makeWindow("window.xml");
    ASSERT_NE(plane(), nullptr);
    EXPECT_EQ(plane()->getCollectionId(), VeltoTest::uiFixtureCollection("window.xml"));
    UIElement* pPanel = element("mainPanel");
    ASSERT_NE(pPanel, nullptr);
    // The non-recursive lookup shows that "caption" sits directly under "mainPanel".
    EXPECT_STREQ(pPanel->getChildById("caption", false, false)->getText(), "Hello");
    EXPECT_STREQ(element("field2")->getStringProp(PropertyLayer), "main");

    for(int i = 0; i < 10; i++)
        windowTestTick(pWindow);
    pWindow->render();
    SClocks after;
    EXPECT_EQ(after.myValues[ClockUi], before.myValues[ClockUi] + 10);
    EXPECT_EQ(after.myValues[ClockPausable], before.myValues[ClockPausable] + 10);
    EXPECT_EQ(pWindow->getTickTimes().size(), 10);
    // With no pausing layer shown, the pausing UI opacity stays at 0 and no UI counts as showing.
    EXPECT_FLOAT_EQ(plane()->getMaxPausingUiOpacity(), 0.0f);
    EXPECT_FALSE(pWindow->getIsShowingAnyUI());

    std::vector<UIElement*> vecAll;
    plane()->getAllElements(vecAll);
    // The plane built from window.xml holds five elements in total.
    EXPECT_EQ(vecAll.size(), 5u);
}

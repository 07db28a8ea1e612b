// The toolkit's colour-picker window through the host: a swatch click opens
// it from "ResourceColorPicker" beside the pointer, a second request reuses
// it, accepting and cancelling reach the asking window's swatch, and the
// faults (asking window gone, collection missing or without its picker)
// are logged without a window left behind.

#include "HeadlessDesktop.h"
#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Basic/SColorList.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UIRecentColorsPalette.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/BaseWindowController.h"
#include "osx/NativeWindowHost.h"

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeWindow.h"
#include "Platform/SPanelAnswer.h"
#include "support/NativeColorPanelSetting.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace VeltoUI;
using namespace Platform;

namespace PickerWindowTesting
{
using ColorF = VeltoCore::TColor<float, 1>;

// The asking windows: they record the colours accepted for them and offer
// two recent colours.
class PickerAskingWindow : public Window
{
public:
    PickerAskingWindow(int iWidth, int iHeight, bool bIsMainWindow) : Window(iWidth, iHeight, bIsMainWindow)
    {
        myRecent.myEntries.resize(2);
        myRecent.myEntries[0].myColor = ColorF(0.1f, 0.2f, 0.3f, 1.0f);
        myRecent.myEntries[1].myColor = ColorF(0.9f, 0.8f, 0.7f, 1.0f);
    }
    void onAcceptNewColorFromPicker(const Color& rColor) override { myAccepted.push_back(rColor); }
    SColorList* getRecentColors() override { return &myRecent; }
    std::vector<Color> myAccepted;
    SColorList myRecent;
};

// The picker's collection gets a plain window, every other an asking one.
class PickerWindowFactory : public IWindowFactory
{
public:
    Window* allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        if(iCollectionId == ResourceColorPicker)
            return new Window(iWidth, iHeight, bIsMainWindow);
        return new PickerAskingWindow(iWidth, iHeight, bIsMainWindow);
    }
};

::testing::AssertionResult pickerColorNear(const ColorF& rHave, const ColorF& rWant)
{
    if(std::fabs(rHave.r - rWant.r) <= 1e-3f && std::fabs(rHave.g - rWant.g) <= 1e-3f && std::fabs(rHave.b - rWant.b) <= 1e-3f &&
       std::fabs(rHave.a - rWant.a) <= 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << rHave.r << ", " << rHave.g << ", " << rHave.b << ", " << rHave.a << ") is not ("
                                         << rWant.r << ", " << rWant.g << ", " << rWant.b << ", " << rWant.a << ")";
}

class ColorPickerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myBackend = VeltoTest::startHeadlessDesktop();
        ASSERT_NE(myBackend, nullptr);
        Application::getInstance()->setWindowFactory(new PickerWindowFactory());
        KeyManager::getInstance()->resetAll();
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        ASSERT_TRUE(pResources->setCollectionSource(ResourceColorPicker, VELTO_FIXTURES_DIR "/../../data/ResourceColorPicker.xml",
                                                    VeltoCore::FileSourceFullPath));
        ASSERT_TRUE(pResources->setCollectionSource(ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath));
        UIColorPicker::theLastActiveColorMode = 3;
        myWindow = openAskingWindow("Asking", true);
        ASSERT_NE(myWindow, nullptr);
        myItem.setAsColor("color", ColorF(1, 0, 0, 1));
        swatch(myWindow)->setTargetResourceItemParm(&myItem, "color");
        swatch(myWindow)->setColor(ColorF(1, 0, 0, 1));
    }
    void TearDown() override
    {
        EventLoop::shutdown();
        Application::getInstance()->setWindowFactory(new IWindowFactory());
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        pResources->setCollectionSource(ResourceColorPicker, "ResourceColorPicker.xml", VeltoCore::FileSourceAppData);
        pResources->setCollectionSource(ResourceFonts, "ResourceFonts.xml", VeltoCore::FileSourceAppData);
    }

    // An asking window of the fixture with its layer faded in.
    PickerAskingWindow* openAskingWindow(const char* pcsTitle, bool bIsMain)
    {
        auto* pWindow = static_cast<PickerAskingWindow*>(Application::openNewWindow(nullptr, VeltoTest::uiFixtureCollection("colorpickerwindow.xml"),
                                                                                     800, 600, false, false, -1, -1, pcsTitle, -1, -1, bIsMain,
                                                                                     nullptr, "ask"));
        if(pWindow)
            frames(30);
        return pWindow;
    }
    static NativeWindow* nativeOf(Window* pWindow)
    {
        BaseWindowController* pController = findFormByWindow(pWindow);
        return pController ? pController->getNativeWindow() : nullptr;
    }
    // Frames of every window: the toolkit's clock moves with the main
    // window's ticks.
    void frames(int iCount)
    {
        for(int i = 0; i < iCount; ++i)
            myBackend->stepDisplayLinks(1.0 / 30.0);
    }
    static UIColorSwatch* swatch(Window* pWindow, const char* pcsId = "askSwatch")
    {
        return dynamic_cast<UIColorSwatch*>(pWindow->getUIPlane()->getElementByIdInternal(pcsId, true, false));
    }
    // A click through the host at window pixels; what it opens or closes
    // happens before this returns.
    void clickAt(Window* pWindow, float fX, float fY)
    {
        NativeWindow* pNative = nativeOf(pWindow);
        ASSERT_NE(pNative, nullptr);
        myBackend->injectMouse(*pNative, InputEventMouseMove, fX, fY, PointerButtonNone);
        myBackend->injectMouse(*pNative, InputEventMouseDown, fX, fY, PointerButtonLeft);
        myBackend->injectMouse(*pNative, InputEventMouseUp, fX, fY, PointerButtonLeft);
        EventLoop::processEvents(0.0);
        EventLoop::processEvents(0.0);
    }
    void clickOn(Window* pWindow, const char* pcsId)
    {
        frames(2);
        UIElement* pElement = pWindow->getUIPlane()->getElementByIdInternal(pcsId, true, true);
        ASSERT_NE(pElement, nullptr) << pcsId;
        VeltoCore::TRect2D<float> rc;
        pElement->getGlobalRectangle(rc);
        clickAt(pWindow, rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f);
    }
    // The window that shows the picker, null when none.
    static Window* pickerWindow()
    {
        UIColorPicker* pPicker = UIPlane::getCurrentlyOpenColorPicker();
        return pPicker ? pPicker->getParentWindow() : nullptr;
    }
    UndoManager* undoOf(Window* pWindow) const { return UndoManager::getCurrentUndoManager(nullptr, pWindow); }

    HeadlessBackend* myBackend = nullptr;
    PickerAskingWindow* myWindow = nullptr;
    // Where the first window's swatch keeps its colour, so that its changes
    // are undoable.
    VeltoCore::TResourceItem<const char*, VeltoCore::SString> myItem{"store"};
};
} // namespace PickerWindowTesting

using namespace PickerWindowTesting;

TEST_F(ColorPickerWindowTest, ASwatchClickOpensOnePickerWindowAtThePointerWithTheSwatchsColour)
{
    EXPECT_EQ(UIPlane::getCurrentlyOpenColorPicker(), nullptr);
    clickAt(myWindow, 200.0f, 200.0f);

    ASSERT_EQ(EventLoop::getWindows().size(), 2u);
    UIColorPicker* pPicker = UIPlane::getCurrentlyOpenColorPicker();
    ASSERT_NE(pPicker, nullptr);
    Window* pPickerWindow = pickerWindow();
    ASSERT_NE(pPickerWindow, myWindow);
    EXPECT_TRUE(pPickerWindow->getUIPlane()->getIsLayerShown("uilColorPickerDialog"));
    NativeWindow* pNative = nativeOf(pPickerWindow);
    ASSERT_NE(pNative, nullptr);
    EXPECT_EQ(pNative->getTitle(), "Color Picker");
    EXPECT_EQ(pNative->getParent(), nativeOf(myWindow));
    EXPECT_FALSE(pNative->isFixedSize());
    int iW = 0, iH = 0, iMinW = 0, iMinH = 0;
    pNative->getSize(iW, iH);
    pNative->getMinimumSize(iMinW, iMinH);
    EXPECT_EQ(iW, 380);
    EXPECT_EQ(iH, 184);
    EXPECT_EQ(iMinW, 380);
    EXPECT_EQ(iMinH, 184);
    // Centred on the click, in screen coordinates.
    int iX = 0, iY = 0, iAskX = 0, iAskY = 0;
    pNative->getPosition(iX, iY);
    nativeOf(myWindow)->getPosition(iAskX, iAskY);
    EXPECT_EQ(iX, iAskX + 200 - 190);
    EXPECT_EQ(iY, iAskY + 200 - 92);
    EXPECT_EQ(myBackend->getFrontWindowId(), pNative->getId());

    // The picker starts at the swatch's colour, knows what to edit and shows
    // the asking window's recent colours.
    EXPECT_TRUE(pickerColorNear(pPicker->getColor(), ColorF(1, 0, 0, 1)));
    EXPECT_TRUE(pickerColorNear(pPicker->getInitialColor(), ColorF(1, 0, 0, 1)));
    EXPECT_EQ(pPicker->getTargetElemId(), "askSwatch");
    EXPECT_EQ(pPicker->getTargetWindowId(), myWindow->getWindowId());
    std::string strHex;
    pPicker->getChildAndSubchild("cpdWebColor", "defTextBox")->getTextAsString(strHex, nullptr);
    EXPECT_EQ(strHex, pPicker->getColor().toHexString(false));
    auto* pRecent = pPicker->getChildById<UIRecentColorsPalette>("cpdRecentColors", true, true);
    ASSERT_NE(pRecent, nullptr);
    ASSERT_EQ(pRecent->getColors().size(), 2u);
    EXPECT_TRUE(pickerColorNear(pRecent->getColors()[1], ColorF(0.9f, 0.8f, 0.7f, 1.0f)));
    EXPECT_TRUE(myWindow->myAccepted.empty());
}

TEST_F(ColorPickerWindowTest, ASecondRequestReusesTheWindowAfterTheFirstAskerGotItsColour)
{
    PickerAskingWindow* pSecond = openAskingWindow("Second", false);
    ASSERT_NE(pSecond, nullptr);
    swatch(pSecond)->setColor(ColorF(0, 0, 1, 1));

    clickAt(myWindow, 200.0f, 200.0f);
    UIColorPicker* pPicker = UIPlane::getCurrentlyOpenColorPicker();
    ASSERT_NE(pPicker, nullptr);
    const size_t iWindows = EventLoop::getWindows().size();
    ASSERT_EQ(iWindows, 3u);
    // An edit in the picker goes to the first swatch at once.
    pPicker->setColor(ColorF(0, 1, 0, 1), true, true, true);
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), ColorF(0, 1, 0, 1)));

    // The second window asks: the first keeps green (as accepted), the same
    // picker now edits the second swatch and comes to the front.
    nativeOf(pSecond)->bringToFront();
    clickAt(pSecond, 200.0f, 200.0f);
    EXPECT_EQ(EventLoop::getWindows().size(), iWindows);
    EXPECT_EQ(UIPlane::getCurrentlyOpenColorPicker(), pPicker);
    ASSERT_EQ(myWindow->myAccepted.size(), 1u);
    EXPECT_TRUE(pickerColorNear(myWindow->myAccepted[0], ColorF(0, 1, 0, 1)));
    EXPECT_TRUE(pSecond->myAccepted.empty());
    EXPECT_EQ(pPicker->getTargetWindowId(), pSecond->getWindowId());
    EXPECT_TRUE(pickerColorNear(pPicker->getColor(), ColorF(0, 0, 1, 1)));
    EXPECT_TRUE(pickerColorNear(pPicker->getInitialColor(), ColorF(0, 0, 1, 1)));
    EXPECT_EQ(myBackend->getFrontWindowId(), nativeOf(pickerWindow())->getId());
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), ColorF(0, 1, 0, 1)));

    // A swatch in click mode 2 feeds the open picker, which edits its target
    // (the second swatch) at once.
    UIColorSwatch* pFeeder = swatch(myWindow, "askFeeder");
    pFeeder->setClickMode(UIColorSwatch::ClickFeedsOpenPicker);
    pFeeder->setColor(ColorF(1, 1, 0, 1));
    clickAt(myWindow, 400.0f, 200.0f);
    EXPECT_EQ(EventLoop::getWindows().size(), iWindows);
    EXPECT_TRUE(pickerColorNear(pPicker->getColor(), ColorF(1, 1, 0, 1)));
    EXPECT_TRUE(pickerColorNear(swatch(pSecond)->getColor(), ColorF(1, 1, 0, 1)));
}

TEST_F(ColorPickerWindowTest, AcceptingKeepsTheColourAsOneUndoStepAndCancellingRestoresIt)
{
    const int iBlocks = undoOf(myWindow)->getNumBlocks();
    clickAt(myWindow, 200.0f, 200.0f);
    Window* pPickerWindow = pickerWindow();
    ASSERT_NE(pPickerWindow, nullptr);
    UIColorPicker* pPicker = UIPlane::getCurrentlyOpenColorPicker();
    // A complementary swatch clicked in the picker: the swatch follows.
    clickOn(pPickerWindow, "cpdNewComplColor1");
    const ColorF colPicked = pPicker->getColor();
    EXPECT_FALSE(pickerColorNear(colPicked, ColorF(1, 0, 0, 1)));
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), colPicked));

    clickOn(pPickerWindow, "cpdOkButton");
    EXPECT_EQ(EventLoop::getWindows().size(), 1u) << "OK closes the picker window";
    EXPECT_EQ(UIPlane::getCurrentlyOpenColorPicker(), nullptr);
    ASSERT_EQ(myWindow->myAccepted.size(), 1u);
    EXPECT_TRUE(pickerColorNear(myWindow->myAccepted[0], colPicked));
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), colPicked));
    ColorF colStored;
    ASSERT_TRUE(myItem.getAsColor("color", colStored));
    EXPECT_TRUE(pickerColorNear(colStored, colPicked));
    EXPECT_EQ(undoOf(myWindow)->getNumBlocks(), iBlocks + 1);
    undoOf(myWindow)->undo();
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), ColorF(1, 0, 0, 1)));

    // Cancel: the swatch gets the colour it had when the picker opened.
    clickAt(myWindow, 200.0f, 200.0f);
    pPickerWindow = pickerWindow();
    ASSERT_NE(pPickerWindow, nullptr);
    clickOn(pPickerWindow, "cpdNewComplColor1");
    EXPECT_FALSE(pickerColorNear(swatch(myWindow)->getColor(), ColorF(1, 0, 0, 1)));
    clickOn(pPickerWindow, "cpdCancelButton");
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), ColorF(1, 0, 0, 1)));
    EXPECT_EQ(myWindow->myAccepted.size(), 1u);
}

TEST_F(ColorPickerWindowTest, AClosedAskerLosesItsColourAndABrokenPickerCollectionOpensNothing)
{
    // The asking window closes while the picker is open: OK drops the
    // colour with a log line and still closes the picker.
    PickerAskingWindow* pSecond = openAskingWindow("Second", false);
    ASSERT_NE(pSecond, nullptr);
    clickAt(pSecond, 200.0f, 200.0f);
    Window* pPickerWindow = pickerWindow();
    ASSERT_NE(pPickerWindow, nullptr);
    Application::lockGlobal();
    gCloseWindow(pSecond);
    Application::unlockGlobal();
    EventLoop::processEvents(0.0);
    EventLoop::processEvents(0.0);
    ASSERT_EQ(EventLoop::getWindows().size(), 2u);
    {
        VeltoCore::Logger::Capture capture;
        clickOn(pPickerWindow, "cpdOkButton");
        EXPECT_TRUE(capture.contains("that asked for a colour (for 'askSwatch') is closed; the colour #"));
    }
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);
    EXPECT_TRUE(myWindow->myAccepted.empty());

    // A picker collection that does not load opens no window.
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    ASSERT_TRUE(pResources->setCollectionSource(ResourceColorPicker, VELTO_FIXTURES_DIR "/ui/no-such-picker.xml", VeltoCore::FileSourceFullPath));
    {
        VeltoCore::Logger::Capture capture;
        clickAt(myWindow, 200.0f, 200.0f);
        EXPECT_TRUE(capture.contains("collection 206 ('ResourceColorPicker') did not load; no colour picker is opened"));
    }
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);

    // One that loads without the picker: the empty window closes again.
    ASSERT_TRUE(pResources->setCollectionSource(ResourceColorPicker, VELTO_FIXTURES_DIR "/ui/colorpickerwindow.xml", VeltoCore::FileSourceFullPath));
    {
        VeltoCore::Logger::Capture capture;
        clickAt(myWindow, 200.0f, 200.0f);
        EXPECT_TRUE(capture.contains("Dialog 'colorPickerDialog' is not in the colour-picker window"));
    }
    EventLoop::processEvents(0.0);
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);
    EXPECT_EQ(UIPlane::getCurrentlyOpenColorPicker(), nullptr);

    // A source window that is not registered: the picker still opens, placed
    // by the platform, and has no swatch to edit.
    ASSERT_TRUE(pResources->setCollectionSource(ResourceColorPicker, VELTO_FIXTURES_DIR "/../../data/ResourceColorPicker.xml",
                                                VeltoCore::FileSourceFullPath));
    {
        VeltoCore::Logger::Capture capture;
        Application::lockGlobal();
        myWindow->getUIPlane()->showColorPicker(ColorF(0, 1, 0, 1), "askSwatch", 99999);
        Application::unlockGlobal();
        EXPECT_TRUE(capture.contains("no window has the id 99999"));
    }
    UIColorPicker* pPicker = UIPlane::getCurrentlyOpenColorPicker();
    ASSERT_NE(pPicker, nullptr);
    pPicker->setColor(ColorF(0, 0, 1, 1), true, true, true);
    EXPECT_TRUE(pickerColorNear(swatch(myWindow)->getColor(), ColorF(1, 0, 0, 1)));
}

TEST_F(ColorPickerWindowTest, TheDesktopPanelAsksInsteadWhenTheSettingsSaySo)
{
    VeltoTest::NativeColorPanelSetting nativePanel(true);
    clickAt(myWindow, 200.0f, 200.0f);
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);
    ASSERT_FALSE(myBackend->getPanelRequests().empty());
    EXPECT_EQ(myBackend->getPanelRequests().back().myKind, PanelKindColor);
    EXPECT_EQ(Application::theColorUiElemName, "askSwatch");
}

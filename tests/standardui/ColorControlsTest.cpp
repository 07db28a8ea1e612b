// Colour controls: swatches, the palette's fields and picking (pixels and
// injected drags), recent colours, and the colour picker in a second
// headless window editing a swatch of the first, with its undo kind.

#include "StandardUITestSupport.h"

#include <cmath>

#include "App/KeyManager.h"
#include "Platform/Clipboard.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/SPanelAnswer.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIColorPalette.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UIRecentColorsPalette.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIAllocator.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "support/NativeColorPanelSetting.h"
#include "ui/InputTestSupport.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
using ColorF = VeltoCore::TColor<float, 1>;

// Records the actions offered up to it and takes them.
class ColorSink : public UIElement
{
public:
    using UIElement::UIElement;
    // Factory registered in SetUp under the name "colorSink", so the layout in colors.xml can
    // create this class; the tests then find it by the id "colorPanel".
    static UIElement* allocateProbe(UIPlane* pPlane) { return new ColorSink(pPlane); }
    // Each action offered is recorded as "sourceId:action", or "-:action" with no source;
    // returning true takes the action so it goes no further up. For example, a click on swClick
    // records "swClick:uiaColorSwatchClicked".
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject*) override
    {
        myActions.push_back((pSource ? std::string(pSource->getId()) : std::string("-")) + ":" + strAction);
        return true;
    }
    // Kept in order of arrival; tests clear it between phases when they count only the later
    // actions.
    std::vector<std::string> myActions;
};

// A window that records the colours accepted for it.
class AskingWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    // Every accepted colour is appended, so tests can check both how many accepts arrived (exactly
    // one per OK or panel answer) and their colour.
    void onAcceptNewColorFromPicker(const Color& rColor) override { myAccepted.push_back(rColor); }
    std::vector<Color> myAccepted;
};

::testing::AssertionResult colorNear(const ColorF& rHave, const ColorF& rWant, float fTolerance = 1e-3f)
{
    // All four channels, alpha included, must lie within the tolerance; on failure both colours
    // are printed, which makes a mismatched channel easy to spot in the log.
    if(std::fabs(rHave.r - rWant.r) <= fTolerance && std::fabs(rHave.g - rWant.g) <= fTolerance &&
       std::fabs(rHave.b - rWant.b) <= fTolerance && std::fabs(rHave.a - rWant.a) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << rHave.r << ", " << rHave.g << ", " << rHave.b << ", " << rHave.a << ") is not ("
                                         << rWant.r << ", " << rWant.g << ", " << rWant.b << ", " << rWant.a << ")";
}

// Each channel of the pixel within the tolerance (0..255) of the colour.
::testing::AssertionResult pixelLooksLike(const Platform::SImageRGBA& rFrame, int iX, int iY, float fR, float fG, float fB,
                                          int iTolerance = 14)
{
    uint32_t iPixel = rFrame.getPixel(iX, iY);
    // Red is read from the top byte, green and blue from the next two; the low byte is never
    // compared.
    int aiHave[3] = {static_cast<int>(iPixel >> 24), static_cast<int>((iPixel >> 16) & 0xff), static_cast<int>((iPixel >> 8) & 0xff)};
    float afWant[3] = {fR, fG, fB};
    // Each wanted channel is scaled to 0..255 and rounded before comparing: 0.5 gives
    // lround(127.5) = 128, so with a tolerance of 2 a pixel channel of 126 to 130 passes.
    for(int i = 0; i < 3; i++)
        if(std::abs(aiHave[i] - static_cast<int>(std::lround(afWant[i] * 255.0f))) > iTolerance)
            return ::testing::AssertionFailure() << "pixel (" << iX << ", " << iY << ") is 0x" << std::hex << iPixel << std::dec << ", want ("
                                                 << fR << ", " << fG << ", " << fB << ")";
    return ::testing::AssertionSuccess();
}

// Only the hue, in 0..1, is returned; saturation and brightness are discarded, since the
// complementary test compares hues alone.
float hueOf(const ColorF& rColor)
{
    float fHue = 0.0f;
    float fSat = 0.0f;
    float fBri = 0.0f;
    rColor.toHSB(fHue, fSat, fBri);
    return fHue;
}

// Each test gets a headless event loop, the picker layout taken from the fixtures, and an
// AskingWindow built from colors.xml at 800 x 600 with one frame already rendered.
class ColorControlsTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The headless backend must exist before any window, so frames render into images and
        // panel answers can be queued.
        ASSERT_TRUE(Platform::EventLoop::initialize(Platform::BackendHeadless));
        // Clears key state so a modifier left down by an earlier test does not change clicks or
        // typing here.
        KeyManager::getInstance()->resetAll();
        // Registered before makeWindow, because the layout names colorSink and would otherwise
        // have no constructor for it.
        Application::getInstance()->getUIAllocator()->registerConstructor("colorSink", &ColorSink::allocateProbe);
        // Points the picker collection at the repository copy of its layout; TearDown sets the
        // app-data source back so later tests are unaffected.
        ASSERT_TRUE(VeltoCore::ResourceManager::getInstance()->setCollectionSource(
            ResourceColorPicker, VELTO_FIXTURES_DIR "/../../data/ResourceColorPicker.xml", VeltoCore::FileSourceFullPath));
        // The last active mode is static and outlives a test (ASecondPicker... sets it to 0), so
        // it is reset here; 3 is the mode a first picker is expected to open in.
        UIColorPicker::theLastActiveColorMode = 3;
        myWindow = makeWindow<AskingWindow>("colors.xml");
        // The palette's markers, clear so that the colours under them show.
        registerImages(myWindow, {{"tinyElems", 4, 4, 0x00000000}});
        // The size is set before the layer is shown, so layout is done at 800 x 600; every pixel
        // coordinate the tests use depends on it.
        myWindow->onWindowSizeChanged(800, 600);
        {
            // The layer's announcement is not this test's business.
            VeltoCore::Logger::Capture capture;
            plane()->showUI("colors", true, nullptr, nullptr, VeltoCore::PropertyNone);
        }
        // One frame gives the elements their global rectangles before any test clicks or queries
        // them.
        renderWindowFrame(myWindow);
    }
    void TearDown() override
    {
        ControlTest::TearDown();
        // Restores the source replaced in SetUp before the event loop is shut down.
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(ResourceColorPicker, "ResourceColorPicker.xml",
                                                                      VeltoCore::FileSourceAppData);
        Platform::EventLoop::shutdown();
    }

    // The toolkit's picker window, shown, in a window of its own.
    UIColorPicker* openPicker()
    {
        // The window goes into myWindows, which owns it for the rest of the test; only a raw
        // pointer is kept here.
        auto pWindow = std::make_unique<ActionWindow>(380, 184, false);
        ActionWindow* pRaw = pWindow.get();
        myWindows.push_back(std::move(pWindow));
        // Loads from ResourceColorPicker, the collection SetUp pointed at the fixture data.
        pRaw->finishPrelimInit(ResourceColorPicker, nullptr);
        pRaw->onWindowSizeChanged(380, 184);
        {
            VeltoCore::Logger::Capture capture;
            pRaw->getUIPlane()->showUI("uilColorPickerDialog", true, nullptr, nullptr, VeltoCore::PropertyNone);
        }
        // Always the picker window opened last; a second openPicker replaces it.
        myPickerWindow = pRaw;
        // The dynamic_cast gives null if the element is missing or is not a picker, which the
        // tests catch with ASSERT_NE.
        return dynamic_cast<UIColorPicker*>(pRaw->getUIPlane()->getElementByIdInternal("colorPickerDialog", true, false));
    }
    static std::string childText(UIElement* pRoot, const char* pcsChild, const char* pcsSub)
    {
        // Stays empty when the child or subchild is not found, so a comparison fails instead of
        // dereferencing null.
        std::string strText;
        if(UIElement* pField = pRoot->getChildAndSubchild(pcsChild, pcsSub))
            pField->getTextAsString(strText, nullptr);
        return strText;
    }
    static UIColorSwatch* swatchIn(UIElement* pRoot, const char* pcsId) { return pRoot->getChildById<UIColorSwatch>(pcsId, true, true); }
    // Looks in the first window held, which the tests treat as the main window; null if colorPanel
    // is not a ColorSink.
    ColorSink* sink() const { return dynamic_cast<ColorSink*>(myWindows.front()->getUIPlane()->getElementByIdInternal("colorPanel", true, false)); }
    UIElement* mainElement(const char* pcsId) const { return myWindows.front()->getUIPlane()->getElementByIdInternal(pcsId, true, false); }
    UndoManager* mainUndo() const { return UndoManager::getCurrentUndoManager(nullptr, myWindow); }
    // A full key press: down then up, with only the command modifier optionally set.
    void key(Window* pWindow, int iKey, bool bCommand = false)
    {
        pWindow->onKeyDown(iKey, bCommand, false, false, false);
        pWindow->onKeyUp(iKey, bCommand, false, false, false);
    }
    // A click on the middle of the element after a frame; the button's log
    // line is not this test's business.
    void clickOn(Window* pWindow, UIElement* pElement)
    {
        ASSERT_NE(pElement, nullptr);
        // Rendering first makes the rectangle reflect the current layout, so the click lands on
        // the element's centre.
        renderWindowFrame(pWindow);
        VeltoCore::TRect2D<float> rc;
        pElement->getGlobalRectangle(rc);
        VeltoCore::Logger::Capture capture;
        click(pWindow, rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f);
    }
    void typeInto(Window* pWindow, UIElement* pField, const std::string& strText)
    {
        renderWindowFrame(pWindow);
        VeltoCore::TRect2D<float> rc;
        pField->getGlobalRectangle(rc);
        VeltoCore::Logger::Capture capture;
        // Clicks 3 units in from the field's left edge, inside it; command+a then selects
        // everything so the typed text replaces the old value, and Return commits it.
        click(pWindow, rc.x + 3.0f, rc.y + rc.height * 0.5f);
        key(pWindow, 'a', true);
        for(char c : strText)
            key(pWindow, c);
        key(pWindow, SpecialKeyReturn);
    }

    // The main window from colors.xml; set to null once a test destroys it.
    AskingWindow* myWindow = nullptr;
    ActionWindow* myPickerWindow = nullptr;
};
} // namespace

// --- Swatches ---------------------------------------------------------------------------

TEST_F(ColorControlsTest, SwatchSetColorIsOpaqueWhileAUserChangeKeepsAlphaAndBothFillTheChannelFields)
{
    auto* pSwatch = dynamic_cast<UIColorSwatch*>(mainElement("swA"));
    ASSERT_NE(pSwatch, nullptr);
    // setColor makes the colour opaque: alpha 0.3 is stored as 1.0.
    pSwatch->setColor(ColorF(1.0f, 0.5f, 0.0f, 0.3f));
    EXPECT_TRUE(colorNear(pSwatch->getColor(), ColorF(1.0f, 0.5f, 0.0f, 1.0f)));
    std::string strText;
    mainElement("swR")->getTextAsString(strText, nullptr);
    // 1.0 * 255 shows as 255 and 0.5 * 255 = 127.5 shows as 127, so the channel fields truncate
    // rather than round.
    EXPECT_EQ(strText, "255");
    mainElement("swG")->getTextAsString(strText, nullptr);
    EXPECT_EQ(strText, "127");

    // A change from the UI keeps alpha 0.5; blue 0.6 * 255 = 153 goes to the blue field.
    pSwatch->changeColorFromUI(ColorF(0.2f, 0.4f, 0.6f, 0.5f), false);
    EXPECT_TRUE(colorNear(pSwatch->getColor(), ColorF(0.2f, 0.4f, 0.6f, 0.5f)));
    mainElement("swB")->getTextAsString(strText, nullptr);
    EXPECT_EQ(strText, "153");

    // Drawn inside its box, half a unit in from the edge.
    pSwatch->setColor(ColorF(0.0f, 0.5f, 1.0f, 1.0f));
    // A tolerance of 2 means the fill must match nearly exactly (green 0.5 wants 128); (100, 125)
    // lies outside the swatch on the black background.
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelLooksLike(frame, 100, 100, 0.0f, 0.5f, 1.0f, 2));
    EXPECT_TRUE(pixelLooksLike(frame, 81, 81, 0.0f, 0.5f, 1.0f, 2));
    EXPECT_TRUE(pixelLooksLike(frame, 100, 125, 0.0f, 0.0f, 0.0f, 2));
}

TEST_F(ColorControlsTest, ASwatchInClickModeOneSendsItsActionUpAndADisabledOneNothing)
{
    auto* pSwatch = dynamic_cast<UIColorSwatch*>(mainElement("swClick"));
    // In this mode a click sends the action to its parents; the point (300, 100) falls on swClick
    // in the colors.xml layout.
    pSwatch->setClickMode(UIColorSwatch::ClickSendsAction);
    click(myWindow, 300.0f, 100.0f);
    EXPECT_EQ(sink()->myActions, std::vector<std::string>{"swClick:uiaColorSwatchClicked"});
    // Once disabled, the same click adds nothing, so the sink still holds only the first action.
    pSwatch->setIsEnabled(false);
    click(myWindow, 300.0f, 100.0f);
    EXPECT_EQ(sink()->myActions.size(), 1u);
}

TEST_F(ColorControlsTest, TheDesktopPanelsColourReachesTheAskingSwatchAsAUserChange)
{
    // Held for the whole test, so the request below goes through the desktop panel, whose answer
    // is served by the headless backend.
    NativeColorPanelSetting nativePanel(true);
    auto* pSwatch = dynamic_cast<UIColorSwatch*>(mainElement("swA"));
    Platform::SPanelAnswer chosen;
    chosen.myResult = Platform::PanelResultChosen;
    chosen.myColor = Platform::SColorRGBA{0.2f, 0.4f, 0.6f, 0.5f};
    // Queued before the request, so the answer is already waiting when the panel is asked.
    Platform::EventLoop::getHeadlessBackend()->queuePanelAnswer(chosen);
    ColorF colAsked(1, 0, 0, 1);
    ColorF colImmediate(-1, 0, 0, 1);
    Application::getColorFromColorPicker(colAsked, "swA", myWindow->getWindowId(), colImmediate);
    // One pass of the loop with no wait delivers the queued answer to swA.
    Platform::EventLoop::processEvents(0.0);
    // The panel answered with alpha 0.5, yet the swatch ends up opaque; blue 0.6 appears as 153 in
    // the field.
    EXPECT_TRUE(colorNear(pSwatch->getColor(), ColorF(0.2f, 0.4f, 0.6f, 1.0f)));
    std::string strText;
    mainElement("swB")->getTextAsString(strText, nullptr);
    EXPECT_EQ(strText, "153");
    ASSERT_EQ(myWindow->myAccepted.size(), 1u);
}

// --- Palette ----------------------------------------------------------------------------

TEST_F(ColorControlsTest, PaletteFieldAndStripShowTheModeAroundTheBaseColour)
{
    auto* pPalette = dynamic_cast<UIColorPalette*>(mainElement("pal"));
    ASSERT_NE(pPalette, nullptr);
    // Hue mode around pure red: white top-left, the hue top-right, black at
    // the bottom; the strip runs through the hues (cyan half way down).
    pPalette->setBaseColor(ColorF(1.0f, 0.0f, 0.0f, 1.0f));
    // The field spans about x 301..466 and y 251..349, and the strip sits near x 486; cyan, hue
    // 0.5, is checked at y 300, half way down the strip.
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelLooksLike(frame, 301, 251, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(pixelLooksLike(frame, 466, 251, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pixelLooksLike(frame, 384, 349, 0.0f, 0.0f, 0.0f));
    // The looser tolerance of 20 allows for the colour changing quickly along the strip's length.
    EXPECT_TRUE(pixelLooksLike(frame, 486, 300, 0.0f, 1.0f, 1.0f, 20));
    EXPECT_TRUE(pixelLooksLike(frame, 486, 250, 1.0f, 0.0f, 0.0f, 20));
    // Between the field and the strip nothing is drawn.
    EXPECT_TRUE(pixelLooksLike(frame, 472, 300, 0.0f, 0.0f, 0.0f, 2));

    // Red mode: blue across, green up, red from the base colour.
    pPalette->changeModeTo("Red");
    pPalette->changeModeTo("Purple");
    // With base (0.4, 0.3, 0.6) red stays 0.4 at every field point: the top-left gives green 1 and
    // blue 0, the top-right blue 1, and the bottom-left green 0.
    pPalette->setBaseColor(ColorF(0.4f, 0.3f, 0.6f, 1.0f));
    frame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelLooksLike(frame, 301, 251, 0.4f, 1.0f, 0.0f));
    EXPECT_TRUE(pixelLooksLike(frame, 466, 251, 0.4f, 1.0f, 1.0f));
    EXPECT_TRUE(pixelLooksLike(frame, 301, 349, 0.4f, 0.0f, 0.0f));
    ColorF colPicked;
    // At y 250, the top edge, green is 1; x 384 lies about half way across 301..466, which gives
    // blue 0.5, hence (0.4, 1, 0.5).
    EXPECT_EQ(pPalette->getColorFromScreenCoords(VeltoCore::SVector2D(384.0f, 250.0f), UIColorPalette::AreaAny, colPicked),
              UIColorPalette::AreaField);
    EXPECT_TRUE(colorNear(colPicked, ColorF(0.4f, 1.0f, 0.5f, 1.0f)));
    // The strip is red from 1 at the top; outside both areas nothing.
    EXPECT_EQ(pPalette->getColorFromScreenCoords(VeltoCore::SVector2D(486.0f, 350.0f), UIColorPalette::AreaAny, colPicked),
              UIColorPalette::AreaStrip);
    // At the strip's bottom red is 0, while green and blue keep the base colour's 0.3 and 0.6.
    EXPECT_TRUE(colorNear(colPicked, ColorF(0.0f, 0.3f, 0.6f, 1.0f)));
    // x 472 lies in the gap, so AreaAny comes back, meaning neither area matched.
    EXPECT_EQ(pPalette->getColorFromScreenCoords(VeltoCore::SVector2D(472.0f, 300.0f), UIColorPalette::AreaAny, colPicked),
              UIColorPalette::AreaAny);

    // Too narrow for a field: nothing to pick there, nothing divided by 0.
    auto* pNarrow = dynamic_cast<UIColorPalette*>(mainElement("palNarrow"));
    VeltoCore::TRect2D<float> rc;
    pNarrow->getGlobalRectangle(rc);
    EXPECT_EQ(pNarrow->getColorFromScreenCoords(VeltoCore::SVector2D(rc.x + 1.0f, rc.y + 1.0f), UIColorPalette::AreaField, colPicked),
              UIColorPalette::AreaAny);
    // A frame is still rendered with the narrow palette shown, so drawing it must complete as
    // well.
    renderWindowFrame(myWindow);
}

TEST_F(ColorControlsTest, APaletteDragPicksInThePressedAreaAsOneUndoStep)
{
    auto* pPalette = dynamic_cast<UIColorPalette*>(mainElement("pal"));
    // Hue mode around red; the strip runs through hue 0 at its top to hue 1 at its bottom.
    pPalette->setBaseColor(ColorF(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(mainUndo(), nullptr);
    int iBlocks = mainUndo()->getNumBlocks();
    // The press is on the strip (x 486) at its top, so the strip stays the picking area for the
    // whole drag.
    press(myWindow, 478.0f + 8.0f, 250.0f);
    move(myWindow, 478.0f + 8.0f, 300.0f);
    // Off the strip to the left and below: still the strip, clamped.
    move(myWindow, 320.0f, 400.0f);
    release(myWindow, 320.0f, 400.0f);
    // The whole drag, press to release, adds a single undo block.
    EXPECT_EQ(mainUndo()->getNumBlocks(), iBlocks + 1);
    // The press and the two moves; the release (and the last move it
    // arrives with) picks the colour already sent.
    EXPECT_EQ(sink()->myActions, std::vector<std::string>(3, "pal:uiaColorChanged"));
    ColorF colStored;
    // The palette keeps the picked colour in PropertyActionValue3.
    ASSERT_TRUE(pPalette->getAsColor(PropertyActionValue3, colStored));
    // Clamped to the strip's bottom gives hue 1, which converts to the same red as hue 0.
    EXPECT_TRUE(colorNear(colStored, ColorF(1.0f, 0.0f, 0.0f, 1.0f), 2e-3f)) << "hue 1 at the bottom wraps to red";

    // A press outside both areas does nothing.
    sink()->myActions.clear();
    // A click in the gap sends nothing and leaves the undo count unchanged.
    click(myWindow, 472.0f, 300.0f);
    EXPECT_TRUE(sink()->myActions.empty());
    EXPECT_EQ(mainUndo()->getNumBlocks(), iBlocks + 1);

    // A click sends one change; a press at the colour already held still
    // sends, since a press always starts a pick.
    for(int i = 0; i < 2; i++)
    {
        sink()->myActions.clear();
        // Both passes click the same point, so the second press happens where the colour already
        // matches.
        click(myWindow, 478.0f + 8.0f, 260.0f);
        EXPECT_EQ(sink()->myActions, std::vector<std::string>{"pal:uiaColorChanged"}) << "click " << i + 1;
    }
}

// --- Recent colours ---------------------------------------------------------------------

TEST_F(ColorControlsTest, RecentColoursShowNewestFirstInAGridOfWholeCells)
{
    auto* pRecent = dynamic_cast<UIRecentColorsPalette*>(mainElement("recent"));
    ASSERT_NE(pRecent, nullptr);
    // 10 columns x 2 rows of whole cells fit the element's 100 x 25 units.
    EXPECT_EQ(pRecent->getNumMaxColors(), 20) << "100 x 25 units: 10 x 2 cells";
    // Each colour is paired with a number; the higher number is drawn first: green (9), blue (5),
    // then red (3).
    IndexedColorSet setColors = {{ColorF(1, 0, 0, 1), 3}, {ColorF(0, 1, 0, 1), 9}, {ColorF(0, 0, 1, 1), 5}};
    pRecent->setRecentColors(&setColors);
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    // Cells are 10 units apart, with centres near x 54, 64, 74 and 84 on the first row.
    EXPECT_TRUE(pixelLooksLike(frame, 54, 442, 0.0f, 1.0f, 0.0f, 2));
    EXPECT_TRUE(pixelLooksLike(frame, 64, 442, 0.0f, 0.0f, 1.0f, 2));
    EXPECT_TRUE(pixelLooksLike(frame, 74, 442, 1.0f, 0.0f, 0.0f, 2));
    EXPECT_TRUE(pixelLooksLike(frame, 84, 442, 0.0f, 0.0f, 0.0f, 2)) << "an empty cell";
    // The second row starts at index 10.
    EXPECT_EQ(pRecent->getIndexFromScreenPosition(VeltoCore::SVector2D(51.0f, 448.0f)), 10);
    // x 59.5 lies between the cells centred at 54 and 64, and there -1 is returned instead of an
    // index.
    EXPECT_EQ(pRecent->getIndexFromScreenPosition(VeltoCore::SVector2D(59.5f, 442.0f)), -1) << "the gap between cells";

    // x 64 is the second cell, blue, which the click reports both as an action and as the clicked
    // colour.
    click(myWindow, 64.0f, 442.0f);
    EXPECT_EQ(sink()->myActions, std::vector<std::string>{"recent:uiaColorSwatchClicked"});
    EXPECT_TRUE(colorNear(pRecent->getClickedColor(), ColorF(0, 0, 1, 1)));
    click(myWindow, 84.0f, 442.0f);
    EXPECT_EQ(sink()->myActions.size(), 1u) << "an empty cell sends nothing";
}

// --- The colour picker ------------------------------------------------------------------

TEST_F(ColorControlsTest, PickerFoldsChannelsAndRewritesOnlyTheOtherFields)
{
    UIColorPicker* pPicker = openPicker();
    ASSERT_NE(pPicker, nullptr);
    EXPECT_TRUE(colorNear(pPicker->getColor(), ColorF(1, 1, 1, 1))) << "a new picker starts white";

    struct SCase
    {
        const char* myName;
        ColorF myIn;
        ColorF myOut;
    };
    // Channels above 1 keep only their fraction except 1 itself (2 becomes 0, 1.25 becomes 0.25),
    // negatives take their size (-0.3 becomes 0.3), and alpha is clamped to 0..1 instead.
    const SCase aCases[] = {
        {"red 1 stays", ColorF(1.0f, 0.0f, 0.0f, 1.0f), ColorF(1.0f, 0.0f, 0.0f, 1.0f)},
        {"red 2 folds to 0", ColorF(2.0f, 0.5f, 0.0f, 1.0f), ColorF(0.0f, 0.5f, 0.0f, 1.0f)},
        {"negative folds by its size", ColorF(-0.3f, 1.25f, 0.0f, 1.0f), ColorF(0.3f, 0.25f, 0.0f, 1.0f)},
        {"alpha 1.5 clamps to 1", ColorF(0.0f, 0.0f, 0.0f, 1.5f), ColorF(0.0f, 0.0f, 0.0f, 1.0f)},
        {"alpha -1 clamps to 0", ColorF(0.0f, 0.0f, 0.0f, -1.0f), ColorF(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for(const SCase& rCase : aCases)
    {
        pPicker->setColor(rCase.myIn, true, true, false);
        EXPECT_TRUE(colorNear(pPicker->getColor(), rCase.myOut)) << rCase.myName;
    }

    // A red field that yields 300: 300 / 255 folds to 0.176; the RGB fields
    // stay as typed, the HSB fields and the hex text follow.
    pPicker->setColor(ColorF(0, 0, 0, 1), true, true, false);
    UIElement* pRed = pPicker->getChildAndSubchild("cpdRadioRed", "defNumBox");
    // The qualified call runs UIElement's setText without dispatching to the number box's own
    // override, so "300" is placed as typed.
    pRed->UIElement::setText("300");
    // Commits the field as if the user had finished editing it.
    pPicker->onRefreshStoredValueFromUICallback(pRed, false);
    // 300 / 255 = 1.176 folds to 0.176; 0.176 * 255 = 45 = 0x2D gives #2D0000, and brightness 17.6
    // shows as 17.
    EXPECT_NEAR(pPicker->getColor().r, 300.0f / 255.0f - 1.0f, 1e-4f);
    EXPECT_EQ(childText(pPicker, "cpdRadioRed", "defNumBox"), "300");
    EXPECT_EQ(childText(pPicker, "cpdWebColor", "defTextBox"), "#2D0000");
    EXPECT_EQ(childText(pPicker, "cpdRadioBri", "defNumBox"), "17");
    EXPECT_EQ(childText(pPicker, "cpdRadioSat", "defNumBox"), "100");
    // The new-colour swatch mirrors the picker's colour.
    EXPECT_TRUE(colorNear(swatchIn(pPicker, "cpdNewColorSwatch")->getColor(), pPicker->getColor()));

    // A hex text that does not parse changes nothing and shows the colour
    // again.
    UIElement* pHex = pPicker->getChildAndSubchild("cpdWebColor", "defTextBox");
    // Five hex digits do not parse, so the colour stays and the text is rewritten as #2D0000.
    pHex->setText("#12345");
    pPicker->onRefreshStoredValueFromUICallback(pHex, false);
    EXPECT_NEAR(pPicker->getColor().r, 300.0f / 255.0f - 1.0f, 1e-4f);
    EXPECT_EQ(childText(pPicker, "cpdWebColor", "defTextBox"), "#2D0000");

    // The copy button puts the shown hex on the clipboard.
    clickOn(myPickerWindow, pPicker->getChildById("cpdCopyHex", true, true));
    std::string strClip;
    ASSERT_TRUE(Platform::Clipboard::getText(strClip));
    EXPECT_EQ(strClip, "#2D0000");
}

TEST_F(ColorControlsTest, PickerComplementaryColoursSpreadTheHueAndStopAtFive)
{
    UIColorPicker* pPicker = openPicker();
    ASSERT_NE(pPicker, nullptr);
    pPicker->setNumComplementaryColors(2);
    // From hue 0.8 the two extra hues lie 1/3 apart: 0.8 + 1/3 wraps to 0.1333 and 0.8 + 2/3 wraps
    // to 0.4667.
    pPicker->setColor(ColorF::fromHSB(0.8f, 1.0f, 1.0f), true, true, false);
    EXPECT_NEAR(hueOf(swatchIn(pPicker, "cpdNewComplColor1")->getColor()), 0.13333f, 2e-3f);
    EXPECT_NEAR(hueOf(swatchIn(pPicker, "cpdNewComplColor2")->getColor()), 0.46667f, 2e-3f);
    // Swatches past the count are disabled and grey (0.2, 0.2, 0.2).
    for(const char* pcsId : {"cpdNewComplColor3", "cpdNewComplColor4", "cpdNewComplColor5"})
    {
        EXPECT_FALSE(swatchIn(pPicker, pcsId)->getIsEnabled()) << pcsId;
        EXPECT_TRUE(colorNear(swatchIn(pPicker, pcsId)->getColor(), ColorF(0.2f, 0.2f, 0.2f, 1.0f))) << pcsId;
    }
    EXPECT_TRUE(swatchIn(pPicker, "cpdNewComplColor2")->getIsEnabled());

    // With a count of 0 the first and last swatches are both disabled and grey.
    pPicker->setNumComplementaryColors(0);
    pPicker->setColor(ColorF(1, 0, 0, 1), true, true, false);
    for(const char* pcsId : {"cpdNewComplColor1", "cpdNewComplColor5"})
    {
        EXPECT_FALSE(swatchIn(pPicker, pcsId)->getIsEnabled());
        EXPECT_TRUE(colorNear(swatchIn(pPicker, pcsId)->getColor(), ColorF(0.2f, 0.2f, 0.2f, 1.0f)));
    }

    // A huge count (typed past the field's limit) fills the five swatches
    // and stops.
    UIElement* pCount = pPicker->getChildAndSubchild("cpdNumComplementaryColors", "defNumBox");
    // Again the base setText, so the number box's limit does not cut the text before the commit
    // reads it.
    pCount->UIElement::setText("1000000000");
    pPicker->onRefreshStoredValueFromUICallback(pCount, false);
    // Only five swatches exist, so the fifth is enabled and coloured, not grey.
    EXPECT_TRUE(swatchIn(pPicker, "cpdNewComplColor5")->getIsEnabled());
    EXPECT_FALSE(colorNear(swatchIn(pPicker, "cpdNewComplColor5")->getColor(), ColorF(0.2f, 0.2f, 0.2f, 1.0f)));
}

TEST_F(ColorControlsTest, ASecondPickerStartsInTheModeChosenInTheFirst)
{
    UIColorPicker* pFirst = openPicker();
    ASSERT_NE(pFirst, nullptr);
    // 3 comes from the static mode set in SetUp.
    EXPECT_EQ(pFirst->getCurrentColorMode(), 3) << "hue the first time";
    // Clicking the red radio's label changes this picker's mode and the static shared with later
    // pickers.
    clickOn(myPickerWindow, pFirst->getChildAndSubchild("cpdRadioRed", "defLabel"));
    EXPECT_EQ(pFirst->getCurrentColorMode(), 0);
    EXPECT_EQ(UIColorPicker::theLastActiveColorMode, 0);
    auto* pPalette = pFirst->getChildById<UIColorPalette>("cpdColorPalette", true, true);
    // In mode 0 the strip runs through red.
    EXPECT_EQ(pPalette->getStripGetter().getVerticalChannel(), ColorPickerColorGetter::ChannelRed);

    UIColorPicker* pSecond = openPicker();
    ASSERT_NE(pSecond, nullptr);
    // The second picker reads the static and opens in mode 0, with blue across the field.
    EXPECT_EQ(pSecond->getCurrentColorMode(), 0);
    EXPECT_EQ(pSecond->getChildById<UIColorPalette>("cpdColorPalette", true, true)->getFieldGetter().getHorizontalChannel(),
              ColorPickerColorGetter::ChannelBlue);
}

TEST_F(ColorControlsTest, PickerEditsASwatchOfAnotherWindowLiveAndAcceptsOrCancels)
{
    auto* pTarget = dynamic_cast<UIColorSwatch*>(mainElement("swA"));
    // The swatch stores its colour in a resource item, so its changes are
    // undoable in its window.
    VeltoCore::TResourceItem<const char*, VeltoCore::SString> itemStore("store");
    itemStore.setAsColor("color", ColorF(1, 0, 0, 1));
    // Binds the swatch to the "color" parameter of the item, which is updated alongside the
    // swatch.
    pTarget->setTargetResourceItemParm(&itemStore, "color");
    pTarget->setColor(ColorF(1, 0, 0, 1));
    // Counted after setup, so only the picker's edits are measured.
    int iBlocks = mainUndo()->getNumBlocks();

    UIColorPicker* pPicker = openPicker();
    // The target is named by element id and window id, so the picker can edit a swatch in another
    // window.
    pPicker->setTarget("swA", myWindow->getWindowId());
    // The initial colour is what Cancel puts back.
    pPicker->setInitialColor(pTarget->getColor());
    pPicker->setColor(pTarget->getColor(), true, true, false);

    // Typing a hex colour updates the swatch at once.
    typeInto(myPickerWindow, pPicker->getChildAndSubchild("cpdWebColor", "defTextBox"), "#00FF00");
    EXPECT_TRUE(colorNear(pTarget->getColor(), ColorF(0, 1, 0, 1)));
    ColorF colStored;
    ASSERT_TRUE(itemStore.getAsColor("color", colStored));
    EXPECT_TRUE(colorNear(colStored, ColorF(0, 1, 0, 1)));
    // The green field too, through its own commit.
    typeInto(myPickerWindow, pPicker->getChildAndSubchild("cpdRadioBlue", "defNumBox"), "255");
    EXPECT_TRUE(colorNear(pTarget->getColor(), ColorF(0, 1, 1, 1)));

    // OK: the asking window hears the colour, which stays, as one step.
    clickOn(myPickerWindow, pPicker->getChildById("cpdOkButton", true, true));
    ASSERT_EQ(myWindow->myAccepted.size(), 1u);
    EXPECT_TRUE(colorNear(myWindow->myAccepted[0], ColorF(0, 1, 1, 1)));
    // All the live edits together make one undo block, and one undo returns swatch and item to
    // red.
    EXPECT_EQ(mainUndo()->getNumBlocks(), iBlocks + 1);
    mainUndo()->undo();
    EXPECT_TRUE(colorNear(pTarget->getColor(), ColorF(1, 0, 0, 1)));
    ASSERT_TRUE(itemStore.getAsColor("color", colStored));
    EXPECT_TRUE(colorNear(colStored, ColorF(1, 0, 0, 1)));

    // Cancel gives the swatch its initial colour back.
    pPicker->setInitialColor(ColorF(0.2f, 0.4f, 0.6f, 1.0f));
    // With the last argument true the target swatch follows at once, as the check below shows.
    pPicker->setColor(ColorF(1, 1, 0, 1), true, true, true);
    EXPECT_TRUE(colorNear(pTarget->getColor(), ColorF(1, 1, 0, 1)));
    clickOn(myPickerWindow, pPicker->getChildById("cpdCancelButton", true, true));
    // Cancel restores the initial colour set just above, not the colour the picker opened with.
    EXPECT_TRUE(colorNear(pTarget->getColor(), ColorF(0.2f, 0.4f, 0.6f, 1.0f)));

    // With the asking window gone both do nothing.
    pTarget->setTargetIdentifier(nullptr);
    myWindows.erase(myWindows.begin());
    myWindow = nullptr;
    // No assertions follow: the test passes if these calls return with the target window gone.
    pPicker->setColor(ColorF(0, 0, 1, 1), true, true, true);
    pPicker->cancelColorSelection();
    clickOn(myPickerWindow, pPicker->getChildById("cpdCancelButton", true, true));
    clickOn(myPickerWindow, pPicker->getChildById("cpdOkButton", true, true));
}

TEST_F(ColorControlsTest, PickerUndoRestoresColourAndComplementaryCountTogether)
{
    UIColorPicker* pPicker = openPicker();
    pPicker->setNumComplementaryColors(2);
    pPicker->setColor(ColorF(0.2f, 0.4f, 0.6f, 1.0f), true, true, false);
    // The item records the picker's state now: this colour and a count of 2.
    UndoItemUIValueChange item(pPicker);
    pPicker->setNumComplementaryColors(4);
    pPicker->setColor(ColorF(0.9f, 0.1f, 0.1f, 1.0f), true, true, false);

    // Undo brings back both the colour and the count, so the third swatch is disabled again.
    ASSERT_TRUE(item.undo(nullptr, pPicker));
    EXPECT_TRUE(colorNear(pPicker->getColor(), ColorF(0.2f, 0.4f, 0.6f, 1.0f)));
    EXPECT_EQ(pPicker->getNumComplementaryColors(), 2);
    EXPECT_FALSE(swatchIn(pPicker, "cpdNewComplColor3")->getIsEnabled());
    // Redo returns to the state from before the undo: the red colour and a count of 4.
    ASSERT_TRUE(item.redo(nullptr, pPicker));
    EXPECT_TRUE(colorNear(pPicker->getColor(), ColorF(0.9f, 0.1f, 0.1f, 1.0f)));
    EXPECT_EQ(pPicker->getNumComplementaryColors(), 4);
}

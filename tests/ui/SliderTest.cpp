// The linear slider: presses on each part and where they end, knob drags
// that drive a linked slider with one undo step, the value mapping and its
// degenerate ranges, the bubble's text, tick marks and the drawn bar.

#include "InputTestSupport.h"

#include <cmath>
#include <map>

#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/UISliderElement.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Hears every slider change the plane hears, with the value then.
class CountingPlane : public UIPlane
{
public:
    using UIPlane::UIPlane;
    void onSliderValueChanged(UISliderElement* pSlider) override
    {
        mySliders.push_back(pSlider);
        myValues.push_back(pSlider->getValue());
        UIPlane::onSliderValueChanged(pSlider);
    }
    // The values reported for one slider.
    std::vector<float> valuesOf(const UISliderElement* pSlider) const
    {
        std::vector<float> vecValues;
        for(size_t i = 0; i < mySliders.size(); i++)
            if(mySliders[i] == pSlider)
                vecValues.push_back(myValues[i]);
        return vecValues;
    }
    std::vector<const UISliderElement*> mySliders;
    std::vector<float> myValues;
};

class SliderWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    UIPlane* allocateUIPlane(int iCollectionId) override { return new CountingPlane(this, iCollectionId); }
    CountingPlane* countingPlane() { return static_cast<CountingPlane*>(getUIPlane()); }
};

// Records the drag events 1026 and 1028 and the target updates 1035.
class EventRecorder : public EventReceiver
{
public:
    EventRecorder() { EventManager::getInstance()->registerObject(this); }
    ~EventRecorder() override { EventManager::getInstance()->unregisterObject(this); }
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override
    {
        if(iEventId == evValueDragBegin || iEventId == evValueDragEnd)
            myDragEvents.push_back(iEventId);
        if(iEventId == evTargetElementUpdated)
            myTargetUpdates[pSource]++;
    }
    std::vector<int> myDragEvents;
    std::map<VeltoCore::IBaseObject*, int> myTargetUpdates;
};

class SliderTest : public UITest
{
protected:
    SliderWindow* openSliders()
    {
        SliderWindow* pWindow = makeWindow<SliderWindow>("values.xml");
        pWindow->onWindowSizeChanged(800, 600);
        plane()->showUI("sliders", true, nullptr, nullptr, VeltoCore::PropertyNone);
        setClock(1000);
        return pWindow;
    }
    UISliderElement* slider(const char* pcsId) { return dynamic_cast<UISliderElement*>(element(pcsId)); }
    void setClock(long long iTick)
    {
        myTick = iTick;
        Application::getInstance()->setClockValue(ClockUi, iTick);
    }
    // Ticks the plane until the slider's glide has ended; the ticks it took.
    int tickUntilSettled(UISliderElement* pSlider)
    {
        int iTicks = 0;
        while(pSlider->getIsSliderBeingAnimated() && iTicks < 100)
        {
            setClock(myTick + 1);
            plane()->onTimerTickBegin(myTick);
            iTicks++;
        }
        return iTicks;
    }
    long long myTick = 0;
};

void press(Window* pWindow, float fX, float fY)
{
    auto vecTouches = touchAt(fX, fY);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
}

void moveTo(Window* pWindow, float fX, float fY)
{
    auto vecTouches = touchAt(fX, fY);
    pWindow->onTouchMove(vecTouches);
}

void release(Window* pWindow, float fX, float fY)
{
    auto vecTouches = touchAt(fX, fY);
    pWindow->onTouchUp(vecTouches);
}

TEST_F(SliderTest, EachPressedPartEndsAsItsReleaseSays)
{
    // "driver": track x 300 to 500 at y 430, rows 420 to 440, arrows at 280
    // to 300 and 500 to 520, range 0 to 1, step 0.05, a 20-pixel knob. Its
    // target makes it linked (drag events); its link moves "follower".
    SliderWindow* pWindow = openSliders();
    UISliderElement* pDriver = slider("driver");
    UISliderElement* pFollower = slider("follower");
    ASSERT_NE(pDriver, nullptr);
    pDriver->setTargetUiElem(pFollower);
    struct SCase
    {
        const char* myWhat;
        float myPressX, myPressY, myReleaseX, myReleaseY;
        int myPart;
        float myValue;
        int myGlideTicks;
        std::vector<int> myEvents;
    };
    const std::vector<int> vecDrag = {evValueDragBegin, evValueDragEnd};
    const SCase acCases[] = {
        {"decrease arrow, released on it", 290, 430, 290, 430, UISliderElement::SliderPartDecrease, 0.45f, 0, {}},
        {"decrease arrow, released on the track", 290, 430, 350, 430, UISliderElement::SliderPartDecrease, 0.45f, 0, {}},
        {"decrease arrow, released off the slider", 290, 430, 400, 380, UISliderElement::SliderPartDecrease, 0.5f, 0, {}},
        {"increase arrow, released on it", 510, 430, 510, 430, UISliderElement::SliderPartIncrease, 0.55f, 0, {}},
        {"increase arrow, released off the slider", 510, 430, 400, 380, UISliderElement::SliderPartIncrease, 0.5f, 0, {}},
        // 0.4 of the range: 0.04 s, two whole ticks.
        {"track, released on it", 480, 430, 480, 430, UISliderElement::SliderPartTrack, 0.9f, 2, {}},
        {"track, released off the slider", 480, 430, 400, 380, UISliderElement::SliderPartTrack, 0.5f, 0, {}},
        {"knob, released on it", 400, 430, 405, 430, UISliderElement::SliderPartKnob, 0.525f, 0, vecDrag},
        // The last move drags the knob to x 460 (beyond the rows, clamped
        // along the track); the release elsewhere keeps that.
        {"knob, released off the slider", 400, 430, 460, 380, UISliderElement::SliderPartKnob, 0.8f, 0, vecDrag},
        {"outside, released there", 400, 380, 400, 380, UISliderElement::SliderPartNone, 0.5f, 0, {}},
    };
    for(const SCase& rCase : acCases)
    {
        SCOPED_TRACE(rCase.myWhat);
        pDriver->setValue(0.5f);
        ASSERT_FLOAT_EQ(pFollower->getValue(), 0.5f);
        pWindow->countingPlane()->myValues.clear();
        pWindow->countingPlane()->mySliders.clear();
        EventRecorder events;

        EXPECT_EQ(pDriver->getClickedPart(static_cast<int>(rCase.myPressX), static_cast<int>(rCase.myPressY), nullptr), rCase.myPart);
        press(pWindow, rCase.myPressX, rCase.myPressY);
        release(pWindow, rCase.myReleaseX, rCase.myReleaseY);
        // The release reports once (a knob or outside press also on its last
        // move); then the glide reports on each of its ticks.
        const size_t iReported = pWindow->countingPlane()->valuesOf(pDriver).size();
        const int iTicks = tickUntilSettled(pDriver);
        EXPECT_EQ(iTicks, rCase.myGlideTicks);
        EXPECT_NEAR(pDriver->getValue(), rCase.myValue, 1e-5f);
        EXPECT_NEAR(pFollower->getValue(), rCase.myValue, 1e-5f) << "the linked slider follows";
        const std::vector<float> vecReported = pWindow->countingPlane()->valuesOf(pDriver);
        EXPECT_EQ(vecReported.size() - iReported, static_cast<size_t>(rCase.myGlideTicks)) << "one report per tick of the glide";
        if(std::fabs(rCase.myValue - 0.5f) > 1e-6f)
        {
            ASSERT_FALSE(vecReported.empty());
            EXPECT_NEAR(vecReported.back(), rCase.myValue, 1e-5f) << "the last report has the final value";
        }
        EXPECT_EQ(events.myDragEvents, rCase.myEvents);
        EXPECT_EQ(pDriver->getPressedPart(), UISliderElement::SliderPartNone) << "idle again";
        EXPECT_EQ(plane()->getCaptureElement(), nullptr);
    }
}

TEST_F(SliderTest, AKnobDragDrivesTheLinkedSliderAsOneUndoStep)
{
    SliderWindow* pWindow = openSliders();
    UISliderElement* pDriver = slider("driver");
    UISliderElement* pFollower = slider("follower");
    pDriver->setTargetUiElem(pFollower);
    pDriver->setValue(0.5f);
    pWindow->createAndPushOverrideUndoManager(element("linkBox"));
    UndoManager* pManager = pWindow->getLastOverrideUndoManager();
    ASSERT_NE(pManager, nullptr);
    EventRecorder events;

    press(pWindow, 400, 430);
    EXPECT_EQ(plane()->getCaptureElement(), pDriver);
    struct SMove
    {
        float myX, myY;
        float myValue;
        const char* myWhat;
    };
    const SMove acMoves[] = {
        {460, 430, 0.8f, "along the track"},
        {650, 430, 1.0f, "beyond its end: clamped"},
        {290, 430, 0.0f, "over the decrease arrow: min"},
        {510, 430, 1.0f, "over the increase arrow: max"},
        {340, 200, 0.2f, "far above: along the track, clamped"},
    };
    for(const SMove& rMove : acMoves)
    {
        moveTo(pWindow, rMove.myX, rMove.myY);
        EXPECT_NEAR(pDriver->getValue(), rMove.myValue, 1e-5f) << rMove.myWhat;
        EXPECT_NEAR(pFollower->getValue(), rMove.myValue, 1e-5f) << rMove.myWhat;
        EXPECT_FALSE(pDriver->getIsSliderBeingAnimated()) << "drags never glide: " << rMove.myWhat;
    }
    EXPECT_EQ(pWindow->countingPlane()->valuesOf(pDriver).size(), std::size(acMoves)) << "every move is reported";

    // The pointer leaves and comes back: the drag goes on, the undo block is
    // closed at the leaving and not opened again.
    std::vector<STouchInfo> vecTouches = touchAt(900, 430);
    pDriver->onMouseLeave(vecTouches);
    vecTouches = touchAt(380, 430);
    pDriver->onMouseEnter(vecTouches);
    moveTo(pWindow, 380, 430);
    EXPECT_NEAR(pFollower->getValue(), 0.4f, 1e-5f) << "still dragging after coming back";
    release(pWindow, 380, 430);
    EXPECT_EQ((std::vector<int>{evValueDragBegin, evValueDragEnd, evValueDragBegin, evValueDragEnd}), events.myDragEvents);
    EXPECT_EQ(pManager->getNumBlocks(), 1) << "one undo step for the whole press";

    plane()->performUiAction("undo", nullptr, nullptr, nullptr);
    EXPECT_NEAR(pFollower->getValue(), 0.5f, 1e-5f) << "undo brings back the value before the press";
    plane()->performUiAction("redo", nullptr, nullptr, nullptr);
    EXPECT_NEAR(pFollower->getValue(), 0.4f, 1e-5f) << "redo the released one";
    pWindow->destroyAndPopOverrideUndoManager(element("linkBox"));
}

TEST_F(SliderTest, ValuesMapToTheTrackAndDegenerateRangesStayFinite)
{
    SliderWindow* pWindow = openSliders();
    plane()->showUI("mapping", true, nullptr, nullptr, VeltoCore::PropertyNone);

    // Logarithmic, 10 to 110: the middle of the track stands for
    // (sqrt(14) - 1) / 13 of the range; the ends map exactly.
    UISliderElement* pLog = slider("logSlider");
    EXPECT_FLOAT_EQ(pLog->getMinValue(), 10.0f);
    EXPECT_FLOAT_EQ(pLog->getMaxValue(), 110.0f);
    EXPECT_NEAR(pLog->percProgressToValue(0.5f), 10.0f + 100.0f * (std::sqrt(14.0f) - 1.0f) / 13.0f, 1e-4f);
    EXPECT_NEAR(pLog->percProgressToValue(0.5f), 31.09f, 0.01f);
    EXPECT_FLOAT_EQ(pLog->percProgressToValue(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(pLog->percProgressToValue(1.0f), 110.0f);
    EXPECT_FLOAT_EQ(pLog->valueToPercProgress(110.0f), 1.0f);
    EXPECT_NEAR(pLog->valueToPercProgress(pLog->percProgressToValue(0.3f)), 0.3f, 1e-5f);
    // No track image and no box length: every point is part none with min.
    float fValue = -1.0f;
    EXPECT_EQ(pLog->getClickedPart(400, 300, &fValue), UISliderElement::SliderPartNone);
    EXPECT_FLOAT_EQ(fValue, 10.0f);

    UISliderElement* pMiddle = slider("middle");
    EXPECT_FLOAT_EQ(pMiddle->getMinValue(), -1.0f) << "a bidirectional slider runs from -1";
    EXPECT_FLOAT_EQ(pMiddle->valueToPercProgress(0.0f), 0.5f) << "0 sits in the middle";

    // Clamping, and no event for a value it already has.
    UISliderElement* pDriver = slider("driver");
    pDriver->setTargetUiElem(slider("follower"));
    EventRecorder events;
    pDriver->setValue(2.0f);
    EXPECT_FLOAT_EQ(pDriver->getValue(), 1.0f);
    EXPECT_EQ(events.myTargetUpdates[pDriver], 1);
    pDriver->setValue(1.0f);
    pDriver->setValue(3.0f);
    EXPECT_EQ(events.myTargetUpdates[pDriver], 1) << "a repeated value is not passed on";

    // A vertical slider grows downwards: near the bottom of its track
    // (y 100 to 300) is near max.
    UISliderElement* pVertical = slider("vertical");
    EXPECT_EQ(pVertical->getClickedPart(700, 290, &fValue), UISliderElement::SliderPartTrack);
    EXPECT_NEAR(fValue, 0.95f, 1e-5f);
    press(pWindow, 700, 290);
    release(pWindow, 700, 290);
    tickUntilSettled(pVertical);
    EXPECT_NEAR(pVertical->getValue(), 0.95f, 1e-5f);

    // Minimum equal to maximum: everything is that value, nothing glides,
    // nothing is NaN.
    UISliderElement* pArrows = slider("arrows");
    pArrows->setMinValue(0.5f);
    pArrows->setMaxValue(0.5f);
    pArrows->setValueSafe(0.9f, true, nullptr, false);
    EXPECT_FLOAT_EQ(pArrows->getValue(), 0.5f);
    EXPECT_FALSE(pArrows->getIsSliderBeingAnimated()) << "no glide across an empty range";
    EXPECT_FLOAT_EQ(pArrows->valueToPercProgress(0.7f), 0.0f);
    EXPECT_FLOAT_EQ(pArrows->percProgressToValue(0.7f), 0.5f);
    EXPECT_EQ(pArrows->getClickedPart(450, 300, &fValue), UISliderElement::SliderPartTrack);
    EXPECT_FLOAT_EQ(fValue, 0.5f);
    press(pWindow, 450, 300);
    release(pWindow, 450, 300);
    EXPECT_FLOAT_EQ(pArrows->getValue(), 0.5f);
    Platform::SImageRGBA imgFrame = renderWindowFrame(pWindow);
    EXPECT_FALSE(std::isnan(pArrows->getValue()));
}

TEST_F(SliderTest, TheBubbleFormatsTheValueOnlyThroughTheGuard)
{
    openSliders();
    plane()->showUI("mapping", true, nullptr, nullptr, VeltoCore::PropertyNone);
    UISliderElement* pSlider = slider("bubbleSlider");
    ASSERT_NE(pSlider, nullptr);
    struct SCase
    {
        const char* myFormat;
        const char* myText;
        bool myIsRefused;
    };
    // Value 0.37, factor 100.
    const SCase acCases[] = {
        {nullptr, "37", false},      {"%d", "37", false},        {"%.1f", "37.0", false},   {"%.1f dB", "37.0 dB", false},
        {"%i%%", "37%", false},      {"%s", "%s", true},         {"%n", "%n", true},        {"%d %d", "%d %d", true},
        {"%5$d", "%5$d", true},      {"level", "level", false},
    };
    for(const SCase& rCase : acCases)
    {
        SCOPED_TRACE(rCase.myFormat ? rCase.myFormat : "(no format)");
        if(rCase.myFormat)
            pSlider->setStringProp(PropertyTextFormat, rCase.myFormat);
        VeltoCore::Logger::Capture capture;
        std::string strText;
        for(int iFrame = 0; iFrame < 3; iFrame++)
            pSlider->formatBubbleText(0.37f, strText);
        EXPECT_EQ(strText, rCase.myText);
        EXPECT_EQ(capture.linesAtLeast(VeltoCore::LogLevelWarning).size(), rCase.myIsRefused ? 1u : 0u) << "logged once, not per frame";
        if(rCase.myIsRefused)
        {
            EXPECT_TRUE(capture.contains("bubbleSlider"));
        }
    }
}

TEST_F(SliderTest, TickMarksRunAlongTheTrackAndRefuseSubPixelSpacing)
{
    TextureFolder images;
    // Four 4 x 4 frames side by side: minor and major, both orientations.
    images.writeImage("notches.png", 16, 4, 0xffffffff);
    SliderWindow* pWindow = makeWindow<SliderWindow>("values.xml");
    VeltoCore::TResourceItem<int, int> definition;
    definition.setNumProp(PropertyFirstFrame, 1.0f);
    definition.setNumProp(PropertyLastFrame, 4.0f);
    definition.setNumProp(PropertyFrameWidth, 4.0f);
    definition.setNumProp(PropertyFrameHeight, 4.0f);
    pWindow->getTextureManager()->initAnimation("notchesAnim", "notches", false, BlendModeNormal, false, &definition, images.path().c_str());
    pWindow->onWindowSizeChanged(800, 600);
    DrawingCache* pCache = pWindow->getDrawingCache();

    // What one mark queues.
    pCache->commit();
    pCache->addSprite("notchesAnim:1", 10.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    const int iPerMark = pCache->getQueuedVertexCount();
    ASSERT_GT(iPerMark, 0);
    pCache->commit();

    UISliderElement* pTicks = slider("ticks");
    // Without images the slider says so on its first frame, and only then.
    {
        VeltoCore::Logger::Capture capture;
        pTicks->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
        EXPECT_TRUE(capture.contains("slider 'ticks' has no track image (PropertySecondaryImage) and no knob image (PropertyImage)")) << ::testing::PrintToString(capture.lines());
        pCache->commit();
    }
    struct SCase
    {
        const char* myMarks;
        int myExpectedMarks;
        int myLogLines;
    };
    // A 100-pixel track: spacing 10 gives 11 positions, each marked on both
    // sides.
    const SCase acCases[] = {{"[10, 5]", 22, 0}, {"[10, 0]", 22, 0}, {"[0, 5]", 0, 0}, {"[-4, 5]", 0, 0}, {"[0.001, 5]", 0, 1}, {"[50, 1]", 6, 0}};
    for(const SCase& rCase : acCases)
    {
        SCOPED_TRACE(rCase.myMarks);
        ASSERT_TRUE(pTicks->setFromString(PropertySliderMarkParms, rCase.myMarks));
        pTicks->resetEvalCache(false);
        VeltoCore::Logger::Capture capture;
        pCache->commit();
        for(int iFrame = 0; iFrame < 2; iFrame++)
        {
            pCache->commit();
            pTicks->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
        }
        EXPECT_EQ(pCache->getQueuedVertexCount(), rCase.myExpectedMarks * iPerMark);
        EXPECT_EQ(static_cast<int>(capture.linesAtLeast(VeltoCore::LogLevelWarning).size()), rCase.myLogLines);
        pCache->commit();
    }
}

TEST_F(SliderTest, ASliderScrollsTheElementItIsLinkedTo)
{
    SliderWindow* pWindow = openSliders();
    plane()->hideUI("sliders", true, 0.0f);
    plane()->showUI("scrolling", true, nullptr, nullptr, VeltoCore::PropertyNone);
    struct SCase
    {
        const char* mySlider;
        const char* myContent;
        float myX, myY;
        VeltoCore::SVector2D myOffset;
    };
    // A click on the track glides there (0.075 s and 0.025 s: 4 ticks and
    // 1); every tick of the glide moves the content, which ends at minus the
    // value on the slider's axis.
    const SCase acCases[] = {
        {"scrollBar", "scrollContent", 550, 350, VeltoCore::SVector2D(0.0f, -75.0f)},
        {"scrollBarX", "scrollContentX", 350, 480, VeltoCore::SVector2D(-25.0f, 0.0f)},
    };
    for(const SCase& rCase : acCases)
    {
        SCOPED_TRACE(rCase.mySlider);
        UISliderElement* pSlider = slider(rCase.mySlider);
        UIElement* pContent = element(rCase.myContent);
        ASSERT_NE(pSlider, nullptr);
        // The range as a content 100 taller than its box would give it.
        pSlider->setMinValue(0.0f);
        pSlider->setMaxValue(100.0f);
        pSlider->setIsEnabled(true);
        press(pWindow, rCase.myX, rCase.myY);
        release(pWindow, rCase.myX, rCase.myY);
        ASSERT_TRUE(pSlider->getIsSliderBeingAnimated());
        setClock(myTick + 1);
        plane()->onTimerTickBegin(myTick);
        EXPECT_NE(pContent->getExtraScrollOffset(), VeltoCore::SVector2D()) << "moved on the glide's first tick";
        tickUntilSettled(pSlider);
        EXPECT_EQ(pContent->getExtraScrollOffset(), rCase.myOffset);
    }
}

// The slider images: a grey 100 x 20 track, a green 100 x 20 fill and a red
// 20 x 20 knob; track and fill are nine-slices with 4-pixel corners when
// asked.
void registerSliderImages(Window* pWindow, TextureFolder& rImages, int iCorner)
{
    const struct
    {
        const char* myName;
        int myWidth, myHeight;
        uint32_t myColour;
        int myCorner;
    } acImages[] = {{"trackImg", 100, 20, 0x808080ff, iCorner}, {"fillImg", 100, 20, 0x00ff00ff, iCorner}, {"knobImg", 20, 20, 0xff0000ff, 0}};
    for(const auto& rImage : acImages)
    {
        rImages.writeImage(std::string(rImage.myName) + ".png", rImage.myWidth, rImage.myHeight, rImage.myColour);
        VeltoCore::TResourceItem<int, int> definition;
        definition.setNumProp(PropertyRealContentWidth, static_cast<float>(rImage.myWidth));
        definition.setNumProp(PropertyRealContentHeight, static_cast<float>(rImage.myHeight));
        if(rImage.myCorner > 0)
        {
            definition.setNumProp(PropertyCornerWidth, static_cast<float>(rImage.myCorner));
            definition.setNumProp(PropertyCornerHeight, static_cast<float>(rImage.myCorner));
        }
        pWindow->getTextureManager()->initAnimation(rImage.myName, rImage.myName, false, BlendModeNormal, false, &definition,
                                                    rImages.path().c_str());
    }
}

TEST_F(SliderTest, AStretchedSliderAtHalfScaleFillsItsTrackOnce)
{
    TextureFolder images;
    SliderWindow* pWindow = makeWindow<SliderWindow>("values.xml");
    registerSliderImages(pWindow, images, 4);
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("stretchedSlider", true, nullptr, nullptr, VeltoCore::PropertyNone);
    UISliderElement* pSlider = slider("stretched");
    pSlider->setValue(0.5f);

    // Drawn by itself at scale 0.5 around the window's centre: the track
    // runs 95 pixels, from x 352.5 to 447.5, filled up to the knob at 400.
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsUtils::transformForGlOrtho(800, 600);
    OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(BlendModeNormal);
    pSlider->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 0.5f);
    pWindow->getDrawingCache()->commit();
    Platform::SImageRGBA imgFrame;
    ASSERT_TRUE(readFrame(imgFrame));
    const struct
    {
        int myX;
        uint32_t myColour;
        const char* myWhat;
    } acPoints[] = {
        {356, 0x00ff00ff, "the fill at the track's start"},
        {390, 0x00ff00ff, "the fill just left of the knob"},
        {400, 0xff0000ff, "the knob at the value"},
        {444, 0x808080ff, "the track at its end"},
        {452, 0x00000000, "nothing past the track"},
        {348, 0x00000000, "nothing before it"},
    };
    for(const auto& rPoint : acPoints)
        EXPECT_TRUE(pixelNear(imgFrame, rPoint.myX, 300, rPoint.myColour)) << rPoint.myWhat;
}

TEST_F(SliderTest, ADisabledSliderDrawsNoFillButKeepsItsKnob)
{
    TextureFolder images;
    SliderWindow* pWindow = makeWindow<SliderWindow>("values.xml");
    registerSliderImages(pWindow, images, 0);
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("drawnSlider", true, nullptr, nullptr, VeltoCore::PropertyNone);
    UISliderElement* pSlider = slider("drawn");
    pSlider->setValue(0.5f);
    // The track runs from x 350 to 450 at y 300: at 0.5 the knob is at 400.
    Platform::SImageRGBA imgFrame = renderWindowFrame(pWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 370, 300, 0x00ff00ff)) << "the fill left of the knob";
    EXPECT_TRUE(pixelNear(imgFrame, 430, 300, 0x808080ff)) << "the track right of it";
    EXPECT_TRUE(pixelNear(imgFrame, 400, 300, 0xff0000ff)) << "the knob at the value";
    // Disabled elements are drawn faded: the same faded track on both sides
    // of the knob, which stays red where it was.
    pSlider->setIsEnabled(false);
    imgFrame = renderWindowFrame(pWindow);
    EXPECT_EQ(imgFrame.getPixel(370, 300), imgFrame.getPixel(430, 300)) << "no fill";
    EXPECT_NE(imgFrame.getPixel(370, 300) >> 8, 0u) << "but the track";
    const uint32_t iKnob = imgFrame.getPixel(400, 300);
    EXPECT_GT(iKnob >> 24, 2 * ((iKnob >> 16) & 0xff)) << std::hex << iKnob << ": the knob at the value";
}

} // namespace

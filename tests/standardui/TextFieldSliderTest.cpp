// Text fields and their sliders: a multi-line field scrolled by a scroll bar
// inside it or beside it (and moving it when the field scrolls), and a
// numeric field and a slider that drive each other.

#include "TextFieldTestSupport.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "StandardUI/UIMultilineTextFieldElement.h"
#include "StandardUI/UISliderElement.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
std::string sliderTestText()
{
    std::string strText;
    for(int i = 0; i < 12; i++)
        strText += "row " + std::to_string(i) + " of words that wrap around ";
    return strText;
}

std::string sliderTestG(float fValue)
{
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%g", fValue);
    return acText;
}

// The window point on the slider's axis line (the other coordinate fixed)
// whose value is nearest to fValue, off the knob.
float sliderPointFor(UISliderElement* pSlider, float fValue, float fAcross, float fFrom, float fTo)
{
    float fBest = fFrom;
    float fBestError = 1e30f;
    for(float fAlong = fFrom; fAlong <= fTo; fAlong += 0.5f)
    {
        float fAt = 0.0f;
        const int iX = static_cast<int>(pSlider->getIsVertical() ? fAcross : fAlong);
        const int iY = static_cast<int>(pSlider->getIsVertical() ? fAlong : fAcross);
        if(pSlider->getClickedPart(iX, iY, &fAt) == UISliderElement::SliderPartNone)
            continue;
        if(std::fabs(fAt - fValue) < fBestError)
        {
            fBestError = std::fabs(fAt - fValue);
            fBest = fAlong;
        }
    }
    return fBest;
}

// The middle of the knob along the axis line; fFrom when there is none.
float sliderKnobPoint(UISliderElement* pSlider, float fAcross, float fFrom, float fTo)
{
    float fFirst = -1.0f;
    float fLast = -1.0f;
    for(float fAlong = fFrom; fAlong <= fTo; fAlong += 0.5f)
    {
        const int iX = static_cast<int>(pSlider->getIsVertical() ? fAcross : fAlong);
        const int iY = static_cast<int>(pSlider->getIsVertical() ? fAlong : fAcross);
        if(pSlider->getClickedPart(iX, iY, nullptr) != UISliderElement::SliderPartKnob)
            continue;
        if(fFirst < 0.0f)
            fFirst = fAlong;
        fLast = fAlong;
    }
    return fFirst < 0.0f ? fFrom : (fFirst + fLast) * 0.5f;
}

// Past the slider's glides.
void sliderTestSettle()
{
    Application* pApp = Application::getInstance();
    pApp->setClockValue(ClockUi, pApp->getClockValue(ClockUi) + 30);
    pApp->setClockValue(ClockUniversal, pApp->getClockValue(ClockUniversal) + 30);
}

class TargetUpdateCounter : public EventReceiver
{
public:
    TargetUpdateCounter() { EventManager::getInstance()->registerObject(this); }
    ~TargetUpdateCounter() override { EventManager::getInstance()->unregisterObject(this); }
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override
    {
        if(iEventId == evTargetElementUpdated)
            myUpdates[pSource]++;
    }
    std::map<VeltoCore::IBaseObject*, int> myUpdates;
};
} // namespace

TEST_F(TextFieldTest, AMultilineFieldAndItsScrollBarFollowEachOther)
{
    struct SCase
    {
        const char* myField;
        const char* mySlider;
        float myTrackX;
        const char* myWhat;
    };
    const SCase acCases[] = {
        {"barMemo", "barMemoBar", 640.0f, "a scroll bar inside the field"},
        {"memo", "memoSide", 360.0f, "a scroll bar beside the field, linked to it"},
    };
    for(const SCase& rCase : acCases)
    {
        auto* pMemo = dynamic_cast<UIMultilineTextFieldElement*>(field(rCase.myField));
        auto* pBar = dynamic_cast<UISliderElement*>(element(rCase.mySlider));
        ASSERT_NE(pMemo, nullptr) << rCase.myWhat;
        ASSERT_NE(pBar, nullptr) << rCase.myWhat;
        EXPECT_EQ(pMemo->getRelatedSlider(), pBar) << rCase.myWhat;

        // Everything fits: nothing to scroll.
        pMemo->setText("short");
        EXPECT_FALSE(pBar->getIsEnabled()) << rCase.myWhat;
        EXPECT_EQ(pBar->getMaxValue(), 1.0f) << rCase.myWhat;
        EXPECT_EQ(pBar->getValue(), 0.0f) << rCase.myWhat;

        // More lines than fit: the bar spans the scroll and follows the wheel.
        pMemo->setText(sliderTestText().c_str());
        const float fMax = pMemo->getMaxTextScroll();
        ASSERT_GT(fMax, 40.0f) << rCase.myWhat;
        EXPECT_TRUE(pBar->getIsEnabled()) << rCase.myWhat;
        EXPECT_EQ(pBar->getMinValue(), 0.0f) << rCase.myWhat;
        EXPECT_EQ(pBar->getMaxValue(), fMax) << rCase.myWhat;
        pMemo->applyMouseWheelDelta(-30.0f);
        EXPECT_EQ(pBar->getValue(), 30.0f) << rCase.myWhat;

        // Dragging the knob scrolls the field, through the plane.
        const float fKnobY = sliderKnobPoint(pBar, rCase.myTrackX, 280.0f, 360.0f);
        ASSERT_EQ(pBar->getClickedPart(static_cast<int>(rCase.myTrackX), static_cast<int>(fKnobY), nullptr), UISliderElement::SliderPartKnob)
            << rCase.myWhat;
        auto vecTouches = touchAt(rCase.myTrackX, fKnobY);
        myWindow->onTouchDown(vecTouches, MouseButtonLeft);
        vecTouches = touchAt(rCase.myTrackX, 500.0f);
        myWindow->onTouchMove(vecTouches);
        EXPECT_EQ(pBar->getValue(), fMax) << rCase.myWhat;
        EXPECT_EQ(pMemo->getTextScroll().y, fMax) << "dragged to the end: " << rCase.myWhat;
        const float fMiddleY = sliderPointFor(pBar, fMax * 0.5f, rCase.myTrackX, 280.0f, 360.0f);
        vecTouches = touchAt(rCase.myTrackX, fMiddleY);
        myWindow->onTouchMove(vecTouches);
        myWindow->onTouchUp(vecTouches);
        EXPECT_GT(pBar->getValue(), fMax * 0.3f) << rCase.myWhat;
        EXPECT_LT(pBar->getValue(), fMax * 0.7f) << rCase.myWhat;
        EXPECT_EQ(pMemo->getTextScroll().y, pBar->getValue()) << rCase.myWhat;
    }
}

TEST_F(TextFieldTest, ANumericFieldAndALinkedSliderDriveEachOther)
{
    UITextFieldElement* pLevel = field("level");
    auto* pBar = dynamic_cast<UISliderElement*>(element("levelBar"));
    ASSERT_NE(pLevel, nullptr);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pLevel->getRelatedSlider(), pBar) << "the slider beside it links to it";
    // The field's target hears it; the slider's changes are not the field's
    // to store.
    UIElement* pTarget = element("unitSink");
    pLevel->setTargetUiElem(pTarget);
    TargetUpdateCounter counter;

    // Typed and committed: the slider follows (clamped to the bounds too).
    const struct
    {
        const char* myTyped;
        float myValue;
    } acTyped[] = {{"75", 75.0f}, {"150", 100.0f}, {"0", 0.0f}};
    for(const auto& rTyped : acTyped)
    {
        clickField("level");
        pLevel->selectAll();
        type(rTyped.myTyped);
        clickAway();
        // The slider glides to the committed value.
        sliderTestSettle();
        EXPECT_EQ(text("level"), sliderTestG(rTyped.myValue)) << rTyped.myTyped;
        EXPECT_FLOAT_EQ(pBar->getValue(), rTyped.myValue) << rTyped.myTyped;
        EXPECT_TRUE(pBar->getIsEnabled()) << "a field that does not scroll leaves its slider's range alone";
        EXPECT_EQ(pBar->getMaxValue(), 100.0f);
    }
    const int iUpdatesFromTyping = counter.myUpdates[pLevel];
    EXPECT_EQ(iUpdatesFromTyping, 3);

    // The knob dragged from 0 to about 40: the field shows the slider's value.
    const float fKnobX = sliderKnobPoint(pBar, 400.0f, 280.0f, 520.0f);
    ASSERT_EQ(pBar->getClickedPart(static_cast<int>(fKnobX), 400, nullptr), UISliderElement::SliderPartKnob);
    auto vecTouches = touchAt(fKnobX, 400.0f);
    myWindow->onTouchDown(vecTouches, MouseButtonLeft);
    vecTouches = touchAt(sliderPointFor(pBar, 40.0f, 400.0f, 280.0f, 520.0f), 400.0f);
    myWindow->onTouchMove(vecTouches);
    myWindow->onTouchUp(vecTouches);
    const float fDragged = pBar->getValue();
    EXPECT_NEAR(fDragged, 40.0f, 2.0f);
    EXPECT_FLOAT_EQ(pLevel->getNumericValue(VeltoCore::UnitNone, UITextFieldElement::NoValue), fDragged);
    EXPECT_EQ(text("level"), sliderTestG(fDragged));
    EXPECT_EQ(counter.myUpdates[pLevel], iUpdatesFromTyping) << "the slider's value is not stored through the field";
}

/*
 * Implements a horizontal or vertical slider with optional arrow buttons, a fill bar, a value
 * bubble and tick marks. postInit reads the properties into fields: orientation, range, button
 * sizes and images. The value is the animated myValue, so arrow steps and track clicks can glide.
 * onTimerTick reports each glide tick to the element callback. Pointer input is sorted by
 * getClickedPart into arrows, knob and track. The part recorded at press decides whether moves
 * drag the knob and what the release does. getClickedPart and render share computeTrackSize and
 * the value/position mappings, which can be linear or logarithmic. computeTrackSize also refreshes
 * myTrackImageName, which render reads afterwards.
 */
#include "StandardUI/UISliderElement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Animation/AnimOverActionType.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/UITableElement.h"
#include "UI/TextFormatGuard.h"
#include "UI/UIElementCallback.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// Values closer than this are the same value; ranges narrower are empty.
constexpr float g_fSliderSameValue = 1e-6f;

// An image entry with exactly this name means no image. sliderImageName turns it into an empty
// name.
const char* const g_pcsSliderNoImage = "__none__";
// Tick mark images: minor and major, horizontal and vertical.
const char* const g_pcsTickHorizontalMinor = "notchesAnim:2";
const char* const g_pcsTickHorizontalMajor = "notchesAnim:1";
const char* const g_pcsTickVerticalMinor = "notchesAnim:3";
const char* const g_pcsTickVerticalMajor = "notchesAnim:4";

std::string sliderImageName(const UIElement* pElement, int iPropertyId, int iIndex)
{
    // Reads one entry of an enum property as an image name.
    std::string strName(pElement->getEnumPropValue(iPropertyId, iIndex));
    if(strName == g_pcsSliderNoImage)
        strName.clear();
    return strName;
}
} // namespace

UISliderElement::UISliderElement() : AnimSequenceAddon(PropertySecondaryImage)
{
}

UISliderElement::UISliderElement(UIPlane* pPlane) : UIElement(pPlane), AnimSequenceAddon(PropertySecondaryImage)
{
    UISliderElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UISliderElement::~UISliderElement()
{
    // Closes an undo block still open when the slider is destroyed.
    finishUndo();
}

UIElement* UISliderElement::allocateSelf(UIPlane* pPlane)
{
    return new UISliderElement(pPlane);
}

int UISliderElement::getElemType() const
{
    return UiElemSlider;
}

void UISliderElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    AnimSequenceAddon::onAllocated(PropertySecondaryImage);
    myUndoBlockId = -1;
    // The missing-image warning is given at most once per allocation.
    myHasReportedMissingImages = false;
}

void UISliderElement::resetEvalCache(bool bRecursive)
{
    UIElement::resetEvalCache(bRecursive);
    AnimSequenceAddon::resetEvalCache();
}

float UISliderElement::readRangeEnd(int iPropertyId)
{
    // The range ends may contain variables. They are resolved through readNumberWithVariables
    // using the scratch string.
    return readNumberWithVariables(iPropertyId, myScratchString);
}

void UISliderElement::postInit()
{
    UIElement::postInit();
    myIsVertical = getBoolProp(PropertyIsVertical);
    myStartInMiddle = getBoolProp(PropertyStartInMiddle);
    // A fill value of 0 or more on the slider's axis, or a layout width, makes the track stretch
    // with the box.
    const float fFill = myIsVertical ? getFillParentYLessPadding() : getFillParentXLessPadding();
    myIsStretchable = doesPropertyExist(PropertyLayoutWidth) || fFill >= 0.0f;

    myIsNotifying = false;
    myIsPressActive = false;
    // A slider that starts in the middle defaults to -1..1. Min and max properties below override
    // either default.
    myMinValue = myStartInMiddle ? -1.0f : 0.0f;
    myMaxValue = 1.0f;
    myButtonStep = DefaultButtonStep;
    myValue.setNonAnimValue(0.0f);
    myBubbleValue.setNonAnimValue(0.0f);
    myPressedPart = SliderPartNone;
    myLastValue = 0.0f;
    // All zeros mean no knob extent and no buttons. hasButtons needs entries 2 and 3 to be
    // positive.
    std::fill(std::begin(myButtonSizes), std::end(myButtonSizes), 0.0f);

    if(doesPropertyExist(PropertySliderButtonSizes))
    {
        // Entry 0 is the knob size on a horizontal slider and entry 1 on a vertical one. Entries 2
        // and 3 are the arrow sizes, read only when more than two entries exist.
        myButtonSizes[0] = getNumericEnumPropValue(PropertySliderButtonSizes, 0);
        myButtonSizes[1] = getNumericEnumPropValue(PropertySliderButtonSizes, 1);
        if(getEnumPropCount(PropertySliderButtonSizes) > 2)
        {
            myButtonSizes[2] = getNumericEnumPropValue(PropertySliderButtonSizes, 2);
            myButtonSizes[3] = getNumericEnumPropValue(PropertySliderButtonSizes, 3);
        }
    }

    myDecreaseImage.clear();
    myIncreaseImage.clear();
    myFillImage.clear();
    myBubbleImage.clear();
    if(doesPropertyExist(PropertySliderParms))
    {
        const int iCount = getEnumPropCount(PropertySliderParms);
        // Entries 0 and 1 are the decrease and increase arrow images, 2 the fill image and 3 the
        // bubble image. A missing entry leaves its image empty.
        myDecreaseImage = sliderImageName(this, PropertySliderParms, 0);
        myIncreaseImage = sliderImageName(this, PropertySliderParms, 1);
        if(iCount > 2)
            myFillImage = sliderImageName(this, PropertySliderParms, 2);
        if(iCount > 3)
            myBubbleImage = sliderImageName(this, PropertySliderParms, 3);
    }

    myBubbleOffsetY = 0.0f;
    myBubbleValueScale = 1.0f;
    if(doesPropertyExist(PropertySliderValParms))
    {
        // Entry 0 moves the bubble vertically. Entry 1 multiplies the value shown in it.
        myBubbleOffsetY = getNumericEnumPropValue(PropertySliderValParms, 0);
        if(getEnumPropCount(PropertySliderValParms) >= 2)
            myBubbleValueScale = getNumericEnumPropValue(PropertySliderValParms, 1);
    }

    if(doesPropertyExist(PropertyMin))
        myMinValue = readRangeEnd(PropertyMin);
    if(doesPropertyExist(PropertyMax))
        myMaxValue = readRangeEnd(PropertyMax);
}

// Strips a trailing colon and digits so the size comes from the base texture: "knob:3" is read as
// "knob". Names like "a:b" or "x:" are kept whole. Empty names and a missing manager give 0 by 0.
void UISliderElement::getImageRealSize(TextureManager* pTextures, const std::string& strName, int& rWidth, int& rHeight)
{
    rWidth = 0;
    rHeight = 0;
    if(!pTextures || strName.empty())
        return;
    std::string strId = strName;
    const size_t iColon = strId.rfind(':');
    if(iColon != std::string::npos && iColon + 1 < strId.size() &&
       strId.find_first_not_of("0123456789", iColon + 1) == std::string::npos)
        strId.resize(iColon);
    pTextures->getTextureRealDims(strId.c_str(), rWidth, rHeight);
    // A texture given no real size is as large as its image; an unknown
    // name has no size.
    if((rWidth <= 0 || rHeight <= 0) && pTextures->getTexture(strId.c_str()))
    {
        rWidth = pTextures->getWidth(strId.c_str());
        rHeight = pTextures->getHeight(strId.c_str());
    }
}

// --- Value ---------------------------------------------------------------------------------

float UISliderElement::getValue() const
{
    return myValue.getValue();
}

bool UISliderElement::getIsSliderBeingAnimated() const
{
    return myValue.getIsAnimating();
}

void UISliderElement::setValue(float fValue)
{
    if(myIsNotifying)
        return;
    setValueSafe(fValue, false, nullptr, false);
}

void UISliderElement::setValueSafe(float fValue, bool bAnimate, UIElement* pSource, bool bRefreshFlag)
{
    // Clamped into [min, max]. A NaN input becomes myMinValue, because std::max returns its first
    // argument when the comparison is false.
    const float fNew = std::min(myMaxValue, std::max(myMinValue, fValue));
    const float fCurrent = getValue();
    // Changes smaller than 1e-6 are dropped, and then the base is not told either.
    if(std::fabs(fNew - fCurrent) < g_fSliderSameValue || std::isnan(fNew))
        return;
    const float fRange = myMaxValue - myMinValue;
    // An empty range has nothing to glide across, and a glide shorter than a
    // tick would end between two ticks, where no tick reports it: both are
    // set at once (and reported by the caller).
    const float fSeconds = std::fabs(fRange) > g_fSliderSameValue ? std::fabs((fNew - fCurrent) / fRange) * FullRangeGlideSeconds : 0.0f;
    // Glides shorter than MinGlideSeconds are set at once instead.
    if(bAnimate && fSeconds >= MinGlideSeconds)
    {
        myValue.setAnimation(fCurrent, fNew, fSeconds, getClockType(), aoaNone, nullptr, 0.0f);
        // Reported on the next tick even when it arrives by then.
        myWasGliding = true;
    }
    else
        myValue.setNonAnimValue(fNew);
    // The base is told the target value right away, even while the knob is still gliding.
    UIElement::changeValueTo(fNew, pSource, bAnimate, bRefreshFlag);
}

void UISliderElement::changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag)
{
    // Ignored while myIsChangingValue is set, so a change already in progress is not applied
    // again.
    if(myIsChangingValue)
        return;
    setValueSafe(fValue, bFlag, pSource, bRefreshFlag);
}

float UISliderElement::valueToPercProgress(float fValue) const
{
    const float fRange = myMaxValue - myMinValue;
    if(std::fabs(fRange) <= g_fSliderSameValue)
        return 0.0f;
    // Position as a 0..1 share of the range, computed in double. Values outside the range give
    // shares outside 0..1.
    const double dT = (static_cast<double>(fValue) - myMinValue) / fRange;
    if(getBoolProp(PropertyIsLogarithmic))
        return static_cast<float>(std::log10(13.0 * dT + 1.0) / LogDivisor);
    return static_cast<float>(dT);
}

float UISliderElement::percProgressToValue(float fPosition) const
{
    double dT = fPosition;
    if(getBoolProp(PropertyIsLogarithmic))
        dT = (std::pow(10.0, LogDivisor * fPosition) - 1.0) / 13.0;
    // Linear case: with min 0, max 10 and position 0.3, this gives 3.
    return static_cast<float>(myMinValue + dT * (static_cast<double>(myMaxValue) - myMinValue));
}

// --- Geometry --------------------------------------------------------------------------------

bool UISliderElement::hasButtons() const
{
    // Arrow buttons exist only when both arrow sizes are positive and both arrow images are named.
    return myButtonSizes[2] > 0.0f && myButtonSizes[3] > 0.0f && !myDecreaseImage.empty() && !myIncreaseImage.empty();
}

void UISliderElement::computeTrackSize(float fScale, VeltoCore::SVector2D& rOut)
{
    // Also refreshes myTrackImageName, which render uses after calling this.
    getFullBaseAnimName(myTrackImageName);
    int iTrackWidth = 0;
    int iTrackHeight = 0;
    getImageRealSize(getTextureManager(), myTrackImageName, iTrackWidth, iTrackHeight);
    const bool bButtons = hasButtons();
    // A stretchable track takes the box size along its axis and the track image's size across it.
    if(myIsStretchable)
    {
        getBoxSize(rOut);
        if(myIsVertical)
            rOut.x = static_cast<float>(iTrackWidth);
        else
            rOut.y = static_cast<float>(iTrackHeight);
        if(!bButtons)
            rOut.x -= myButtonSizes[0] * 0.5f;
        rOut.x *= fScale;
        rOut.y *= fScale;
    }
    else
        rOut = VeltoCore::SVector2D(static_cast<float>(iTrackWidth) * fScale, static_cast<float>(iTrackHeight) * fScale);
    // Both arrows take room off the axis length: a 200 px track with 16 px arrows leaves 168.
    if(bButtons)
    {
        if(myIsVertical)
            rOut.y -= 2.0f * myButtonSizes[3];
        else
            rOut.x -= 2.0f * myButtonSizes[2];
    }
}

UISliderElement::SliderPart UISliderElement::getClickedPart(int iX, int iY, float* pValueOut)
{
    // myMinValue is the result for any point that decides no other value.
    if(pValueOut)
        *pValueOut = myMinValue;
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    svBox.x *= fScale;
    svBox.y *= fScale;
    float fKnob = 0.0f;
    // On an empty range the knob sits at the start.
    if(std::fabs(myMaxValue - myMinValue) > g_fSliderSameValue)
        fKnob = std::clamp(valueToPercProgress(getValue()), 0.0f, 1.0f);
    VeltoCore::SVector2D svTrack;
    computeTrackSize(fScale, svTrack);
    const float fLength = myIsVertical ? svTrack.y : svTrack.x;
    // A track of no length has no positions to tell apart.
    if(!(fLength > 0.0f) || !std::isfinite(fLength))
        return SliderPartNone;

    // Along the axis (u) and across it (w), in window pixels.
    const float fAlong = static_cast<float>(myIsVertical ? iY : iX);
    const float fAcross = static_cast<float>(myIsVertical ? iX : iY);
    const float fCenterAlong = myIsVertical ? svCenter.y : svCenter.x;
    const float fCenterAcross = myIsVertical ? svCenter.x : svCenter.y;
    const float fHalfAcross = (myIsVertical ? svBox.x : svBox.y) * 0.5f;
    const float fArrow = myIsVertical ? myButtonSizes[3] : myButtonSizes[2];
    const float fKnobSize = myIsVertical ? myButtonSizes[1] : myButtonSizes[0];

    // Where the track begins along the axis, in window pixels.
    const float fStart = fCenterAlong - fLength * 0.5f;
    // bInRows is true when the point lies within the box's extent across the axis.
    const bool bInRows = fAcross >= fCenterAcross - fHalfAcross && fAcross <= fCenterAcross + fHalfAcross;
    if(bInRows && hasButtons())
    {
        // The decrease arrow occupies the arrow length just before the track start, the increase
        // arrow the same length just after its end. Only the increase arrow reports myMaxValue.
        if(fAlong >= fStart - fArrow && fAlong <= fStart)
            return SliderPartDecrease;
        if(fAlong >= fStart + fLength && fAlong <= fStart + fLength + fArrow)
        {
            if(pValueOut)
                *pValueOut = myMaxValue;
            return SliderPartIncrease;
        }
    }
    // This can fall outside 0..1 within half a knob of either end. It is left unclamped here, and
    // setValueSafe clamps the value later.
    const float fFraction = (fAlong - fStart) / fLength;
    if(bInRows && fAlong >= fStart - fKnobSize * 0.5f && fAlong <= fStart + fLength + fKnobSize * 0.5f)
    {
        if(pValueOut)
            *pValueOut = percProgressToValue(fFraction);
        // Uses the same truncated offset as render. A knob at 0.5 on a 200 px track with a 20 px
        // knob spans start+90 to start+110.
        const float fKnobStart = fStart + std::trunc(fKnob * fLength) - fKnobSize * 0.5f;
        return fAlong >= fKnobStart && fAlong <= fKnobStart + fKnobSize ? SliderPartKnob : SliderPartTrack;
    }
    // Outside the slider's rows the value still follows the clamped position, so a captured drag
    // keeps tracking the pointer.
    if(pValueOut)
        *pValueOut = percProgressToValue(std::clamp(fFraction, 0.0f, 1.0f));
    return SliderPartNone;
}

// --- Input ---------------------------------------------------------------------------------

void UISliderElement::notifyValueChanged()
{
    UIElementCallback* pCallback = getElementCallback();
    if(!pCallback)
        return;
    // While the callback runs, myIsNotifying makes setValue ignore calls made from it.
    myIsNotifying = true;
    pCallback->onSliderValueChanged(this);
    myIsNotifying = false;
}

void UISliderElement::sendDragEvent(int iEventId)
{
    if(getLinkedToElementWithValidTarget())
        EventManager::getInstance()->sendEvent(iEventId, this);
}

void UISliderElement::fadeBubble(bool bIn)
{
    const float fNow = myBubbleValue.getValue();
    // Fading in always restarts from 0 and fading out always from 1, unless the bubble is already
    // fully in or fully out.
    if(bIn && fNow < 1.0f)
        myBubbleValue.changeAnimation(0.0f, 1.0f, BubbleFadeSeconds, getClockType(), aoaNone, nullptr);
    else if(!bIn && fNow > 0.0f)
        myBubbleValue.changeAnimation(1.0f, 0.0f, BubbleFadeSeconds, getClockType(), aoaNone, nullptr);
}

void UISliderElement::finishUndo()
{
    if(myUndoBlockId >= 0)
        UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, getParentWindow(), nullptr, nullptr);
    myUndoBlockId = -1;
}

void UISliderElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    if(!myIsEnabled || vecTouches.empty())
        return;
    // The part hit at press time decides the behaviour of later moves and of the release.
    myPressedPart = getClickedPart(static_cast<int>(vecTouches[0].x), static_cast<int>(vecTouches[0].y), nullptr);
    myLastValue = getValue();
    // Only a knob press shows the bubble, captures the pointer and starts a drag.
    if(myPressedPart == SliderPartKnob)
    {
        fadeBubble(true);
        if(UIPlane* pPlane = getUIPlane())
            pPlane->setCaptureElement(this);
        sendDragEvent(evValueDragBegin);
    }
    myIsPressActive = true;
    // One undo step per press for the element the slider drives: its state
    // before the press, kept until the release or leaving closes the block.
    finishUndo();
    if(UIElement* pLinked = getLinkedToElementWithValidTarget())
        myUndoBlockId = pLinked->addUndoItemForSelfChange();
}

void UISliderElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    // Only a knob drag changes the value while moving.
    if(!myIsEnabled || vecTouches.empty() || !myIsPressActive || myPressedPart != SliderPartKnob)
        return;
    float fValue = myMinValue;
    getClickedPart(static_cast<int>(vecTouches[0].x), static_cast<int>(vecTouches[0].y), &fValue);
    // Drag values are set without a glide, with the refresh flag, and reported on every move.
    setValueSafe(fValue, false, nullptr, true);
    notifyValueChanged();
}

void UISliderElement::onMouseEnter(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseEnter(vecTouches);
    // Coming back during a knob drag shows the bubble again and restarts the drag events.
    if(!myIsEnabled || myPressedPart != SliderPartKnob)
        return;
    fadeBubble(true);
    sendDragEvent(evValueDragBegin);
}

void UISliderElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    if(myIsEnabled)
    {
        // A knob drag survives leaving the element, which only reports drag end. Any other press
        // is cancelled, so its release changes nothing.
        if(myPressedPart == SliderPartKnob)
            sendDragEvent(evValueDragEnd);
        else
        {
            myPressedPart = SliderPartNone;
            if(UIPlane* pPlane = getUIPlane(); pPlane && pPlane->getCaptureElement() == this)
                pPlane->setCaptureElement(nullptr);
            myIsPressActive = false;
        }
    }
    fadeBubble(false);
    // Leaving closes the undo block even when the knob drag continues.
    finishUndo();
}

void UISliderElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    if(myIsEnabled)
    {
        if(myPressedPart == SliderPartKnob)
            sendDragEvent(evValueDragEnd);
        if(UIPlane* pPlane = getUIPlane(); pPlane && pPlane->getCaptureElement() == this)
            pPlane->setCaptureElement(nullptr);
        if(myIsPressActive && !vecTouches.empty())
        {
            float fValue = myMinValue;
            const SliderPart eReleased = getClickedPart(static_cast<int>(vecTouches[0].x), static_cast<int>(vecTouches[0].y), &fValue);
            // A press and a release both on the track jump to the release point. A track click
            // glides there, and a knob drag sets the value at once.
            const bool bPressedOnTrack = myPressedPart == SliderPartTrack || myPressedPart == SliderPartKnob;
            const bool bReleasedOnTrack = eReleased == SliderPartTrack || eReleased == SliderPartKnob;
            if(bPressedOnTrack && bReleasedOnTrack)
                setValueSafe(fValue, myPressedPart == SliderPartTrack, nullptr, false);
            else if(myPressedPart == SliderPartIncrease)
                setValueSafe(getValue() + myButtonStep, true, nullptr, false);
            else if(myPressedPart == SliderPartDecrease)
                setValueSafe(getValue() - myButtonStep, true, nullptr, false);
            myLastValue = getValue();
            // The callback is told on every active release, even when the value did not change.
            notifyValueChanged();
        }
    }
    fadeBubble(false);
    myPressedPart = SliderPartNone;
    myIsPressActive = false;
    // Resets the press state and closes the undo block whatever happened above.
    finishUndo();
}

void UISliderElement::onTimerTick(int64_t iTick)
{
    UIElement::onTimerTick(iTick);
    // Every tick of a glide, the one on which it arrives included (the value
    // is at rest by then).
    const bool bGliding = myValue.getIsAnimating();
    if(bGliding || myWasGliding)
        notifyValueChanged();
    myWasGliding = bGliding;
}

bool UISliderElement::getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked)
{
    // No value propagates to a table whose related table slider is this slider.
    auto* pTable = dynamic_cast<UITableElement*>(pLinked);
    if(pTable && pTable->getRelatedTableSlider() == this)
        return false;
    return UIElement::getAllowValuePropagation(fValue, bFlag, pSource, pLinked);
}

bool UISliderElement::onMouseWheel(float fDelta)
{
    // Wheel input goes to the element named by PropertyLinkTo, unless that path resolves to this
    // slider.
    if(!doesPropertyExist(PropertyLinkTo))
        return false;
    std::string strPath(getStringProp(PropertyLinkTo));
    UIElement* pLinked = getElementAtPath(strPath.c_str());
    return pLinked && pLinked != this ? pLinked->onMouseWheel(fDelta) : false;
}

// --- Drawing -------------------------------------------------------------------------------

void UISliderElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    UIPlane* pPlane = getUIPlane();
    // When postponement is requested, the plane queues the slider and renders it later, once the
    // plane reports postponed rendering.
    if(myDoPostponeRendering && pPlane && !pPlane->getIsRenderingPostponed())
    {
        pPlane->addPostponedElement(this, svOrigin, fOpacity, fScale);
        return;
    }
    preRender(svOrigin, fOpacity, fScale);
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
    {
        postRender(svOrigin, fOpacity, fScale);
        return;
    }

    std::string strKnob;
    getFullTopAnimName(strKnob);
    const bool bButtons = hasButtons();
    const float fValue = getValue();
    float fKnob = 0.0f;
    float fBar = 0.0f;
    if(std::fabs(myMaxValue - myMinValue) > g_fSliderSameValue)
    {
        const float fPosition = valueToPercProgress(fValue);
        fKnob = std::clamp(fPosition, 0.0f, 1.0f);
        // A slider that starts in the middle fills outward from the centre: position 0.75 gives a
        // bar of 0.5, and 0.25 gives -0.5.
        fBar = myStartInMiddle ? std::clamp((fPosition - 0.5f) * 2.0f, -1.0f, 1.0f) : fKnob;
    }

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    const float fDrawOpacity = fOpacity * fLocalOpacity;
    if(getParent())
    {
        svLocal.x *= fScale;
        svLocal.y *= fScale;
    }
    const VeltoCore::SVector2D svCenter(svOrigin.x + svLocal.x, svOrigin.y + svLocal.y);
    const float fDrawScale = fScale * fLocalScale;
    VeltoCore::SVector2D svTrack;
    computeTrackSize(fDrawScale, svTrack);

    if(!myHasReportedMissingImages && (myTrackImageName.empty() || strKnob.empty()))
        reportMissingImages(!myTrackImageName.empty(), !strKnob.empty());

    // A disabled slider shows an empty bar. The computed track size is passed only when the track
    // stretches.
    RenderUtils::renderProgressBar(pCache, myTrackImageName.c_str(), myFillImage.c_str(), myIsEnabled ? fBar : 0.0f, svCenter, fDrawOpacity,
                                   fDrawScale, myIsVertical ? ProgressBarFromTop : ProgressBarFromLeft, myIsStretchable ? &svTrack : nullptr,
                                   myStartInMiddle);

    const float fLength = myIsVertical ? svTrack.y : svTrack.x;
    const float fCenterAlong = myIsVertical ? svCenter.y : svCenter.x;
    const float fStart = fCenterAlong - fLength * 0.5f;
    const float fEnd = fCenterAlong + fLength * 0.5f;
    // Truncated to whole pixels, matching the knob extent used by getClickedPart.
    const float fOffset = std::trunc(fKnob * fLength);
    const float fArrow = myIsVertical ? myButtonSizes[3] : myButtonSizes[2];
    const float fKnobSize = myIsVertical ? myButtonSizes[1] : myButtonSizes[0];
    // A point on the axis at the given distance along it.
    const auto fnAt = [&](float fAlong, float& rX, float& rY) {
        rX = myIsVertical ? svCenter.x : fAlong;
        rY = myIsVertical ? fAlong : svCenter.y;
    };
    float fX = 0.0f;
    float fY = 0.0f;
    if(bButtons)
    {
        fnAt(fStart - fArrow * 0.5f, fX, fY);
        pCache->addSprite(myDecreaseImage.c_str(), fX, fY, fDrawOpacity, 0.0f, fDrawScale, 0.0f, true, nullptr);
        fnAt(fEnd + fArrow * 0.5f, fX, fY);
        pCache->addSprite(myIncreaseImage.c_str(), fX, fY, fDrawOpacity, 0.0f, fDrawScale, 0.0f, true, nullptr);
    }
    float fKnobAlong = fStart + fOffset;
    if(bButtons)
        fKnobAlong = std::min(std::max(fStart + fKnobSize * 0.5f, fKnobAlong), fEnd - fKnobSize * 0.5f);
    fnAt(fKnobAlong, fX, fY);
    if(!strKnob.empty())
        pCache->addSprite(strKnob.c_str(), fX, fY, fDrawOpacity, 0.0f, fDrawScale, 0.0f, true, nullptr);

    const float fBubble = myBubbleValue.getValue();
    // The bubble shows only on horizontal sliders while it is faded in. It sits at the knob's
    // offset, without the clamp applied to the knob.
    if(!myIsVertical && fBubble > 0.0f && !myBubbleImage.empty())
        renderBubble(fStart + fOffset, svCenter.y + myBubbleOffsetY, fValue, fDrawOpacity * fBubble, fDrawScale);

    if(doesPropertyExist(PropertySliderMarkParms))
        renderTickMarks(svCenter, fStart, fEnd, fOpacity);
    postRender(svOrigin, fOpacity, fScale);
}

void UISliderElement::reportMissingImages(bool bHasTrack, bool bHasKnob)
{
    // Set before logging, so the warning is given once.
    myHasReportedMissingImages = true;
    const char* pcsLacks = "has no knob image (PropertyImage), so its value does not show";
    if(!bHasTrack)
        pcsLacks = bHasKnob ? "has no track image (PropertySecondaryImage), so its track is not drawn"
                            : "has no track image (PropertySecondaryImage) and no knob image (PropertyImage), so neither is drawn";
    // Reports where the knob property comes from when the track exists, and otherwise where the
    // track property comes from.
    std::string strWhere = getSourceLocationOf(bHasTrack ? PropertyImage : PropertySecondaryImage);
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "%s%sslider '%s' %s; images are named in the slider's item, its defaults or its skin",
                           strWhere.c_str(), strWhere.empty() ? "" : ": ", getId(), pcsLacks);
}

void UISliderElement::renderBubble(float fX, float fY, float fValue, float fOpacity, float fScale)
{
    DrawingCache* pCache = getDrawingCache();
    pCache->addSprite(myBubbleImage.c_str(), fX, fY, fOpacity, 0.0f, fScale, 0.0f, true, nullptr);

    formatBubbleText(fValue, myScratchString);
    // Black unless PropertySelectedTextColor gives a colour. The alpha always follows the bubble's
    // fade.
    Color colText(0.0f, 0.0f, 0.0f, 1.0f);
    getAsColor(PropertySelectedTextColor, colText);
    colText.a = fOpacity;
    std::string strFont(getFontName());
    // The element's font name comes first, then PropertyFont.
    if(strFont.empty())
        strFont = getStringProp(PropertyFont);
    pCache->addText(myScratchString.c_str(), strFont.c_str(), static_cast<int>(getFontSize()), fX + getNumProp(PropertyTextOffsetX),
                    fY + getNumProp(PropertyTextOffsetY), colText, HorAlignCenter, VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f,
                    true, nullptr, BlendModeNormal, false);
}

void UISliderElement::formatBubbleText(float fValue, std::string& rOut)
{
    // Defaults to "%d".
    const std::string strFormat(doesPropertyExist(PropertyTextFormat) ? getStringProp(PropertyTextFormat) : "%d");
    // Scaled for display only: a value of 0.5 with a scale of 100 shows 50.
    const double dNumber = static_cast<double>(fValue) * myBubbleValueScale;
    if(TextFormatGuard::formatNumber(strFormat.c_str(), dNumber, rOut))
        return;
    // Refused formats show as their own text; drawing runs every frame.
    if(myReportedFormat != strFormat)
    {
        myReportedFormat = strFormat;
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "Slider '%s': PropertyTextFormat \"%s\" must hold one numeric conversion; the bubble shows it as plain text.", getId(),
                               strFormat.c_str());
    }
    rOut = strFormat;
}

void UISliderElement::renderTickMarks(const VeltoCore::SVector2D& svCenter, float fStart, float fEnd, float fOpacity)
{
    const float fSpacing = getNumericEnumPropValue(PropertySliderMarkParms, 0);
    // Every iPeriod-th mark is major. A period of 0, or a missing period entry, makes every mark
    // minor.
    const int iPeriod = getEnumPropCount(PropertySliderMarkParms) > 1 ? static_cast<int>(getNumericEnumPropValue(PropertySliderMarkParms, 1)) : 0;
    if(!(fSpacing > 0.0f))
        return;
    // Closer than a pixel the marks merge into a bar, and a tiny spacing from
    // data would queue sprites without end.
    if(fSpacing < 1.0f)
    {
        if(!myHasReportedTickSpacing)
        {
            myHasReportedTickSpacing = true;
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "Slider '%s': tick mark spacing %g in PropertySliderMarkParms is below one pixel; no tick marks are drawn.", getId(),
                                   static_cast<double>(fSpacing));
        }
        return;
    }
    if(myStartInMiddle)
    {
        // From the middle, two runs go outward, so the middle mark is drawn twice.
        const float fMiddle = (fStart + fEnd) * 0.5f;
        renderTickRun(svCenter, fMiddle, fEnd, fSpacing, iPeriod, fOpacity);
        renderTickRun(svCenter, fMiddle, fStart, fSpacing, iPeriod, fOpacity);
    }
    else
        renderTickRun(svCenter, fStart, fEnd, fSpacing, iPeriod, fOpacity);
}

void UISliderElement::renderTickRun(const VeltoCore::SVector2D& svCenter, float fFrom, float fTo, float fSpacing, int iPeriod, float fOpacity)
{
    DrawingCache* pCache = getDrawingCache();
    const float fOffset = VeltoCore::upToScreen(TickMarkOffset);
    const float fDirection = fTo >= fFrom ? 1.0f : -1.0f;
    // Counted, not summed, so that the last mark lands on the end exactly.
    const int iLast = static_cast<int>(std::floor(std::fabs(fTo - fFrom) / fSpacing + 1e-4f));
    for(int i = 0; i <= iLast; i++)
    {
        const float fAlong = fFrom + fDirection * fSpacing * static_cast<float>(i);
        // With period 4, marks 0, 4, 8 and so on are major, counted from each run's own start.
        const bool bMajor = iPeriod >= 1 && i % iPeriod == 0;
        if(myIsVertical)
        {
            const char* pcsImage = bMajor ? g_pcsTickVerticalMajor : g_pcsTickVerticalMinor;
            // Each mark is drawn on both sides of the axis, TickMarkOffset away once converted to
            // screen units, at scale 1.
            pCache->addSprite(pcsImage, svCenter.x - fOffset, fAlong, fOpacity, 0.0f, 1.0f, 0.0f, true, nullptr);
            pCache->addSprite(pcsImage, svCenter.x + fOffset, fAlong, fOpacity, 0.0f, 1.0f, 0.0f, true, nullptr);
        }
        else
        {
            const char* pcsImage = bMajor ? g_pcsTickHorizontalMajor : g_pcsTickHorizontalMinor;
            pCache->addSprite(pcsImage, fAlong, svCenter.y - fOffset, fOpacity, 0.0f, 1.0f, 0.0f, true, nullptr);
            pCache->addSprite(pcsImage, fAlong, svCenter.y + fOffset, fOpacity, 0.0f, 1.0f, 0.0f, true, nullptr);
        }
    }
}

} // namespace VeltoUI

// The splitter: position, geometry, layout of the two children, snapping,
// input, drawing and layout records.
//
// Sections: construction; position and size rules; geometry; layout;
// snapping; input; drawing; layout records.

#include "StandardUI/UISplitterElement.h"

#include <algorithm>
#include <string>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// The share of the length a snapped splitter keeps for its bar.
constexpr float g_fSplitterSnappedGap = 1.5f;
// Snap buttons: their extent along the bar, their distance from the handle's
// centre, and the correction that centres the pair on the images.
constexpr float g_fSplitterButtonSize = 9.0f;
constexpr float g_fSplitterButtonDistance = 35.0f;
constexpr float g_fSplitterButtonShift = 4.5f;
constexpr float g_fSplitterButtonOpacity = 0.65f;
constexpr float g_fSplitterBarOffset = 0.5f;

bool splitterHasTouch(const std::vector<STouchInfo>& vecTouches)
{
    return !vecTouches.empty();
}
} // namespace

// ==========================================================================
// Construction
// ==========================================================================

UISplitterElement::UISplitterElement(UIPlane* pPlane) : UIElement(pPlane)
{
    UISplitterElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UISplitterElement::~UISplitterElement() = default;

UIElement* UISplitterElement::allocateSelf(UIPlane* pPlane)
{
    return new UISplitterElement(pPlane);
}

void UISplitterElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myBarImage.clear();
    myGripImage.clear();
    mySavedNormalPosition = -1.0f;
    mySnapState = ssNormal;
    myIsButtonPressed = false;
    myIsRestoringLayout = false;
}

void UISplitterElement::postInit()
{
    UIElement::postInit();
    int iImages = getEnumPropCount(PropertySplitterParms);
    myBarImage = iImages > 0 ? getEnumPropValue(PropertySplitterParms, 0) : "";
    myGripImage = iImages > 1 ? getEnumPropValue(PropertySplitterParms, 1) : "";
    myFixedChildIndex = doesPropertyExist(PropertySplitterFixedChildIndex)
                            ? VeltoCore::CheckedNumber::readInt<int, int>(this, PropertySplitterFixedChildIndex, g_limSplitterFixedChild)
                            : -1;
    myIsResizingDisabled = getBoolProp(PropertySplitterDisableResizing);
    myPosition = PositionUnread;
    myIsDragging = false;
}

int UISplitterElement::getElemType() const
{
    return UiElemSplitter;
}

bool UISplitterElement::getIsVertical() const
{
    return getBoolProp(PropertyIsVertical);
}

// ==========================================================================
// Position and size rules
// ==========================================================================

float UISplitterElement::getCurrPositionPerc()
{
    // While a saved layout is being restored and the splitter is snapped, the position from before
    // the snap is reported instead of the snapped one. The restore then works with the normal
    // split.
    if(myIsRestoringLayout && mySnapState != ssNormal)
        return mySavedNormalPosition;
    // Once read, the position is cached in myPosition. The property is read again only while the
    // cache holds PositionUnread, which postInit sets.
    if(myPosition != PositionUnread)
        return myPosition;
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fLength = getIsVertical() ? svBox.x : svBox.y;
    // PropertySplitterPos is a pixel count when it is above 1 and a fraction when it is at most 1.
    // For example, 300 on a box 1200 long along the split axis gives 0.25. The length here is the
    // unscaled box size.
    float fWanted = getNumProp(PropertySplitterPos);
    if(fWanted > 1.0f)
    {
        // Pixels need a length: before the first layout the middle stands in
        // and the property is read again next time.
        if(fLength <= 0.0f)
            return 0.5f;
        fWanted /= fLength;
    }
    // Zero or a negative value falls back to the middle (0.5) before the child limits are applied.
    myPosition = fWanted > 0.0f ? fWanted : 0.5f;
    ensurePositionObeysMinMaxSizes(svBox);
    return myPosition;
}

// For the first and the second child, gives the minimum (bMaxima false) or the maximum extent
// along the split axis. That is the width for a vertical splitter and the height for a horizontal
// one. A missing child leaves 0, which the callers treat as no limit.
void UISplitterElement::getChildLimits(bool bMaxima, float& rFirst, float& rSecond) const
{
    rFirst = 0.0f;
    rSecond = 0.0f;
    bool bVertical = getIsVertical();
    for(int i = 0; i < 2; i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        VeltoCore::SVector2D svLimit;
        if(bMaxima)
            pChild->getMaxDims(svLimit);
        else
            pChild->getMinDims(svLimit);
        (i == 0 ? rFirst : rSecond) = bVertical ? svLimit.x : svLimit.y;
    }
}

// Skipped while snapped, so that a snapped position near 0 or 1 is not pulled back by a child's
// minimum. Minima are applied before maxima, so a maximum wins any conflict between the two.
void UISplitterElement::ensurePositionObeysMinMaxSizes(const VeltoCore::SVector2D& svSize)
{
    if(mySnapState != ssNormal)
        return;
    ensurePositionObeysMinSizes(svSize);
    ensurePositionObeysMaxSizes(svSize);
}

void UISplitterElement::ensurePositionObeysMinSizes(const VeltoCore::SVector2D& svSize)
{
    float fLength = getIsVertical() ? svSize.x : svSize.y;
    if(fLength <= 0.0f || myPosition == PositionUnread)
        return;
    float fMin1 = 0.0f;
    float fMin2 = 0.0f;
    getChildLimits(false, fMin1, fMin2);
    if(fMin1 > 0.0f && fMin1 > fLength * myPosition)
        myPosition = fMin1 / fLength;
    if(fMin2 > 0.0f && fMin2 > fLength * (1.0f - myPosition))
        myPosition = 1.0f - fMin2 / fLength;
    if(fMin1 > 0.0f && fMin2 > 0.0f && fMin1 + fMin2 > fLength)
        myPosition = (fMin1 / fLength + 1.0f - fMin2 / fLength) * 0.5f;
}

// Example with length 1000: at position 0.5 and fMax1 300, the position becomes 0.3. With fMax2
// 400 the second pane would then get 700, so the position becomes 0.6. Because 300 + 400 < 1000,
// the last rule sets (0.3 + 1 - 0.4) * 0.5 = 0.45, splitting the unused length evenly.
void UISplitterElement::ensurePositionObeysMaxSizes(const VeltoCore::SVector2D& svSize)
{
    float fLength = getIsVertical() ? svSize.x : svSize.y;
    if(fLength <= 0.0f || myPosition == PositionUnread)
        return;
    float fMax1 = 0.0f;
    float fMax2 = 0.0f;
    getChildLimits(true, fMax1, fMax2);
    if(fMax1 > 0.0f && fMax1 < fLength * myPosition)
        myPosition = fMax1 / fLength;
    if(fMax2 > 0.0f && fLength * (1.0f - myPosition) > fMax2)
        myPosition = 1.0f - fMax2 / fLength;
    // Only maxima that cannot fill the length together force the middle
    // between them; maxima that exceed it leave the bar free within them.
    if(fMax1 > 0.0f && fMax2 > 0.0f && fMax1 + fMax2 < fLength)
        myPosition = (fMax1 / fLength + 1.0f - fMax2 / fLength) * 0.5f;
}

// Converts pixels to a fraction of the scaled length. For example, 250 on 1000 gives 0.25. Before
// the first layout the length is 0 and the call is ignored. The layout runs as if dragging, so a
// fixed child cannot undo the new size.
void UISplitterElement::setLeftPaneSize(float fPixels)
{
    float fLength = getScaledLength();
    if(fLength <= 0.0f)
        return;
    myPosition = fPixels / fLength;
    VeltoCore::SVector2D svBox;
    getScaledBox(svBox);
    ensurePositionObeysMinMaxSizes(svBox);
    layoutWhileDragging();
}

// ==========================================================================
// Geometry
// ==========================================================================

void UISplitterElement::getScaledBox(VeltoCore::SVector2D& rOut)
{
    // The box size is multiplied by the scale accumulated in getGlobalPosition; the centre it
    // returns is not used.
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fScale);
    getBoxSize(rOut);
    rOut.x *= fScale;
    rOut.y *= fScale;
}

// The length the bar travels along: the box width for a vertical splitter (panes side by side) and
// the height for a horizontal one.
float UISplitterElement::getScaledLength()
{
    VeltoCore::SVector2D svBox;
    getScaledBox(svBox);
    return getIsVertical() ? svBox.x : svBox.y;
}

// Both conditions are needed: a snapped splitter without PropertySplitterDisabledWhenSnapped keeps
// its bar, its buttons and its input.
bool UISplitterElement::getIsHiddenWhileSnapped() const
{
    return mySnapState != ssNormal && getBoolProp(PropertySplitterDisabledWhenSnapped);
}

// The handle is as thick as the grip image across the bar and spans the whole box along it,
// centred on the split. For example, take a vertical splitter 800 wide centred at x 400, scale 1,
// position 0.25 and a grip 6 wide. The handle's x is 200 + 400 - 400 - 3 = 197 and its width is 6.
void UISplitterElement::getHandleRectInScreenCoords(VeltoCore::TRect2D<float>& rOut)
{
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fW = svBox.x * fScale;
    float fH = svBox.y * fScale;
    // Without a grip image there is no handle to grab.
    float fGripW = 0.0f;
    float fGripH = 0.0f;
    Window* pWindow = getParentWindow();
    if(!myGripImage.empty() && pWindow && pWindow->getTextureManager())
    {
        fGripW = static_cast<float>(pWindow->getTextureManager()->getWidth(myGripImage.c_str()));
        fGripH = static_cast<float>(pWindow->getTextureManager()->getHeight(myGripImage.c_str()));
    }
    float fPosition = getCurrPositionPerc();
    if(getIsVertical())
        rOut = VeltoCore::TRect2D<float>(fPosition * fW + svCenter.x - fW * 0.5f - fGripW * 0.5f, svCenter.y - fH * 0.5f, fGripW, fH);
    else
        rOut = VeltoCore::TRect2D<float>(svCenter.x - fW * 0.5f, fPosition * fH + svCenter.y - fH * 0.5f - fGripH * 0.5f, fW, fGripH);
    if(getIsHiddenWhileSnapped())
    {
        rOut.width = 0.0f;
        rOut.height = 0.0f;
    }
}

// Starts from the handle rectangle, keeps its thickness across the bar, and replaces its extent
// along the bar with a fSize-long slot. In design units the far offset is -35 - 4.5 - 4.5 = -44
// and the near one is 35 + 4.5 - 4.5 = 35. So the far button covers centre-44 to centre-35 and the
// near one centre+35 to centre+44.
void UISplitterElement::getButtonRect(bool bTowardFar, VeltoCore::TRect2D<float>& rOut)
{
    getHandleRectInScreenCoords(rOut);
    float fSize = VeltoCore::upToScreen(g_fSplitterButtonSize);
    float fDistance = VeltoCore::upToScreen(g_fSplitterButtonDistance);
    float fShift = VeltoCore::upToScreen(g_fSplitterButtonShift);
    float fOffset = bTowardFar ? -fDistance - fSize * 0.5f - fShift : fDistance + fSize * 0.5f - fShift;
    if(getIsVertical())
    {
        float fCentre = rOut.y + rOut.height * 0.5f;
        rOut.y = fCentre + fOffset;
        rOut.height = fSize;
    }
    else
    {
        float fCentre = rOut.x + rOut.width * 0.5f;
        rOut.x = fCentre + fOffset;
        rOut.width = fSize;
    }
}

void UISplitterElement::getToFarButtonRectInScreenCoords(VeltoCore::TRect2D<float>& rOut)
{
    getButtonRect(true, rOut);
}

void UISplitterElement::getToNearButtonRectInScreenCoords(VeltoCore::TRect2D<float>& rOut)
{
    getButtonRect(false, rOut);
}

// Snapping near hides the first child and snapping far hides the second; in the normal state both
// are shown.
bool UISplitterElement::getIsChildPaneVisible(const UIElement* pChild) const
{
    if(mySnapState == ssNormal)
        return true;
    if(mySnapState == ssNear && pChild == getChildElement(0))
        return false;
    if(mySnapState == ssFar && pChild == getChildElement(1))
        return false;
    return true;
}

// Both limits come from the children combined by the base class, so the splitter itself adds
// nothing for its bar.
void UISplitterElement::getMinDims(VeltoCore::SVector2D& rOut) const
{
    getChildrenMinDims(rOut);
}

void UISplitterElement::getMaxDims(VeltoCore::SVector2D& rOut) const
{
    getChildrenMaxDims(rOut);
}

// ==========================================================================
// Layout
// ==========================================================================

void UISplitterElement::adjustToScreen()
{
    // After the base adjusts the box, the panes are laid out again so they follow the new size.
    UIElement::adjustToScreen();
    autoLayoutChildrenRecursive();
}

// The previous flag is put back, so a real drag still in progress keeps its state after a
// programmatic layout.
void UISplitterElement::layoutWhileDragging()
{
    // The fixed child must not pull the bar back while the user (or the
    // snapping) moves it.
    bool bWasDragging = myIsDragging;
    myIsDragging = true;
    autoLayoutChildrenRecursive();
    myIsDragging = bWasDragging;
}

// The handle rectangle is taken before the fixed child may move the position, so its thickness
// comes from the grip image, not from the new split. Hidden children get no rectangle unless a
// layout is being restored.
void UISplitterElement::autoLayoutChildren()
{
    VeltoCore::SVector2D svBox;
    getScaledBox(svBox);
    VeltoCore::TRect2D<float> rcHandle;
    getHandleRectInScreenCoords(rcHandle);
    UIElement* pFirst = getChildElement(0);
    UIElement* pSecond = getChildElement(1);
    if(!myIsRestoringLayout)
    {
        if(pFirst && !pFirst->getIsVisible())
            pFirst = nullptr;
        if(pSecond && !pSecond->getIsVisible())
            pSecond = nullptr;
    }
    bool bVertical = getIsVertical();
    float fLength = bVertical ? svBox.x : svBox.y;
    float fHandle = bVertical ? rcHandle.width : rcHandle.height;
    // With a fixed child, the position is recomputed from that child's current size so it keeps
    // its size when the splitter is resized. For example, with length 1000, a handle 6 thick and
    // child 0 300 wide: (300 + 3) / 1000 = 0.303. With child 1 at 300 instead: (1000 - 300 - 3) /
    // 1000 = 0.697.
    if(!myIsDragging && !myIsRestoringLayout && fLength > 0.0f)
    {
        VeltoCore::SVector2D svChild;
        if(myFixedChildIndex == 0 && pFirst)
        {
            pFirst->getBoxSize(svChild);
            float fSize = bVertical ? svChild.x : svChild.y;
            if(fSize > 0.0f)
                myPosition = (fSize + fHandle * 0.5f) / fLength;
        }
        else if(myFixedChildIndex == 1 && pSecond)
        {
            pSecond->getBoxSize(svChild);
            float fSize = bVertical ? svChild.x : svChild.y;
            if(fSize > 0.0f)
                myPosition = (fLength - fSize - fHandle * 0.5f) / fLength;
        }
    }
    ensurePositionObeysMinMaxSizes(svBox);
    float fPosition = getCurrPositionPerc();
    // Each pane stops half a handle short of the split. With split 303 and handle 6, the first
    // pane spans 0 to 300 and the second starts at 306 with width box - 306. A hidden handle has
    // thickness 0, so the panes meet at the split.
    float fEdge = fHandle * 0.5f;
    if(bVertical)
    {
        float fSplit = fPosition * svBox.x;
        if(pFirst)
            pFirst->setWindowRect(VeltoCore::TRect2D<float>(0.0f, 0.0f, fSplit - fEdge, svBox.y));
        if(pSecond)
            pSecond->setWindowRect(VeltoCore::TRect2D<float>(fSplit + fEdge, 0.0f, svBox.x - (fSplit + fEdge), svBox.y));
    }
    else
    {
        float fSplit = fPosition * svBox.y;
        if(pFirst)
            pFirst->setWindowRect(VeltoCore::TRect2D<float>(0.0f, 0.0f, svBox.x, fSplit - fEdge));
        if(pSecond)
            pSecond->setWindowRect(VeltoCore::TRect2D<float>(0.0f, fSplit + fEdge, svBox.x, svBox.y - (fSplit + fEdge)));
    }
}

// ==========================================================================
// Snapping
// ==========================================================================

void UISplitterElement::setNewSnapState(SplitterSnapType eState, bool bApply, bool bMarkProperty)
{
    // The normal position is saved only when leaving the normal state, so going from near to far
    // keeps the one from before the first snap. bMarkProperty writes
    // PropertySplitterDisabledWhenSnapped, which hides the bar while snapped and removes the
    // snapped gap. With bApply false only the state changes: visibility and position wait for
    // onSnapStateChanged.
    if(eState == mySnapState)
        return;
    if(mySnapState == ssNormal)
        mySavedNormalPosition = getCurrPositionPerc();
    mySnapState = eState;
    if(bMarkProperty)
        setBoolProp(PropertySplitterDisabledWhenSnapped, eState != ssNormal);
    if(bApply)
        onSnapStateChanged();
}

// The step adds 1 to the state, which relies on near, normal and far being consecutive values in
// that order. One press from near returns to normal, and only a press from normal goes on to far.
void UISplitterElement::snapTowardFarEnd()
{
    if(mySnapState == ssFar)
        return;
    if(mySnapState == ssNormal)
        mySavedNormalPosition = getCurrPositionPerc();
    mySnapState = static_cast<SplitterSnapType>(mySnapState + 1);
    onSnapStateChanged();
}

// The mirror of snapTowardFarEnd: one step back, so from far it returns to normal before a further
// press snaps near.
void UISplitterElement::snapTowardNearEnd()
{
    if(mySnapState == ssNear)
        return;
    if(mySnapState == ssNormal)
        mySavedNormalPosition = getCurrPositionPerc();
    mySnapState = static_cast<SplitterSnapType>(mySnapState - 1);
    onSnapStateChanged();
}

// Applies the state: child visibility first, then the position, then a layout as if dragging, so a
// fixed child cannot pull the bar back.
void UISplitterElement::onSnapStateChanged()
{
    if(UIElement* pFirst = getChildElement(0))
        pFirst->setIsVisible(mySnapState != ssNear);
    if(UIElement* pSecond = getChildElement(1))
        pSecond->setIsVisible(mySnapState != ssFar);
    if(mySnapState != ssNormal)
    {
        float fLength = getScaledLength();
        float fGap = 0.0f;
        // Without PropertySplitterDisabledWhenSnapped, the snapped bar stays visible by keeping a
        // gap of 1.5 design units. On a length of 600, assuming that converts to 1.5, the gap is
        // 0.0025, giving position 0.0025 (near) or 0.9975 (far). With the property set the gap is
        // 0 and the position is exactly 0 or 1.
        if(!getBoolProp(PropertySplitterDisabledWhenSnapped) && fLength > 0.0f)
            fGap = VeltoCore::upToScreen(g_fSplitterSnappedGap) / fLength;
        myPosition = mySnapState == ssNear ? fGap : 1.0f - fGap;
    }
    else if(mySavedNormalPosition >= 0.0f)
        myPosition = mySavedNormalPosition;
    layoutWhileDragging();
}

// ==========================================================================
// Input
// ==========================================================================

void UISplitterElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    // Each press clears both flags first, so a drag or a button press never outlives the press
    // that began it.
    UIElement::onPressed(vecTouches);
    myIsButtonPressed = false;
    myIsDragging = false;
    if(getIsHiddenWhileSnapped() || !getIsEnabled() || !splitterHasTouch(vecTouches))
        return;
    VeltoCore::SVector2D svTouch(vecTouches.front().x, vecTouches.front().y);
    VeltoCore::TRect2D<float> rcButton;
    getToFarButtonRectInScreenCoords(rcButton);
    bool bOnButton = rcButton.contains(svTouch);
    getToNearButtonRectInScreenCoords(rcButton);
    bOnButton = bOnButton || rcButton.contains(svTouch);
    // Buttons are tested before the handle, so a button overlapping the grip wins. They also work
    // while snapped, which is how a snapped splitter is brought back.
    if(bOnButton)
    {
        myIsButtonPressed = true;
        return;
    }
    if(mySnapState != ssNormal || myIsResizingDisabled)
        return;
    VeltoCore::TRect2D<float> rcHandle;
    getHandleRectInScreenCoords(rcHandle);
    if(!rcHandle.contains(svTouch))
        return;
    // Later moves are measured from this start point and start fraction rather than added up step
    // by step, so rounding does not accumulate.
    myIsDragging = true;
    myDragStartPoint = svTouch;
    myDragStartPosition = getCurrPositionPerc();
}

// Example: start position 0.4, pointer moved 50 along the split axis on a scaled length of 1000,
// giving 0.45 before the limits. The layout keeps myIsDragging set, so a fixed child does not
// override the drag.
void UISplitterElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    if(!myIsDragging || getIsHiddenWhileSnapped() || !splitterHasTouch(vecTouches))
        return;
    float fLength = getScaledLength();
    if(fLength <= 0.0f)
        return;
    const STouchInfo& rTouch = vecTouches.front();
    float fMoved = getIsVertical() ? rTouch.x - myDragStartPoint.x : rTouch.y - myDragStartPoint.y;
    myPosition = myDragStartPosition + fMoved / fLength;
    VeltoCore::SVector2D svBox;
    getScaledBox(svBox);
    ensurePositionObeysMinMaxSizes(svBox);
    autoLayoutChildrenRecursive();
}

// A snap fires only if the press began on a button and the release lands on either button.
// Pressing far and releasing on near snaps near. Releasing elsewhere cancels.
void UISplitterElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    if(getIsHiddenWhileSnapped())
        return;
    if(myIsButtonPressed && splitterHasTouch(vecTouches))
    {
        VeltoCore::SVector2D svTouch(vecTouches.front().x, vecTouches.front().y);
        VeltoCore::TRect2D<float> rcFar;
        VeltoCore::TRect2D<float> rcNear;
        getToFarButtonRectInScreenCoords(rcFar);
        getToNearButtonRectInScreenCoords(rcNear);
        if(rcFar.contains(svTouch))
            snapTowardFarEnd();
        else if(rcNear.contains(svTouch))
            snapTowardNearEnd();
    }
    myIsDragging = false;
    myIsButtonPressed = false;
}

// A drag ends as soon as the pointer leaves, so a move outside cannot resize the panes.
void UISplitterElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    myIsDragging = false;
}

// The cursor is recomputed on every glide, because the arrow over the buttons and the sizing
// cursor elsewhere depend on the pointer position.
void UISplitterElement::onCursorGlide(std::vector<STouchInfo>& /*vecTouches*/)
{
    invalidateAndUpdateCursor();
}

// The buttons are only looked for when a grip image exists and the window is initialised.
// Otherwise, and away from the buttons, the whole element shows the sizing cursor across the bar:
// horizontal sizing for a vertical splitter.
CursorType UISplitterElement::getOwnCursorType() const
{
    if(myIsResizingDisabled)
        return CursorArrow;
    Window* pWindow = getParentWindow();
    if(pWindow && pWindow->getIsInitialized() && !myGripImage.empty())
    {
        // The geometry reads the blended position, which caches: the
        // answer itself does not change the splitter.
        auto* pSelf = const_cast<UISplitterElement*>(this);
        const VeltoCore::SVector2D& svPointer = pWindow->getCursorPos();
        VeltoCore::TRect2D<float> rcButton;
        pSelf->getToFarButtonRectInScreenCoords(rcButton);
        if(rcButton.contains(svPointer))
            return CursorArrow;
        pSelf->getToNearButtonRectInScreenCoords(rcButton);
        if(rcButton.contains(svPointer))
            return CursorArrow;
    }
    return getIsVertical() ? CursorHorSizing : CursorVertSizing;
}

// While dragging, any hit inside the splitter is answered with the splitter itself, so moves over
// a child pane keep reaching onMouseMove. Outside the splitter the base's null stays.
UIElement* UISplitterElement::getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                          float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells)
{
    UIElement* pFound = UIElement::getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells);
    if(pFound && myIsDragging)
        return this;
    return pFound;
}

// ==========================================================================
// Drawing
// ==========================================================================

void UISplitterElement::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // A hidden bar, or no drawing cache, leaves only the base's drawing.
    Window* pWindow = getParentWindow();
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    if(getIsHiddenWhileSnapped() || !pCache)
    {
        UIElement::postRender(svOrigin, fOpacity, fScale);
        return;
    }
    // The opacity given here already holds the element's own.
    float fOwnOpacity = fOpacity;
    bool bVertical = getIsVertical();
    VeltoCore::TRect2D<float> rcHandle;
    getHandleRectInScreenCoords(rcHandle);
    float fX = rcHandle.x + rcHandle.width * 0.5f;
    float fY = rcHandle.y + rcHandle.height * 0.5f;
    // A vertical bar whose first child is fixed is drawn half a design unit further right.
    if(bVertical && myFixedChildIndex == 0)
        fX += VeltoCore::upToScreen(g_fSplitterBarOffset);

    TextureManager* pTextures = pWindow->getTextureManager();
    if(!myBarImage.empty())
    {
        // The bar image is stretched along the bar to the handle's length. For example, a vertical
        // bar image 32 high and a handle 640 high give a y scale of 20. A zero-length image or a
        // near-zero factor falls back to 1.
        float fBarLength = static_cast<float>(bVertical ? pTextures->getHeight(myBarImage.c_str()) : pTextures->getWidth(myBarImage.c_str()));
        float fStretch = fBarLength > 0.0f ? (bVertical ? rcHandle.height : rcHandle.width) / fBarLength : 1.0f;
        if(fStretch < 1e-6f)
            fStretch = 1.0f;
        pCache->addSprite(myBarImage.c_str(), fX, fY, fOwnOpacity, 0.0f, bVertical ? 1.0f : fStretch, bVertical ? fStretch : 1.0f, 1.0f,
                          true, nullptr, false, nullptr);
    }
    if(!myGripImage.empty())
        pCache->addSprite(myGripImage.c_str(), fX, fY, fOwnOpacity, 0.0f, 1.0f, 1.0f, 1.0f, true, nullptr, false, nullptr);

    VeltoCore::TRect2D<float> rcFar;
    VeltoCore::TRect2D<float> rcNear;
    getToFarButtonRectInScreenCoords(rcFar);
    getToNearButtonRectInScreenCoords(rcNear);
    float fNudge = VeltoCore::upToScreen(g_fSplitterBarOffset);
    // Both snap buttons are drawn at their rectangle centres at 65% of the element's opacity. Only
    // the far one is nudged back by the bar offset, across the bar.
    float fButtonOpacity = fOwnOpacity * g_fSplitterButtonOpacity;
    pCache->addSprite(bVertical ? "tinyElems:25" : "tinyElems:27", rcFar.x + rcFar.width * 0.5f - (bVertical ? fNudge : 0.0f),
                      rcFar.y + rcFar.height * 0.5f - (bVertical ? 0.0f : fNudge), fButtonOpacity, 0.0f, 1.0f, 1.0f, 1.0f, true, nullptr, false,
                      nullptr);
    pCache->addSprite(bVertical ? "tinyElems:26" : "tinyElems:28", rcNear.x + rcNear.width * 0.5f, rcNear.y + rcNear.height * 0.5f,
                      fButtonOpacity, 0.0f, 1.0f, 1.0f, 1.0f, true, nullptr, false, nullptr);
    // The base's drawing runs after the splitter's sprites.
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

// ==========================================================================
// Layout records
// ==========================================================================

void UISplitterElement::saveCoreInfoInto(VeltoCore::TResourceItem<int, int>* pItem) const
{
    // A position never read is recorded as the middle. The snap state and the fixed child index
    // are stored as numbers and read back as integers by loadCoreInfoFrom.
    if(!pItem)
        return;
    float fPosition = myPosition == PositionUnread ? 0.5f : myPosition;
    pItem->setNumProp(PropertySvSplitterPercPos, fPosition);
    pItem->setBoolProp(PropertyIsVertical, getIsVertical());
    pItem->setNumProp(PropertySvSplitterSnapState, static_cast<float>(mySnapState));
    pItem->setNumProp(PropertySvSplitterSavedNormalPos, mySavedNormalPosition);
    pItem->setNumProp(PropertySvSplitterFixedChildIndex, static_cast<float>(myFixedChildIndex));
}

// Loading only sets fields; nothing here changes child visibility or lays out. The loaded position
// replaces the cached one, so PropertySplitterPos is not read again.
void UISplitterElement::loadCoreInfoFrom(const VeltoCore::TResourceItem<int, int>* pItem)
{
    if(!pItem)
        return;
    // A record the splitter wrote holds every field; one that lacks some
    // (written by hand or by an older program) loads 0 for each.
    std::string strMissing;
    const int aiFields[] = {PropertySvSplitterPercPos, PropertySvSplitterSnapState, PropertySvSplitterSavedNormalPos,
                            PropertySvSplitterFixedChildIndex};
    const char* const apcsNames[] = {"PropertySvSplitterPercPos", "PropertySvSplitterSnapState", "PropertySvSplitterSavedNormalPos",
                                     "PropertySvSplitterFixedChildIndex"};
    for(int i = 0; i < 4; i++)
    {
        if(pItem->doesPropertyExist(aiFields[i]))
            continue;
        // Builds a comma-separated list for the warning, for example "PropertySvSplitterSnapState,
        // PropertySvSplitterFixedChildIndex".
        strMissing += strMissing.empty() ? "" : ", ";
        strMissing += apcsNames[i];
    }
    if(!strMissing.empty())
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UISplitterElement::loadCoreInfoFrom: the record for '%s' lacks %s; each reads 0.",
                               getId(), strMissing.c_str());
    // A hand-edited or damaged record may hold nan, 1e30 or 2^31: each field
    // is brought into its range before it becomes a state or an index.
    myPosition = VeltoCore::CheckedNumber::readFloat(pItem, PropertySvSplitterPercPos, g_limSplitterPosition);
    mySnapState = static_cast<SplitterSnapType>(VeltoCore::CheckedNumber::readInt(pItem, PropertySvSplitterSnapState, g_limSplitterSnapState));
    mySavedNormalPosition = VeltoCore::CheckedNumber::readFloat(pItem, PropertySvSplitterSavedNormalPos, g_limSplitterSavedPosition);
    myFixedChildIndex = VeltoCore::CheckedNumber::readInt(pItem, PropertySvSplitterFixedChildIndex, g_limSplitterFixedChild);
}

} // namespace VeltoUI

/*
 * Provides a circular slider whose value is an angle in degrees, kept in myProgress as a share of
 * a full turn. Pointer handlers turn the first touch into an angle around the element's centre.
 * That centre is built from myLastRenderOrigin, so hit results follow the most recent render. A
 * press on a slider linked to a target opens one undo block on the linked element, which release,
 * leaving or destruction closes through finishUndo. render draws the background, a
 * counter-clockwise pie for the progress, an optional marker on the ring at the same angle, and a
 * cap rotated to it.
 */
#include "StandardUI/UIRoundSliderElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/UISliderElement.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/BasicMath.h"

namespace VeltoUI
{

namespace
{
constexpr float g_fRoundSliderTiny = 1e-6f;
constexpr float g_fFullTurn = 360.0f;
} // namespace

UIRoundSliderElement::UIRoundSliderElement() : AnimSequenceAddon(PropertySecondaryImage)
{
}

UIRoundSliderElement::UIRoundSliderElement(UIPlane* pPlane) : UIElement(pPlane), AnimSequenceAddon(PropertySecondaryImage)
{
    UIRoundSliderElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIRoundSliderElement::~UIRoundSliderElement()
{
    // Closes an undo block left open by a press that never saw a release or a leave.
    finishUndo();
}

UIElement* UIRoundSliderElement::allocateSelf(UIPlane* pPlane)
{
    return new UIRoundSliderElement(pPlane);
}

int UIRoundSliderElement::getElemType() const
{
    return UiElemRoundSlider;
}

void UIRoundSliderElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    AnimSequenceAddon::onAllocated(PropertySecondaryImage);
    // Starts at a quarter turn, which is 90 degrees, pointing up on the screen.
    myProgress = 0.25f;
    myLastRenderOrigin = VeltoCore::SVector2D();
    // -1 means no undo block is open. finishUndo and onPressed rely on this sign test.
    myUndoBlockId = -1;
}

void UIRoundSliderElement::resetEvalCache(bool bRecursive)
{
    UIElement::resetEvalCache(bRecursive);
    AnimSequenceAddon::resetEvalCache();
}

// --- Value ---------------------------------------------------------------------------------

void UIRoundSliderElement::setValue(float fDegrees)
{
    setValueInternal(fDegrees, nullptr, false, false);
}

void UIRoundSliderElement::setValueInternal(float fDegrees, UIElement* /*pSource*/, bool /*bFlag*/, bool bRefreshFlag)
{
    // NaN and infinities become 0 degrees.
    if(!std::isfinite(fDegrees))
        fDegrees = 0.0f;
    // Negative angles wrap into [0, 360): -90 gives fmod -90, plus 360 is 270, which is progress
    // 0.75. Angles above 360 are not wrapped, and the clamp below caps them at progress 1.
    if(fDegrees < 0.0f)
    {
        fDegrees = std::fmod(fDegrees, g_fFullTurn);
        if(fDegrees < 0.0f)
            fDegrees += g_fFullTurn;
    }
    myProgress = std::clamp(fDegrees / g_fFullTurn, 0.0f, 1.0f);
    // The base receives the degrees after the wrap, not the clamped progress.
    UIElement::changeValueTo(fDegrees, nullptr, false, bRefreshFlag);
}

void UIRoundSliderElement::changeValueTo(float fValue, UIElement* /*pSource*/, bool /*bFlag*/, bool bRefreshFlag)
{
    // Ignored while myIsChangingValue is set, so a change already in progress is not applied
    // again.
    if(myIsChangingValue)
        return;
    setValueInternal(fValue, nullptr, false, bRefreshFlag);
}

float UIRoundSliderElement::getNewProgressFromGlobalPoint(const VeltoCore::SVector2D& svPoint)
{
    VeltoCore::SVector2D svLocal;
    getLocalPosition(svLocal, nullptr, nullptr);
    // The offset from the centre as last rendered, in double for the angle maths.
    double dX = static_cast<double>(svPoint.x) - (myLastRenderOrigin.x + svLocal.x);
    double dY = static_cast<double>(svPoint.y) - (myLastRenderOrigin.y + svLocal.y);
    const double dLength = std::hypot(dX, dY);
    // A point on the centre, or a NaN or infinite distance, has no angle and gives 0. Written as
    // !(>=) so that NaN is also caught.
    if(!(dLength >= g_fRoundSliderTiny) || !std::isfinite(dLength))
        return 0.0f;
    // y grows downwards: up on the screen is 90 degrees.
    double dAngle = std::atan2(-dY / dLength, dX / dLength) * 180.0 / M_PI;
    // atan2 returns (-180, 180]: a point straight below gives -90, which becomes 270, that is
    // 0.75.
    if(dAngle < 0.0)
        dAngle += g_fFullTurn;
    if(std::fabs(dAngle) < g_fRoundSliderTiny)
        dAngle = 0.0;
    // Caps the share at 1 in case rounding yields a full turn or just above it.
    return std::min(1.0f, static_cast<float>(dAngle / g_fFullTurn));
}

// --- Input ---------------------------------------------------------------------------------

void UIRoundSliderElement::finishUndo()
{
    // Only a non-negative id is an open block. The id is reset either way, so repeated calls are
    // harmless.
    if(myUndoBlockId >= 0)
        UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, getParentWindow(), nullptr, nullptr);
    myUndoBlockId = -1;
}

void UIRoundSliderElement::sendDragEvent(int iEventId)
{
    // Drag events go out only when a linked element with a valid target exists.
    if(getLinkedToElementWithValidTarget())
        EventManager::getInstance()->sendEvent(iEventId, this);
}

void UIRoundSliderElement::takeValueAt(const std::vector<STouchInfo>& vecTouches, bool bRefreshFlag)
{
    // Only the first touch counts. Every caller checks that the vector is not empty first.
    myProgress = getNewProgressFromGlobalPoint(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y));
    // The base receives degrees, for example progress 0.75 is 270.
    UIElement::changeValueTo(myProgress * g_fFullTurn, nullptr, false, bRefreshFlag);
}

void UIRoundSliderElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    // The base handler still runs for disabled sliders and empty touch lists.
    if(vecTouches.empty() || !myIsEnabled)
        return;
    if(UIElement* pLinked = getLinkedToElementWithValidTarget())
    {
        // One undo step per press: the linked element's state before it.
        finishUndo();
        myUndoBlockId = pLinked->addUndoItemForSelfChange();
        sendDragEvent(evValueDragBegin);
    }
    if(UIPlane* pPlane = getUIPlane())
        pPlane->setCaptureElement(this);
    // A press sets the value at once, so clicking anywhere on the ring jumps there.
    takeValueAt(vecTouches, false);
}

void UIRoundSliderElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    if(myIsEnabled && !vecTouches.empty())
        takeValueAt(vecTouches, true);
}

void UIRoundSliderElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    if(myIsEnabled && !vecTouches.empty())
    {
        takeValueAt(vecTouches, false);
        // Releases capture only when this element holds it.
        if(UIPlane* pPlane = getUIPlane(); pPlane && pPlane->getCaptureElement() == this)
            pPlane->setCaptureElement(nullptr);
        sendDragEvent(evValueDragEnd);
    }
    // The undo block is closed even when the slider is disabled or the release has no touches.
    finishUndo();
}

void UIRoundSliderElement::onMouseEnter(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseEnter(vecTouches);
    if(myIsEnabled)
        sendDragEvent(evValueDragBegin);
}

void UIRoundSliderElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    if(myIsEnabled)
        sendDragEvent(evValueDragEnd);
    finishUndo();
}

// --- Drawing -------------------------------------------------------------------------------

void UIRoundSliderElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // preRender is matched by postRender on every path out of this method.
    preRender(svOrigin, fOpacity, fScale);
    DrawingCache* pCache = getDrawingCache();
    TextureManager* pTextures = getTextureManager();
    // Stored before the early exit, so hit testing always uses the latest origin.
    myLastRenderOrigin = svOrigin;
    if(!pCache || !pTextures)
    {
        postRender(svOrigin, fOpacity, fScale);
        return;
    }
    std::string strPie;
    getFullTopAnimName(strPie);
    std::string strBackground;
    getFullBaseAnimName(strBackground);

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    const float fDrawOpacity = fOpacity * fLocalOpacity;
    // The local offset is scaled by the incoming scale only when there is a parent.
    if(getParent())
    {
        svLocal.x *= fScale;
        svLocal.y *= fScale;
    }
    const VeltoCore::SVector2D svCenter(svOrigin.x + svLocal.x, svOrigin.y + svLocal.y);
    const float fDrawScale = fLocalScale * fScale;
    // The pie radius comes from the pie image's file width: 200 px at scale 1 gives 100.
    const float fRadius = fDrawScale * static_cast<float>(pTextures->getFileWidth(strPie.c_str())) * 0.5f;

    if(!strBackground.empty())
        pCache->addSprite(strBackground.c_str(), svCenter.x, svCenter.y, fDrawOpacity, 0.0f, fDrawScale, 0.0f, true, nullptr);
    // Wound counter-clockwise on the screen from the right, as the pointer
    // angles are read. Without an image there is no pie (an untextured one
    // would take whatever texture is bound).
    if(!strPie.empty())
        RenderUtils::renderCircularProgress(pCache, myProgress, strPie.c_str(), svCenter.x, svCenter.y, fRadius, fDrawOpacity, 0.0f, g_fFullTurn, false,
                                            VeltoCore::OrientationCounterClockwise, nullptr);

    // The angle, kept within a turn, is shared by the pie end, the marker and the cap.
    const float fAngle = VeltoCore::BasicMath::wrapDegrees(myProgress * g_fFullTurn);
    if(doesPropertyExist(PropertyObjThirdAnim))
    {
        std::string strMarker(getStringProp(PropertyObjThirdAnim));
        int iPieWidth = 0;
        int iPieHeight = 0;
        int iMarkerWidth = 0;
        int iMarkerHeight = 0;
        UISliderElement::getImageRealSize(pTextures, strPie, iPieWidth, iPieHeight);
        UISliderElement::getImageRealSize(pTextures, strMarker, iMarkerWidth, iMarkerHeight);
        // The marker centre sits this far out, so its outer edge meets the pie's edge: a 200 px
        // pie and a 20 px marker give 90.
        const float fRing = static_cast<float>(iPieWidth - iMarkerWidth) * 0.5f;
        // Up on the screen is y decreasing: the marker sits where the pie ends.
        pCache->addSprite(strMarker.c_str(), svCenter.x + VeltoCore::BasicMath::cosDeg(fAngle) * fRing,
                          svCenter.y - VeltoCore::BasicMath::sinDeg(fAngle) * fRing, fDrawOpacity, fAngle, fDrawScale, 0.0f, true, nullptr);
    }
    if(doesPropertyExist(PropertyCapImage))
        pCache->addSprite(getStringProp(PropertyCapImage), svCenter.x, svCenter.y, fDrawOpacity, fAngle, fDrawScale, 0.0f, true, nullptr);
    postRender(svOrigin, fOpacity, fScale);
}

} // namespace VeltoUI

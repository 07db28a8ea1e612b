/*
 * Draws a pie-shaped progress indicator. A progress value is placed between a min and a max,
 * turned into a fraction, multiplied by an animated reveal share, and passed to the circular
 * progress renderer, with an optional cap image centred on top. setProgress stores the target and
 * sets the reveal, or animates it toward 1. onPreRenderChildren reads the reveal each frame and
 * draws through renderProgressAnimInternal.
 */
#include "StandardUI/UIRoundProgressElement.h"

#include <cmath>
#include <string>

#include "Animation/AnimOverActionType.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

namespace
{
// A min-to-max range no wider than this counts as empty, and nothing is drawn for it.
constexpr float g_fRoundProgressEmptyRange = 1e-6f;
} // namespace

UIRoundProgressElement::UIRoundProgressElement(UIPlane* pPlane) : UIElement(pPlane)
{
    // The qualified call sets this class's defaults (and, through it, the base's) while the object
    // is being constructed.
    UIRoundProgressElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIRoundProgressElement::~UIRoundProgressElement() = default;

UIElement* UIRoundProgressElement::allocateSelf(UIPlane* pPlane)
{
    return new UIRoundProgressElement(pPlane);
}

int UIRoundProgressElement::getElemType() const
{
    return UiElemRoundProgress;
}

void UIRoundProgressElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myMinProgress = 0.0f;
    myMaxProgress = 1.0f;
    myProgress = 0.0f;
    // The drawn fraction is multiplied by the reveal, so nothing shows until setProgress raises
    // it.
    myRevealValue.setNonAnimValue(0.0f);
}

void UIRoundProgressElement::setProgress(float fProgress, bool bAnimate, float fDuration, bool bFromCurrent, float /*fUnused*/)
{
    myProgress = fProgress;
    if(!bAnimate)
    {
        // Without animation the whole progress shows at once.
        myRevealValue.setNonAnimValue(1.0f);
        return;
    }
    // Zero or negative durations fall back to DefaultRevealSeconds.
    const float fSeconds = fDuration > 0.0f ? fDuration : DefaultRevealSeconds;
    if(bFromCurrent)
    {
        const float fNow = myRevealValue.getValue();
        // The time is scaled by the share still to reveal, so the speed matches a full reveal: a
        // reveal at 0.4 with 2 s left takes 1.2 s.
        myRevealValue.setAnimation(fNow, 1.0f, (1.0f - fNow) * fSeconds, getClockType(), aoaNone, nullptr, 0.0f);
    }
    else
        myRevealValue.setAnimation(0.0f, 1.0f, fSeconds, getClockType(), aoaNone, nullptr, 0.0f);
}

void UIRoundProgressElement::stopCurrProgAnim()
{
    // Freezes the reveal where it is, so the pie keeps showing its partial share.
    myRevealValue.setNonAnimValue(myRevealValue.getValue());
}

void UIRoundProgressElement::onPreRenderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    UIElement::onPreRenderChildren(svOrigin, fOpacity, fScale);
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, nullptr);
    const float fDrawOpacity = fOpacity * fLocalOpacity;
    const VeltoCore::SVector2D svCenter(svOrigin.x + svLocal.x, svOrigin.y + svLocal.y);
    renderProgressAnimInternal(svCenter, myRevealValue.getValue(), fDrawOpacity, fScale);
    if(doesPropertyExist(PropertyCapImage))
        pCache->addSprite(getStringProp(PropertyCapImage), svCenter.x, svCenter.y, fDrawOpacity, 0.0f, fScale, 0.0f, true, nullptr);
}

void UIRoundProgressElement::renderProgressAnimInternal(const VeltoCore::SVector2D& svCenter, float fShare, float fOpacity, float fScale)
{
    const float fRange = myMaxProgress - myMinProgress;
    if(std::fabs(fRange) <= g_fRoundProgressEmptyRange)
        return;
    // With min 0, max 10, progress 5 and a reveal of 0.5, this gives 0.5 * 0.5 = 0.25 of the pie.
    const float fFraction = (myProgress - myMinProgress) / fRange * fShare;
    // A NaN or infinite fraction (for example from a NaN progress) draws nothing.
    if(!std::isfinite(fFraction))
        return;
    // Without an image there is no pie (an untextured one would take
    // whatever texture is bound).
    std::string strImage(getStringProp(PropertyObjThirdAnim));
    TextureManager* pTextures = getTextureManager();
    if(strImage.empty() || !pTextures)
        return;
    // The radius is half the image file's width at this scale: a 64 px image at scale 1.5 gives
    // 48.
    const float fRadius = static_cast<float>(pTextures->getFileWidth(strImage.c_str())) * fScale * 0.5f;
    // The pie starts at PieStartDegrees, can cover a full turn, and is wound clockwise.
    RenderUtils::renderCircularProgress(getDrawingCache(), fFraction, strImage.c_str(), svCenter.x, svCenter.y, fRadius, fOpacity, PieStartDegrees, 360.0f,
                                        false, VeltoCore::OrientationClockwise, nullptr);
}

} // namespace VeltoUI

/*
 * Sizes a popup to fit its text and draws an optional nose sprite on one edge. The text is taken
 * from this element or from the element named by the measure-source path. Its measured size gets
 * the top image's corner size plus both paddings, and the definition's width and height act as
 * minimums. onPostUpdateChildData writes that size into the width and height properties, clears
 * the eval cache and then calls adjustToScreen. postRender draws the third-anim sprite at the box
 * edge named by the popup position property, rotated for that side.
 */
#include "StandardUI/UIPopupElement.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "UI/UIPlane.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/MapStringToType.h"

namespace VeltoUI
{

UIPopupElement::UIPopupElement(UIPlane* pPlane) : UIElement(pPlane)
{
    UIPopupElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIElement* UIPopupElement::allocateSelf(UIPlane* pPlane)
{
    return new UIPopupElement(pPlane);
}

void UIPopupElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
}

int UIPopupElement::getElemType() const
{
    return UiElemPopup;
}

void UIPopupElement::getTotalPadding(VeltoCore::SVector2D& rOut)
{
    // Both corner sizes stay zero when there is no texture manager or no top image, so the padding
    // is then only the two property paddings.
    int iCornerW = 0;
    int iCornerH = 0;
    std::string strImage;
    getFullTopAnimName(strImage);
    if(TextureManager* pTextures = getTextureManager())
        if(!strImage.empty())
            pTextures->getCornerSize(strImage.c_str(), iCornerW, iCornerH);
    // The corner size is added once, while each padding is added twice, once per side. Example:
    // corner width 12 and horizontal padding 4 give 12 + 2*4 = 20.
    rOut.x = static_cast<float>(iCornerW) + 2.0f * getNumProp(PropertyUioPaddingHor);
    rOut.y = static_cast<float>(iCornerH) + 2.0f * getNumProp(PropertyUioPaddingVert);
}

// Returns false, leaving rOut untouched, when the measuring element has no text property; the
// caller then keeps its current size.
bool UIPopupElement::getContentSize(VeltoCore::SVector2D& rOut)
{
    UIElement* pSource = this;
    // A path that resolves to no element falls back to measuring this element.
    if(doesPropertyExist(PropertyUioMeasureSource))
        if(UIElement* pFound = getElementAtPath(getStringProp(PropertyUioMeasureSource)))
            pSource = pFound;
    if(!pSource->doesPropertyExist(PropertyText))
        return false;
    std::string strText;
    pSource->getTextAsString(strText, nullptr);
    std::string strFont(pSource->getFontName());
    const int iSize = static_cast<int>(pSource->getFontSize());
    // A negative text width means the flexible width is not computed yet; it is made valid first
    // so the measurement wraps at a real width.
    if(pSource->getTextWidth() < 0.0f)
        pSource->ensureFlexibleWidthValid();
    VeltoCore::SVector2D svSize;
    RenderUtils::measureTextRough(getDrawingCache(), strText.c_str(), strFont.c_str(), iSize, pSource->getTextWidth(), svSize);
    VeltoCore::SVector2D svPadding;
    getTotalPadding(svPadding);
    svSize.x += svPadding.x;
    svSize.y += svPadding.y;
    // Positive definition sizes are lower bounds only. Example: measured width 80 with definition
    // width 120 gives 120, while a definition width of 0 leaves 80.
    if(Item* pDefinition = getOwnDefinition())
    {
        const float fDefWidth = pDefinition->getNumProp(PropertyWidth);
        const float fDefHeight = pDefinition->getNumProp(PropertyHeight);
        if(fDefWidth > 0.0f && fDefWidth > svSize.x)
            svSize.x = fDefWidth;
        if(fDefHeight > 0.0f && fDefHeight > svSize.y)
            svSize.y = fDefHeight;
    }
    rOut = svSize;
    return true;
}

void UIPopupElement::onPostUpdateChildData()
{
    VeltoCore::SVector2D svSize;
    if(!getContentSize(svSize))
        return;
    setNumProp(PropertyWidth, svSize.x);
    setNumProp(PropertyHeight, svSize.y);
    // The eval cache is reset after the new size is written, so adjustToScreen works from the new
    // width and height rather than cached values.
    resetEvalCache(true);
    adjustToScreen();
}

void UIPopupElement::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // The base drawing runs first, so the nose is drawn on top of the popup body.
    UIElement::postRender(svOrigin, fOpacity, fScale);
    if(!doesPropertyExist(PropertyObjThirdAnim))
        return;
    // A position string that maps to no side falls back to SideTop.
    const SideType eSide = VeltoCore::mapStringToType(getStringProp(PropertyPopupPosition), g_pcsSideStrings, SideTop);
    const VeltoCore::SVector2D svOffset(getNumProp(PropertyObjThirdAnimOffsetX), getNumProp(PropertyObjThirdAnimOffsetY));
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    VeltoCore::SVector2D svCenter;
    getGlobalPosition(svCenter, nullptr, nullptr);
    std::string strNose(getStringProp(PropertyObjThirdAnim));
    drawNose(getDrawingCache(), strNose.c_str(), svCenter, svBox, svOffset, fOpacity, fScale, eSide);
}

// The sprite is drawn at the box centre, moved half the box size toward the chosen side, plus the
// offset. For SideTop the y offset is negated and for SideLeft the x offset is negated. Example:
// SideRight, box 200x100, centre (300,200), offset (4,0) draws at (404,200) rotated 90.
void UIPopupElement::drawNose(DrawingCache* pCache, const char* pcsAnim, const VeltoCore::SVector2D& svCenter, const VeltoCore::SVector2D& svBoxSize,
                              const VeltoCore::SVector2D& svOffset, float fOpacity, float fScale, SideType eSide)
{
    // A missing cache or a null or empty animation name draws nothing.
    if(!pCache || !pcsAnim || !pcsAnim[0])
        return;
    float fSignX = 1.0f;
    float fSignY = 1.0f;
    VeltoCore::SVector2D svShift(0.0f, 0.0f);
    float fRotation = 0.0f;
    switch(eSide)
    {
    case SideTop:
        svShift.y = svBoxSize.y / 2.0f;
        fRotation = 180.0f;
        fSignY = -1.0f;
        break;
    case SideBottom:
        svShift.y = -svBoxSize.y / 2.0f;
        break;
    case SideRight:
        svShift.x = svBoxSize.x / 2.0f;
        fRotation = 90.0f;
        break;
    case SideLeft:
        svShift.x = -svBoxSize.x / 2.0f;
        fRotation = 270.0f;
        fSignX = -1.0f;
        break;
    // Any other side value draws at the centre plus the offset, with no rotation.
    default:
        break;
    }
    pCache->addSprite(pcsAnim, svCenter.x + svShift.x + fSignX * svOffset.x, svCenter.y + svShift.y + fSignY * svOffset.y, fOpacity, fRotation,
                      fScale, 1.0f, true, nullptr);
}

} // namespace VeltoUI

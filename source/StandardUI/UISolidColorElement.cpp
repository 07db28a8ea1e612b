/*
 * Draws a filled rectangle in the element's back colour, centred on its local position and sized
 * by its box, then its text, its children and post-render work, in that order, so text and
 * children appear over the fill.
 */
#include "StandardUI/UISolidColorElement.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "UI/UIPlane.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

UISolidColorElement::UISolidColorElement(UIPlane* pPlane) : UIElement(pPlane)
{
    UISolidColorElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UISolidColorElement::~UISolidColorElement() = default;

UIElement* UISolidColorElement::allocateSelf(UIPlane* pPlane)
{
    return new UISolidColorElement(pPlane);
}

void UISolidColorElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
}

int UISolidColorElement::getElemType() const
{
    return UiElemSolidColor;
}

void UISolidColorElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    preRender(svOrigin, fOpacity, fScale);
    Color colFill(0.0f, 0.0f, 0.0f, 1.0f);
    // The fill starts as opaque black, which the back colour property may replace.
    getAsColor(PropertyBackColor, colFill);

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    VeltoCore::SVector2D svSize;
    getBoxSize(svSize);
    svSize.x *= fLocalScale * fScale;
    svSize.y *= fLocalScale * fScale;
    // The local position is scaled only for a child element, while the box size is always scaled
    // by both the local and the passed scale.
    if(getParent())
    {
        svLocal.x *= fScale;
        svLocal.y *= fScale;
    }
    // The fill's own alpha is multiplied by the local and inherited opacity, so a half-transparent
    // back colour at opacity 0.5 draws at 0.25.
    colFill.a *= fLocalOpacity * fOpacity;
    const VeltoCore::TRect2D<float> rectFill(svOrigin.x + svLocal.x - svSize.x * 0.5f, svOrigin.y + svLocal.y - svSize.y * 0.5f, svSize.x,
                                             svSize.y);
    DrawingCache* pCache = getDrawingCache();
    // The rectangle is skipped when it falls outside the current scissor area, but text and
    // children are still rendered.
    if(pCache && RenderUtils::doesIntersectScissorRect(rectFill))
        pCache->addRectangle(rectFill, colFill, -1.0f);
    renderTextInternal(svOrigin, fOpacity, fScale, false);
    renderChildren(svOrigin, fOpacity, fScale);
    postRender(svOrigin, fOpacity, fScale);
}

} // namespace VeltoUI

#pragma once
// A callout (element type "popup"): a nine-slice background, the element's
// own image, sized to fit a text plus padding, with an optional nose sprite
// on one edge pointing at what the popup belongs to. It takes its size each
// time its data is refreshed (when shown or placed as a popup). The size of
// the popup's definition is a minimum.

#include "UI/SideType.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class DrawingCache;

class UIPopupElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIPopupElement)
    UIPopupElement() = default;
    explicit UIPopupElement(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    int getElemType() const override;
    // Takes the size of getContentSize when it has one.
    void onPostUpdateChildData() override;
    // The nose over the base drawing, when PropertyObjThirdAnim names one.
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;

    // The size the popup needs: the rough size of the measured text (of the
    // element at PropertyUioMeasureSource, else the popup's own) plus the
    // padding, at least the definition's size. False, with rOut untouched,
    // when the source has no text.
    virtual bool getContentSize(VeltoCore::SVector2D& rOut);
    // The image's corner size plus twice the padding each way.
    void getTotalPadding(VeltoCore::SVector2D& rOut);
    // The nose on the side's edge of a box centred at svCenter: Top puts it
    // on the bottom edge turned 180 degrees (y offset mirrored), Bottom on
    // the top edge, Right on the right edge turned 90, Left on the left edge
    // turned 270 (x offset mirrored), Center at the centre.
    static void drawNose(DrawingCache* pCache, const char* pcsAnim, const VeltoCore::SVector2D& svCenter, const VeltoCore::SVector2D& svBoxSize,
                         const VeltoCore::SVector2D& svOffset, float fOpacity, float fScale, SideType eSide);
};

} // namespace VeltoUI

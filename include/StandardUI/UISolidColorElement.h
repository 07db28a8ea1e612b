#pragma once
// A rectangle of one colour (element type "solidColor"): PropertyBackColor,
// opaque black when absent, fills the element's box under its text and
// children. The colour's alpha is scaled by the element's opacity. A box
// wholly outside the current scissor rectangle queues no rectangle; its text
// and children are drawn all the same (they may reach into view).

#include "UI/UIElement.h"

namespace VeltoUI
{

class UISolidColorElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UISolidColorElement)
    UISolidColorElement() = default;
    explicit UISolidColorElement(UIPlane* pPlane);
    ~UISolidColorElement() override;

    // The constructor the allocator registers for "solidColor".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    int getElemType() const override;
};

} // namespace VeltoUI

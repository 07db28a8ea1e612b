#pragma once
// A colour palette (element type "colorPalette"): a two-dimensional colour
// field with a narrow vertical strip on its right, both showing one colour
// model around a base colour. The mode names the strip's channel: "Hue"
// (field: saturation across, brightness down), "Sat", "Bri", "Red", "Green"
// or "Blue" (see changeModeTo); "Hue" at first.
//
// A press in the field or the strip picks the colour there, and dragging
// keeps picking in that same area (clamped to its edges) until the release.
// Each pick becomes the base colour, is stored in the palette's
// PropertyActionValue3 and sent up the parent chain as "uiaColorChanged";
// a move or release that picks the colour the press or the last move already
// sent sends nothing more (a click sends one action, not three);
// one undo step spans the press to the release (for the colour picker
// above the palette, else the palette itself). A press outside both areas
// does nothing.
//
// Layout: the strip is 17 units wide with 10 units between it and the
// field, and 5 units are left free on the right. A palette too narrow for a
// field draws nothing there and picks nothing there.
//
// Markers: "tinyElems:20" on the field at the base colour, two
// "tinyElems:19" beside the strip (the left one turned over).

#include "StandardUI/ColorPickerColorGetter.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class UIColorPalette : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIColorPalette)
    enum AreaType : int
    {
        AreaAny = 0,
        AreaField = 1,
        AreaStrip = 2,
    };

    UIColorPalette() = default;
    explicit UIColorPalette(UIPlane* pPlane);
    ~UIColorPalette() override;

    // The constructor the allocator registers for "colorPalette".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;

    // One of the six mode names; any other text changes nothing.
    void changeModeTo(const char* pcsMode);
    void setBaseColor(const Color& rColor);
    // The colour at a window point in the area (AreaAny: the field, else
    // the strip, else none); the point is clamped into the area. Channels
    // outside 0..1 fold to their fractional part. Answers the area used, or
    // AreaAny (and rOut untouched) when none is.
    AreaType getColorFromScreenCoords(const VeltoCore::SVector2D& svPoint, AreaType eArea, Color& rOut);
    // The field and strip rectangles in window pixels for the opacity and
    // scale a draw passes; answers the combined opacity.
    float computeColorAreas(float fOpacity, float fScale, VeltoCore::TRect2D<float>& rField, VeltoCore::TRect2D<float>& rStrip);
    void finishUndo();

    const ColorPickerColorGetter& getFieldGetter() const { return myFieldGetter; }
    const ColorPickerColorGetter& getStripGetter() const { return myStripGetter; }

private:
    // Base colour, PropertyActionValue3 and "uiaColorChanged" for a pick;
    // with bOnlyWhenChanged nothing happens when the colour is the one
    // PropertyActionValue3 holds from the last pick.
    void applyPickedColor(const Color& rColor, bool bOnlyWhenChanged);

    ColorPickerColorGetter myFieldGetter;
    ColorPickerColorGetter myStripGetter;
    int myPressedArea = AreaAny;
    int64_t myUndoBlockId = -1;
};

} // namespace VeltoUI

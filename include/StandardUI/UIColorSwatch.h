#pragma once
// A rectangle of one colour (element type "colorSwatch"). A click does what
// the click mode says: 0 opens the colour picker (the toolkit's window, or
// the desktop's panel when the settings ask for it) with this swatch as its
// target, 1 sends "uiaColorSwatchClicked" up the parent chain (the colour
// picker's own swatches), 2 hands the colour to the open colour picker (or,
// with none open, acts as 0). Other modes do nothing.
//
// setColor is for code: it keeps red, green and blue, makes the colour
// opaque, and records no undo. changeColorFromUI is a user's change: it keeps
// all four channels, records one undo step for the element the swatch edits,
// tells onColorChanged and the colour-changed callback, and pushes the colour
// on. Either way the "redchannel", "greenchannel" and "bluechannel" text
// fields beside the swatch show 0..255 and the target gets the colour.
//
// Drawing: the colour fills the box inset by half a unit, then the
// element's image goes over the whole box as a nine-slice frame, then the
// children. The element's text is not drawn.

#include "StandardUI/IColorChangedCallback.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class UIColorSwatch : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIColorSwatch)
    enum ClickModeType : int
    {
        ClickOpensPicker = 0,
        ClickSendsAction = 1,
        ClickFeedsOpenPicker = 2,
    };

    UIColorSwatch() = default;
    explicit UIColorSwatch(UIPlane* pPlane);
    ~UIColorSwatch() override;

    // The constructor the allocator registers for "colorSwatch".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    // A release on an enabled swatch runs simulateClick.
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    int getElemType() const override;
    // A channel field tagged "redchannel", "greenchannel" or "bluechannel"
    // sets that channel to value / 255, then the value travels on as usual.
    void changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag) override;
    // Shows the target's stored colour.
    void updateOwnData(SUpdateInfo& rInfo) override;
    // A swatch bound to a resource item's property makes its own undo step
    // (its colour, put back through its target).
    IUndoItem* provideUndoItemForTargetIdentifier() override;
    // After every colour change made through the user interface; nothing
    // here.
    virtual void onColorChanged();

    void setColor(const Color& rColor);
    void changeColorFromUI(const Color& rColor, bool bFlag);
    // Undo and redo: all four channels back, then updateLinkedElements;
    // no callback and no new undo step.
    void restoreColor(const Color& rColor);
    const Color& getColor() const { return myColor; }
    // The channel fields, then the target.
    void updateLinkedElements(bool bFlag);
    // What a click does, by the click mode.
    void simulateClick();

    void setColorChangedCallback(IColorChangedCallback* pCallback) { myColorChangedCallback = pCallback; }
    IColorChangedCallback* getColorChangedCallback() const { return myColorChangedCallback; }
    void setClickMode(int iMode) { myClickMode = iMode; }
    int getClickMode() const { return myClickMode; }

private:
    Color myColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Not owned.
    IColorChangedCallback* myColorChangedCallback = nullptr;
    int myClickMode = ClickOpensPicker;
};

} // namespace VeltoUI

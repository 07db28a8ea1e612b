/*
 * Lets the user pick a colour from a two-channel field and a one-channel strip beside it;
 * changeModeTo sets which channels they show. computeColorAreas lays both areas out from the
 * element's global position and size. postRender fills them through the two colour getters and
 * marks the base colour. The press, move and release handlers map the pointer to a colour in the
 * area where the press began. Each pick becomes the base colour, is stored in PropertyActionValue3
 * and is sent up the parent chain as uiaColorChanged, and one undo block spans each press to its
 * release.
 */
#include "StandardUI/UIColorPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UIColorPicker.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// A picker mode names the channels along the field's horizontal and vertical axes and the channel
// the strip runs through. In each mode the strip shows the named channel and the field the other
// two of the same colour model.
struct SPaletteMode
{
    const char* myName;
    int myFieldHorizontal;
    int myFieldVertical;
    int myStrip;
};

const SPaletteMode g_aPaletteModes[] = {
    {"Hue", ColorPickerColorGetter::ChannelSaturation, ColorPickerColorGetter::ChannelBrightness, ColorPickerColorGetter::ChannelHue},
    {"Sat", ColorPickerColorGetter::ChannelHue, ColorPickerColorGetter::ChannelBrightness, ColorPickerColorGetter::ChannelSaturation},
    {"Bri", ColorPickerColorGetter::ChannelHue, ColorPickerColorGetter::ChannelSaturation, ColorPickerColorGetter::ChannelBrightness},
    {"Red", ColorPickerColorGetter::ChannelBlue, ColorPickerColorGetter::ChannelGreen, ColorPickerColorGetter::ChannelRed},
    {"Green", ColorPickerColorGetter::ChannelBlue, ColorPickerColorGetter::ChannelRed, ColorPickerColorGetter::ChannelGreen},
    {"Blue", ColorPickerColorGetter::ChannelRed, ColorPickerColorGetter::ChannelGreen, ColorPickerColorGetter::ChannelBlue},
};

bool paletteRectContains(const VeltoCore::TRect2D<float>& rRect, const VeltoCore::SVector2D& svPoint)
{
    // Edges count as inside, and a rectangle with no width or height contains no point.
    return rRect.width > 0.0f && rRect.height > 0.0f && svPoint.x >= rRect.x && svPoint.x <= rRect.x + rRect.width &&
           svPoint.y >= rRect.y && svPoint.y <= rRect.y + rRect.height;
}
} // namespace

UIColorPalette::UIColorPalette(UIPlane* pPlane) : UIElement(pPlane)
{
    UIColorPalette::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIColorPalette::~UIColorPalette() = default;

UIElement* UIColorPalette::allocateSelf(UIPlane* pPlane)
{
    return new UIColorPalette(pPlane);
}

void UIColorPalette::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    // The palette starts with no press in progress, no open undo block, and in Hue mode.
    myPressedArea = AreaAny;
    myUndoBlockId = -1;
    changeModeTo("Hue");
}

int UIColorPalette::getElemType() const
{
    return UiElemColorPalette;
}

void UIColorPalette::changeModeTo(const char* pcsMode)
{
    if(!pcsMode)
        return;
    // A null or unknown name leaves the current mode unchanged.
    for(const SPaletteMode& rMode : g_aPaletteModes)
        if(std::strcmp(rMode.myName, pcsMode) == 0)
        {
            myFieldGetter.setChannels(rMode.myFieldHorizontal, rMode.myFieldVertical);
            // The strip varies along its vertical axis only.
            myStripGetter.setChannels(ColorPickerColorGetter::ChannelNone, rMode.myStrip);
            return;
        }
}

void UIColorPalette::setBaseColor(const Color& rColor)
{
    myFieldGetter.setBaseColor(rColor);
    myStripGetter.setBaseColor(rColor);
}

// --- Areas ------------------------------------------------------------------------------

float UIColorPalette::computeColorAreas(float fOpacity, float fScale, VeltoCore::TRect2D<float>& rField, VeltoCore::TRect2D<float>& rStrip)
{
    VeltoCore::SVector2D svCenter;
    float fOwnOpacity = 1.0f;
    float fOwnScale = 1.0f;
    // The global position is the palette's centre, so the box spreads half each way from it, after
    // scaling by both the passed scale and the element's own.
    getGlobalPosition(svCenter, &fOwnOpacity, &fOwnScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    svBox.x *= fScale * fOwnScale;
    svBox.y *= fScale * fOwnScale;
    float fLeft = svCenter.x - svBox.x * 0.5f;
    float fTop = svCenter.y - svBox.y * 0.5f;
    float fStripWidth = VeltoCore::upToScreen(17);
    float fGap = VeltoCore::upToScreen(10);
    // The field takes the width left over after the strip, the gap and a right margin. A narrow
    // palette can leave it zero or negative in width, which the checks elsewhere treat as having
    // no field.
    rField = VeltoCore::TRect2D<float>(fLeft, fTop, svBox.x - fStripWidth - fGap - VeltoCore::upToScreen(5), svBox.y);
    rStrip = VeltoCore::TRect2D<float>(fLeft + rField.width + fGap, fTop, fStripWidth, svBox.y);
    // The returned opacity combines the passed opacity with the element's own.
    return fOwnOpacity * fOpacity;
}

UIColorPalette::AreaType UIColorPalette::getColorFromScreenCoords(const VeltoCore::SVector2D& svPoint, AreaType eArea, Color& rOut)
{
    VeltoCore::TRect2D<float> rcField;
    VeltoCore::TRect2D<float> rcStrip;
    computeColorAreas(1.0f, 1.0f, rcField, rcStrip);
    // With AreaAny the field is tested before the strip, and a point in neither picks nothing.
    if(eArea == AreaAny)
    {
        if(paletteRectContains(rcField, svPoint))
            eArea = AreaField;
        else if(paletteRectContains(rcStrip, svPoint))
            eArea = AreaStrip;
        else
            return AreaAny;
    }
    if(eArea != AreaField && eArea != AreaStrip)
        return AreaAny;
    const VeltoCore::TRect2D<float>& rArea = eArea == AreaField ? rcField : rcStrip;
    // An area of no width or height (a palette too narrow for its field)
    // has no colours to pick.
    if(!(rArea.width > 0.0f) || !(rArea.height > 0.0f))
        return AreaAny;
    // The point is clamped to the area, so a drag past an edge keeps the edge colour: a point left
    // of the field reads as u 0.
    float fU = std::clamp((svPoint.x - rArea.x) / rArea.width, 0.0f, 1.0f);
    float fV = std::clamp((svPoint.y - rArea.y) / rArea.height, 0.0f, 1.0f);
    ColorPickerColorGetter& rGetter = eArea == AreaField ? myFieldGetter : myStripGetter;
    // getVertexColor fills rOut, which starts as opaque black.
    rOut = Color(0.0f, 0.0f, 0.0f, 1.0f);
    rGetter.getVertexColor(fU, fV, rOut);
    gFoldColorChannels(rOut);
    return eArea;
}

// --- Drawing ----------------------------------------------------------------------------

void UIColorPalette::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    VeltoCore::TRect2D<float> rcField;
    VeltoCore::TRect2D<float> rcStrip;
    float fCombined = computeColorAreas(fOpacity, fScale, rcField, rcStrip);
    if(DrawingCache* pCache = getDrawingCache())
    {
        // The colour areas go into the stream, under the markers queued
        // after them.
        float fCell = VeltoCore::upToScreen(5);
        RenderUtils::renderSubdividedRectangle(rcField.x, rcField.y, rcField.width, rcField.height, fOpacity, &myFieldGetter, fCell, pCache);
        RenderUtils::renderSubdividedRectangle(rcStrip.x, rcStrip.y, rcStrip.width, rcStrip.height, fCombined, &myStripGetter, fCell, pCache);
        float fU = 0.0f;
        float fV = 0.0f;
        if(rcField.width > 0.0f && rcField.height > 0.0f)
        {
            // The field marker sits where the base colour lies in the field, taken from the
            // getter's interpolation values.
            myFieldGetter.getInterpsFromBaseColor(fU, fV);
            pCache->addSprite("tinyElems:20", rcField.x + rcField.width * fU, rcField.y + rcField.height * fV, fCombined, 0.0f, fScale, 0.0f,
                              false, nullptr);
        }
        if(rcStrip.height > 0.0f)
        {
            myStripGetter.getInterpsFromBaseColor(fU, fV);
            float fY = rcStrip.y + rcStrip.height * fV;
            float fOut = VeltoCore::upToScreen(2.5f);
            // Two strip markers sit at the base colour's height, just outside each side, with the
            // left one turned 180 degrees.
            pCache->addSprite("tinyElems:19", rcStrip.x - fOut, fY, fCombined, 180.0f, fScale, 0.0f, false, nullptr);
            pCache->addSprite("tinyElems:19", rcStrip.x + rcStrip.width + fOut, fY, fCombined, 0.0f, fScale, 0.0f, false, nullptr);
        }
    }
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

// --- Input ------------------------------------------------------------------------------

void UIColorPalette::applyPickedColor(const Color& rColor, bool bOnlyWhenChanged)
{
    Color colLast;
    // With bOnlyWhenChanged a colour equal to the last stored one is dropped, so a drag that stays
    // on one colour sends no repeat actions.
    if(bOnlyWhenChanged && getAsColor(PropertyActionValue3, colLast) && colLast == rColor)
        return;
    setBaseColor(rColor);
    // The colour is stored before the action goes up, so handlers can read it from
    // PropertyActionValue3.
    setAsColor(PropertyActionValue3, rColor, true);
    std::string strAction("uiaColorChanged");
    handleActionUpParentChain(strAction, false, nullptr);
}

void UIColorPalette::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    if(vecTouches.empty())
        return;
    Color colPicked;
    myPressedArea = getColorFromScreenCoords(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), AreaAny, colPicked);
    if(myPressedArea == AreaAny)
        return;
    // Any block left open by an earlier press is closed before a new one begins.
    finishUndo();
    // The undo item goes to the enclosing UIColorPicker when there is one, so the step covers the
    // whole picker.
    UIElement* pUndoElement = getParentOfType<UIColorPicker>();
    if(!pUndoElement)
        pUndoElement = this;
    myUndoBlockId = pUndoElement->addUndoItemForSelfChange();
    applyPickedColor(colPicked, false);
    // Capture keeps move and release events coming after the pointer leaves the palette.
    if(UIPlane* pPlane = getUIPlane())
        pPlane->setCaptureElement(this);
}

void UIColorPalette::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    // Moves count only while a press that began in an area is held. They stay in that area, so
    // dragging from the field into the strip keeps picking field colours at the field's edge.
    if(myPressedArea == AreaAny || vecTouches.empty() || !myIsPressed)
        return;
    Color colPicked;
    if(getColorFromScreenCoords(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), static_cast<AreaType>(myPressedArea), colPicked) !=
       AreaAny)
        applyPickedColor(colPicked, true);
}

void UIColorPalette::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    if(myPressedArea != AreaAny && !vecTouches.empty())
    {
        Color colPicked;
        if(getColorFromScreenCoords(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), static_cast<AreaType>(myPressedArea),
                                    colPicked) != AreaAny)
            applyPickedColor(colPicked, true);
    }
    // The area is cleared before the base release, and the undo block is closed after it.
    myPressedArea = AreaAny;
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    finishUndo();
}

void UIColorPalette::finishUndo()
{
    // -1 means no block is open, so extra calls do nothing.
    if(myUndoBlockId < 0)
        return;
    UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, getParentWindow(), nullptr, nullptr);
    myUndoBlockId = -1;
}

} // namespace VeltoUI

/*
 * Draws a filled colour square, optionally framed by a button image, and keeps one colour in
 * myColor. setColor forces alpha to 1 while restoreColor keeps it. Both then write the channels as
 * 0..255 text into sibling fields tagged redchannel, greenchannel and bluechannel, and push the
 * value to the swatch's target. changeColorFromUI does the same for user edits, adding an undo
 * step, the onColorChanged hook and the registered callback. Values typed into the tagged fields
 * come back through changeValueTo, and a release on an enabled swatch acts according to
 * myClickMode.
 */
#include "StandardUI/UIColorSwatch.h"

#include <string>

#include "App/Application.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"
#include "Undo/AutoUndoBlock.h"
#include "Undo/UndoItemUIValueChange.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
const char* const g_pcsSwatchChannelTags[3] = {"redchannel", "greenchannel", "bluechannel"};
} // namespace

UIColorSwatch::UIColorSwatch(UIPlane* pPlane) : UIElement(pPlane)
{
    // Runs this class's own setup: the colour is black, there is no callback, and a click opens a
    // picker.
    UIColorSwatch::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIColorSwatch::~UIColorSwatch() = default;

UIElement* UIColorSwatch::allocateSelf(UIPlane* pPlane)
{
    return new UIColorSwatch(pPlane);
}

void UIColorSwatch::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    myColorChangedCallback = nullptr;
    myClickMode = ClickOpensPicker;
}

int UIColorSwatch::getElemType() const
{
    return UiElemColorSwatch;
}

// Hook called by changeColorFromUI before the callback; it does nothing here.
void UIColorSwatch::onColorChanged()
{
}

// --- Drawing ----------------------------------------------------------------------------

void UIColorSwatch::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // Position is scaled only when there is a parent, while the box size takes both the passed
    // scale and the swatch's own scale; a 20-unit box at scale 2 and own scale 1 is 40 wide.
    preRender(svOrigin, fOpacity, fScale);
    VeltoCore::SVector2D svLocal;
    float fOwnOpacity = 1.0f;
    float fOwnScale = 1.0f;
    getLocalPosition(svLocal, &fOwnOpacity, &fOwnScale);
    if(getParent())
    {
        svLocal.x *= fScale;
        svLocal.y *= fScale;
    }
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    svBox.x *= fScale * fOwnScale;
    svBox.y *= fScale * fOwnScale;
    float fCenterX = svLocal.x + svOrigin.x;
    float fCenterY = svLocal.y + svOrigin.y;
    if(DrawingCache* pCache = getDrawingCache())
    {
        // The fill is inset half a unit on each side, so it sits inside the frame drawn over it.
        // Its alpha is multiplied by both opacities.
        float fInset = VeltoCore::upToScreen(0.5f);
        Color colFill = myColor;
        colFill.a *= fOwnOpacity * fOpacity;
        pCache->addRectangle(fCenterX - svBox.x * 0.5f + fInset, fCenterY - svBox.y * 0.5f + fInset, svBox.x - 2.0f * fInset,
                             svBox.y - 2.0f * fInset, colFill, -1.0f);
        std::string strImage;
        getFullTopAnimName(strImage);
        // The frame image is drawn only when an animation name is set.
        if(!strImage.empty())
            pCache->addScalableButton(strImage.c_str(), fCenterX, fCenterY, svBox.x, svBox.y, fOpacity, nullptr);
    }
    renderChildren(svOrigin, fOpacity, fScale);
    postRender(svOrigin, fOpacity, fScale);
}

// --- Colour -----------------------------------------------------------------------------

void UIColorSwatch::setColor(const Color& rColor)
{
    myColor = Color(rColor.r, rColor.g, rColor.b, 1.0f);
    updateLinkedElements(false);
}

void UIColorSwatch::restoreColor(const Color& rColor)
{
    myColor = rColor;
    updateLinkedElements(false);
}

void UIColorSwatch::changeColorFromUI(const Color& rColor, bool bFlag)
{
    // One step for the element whose value the swatch really edits (itself
    // or the end of its links); none when nothing is bound.
    AutoUndoBlock undoBlock;
    // The undo step is added before myColor changes, on the linked element that has a valid
    // target, and the block is given that element's window.
    if(UIElement* pLinked = getLinkedToElementWithValidTarget())
    {
        undoBlock.myBlockId = pLinked->addUndoItemForSelfChange();
        undoBlock.myWindow = pLinked->getParentWindow();
    }
    myColor = rColor;
    onColorChanged();
    if(myColorChangedCallback)
        myColorChangedCallback->onColorChanged(myColor, this);
    updateLinkedElements(bFlag);
}

void UIColorSwatch::updateLinkedElements(bool bFlag)
{
    if(UIElement* pParent = getParentElement())
    {
        const float afChannels[3] = {myColor.r, myColor.g, myColor.b};
        for(int i = 0; i < 3; i++)
        {
            // Only direct children of the parent are searched for each tag; a missing field is
            // skipped.
            auto* pField = pParent->findChildWithTag<UITextFieldElement>(g_pcsSwatchChannelTags[i], false);
            if(!pField)
                continue;
            // Channels become truncated bytes kept to the low eight bits: 0.5 gives 127, and 1.0
            // gives 255.
            int iByte = static_cast<int>(afChannels[i] * 255.0f) & 0xff;
            pField->setText(VeltoCore::StringUtils::numberToNiceString(iByte).c_str());
        }
    }
    handleTargetElementUpdate(bFlag, true);
}

void UIColorSwatch::changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag)
{
    // Only the first matching tag's channel is set, from a 0..255 value, so 51 gives 0.2. Nothing
    // is set when there is no source or while a change is already being applied.
    if(pSource && !myIsChangingValue)
    {
        float* apChannels[3] = {&myColor.r, &myColor.g, &myColor.b};
        for(int i = 0; i < 3; i++)
            if(pSource->hasTag(g_pcsSwatchChannelTags[i]))
            {
                *apChannels[i] = fValue / 255.0f;
                break;
            }
    }
    UIElement::changeValueTo(fValue, pSource, bFlag, bRefreshFlag);
}

IUndoItem* UIColorSwatch::provideUndoItemForTargetIdentifier()
{
    return new UndoItemUIValueChange(this);
}

void UIColorSwatch::updateOwnData(SUpdateInfo& /*rInfo*/)
{
    // Pulls the stored value into the swatch on each update while the target is valid.
    if(getHaveValidTargetElement())
        getTargetIdentifier()->refreshUIFromStoredValue(this);
}

// --- Clicks -----------------------------------------------------------------------------

void UIColorSwatch::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    // Disabled swatches, such as unused complementary ones, ignore clicks.
    if(myIsEnabled)
        simulateClick();
}

void UIColorSwatch::simulateClick()
{
    int iMode = myClickMode;
    // With no open picker, this mode falls back to opening one.
    if(iMode == ClickFeedsOpenPicker)
    {
        if(UIColorPicker* pPicker = UIPlane::getCurrentlyOpenColorPicker())
        {
            pPicker->setColor(myColor, true, true, true);
            return;
        }
        iMode = ClickOpensPicker;
    }
    if(iMode == ClickSendsAction)
    {
        std::string strAction("uiaColorSwatchClicked");
        handleActionUpParentChain(strAction, false, nullptr);
    }
    else if(iMode == ClickOpensPicker)
    {
        Window* pWindow = getParentWindow();
        Color colAsked = myColor;
        Color colImmediate(-1.0f, 0.0f, 0.0f, 1.0f);
        // The window id is -1 when the swatch has no window. A red channel of -1 marks that no
        // colour came back at once.
        Application::getColorFromColorPicker(colAsked, getId(), pWindow ? pWindow->getWindowId() : -1, colImmediate);
        // A panel that answers at once leaves its colour behind.
        if(colImmediate.r >= 0.0f)
            changeColorFromUI(colImmediate, false);
    }
}

} // namespace VeltoUI

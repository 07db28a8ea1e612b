#include "StandardUI/UICheckboxElement.h"

#include "App/UiElemTypes.h"
#include "Undo/AutoUndoBlock.h"

namespace VeltoUI
{

UICheckboxElement::UICheckboxElement(UIPlane* pPlane) : UIButtonElement(pPlane)
{
}

UICheckboxElement::~UICheckboxElement() = default;

UIElement* UICheckboxElement::allocateSelf(UIPlane* pPlane)
{
    return new UICheckboxElement(pPlane);
}

int UICheckboxElement::getElemType() const
{
    return UiElemCheckbox;
}

void UICheckboxElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    if(!myIsEnabled)
        return;
    myIsPressedInside = true;
    if(!getIsLeftButtonAction())
        return;
    // One undo step per toggle: the item captures the state before it.
    AutoUndoBlock undoBlock(addUndoItemForSelfChange(), getParentWindow());
    setIsPushed(!getIsPushed(), false);
    handleTargetElementUpdate(false, true);
}

void UICheckboxElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    // The check state stays; only the press is forgotten, so that a release
    // over the box after the pointer left and came back is no click.
    UIElement::onMouseLeave(vecTouches);
    myIsPressedInside = false;
}

void UICheckboxElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    bool bReport = myIsEnabled && myIsPressedInside;
    myIsPressedInside = false;
    if(bReport)
        reportClick();
}

} // namespace VeltoUI

#pragma once
// The target of a control's value: where the value the control edits is
// stored. An identifier moves the value between the control and the store in
// both directions, says whether the control is enabled and visible, and makes
// the undo item for a change. An element owns at most one
// (UIElement::setTargetIdentifier).

#include <string>

#include "VeltoCore/IBaseObject.h"

namespace VeltoUI
{

class IUndoItem;
class UIElement;

class IGenericIdentifier : public VeltoCore::IBaseObject
{
public:
    IGenericIdentifier() = default;
    ~IGenericIdentifier() override;
    IGenericIdentifier(const IGenericIdentifier&) = delete;
    IGenericIdentifier& operator=(const IGenericIdentifier&) = delete;

    // The undo item for a change the control is about to make; null when
    // none can be made.
    virtual IUndoItem* createUndoItemForSelfChange(UIElement* pControl) = 0;
    // The undo text: "change UI value" here.
    virtual const char* getUndoStringForSelfChange();
    // Control to store. bFlag is passed on from the control's change.
    virtual void refreshStoredValueFromUI(UIElement* pControl, bool bFlag) = 0;
    // Store to control.
    virtual void refreshUIFromStoredValue(UIElement* pControl) = 0;
    virtual bool isValid() const = 0;
    virtual bool getIsEnabled(UIElement* pControl) = 0;
    // Whether elements linked to the control are disabled with it; false here.
    virtual bool getDisableLinkedControls(UIElement* pControl);
    virtual bool getIsVisible() = 0;
    // The store itself, when an identifier can name it; null here.
    virtual void* getIdentifierTarget();

protected:
    // Scratch text for conversions.
    std::string myTextBuffer;
};

} // namespace VeltoUI

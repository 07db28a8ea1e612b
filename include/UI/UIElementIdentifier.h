#pragma once
// A value target that is another element, possibly of another window. The
// target is never held as a pointer: every operation looks the window up by
// id and the element up by id in that window's plane, so a deleted target (or
// window) makes the operations do nothing.

#include <string>

#include "UI/IGenericIdentifier.h"

namespace VeltoUI
{

class UIElementIdentifier : public IGenericIdentifier
{
public:
    // Empty: names nothing (not valid).
    UIElementIdentifier() = default;
    // Remembers the target's id and its window's id.
    explicit UIElementIdentifier(UIElement* pTarget);
    ~UIElementIdentifier() override;

    // An undo item for the target element (not the control); null when the
    // target is not found.
    IUndoItem* createUndoItemForSelfChange(UIElement* pControl) override;
    // "edit gradient" when the target is a gradient editor; otherwise the
    // base text.
    const char* getUndoStringForSelfChange() override;
    // The target's onRefreshStoredValueFromUICallback.
    void refreshStoredValueFromUI(UIElement* pControl, bool bFlag) override;
    // The target's onRefreshUIFromStoredValueCallback.
    void refreshUIFromStoredValue(UIElement* pControl) override;
    // The stored id is not empty (the target is not looked up).
    bool isValid() const override;
    // The target's answer when it is an IUIElementIdentifierCallback; true
    // otherwise.
    bool getIsEnabled(UIElement* pControl) override;
    bool getIsVisible() override;

    // The target now; null when it (or its window) is gone.
    UIElement* findTarget() const;
    const std::string& getElementId() const { return myElementId; }
    long long getWindowId() const { return myWindowId; }

private:
    std::string myElementId;
    long long myWindowId = 0;
};

} // namespace VeltoUI

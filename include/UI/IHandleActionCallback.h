#pragma once
// Receives the button actions of a dialog (yes, no, cancel and the like).

namespace VeltoUI
{

class UIElement;

class IHandleActionCallback
{
public:
    virtual ~IHandleActionCallback() = default;
    // True when the action was handled.
    virtual bool handleAction(const char* pcsAction, UIElement* pDialog) = 0;
};

} // namespace VeltoUI

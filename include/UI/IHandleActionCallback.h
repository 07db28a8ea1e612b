#pragma once
// Receives the button actions of a dialog (yes, no, cancel and the like).
//
// A dialog keeps the callback as a plain pointer while it is shown, and the
// callback's owner may be gone by the time a button is clicked: every
// callback is registered while it lives, and the dialog code calls only a
// callback that getIsAlive confirms.

#include <set>

namespace VeltoUI
{

class UIElement;

class IHandleActionCallback
{
public:
    IHandleActionCallback() { liveCallbacks().insert(this); }
    virtual ~IHandleActionCallback() { liveCallbacks().erase(this); }
    IHandleActionCallback(const IHandleActionCallback&) = delete;
    IHandleActionCallback& operator=(const IHandleActionCallback&) = delete;

    // True when the action was handled.
    virtual bool handleAction(const char* pcsAction, UIElement* pDialog) = 0;

    // Whether the callback still exists (under the global lock).
    static bool getIsAlive(const IHandleActionCallback* pCallback) { return pCallback && liveCallbacks().count(pCallback) > 0; }

private:
    static std::set<const IHandleActionCallback*>& liveCallbacks()
    {
        static std::set<const IHandleActionCallback*> theLiveCallbacks;
        return theLiveCallbacks;
    }
};

} // namespace VeltoUI

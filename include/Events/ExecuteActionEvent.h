#pragma once
// A queued request to run a UI action in a window, from any thread. The
// window is kept by its registry id, never by pointer: when the window is
// gone by the time the event runs, nothing happens.

#include <string>

#include "Events/StandaloneEvent.h"

namespace VeltoUI
{

class Window;

class ExecuteActionEvent : public StandaloneEvent
{
public:
    // Action as value 1; value and value 2 (null for none) as values 2 and 3.
    ExecuteActionEvent(long long iWindowId, const char* pcsAction, const char* pcsValue, const char* pcsValue2);
    // The same for a window, kept by its id (a null window gives id 0, which
    // no window has).
    ExecuteActionEvent(Window* pWindow, const char* pcsAction, const char* pcsValue, const char* pcsValue2);

    // Performs the action in the window's plane (UIPlane::performUiAction);
    // nothing when the window is gone or has no plane yet.
    void execute() override;

    long long getWindowId() const { return myWindowId; }

    // The arguments of the action as it is performed: the action's text (an
    // expression is evaluated), and the value and value 2 when they hold
    // text, else null. The texts stay valid while the event lives.
    void getActionArguments(std::string& strAction, const char*& pcsValue, const char*& pcsValue2) const;

private:
    long long myWindowId;
};

} // namespace VeltoUI

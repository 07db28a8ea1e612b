#pragma once
// The window the module's factory makes: a Window whose hooks call the
// script's Python window object by method name (on_timer_tick,
// on_initialized, handle_action, on_key_up, on_key_down,
// on_key_down_filtered). A window without a Python object behaves as a
// plain Window.
//
// Hooks run under the global lock (ticks on the display-link thread, input
// on the main thread) and take the interpreter lock for the call. A Python
// error in a hook is logged and the hook answers its default.

#include <boost/python.hpp>

#include "App/Window.h"

namespace PythonAPI
{
class Window;
} // namespace PythonAPI

namespace PyVeltoUI
{

class BridgeWindow : public VeltoUI::Window
{
public:
    BridgeWindow(int iWidth, int iHeight, bool bIsMainWindow);

    // The bound Python window; null when unbound or no longer registered.
    PythonAPI::Window* getPyWindow() const;
    void setPyWindowId(long long iId) { myPyWindowId = iId; }

    // The base tick, then on_timer_tick(); always true.
    bool onTimerTickBegin() override;
    // handle_action(element object of the source, action): true takes it.
    bool processActionSubclass(VeltoUI::UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty,
                               int iValue2Property, int iValue3Property, VeltoUI::MouseButtonType eButton) override;
    // Shows "main" (unless it is shown already), then on_initialized().
    void onInitialized() override;
    // Its drawing hooks are Window's (a script draws through its elements
    // only): frames may be held without a clear of the window a frame.
    bool getHooksDrawThroughCache() const override { return true; }
    bool onKeyUpSubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override;
    bool onKeyDownBeforeUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat) override;
    bool onKeyDownAfterUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat) override;

private:
    // Calls the method of the bound Python window with the arguments and
    // answers its result as a bool; bDefault without a Python window, when
    // it raises (logged) or when it answers None.
    template<class... A>
    bool callPython(const char* pcsMethod, bool bDefault, A&&... args);

    long long myPyWindowId = -1;
};

} // namespace PyVeltoUI

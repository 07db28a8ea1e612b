/*
 * Runs the hooks of a window bound to a script's Python window object. Each hook forwards to a
 * method of that object through callPython. callPython finds the Python window by id in the window
 * map, takes the interpreter lock, calls the method by name and reads the answer as a bool. The
 * binding is only an id set by the factory, so a Python window that has left the map makes the
 * hooks answer their defaults.
 */
#include "BridgeWindow.h"

#include "PyObjectMap.h"
#include "PythonAPIUIElement.h"
#include "PythonAPIWindow.h"
#include "PythonLocks.h"
#include "PythonUtils.h"
#include "UI/UIPlane.h"
#include "VeltoCore/PropertyMapper.h"

namespace bp = boost::python;

namespace PyVeltoUI
{

BridgeWindow::BridgeWindow(int iWidth, int iHeight, bool bIsMainWindow) : VeltoUI::Window(iWidth, iHeight, bIsMainWindow) { }

PythonAPI::Window* BridgeWindow::getPyWindow() const
{
    // A negative id means this window was never bound, so the map is not searched.
    if(myPyWindowId < 0)
        return nullptr;
    return PyObjectMap<PythonAPI::Window>::getInstance()->find(myPyWindowId);
}

template<class... A>
bool BridgeWindow::callPython(const char* pcsMethod, bool bDefault, A&&... args)
{
    // This check runs before the lock is taken, so an unbound window never touches the
    // interpreter.
    if(myPyWindowId < 0)
        return bDefault;
    PythonGILGuard gil;
    // If the interpreter lock could not be taken, the script is not called and the hook answers
    // its default.
    if(!gil.isHeld())
        return bDefault;
    PythonAPI::Window* pWindow = getPyWindow();
    if(!pWindow)
        return bDefault;
    try
    {
        bp::object result = pWindow->getPyObject().attr(pcsMethod)(std::forward<A>(args)...);
        // A method that returns nothing answers the default. For example, an on_key_up without a
        // return gives false.
        if(result.is_none())
            return bDefault;
        // A result that cannot convert to bool raises here and is reported below like an error
        // inside the method.
        return bp::extract<bool>(result)();
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError(pcsMethod);
    }
    return bDefault;
}

bool BridgeWindow::onTimerTickBegin()
{
    // The base tick runs before the script's callback; the script's answer is ignored.
    VeltoUI::Window::onTimerTickBegin();
    callPython("on_timer_tick", true);
    return true;
}

bool BridgeWindow::processActionSubclass(VeltoUI::UIElement* pSource, const std::string& strAction, const char* /*pcsDataSource*/,
                                         int /*iValueProperty*/, int /*iValue2Property*/, int /*iValue3Property*/,
                                         VeltoUI::MouseButtonType /*eButton*/)
{
    if(myPyWindowId < 0)
        return false;
    PythonGILGuard gil;
    if(!gil.isHeld())
        return false;
    bp::object source;
    bp::object action;
    try
    {
        // The source is a fresh element object built from the element's type, not the bridge's
        // linked instance. Building it, or converting the action text, can raise; that error is
        // reported under the callback's name and the action is not taken.
        source = PythonAPI::UIElement::getPyObjectFromUIElement(pSource);
        action = PythonUtils::textToObject(strAction);
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError("handle_action");
        return false;
    }
    return callPython("handle_action", false, source, action);
}

void BridgeWindow::onInitialized()
{
    if(myPyWindowId < 0)
        return;
    // The layer "main" is shown before the script's callback, unless the
    // window showed it already as its first layer: showing it again would
    // change nothing but repeat its log lines (a layer no element carries).
    VeltoUI::UIPlane* pPlane = getUIPlane();
    if(pPlane && !pPlane->getIsLayerShown("main"))
        pPlane->showUI("main", false, nullptr, nullptr, VeltoCore::PropertyNone);
    // The answer of on_initialized is discarded.
    callPython("on_initialized", false);
}

bool BridgeWindow::onKeyUpSubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    return callPython("on_key_up", false, iKey, bCommand, bAlt, bShift, bControl);
}

bool BridgeWindow::onKeyDownBeforeUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat)
{
    // The same key event reaches on_key_down from the hook that runs before the UI, and
    // on_key_down_filtered from the hook that runs after it.
    return callPython("on_key_down", false, iKey, bCommand, bAlt, bShift, bControl, bRepeat);
}

bool BridgeWindow::onKeyDownAfterUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat)
{
    return callPython("on_key_down_filtered", false, iKey, bCommand, bAlt, bShift, bControl, bRepeat);
}

} // namespace PyVeltoUI

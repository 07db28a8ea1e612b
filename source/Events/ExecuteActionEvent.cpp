/*
 * A queued event that, when executed, looks up a window by its id and passes an action name and up
 * to two optional string values to that window's UI plane. Because the window is stored by id, an
 * event whose window cannot be found, or has no UI plane, does nothing.
 */
#include "Events/ExecuteActionEvent.h"

#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Events/EventType.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

ExecuteActionEvent::ExecuteActionEvent(long long iWindowId, const char* pcsAction, const char* pcsValue, const char* pcsValue2)
    : StandaloneEvent(evExecuteAction, pcsAction, pcsValue, pcsValue2), myWindowId(iWindowId)
{
}

ExecuteActionEvent::ExecuteActionEvent(Window* pWindow, const char* pcsAction, const char* pcsValue, const char* pcsValue2)
    : ExecuteActionEvent(pWindow ? pWindow->getWindowId() : 0, pcsAction, pcsValue, pcsValue2)
{
}

void ExecuteActionEvent::execute()
{
    Window* pWindow = TWindowManager<Window>::getInstance()->getWindowById(myWindowId);
    if(!pWindow || !pWindow->getUIPlane())
        return;
    std::string strAction;
    const char* pcsValue = nullptr;
    const char* pcsValue2 = nullptr;
    // A value that is not a string comes back as nullptr.
    getActionArguments(strAction, pcsValue, pcsValue2);
    pWindow->getUIPlane()->performUiAction(strAction.c_str(), pcsValue, pcsValue2, nullptr);
}

void ExecuteActionEvent::getActionArguments(std::string& strAction, const char*& pcsValue, const char*& pcsValue2) const
{
    myValue1.getAsString(strAction);
    pcsValue = getTextOrNull(myValue2);
    pcsValue2 = getTextOrNull(myValue3);
}

} // namespace VeltoUI

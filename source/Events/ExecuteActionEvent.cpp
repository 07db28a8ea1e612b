#include "Events/ExecuteActionEvent.h"

#include "Events/EventType.h"

namespace VeltoUI
{

ExecuteActionEvent::ExecuteActionEvent(long long iWindowId, const char* pcsAction, const char* pcsValue, const char* pcsValue2)
    : StandaloneEvent(evExecuteAction, pcsAction, pcsValue, pcsValue2), myWindowId(iWindowId)
{
}

void ExecuteActionEvent::getActionArguments(std::string& strAction, const char*& pcsValue, const char*& pcsValue2) const
{
    myValue1.getAsString(strAction);
    pcsValue = getTextOrNull(myValue2);
    pcsValue2 = getTextOrNull(myValue3);
}

} // namespace VeltoUI

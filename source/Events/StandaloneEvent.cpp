/*
 * Holds an event type and three values, each starting as none; the string constructors fill them
 * in order, leaving the second and third unset when passed null.
 */
#include "Events/StandaloneEvent.h"

namespace VeltoUI
{

StandaloneEvent::StandaloneEvent(int iType) : myType(iType)
{
    myValue1.setNone();
    myValue2.setNone();
    myValue3.setNone();
}

StandaloneEvent::StandaloneEvent(int iType, const char* pcsValue1) : StandaloneEvent(iType)
{
    myValue1.setString(pcsValue1);
}

StandaloneEvent::StandaloneEvent(int iType, const char* pcsValue1, const char* pcsValue2, const char* pcsValue3) : StandaloneEvent(iType, pcsValue1)
{
    if(pcsValue2)
        myValue2.setString(pcsValue2);
    if(pcsValue3)
        myValue3.setString(pcsValue3);
}

const char* StandaloneEvent::getTextOrNull(const Value& rValue)
{
    // Any value that is not a string, including an unset one, reads as nullptr.
    if(rValue.getPropertyDataType() != VeltoCore::PropertyDataString)
        return nullptr;
    return rValue.getStringValue();
}

} // namespace VeltoUI

#include "TBridgeUIElement.h"

#include <boost/python.hpp>

#include "PyObjectMap.h"
#include "PythonAPIUIElement.h"
#include "PythonLocks.h"
#include "PythonUtils.h"
#include "StandardUI/UISplitterElement.h"
#include "VeltoCore/TBaseValue.h"

namespace bp = boost::python;

namespace PyVeltoUI
{

namespace
{

// The data of an action as Python sees it: a dict of a resource item's
// properties, an int, a str, or None.
bp::object bridgeActionDataToObject(VeltoCore::IBaseObject* pData)
{
    if(!pData)
        return bp::object();
    if(auto* pItem = dynamic_cast<VeltoCore::TResourceItem<int, int>*>(pData))
        return PythonUtils::resourceItemToObject(pItem);
    if(auto* pInt = dynamic_cast<VeltoCore::TBaseValue<int>*>(pData))
        return bp::object(pInt->getValue());
    if(auto* pText = dynamic_cast<VeltoCore::TBaseValue<const char*>*>(pData))
        return PythonUtils::textToObject(pText->getValue());
    return bp::object();
}

bp::object bridgeBorrow(PyObject* pObject)
{
    return bp::object(bp::handle<>(bp::borrowed(pObject)));
}

} // namespace

PyObject* BridgeElementCalls::findPyObject(const BridgeElementBase& rBridge)
{
    if(rBridge.getMappingId() < 1 || !PyObjectMap<PythonAPI::UIElement>::getInstance()->find(rBridge.getMappingId()))
        return nullptr;
    return rBridge.getPyObject();
}

void BridgeElementCalls::callOnTimerTick(const BridgeElementBase& rBridge, int64_t iTick)
{
    if(rBridge.getMappingId() < 1)
        return;
    PythonGILGuard gil;
    PyObject* pObject = gil.isHeld() ? findPyObject(rBridge) : nullptr;
    if(!pObject)
        return;
    try
    {
        bridgeBorrow(pObject).attr("on_timer_tick")(static_cast<long long>(iTick));
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError("on_timer_tick");
    }
}

void BridgeElementCalls::callOnUpdate(const BridgeElementBase& rBridge)
{
    if(rBridge.getMappingId() < 1)
        return;
    PythonGILGuard gil;
    PyObject* pObject = gil.isHeld() ? findPyObject(rBridge) : nullptr;
    if(!pObject)
        return;
    try
    {
        bridgeBorrow(pObject).attr("on_update")();
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError("on_update");
    }
}

bool BridgeElementCalls::callHandleAction(const BridgeElementBase& rBridge, const std::string& strAction, VeltoUI::UIElement* pSource,
                                          VeltoCore::IBaseObject* pData)
{
    if(rBridge.getMappingId() < 1)
        return false;
    PythonGILGuard gil;
    PyObject* pObject = gil.isHeld() ? findPyObject(rBridge) : nullptr;
    if(!pObject)
        return false;
    try
    {
        bp::object result = bridgeBorrow(pObject).attr("handle_action")(PythonAPI::UIElement::getPyObjectFromUIElement(pSource),
                                                                          PythonUtils::textToObject(strAction), bridgeActionDataToObject(pData));
        return !result.is_none() && bp::extract<bool>(result)();
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError("handle_action");
    }
    return false;
}

template class TBridgeUIElement<VeltoUI::UIElement>;
template class TBridgeUIElement<VeltoUI::UISplitterElement>;

} // namespace PyVeltoUI

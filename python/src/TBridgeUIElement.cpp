#include "TBridgeUIElement.h"

#include <limits>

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

// A provider's count: any int-like object (__index__) within int's range;
// otherwise a Python error is raised.
int bridgeResultToInt(const bp::object& rResult)
{
    bp::object index(bp::handle<>(PyNumber_Index(rResult.ptr())));
    int iOverflow = 0;
    const long long iValue = PyLong_AsLongLongAndOverflow(index.ptr(), &iOverflow);
    if(iOverflow || iValue < std::numeric_limits<int>::min() || iValue > std::numeric_limits<int>::max())
    {
        PyErr_SetString(PyExc_OverflowError, "the count does not fit in an int");
        bp::throw_error_already_set();
    }
    return static_cast<int>(iValue);
}

// The registered Python object, when the bridge element can also still be
// found by its window and element id (global lock held).
PyObject* bridgeFindPyObjectOfFoundElement(const BridgeElementBase& rBridge)
{
    PythonAPI::UIElement* pPart = PyObjectMap<PythonAPI::UIElement>::getInstance()->find(rBridge.getMappingId());
    return pPart && pPart->getNativeElement() ? BridgeElementCalls::findPyObject(rBridge) : nullptr;
}

enum class BridgeCallType
{
    bcNoObject, // no Python object to call (or no interpreter lock)
    bcDone,
    bcRaised    // a Python error, logged under the method's name
};

// Runs fnCall with the bridge's Python object under the interpreter lock.
// With bMustFindElement the bridge element must still be found by its
// window and element id.
template<class TCall>
BridgeCallType bridgeCall(const BridgeElementBase& rBridge, bool bMustFindElement, const char* pcsMethod, TCall&& fnCall)
{
    if(rBridge.getMappingId() < 1)
        return BridgeCallType::bcNoObject;
    PythonGILGuard gil;
    if(!gil.isHeld())
        return BridgeCallType::bcNoObject;
    PyObject* pObject = bMustFindElement ? bridgeFindPyObjectOfFoundElement(rBridge) : BridgeElementCalls::findPyObject(rBridge);
    if(!pObject)
        return BridgeCallType::bcNoObject;
    try
    {
        fnCall(bridgeBorrow(pObject));
        return BridgeCallType::bcDone;
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError(pcsMethod);
    }
    return BridgeCallType::bcRaised;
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
    bridgeCall(rBridge, false, "on_timer_tick", [iTick](const bp::object& rObject) { rObject.attr("on_timer_tick")(static_cast<long long>(iTick)); });
}

void BridgeElementCalls::callOnUpdate(const BridgeElementBase& rBridge)
{
    bridgeCall(rBridge, false, "on_update", [](const bp::object& rObject) { rObject.attr("on_update")(); });
}

bool BridgeElementCalls::callHandleAction(const BridgeElementBase& rBridge, const std::string& strAction, VeltoUI::UIElement* pSource,
                                          VeltoCore::IBaseObject* pData)
{
    bool bHandled = false;
    bridgeCall(rBridge, false, "handle_action", [&](const bp::object& rObject) {
        bp::object result = rObject.attr("handle_action")(PythonAPI::UIElement::getPyObjectFromUIElement(pSource),
                                                          PythonUtils::textToObject(strAction), bridgeActionDataToObject(pData));
        bHandled = !result.is_none() && bp::extract<bool>(result)();
    });
    return bHandled;
}

int BridgeElementCalls::callProviderInt(const BridgeElementBase& rBridge, const char* pcsMethod, VeltoUI::UIElement* pArgument,
                                        bool bMustFindElement, int iDefault, int iOnError)
{
    int iResult = iDefault;
    const BridgeCallType eCall = bridgeCall(rBridge, bMustFindElement, pcsMethod, [&](const bp::object& rObject) {
        bp::object result = rObject.attr(pcsMethod)(PythonAPI::UIElement::getPyObjectFromUIElement(pArgument));
        iResult = result.is_none() ? iDefault : bridgeResultToInt(result);
    });
    return eCall == BridgeCallType::bcRaised ? iOnError : iResult;
}

void BridgeElementCalls::callProvider(const BridgeElementBase& rBridge, const char* pcsMethod, VeltoUI::UIElement* pArgument)
{
    bridgeCall(rBridge, true, pcsMethod, [&](const bp::object& rObject) {
        rObject.attr(pcsMethod)(PythonAPI::UIElement::getPyObjectFromUIElement(pArgument));
    });
}

template class TBridgeUIElement<VeltoUI::UIElement>;
template class TBridgeUIElement<VeltoUI::UISplitterElement>;

} // namespace PyVeltoUI

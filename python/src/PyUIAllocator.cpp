/*
 * Makes the elements that UI data asks for. allocateNewItem compares the item's type name with the
 * names scripts registered and either defers to the ordinary allocator or builds a Python element.
 * allocatePythonElement runs under the interpreter lock. It instantiates the class from __main__,
 * checks that the instance carries a native UIElement part, and picks a bridge type from the
 * class's direct bases. The bridge allocator then makes the native element, and both sides are
 * linked under a new mapping id.
 */
#include "PyUIAllocator.h"

#include <boost/python.hpp>

#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "BridgeElementBase.h"
#include "PythonAPIUIElement.h"
#include "PythonLocks.h"
#include "PythonUtils.h"
#include "UI/UIElement.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"

namespace bp = boost::python;

namespace PyVeltoUI
{

PyUIAllocator* PyUIAllocator::theInstance = nullptr;

PyUIAllocator* PyUIAllocator::getInstance()
{
    if(!theInstance)
        theInstance = new PyUIAllocator();
    return theInstance;
}

void PyUIAllocator::registerCustomUIPythonConstructor(const char* pcsClassName)
{
    // A null name is ignored; a name registered twice stays one entry in the set.
    if(!pcsClassName)
        return;
    std::lock_guard<std::mutex> lock(myNamesMutex);
    myPythonClassNames.insert(pcsClassName);
}

bool PyUIAllocator::getIsPythonClassName(const char* pcsName) const
{
    std::lock_guard<std::mutex> lock(myNamesMutex);
    // A null name answers false before any lookup, so no string is built from null.
    return pcsName && myPythonClassNames.count(pcsName) > 0;
}

VeltoCore::TResourceItem<int, int>* PyUIAllocator::allocateNewItem(const VeltoCore::TResourceItem<int, int>* pDefinition,
                                                                   VeltoCore::IBaseObject* pOwner, const char* pcsNodeName)
{
    const char* pcsTypeName = getTypeNameFor(pDefinition);
    if(!getIsPythonClassName(pcsTypeName))
        return UIAllocator::allocateNewItem(pDefinition, pOwner, pcsNodeName);
    return allocatePythonElement(pcsTypeName, pDefinition, pOwner, pcsNodeName);
}

VeltoCore::TResourceItem<int, int>* PyUIAllocator::allocatePythonElement(const char* pcsTypeName,
                                                                          const VeltoCore::TResourceItem<int, int>* pDefinition,
                                                                          VeltoCore::IBaseObject* pOwner, const char* pcsNodeName)
{
    // Without the interpreter lock no class can be called, so no element is made.
    PythonGILGuard gil;
    if(!gil.isHeld())
        return nullptr;
    bp::object pyObject;
    PythonAPI::UIElement* pNativePart = nullptr;
    // The bridge type used when no direct base names one the bridge allocator knows.
    std::string strBridgeType = "UIElement";
    try
    {
        // The class is looked up by name in __main__, never evaluated from
        // the text of the UI data.
        bp::object main = bp::import("__main__");
        // A missing class gives null with a Python error set; throwing routes it to the logged
        // catch below.
        PyObject* pClass = PyObject_GetAttrString(main.ptr(), pcsTypeName);
        if(!pClass)
            bp::throw_error_already_set();
        // The handle takes over the new reference, so it is released together with cls.
        bp::object cls{bp::handle<>(pClass)};
        pyObject = cls();
        if(pyObject.is_none())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "Python element class '%s' made None; no element is made\n", pcsTypeName);
            return nullptr;
        }
        // check() tests without raising whether the instance carries a native UIElement part.
        bp::extract<PythonAPI::UIElement&> part(pyObject);
        if(!part.check())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Python element class '%s' does not derive from pyveltoui.UIElement; no element is made\n", pcsTypeName);
            return nullptr;
        }
        // Points into pyObject's instance, which this function's reference keeps alive until the
        // bridge takes its own.
        pNativePart = &part();
        bp::object bases = cls.attr("__bases__");
        // Only direct bases are scanned, in declaration order, and the first one the bridge
        // allocator knows wins. For example, class Pane(Helper, UISplitterElement), where Helper
        // is unknown to it, gets UISplitterElement. A class that reaches UIElement only through
        // Helper gets "UIElement".
        for(Py_ssize_t i = 0; i < bp::len(bases); i++)
        {
            std::string strName;
            bp::object name = bases[i].attr("__name__");
            if(!PythonUtils::objectToText(name.ptr(), strName))
            {
                // A non-str __name__ becomes a TypeError, so it takes the same logged path as
                // other Python errors.
                PyErr_SetString(PyExc_TypeError, "a base class name is not a str");
                bp::throw_error_already_set();
            }
            if(myBridgeAllocator.getDoHaveConstructorFor(strName.c_str()))
            {
                strBridgeType = strName;
                break;
            }
        }
    }
    catch(const bp::error_already_set&)
    {
        PythonUtils::reportCallbackError((std::string("making an element of the Python class '") + pcsTypeName + "'").c_str());
        return nullptr;
    }

    // The native element is made outside the try, so a failure here is not reported as a Python
    // error.
    VeltoUI::UIElement* pElement =
        dynamic_cast<VeltoUI::UIElement*>(myBridgeAllocator.allocateItemFromType(strBridgeType.c_str(), pOwner, pcsNodeName));
    BridgeElementBase* pBridge = dynamic_cast<BridgeElementBase*>(pElement);
    // Both casts must succeed. An item that is not a bridge element is deleted (deleting null does
    // nothing), and the Python instance is released with pyObject.
    if(!pElement || !pBridge)
    {
        delete pElement;
        return nullptr;
    }
    // Pre-increment from 0 makes the first id 1. The element object treats ids below 1 as
    // unlinked.
    const long long iMappingId = ++myLastMappingId;
    // The bridge takes its own reference. When pyObject goes at return, the bridge's reference is
    // what keeps the instance alive.
    pBridge->setMappingId(iMappingId, pyObject.ptr());
    VeltoUI::Window* pWindow = pElement->getParentWindow();
    // Without a definition the element id is empty.
    const char* pcsId = pDefinition ? pDefinition->getStringProp(VeltoCore::PropertyId) : "";
    // This registers the element object under the same mapping id, so each side finds the other
    // through its map. An element with no parent window gets window id -1.
    pNativePart->initialize(pWindow ? pWindow->getWindowId() : -1, pcsId, iMappingId);
    return pElement;
}

} // namespace PyVeltoUI

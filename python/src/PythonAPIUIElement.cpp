/*
 * Runs the element objects that scripts hold. Each object names its native element by window id
 * and element id and finds it again in the window's plane on every call, so a gone element makes
 * calls answer None, False, -1 or nothing. Property access maps names through the property mapper
 * and converts values through PythonUtils under the tree lock, and changes mark activity. An
 * object with a positive mapping id is registered in the element-object map and reaches its Python
 * instance through the bridge element of the same id. Other objects have a fresh instance built on
 * each request from the element's type.
 */
#include "PythonAPIUIElement.h"

#include "App/ActivityManager.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "BridgeElementBase.h"
#include "PyObjectMap.h"
#include "PythonAPIElementTypes.h"
#include "PythonAPIWindow.h"
#include "PythonLocks.h"
#include "PythonObjectFactory.h"
#include "PythonUtils.h"
#include "UI/SUpdateInfo.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/PropertyMapper.h"

namespace bp = boost::python;

namespace PythonAPI
{

namespace
{

// The id of a registered property name; raises the property name error for
// any other name.
int pythonApiMapPropertyName(const char* pcsName)
{
    // A null name is reported as an empty name in the error.
    const int iId = VeltoCore::PropertyMapper::getInstance().mapProperty(pcsName);
    if(iId == VeltoCore::PropertyUnknown)
        throw PropertyNameError(std::string("Property name '") + (pcsName ? pcsName : "") + "' is not defined. " +
                                "Properties for UIElements are pre-defined to a limited set in C++ core. Please see documentations for "
                                "specific values.");
    return iId;
}

// A new object of the registered class, called with the three values.
bp::object pythonApiMakeElementObject(const char* pcsClassName, long long iWindowId, const char* pcsElementId, long long iMappingId)
{
    // A class name the factory has no constructor for gives None instead of raising.
    PyObject* pClass = PyVeltoUI::PythonObjectFactory::getInstance()->getConstructor(pcsClassName);
    if(!pClass)
        return bp::object();
    // The factory keeps its own reference, so cls borrows and adds one.
    bp::object cls{bp::handle<>(bp::borrowed(pClass))};
    // A null element id is passed to the class as an empty string.
    return cls(iWindowId, pcsElementId ? pcsElementId : "", iMappingId);
}

} // namespace

UIElement::UIElement() = default;

UIElement::UIElement(long long iWindowId, const char* pcsElementId, long long iMappingId)
{
    initialize(iWindowId, pcsElementId, iMappingId);
}

UIElement::~UIElement()
{
    // remove ignores negative ids, so an unlinked object needs no check before leaving the map.
    PyVeltoUI::PyObjectMap<UIElement>::getInstance()->remove(myMappingId);
    myMappingId = -1;
}

void UIElement::initialize(long long iWindowId, const char* pcsElementId, long long iMappingId)
{
    myElementId = pcsElementId ? pcsElementId : "";
    myWindowId = iWindowId;
    // Ids of 0 and below leave the object unregistered; the allocator's ids start at 1.
    if(iMappingId > 0)
        setMappingId(iMappingId);
}

void UIElement::setMappingId(long long iId)
{
    myMappingId = iId;
    PyVeltoUI::PyObjectMap<UIElement>::getInstance()->add(iId, this);
}

VeltoUI::UIElement* UIElement::getNativeElement() const
{
    // The window is found again each time; a closed window, or one without a plane, gives null.
    VeltoUI::Window* pWindow = VeltoUI::TWindowManager<VeltoUI::Window>::getInstance()->getWindowById(myWindowId);
    if(!pWindow || !pWindow->getUIPlane())
        return nullptr;
    return pWindow->getUIPlane()->getElementByIdInternal(myElementId.c_str(), true, false);
}

bp::object UIElement::getPyObject()
{
    // An unlinked object gets a new instance of its class on each call, so Python identity is not
    // kept between calls.
    if(myMappingId < 1)
        return pythonApiMakeElementObject(getPythonClassName(), myWindowId, myElementId.c_str(), myMappingId);
    PyVeltoUI::BridgeElementBase* pBridge = PyVeltoUI::PyObjectMap<PyVeltoUI::BridgeElementBase>::getInstance()->find(myMappingId);
    // The object is linked, but its bridge is gone or has released its instance: None.
    if(!pBridge || !pBridge->getPyObject())
        return bp::object();
    // The bridge keeps its reference; the returned object adds one of its own.
    return bp::object(bp::handle<>(bp::borrowed(pBridge->getPyObject())));
}

bp::object UIElement::getPyObjectFromUIElement(VeltoUI::UIElement* pElement)
{
    if(!pElement)
        return bp::object();
    VeltoUI::Window* pWindow = pElement->getParentWindow();
    const char* pcsId = pElement->getStringProp(VeltoCore::PropertyId);
    // The new object is always unlinked (-1). An element made from a script's class therefore
    // comes back as an object of the class for its type index, not as the script's instance.
    return pythonApiMakeElementObject(getPythonClassNameForElemType(pElement->getElemType()), pWindow ? pWindow->getWindowId() : -1, pcsId, -1);
}

bp::object UIElement::getProperty(const char* pcsName)
{
    // Set by hasAttr while it probes. During the probe, property lookups on this object raise
    // instead of reading the element.
    if(myIsCheckingAttribute)
        throw PropertyNameError("No such property.");
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    if(!pElement)
        return bp::object();
    // The name is mapped only after the element is found. A bad name on a gone element answers
    // None here, while setProperty and delProperty raise for a bad name either way.
    const int iId = pythonApiMapPropertyName(pcsName);
    return PyVeltoUI::PythonUtils::resourcePropToObject(pElement->findProperty(iId));
}

void UIElement::setProperty(const char* pcsName, bp::object value)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    const int iId = pythonApiMapPropertyName(pcsName);
    if(!pElement)
        return;
    // The property is reset to the number 0 first; the conversion then writes the value into the
    // property found for the id.
    pElement->setNumProp(iId, 0.0f);
    PyVeltoUI::PythonUtils::objectToResourceProp(value, pElement->findProperty(iId));
    pElement->onPropertyChanged(iId);
    markScriptChange();
}

void UIElement::delProperty(const char* pcsName)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    const int iId = pythonApiMapPropertyName(pcsName);
    if(!pElement)
        return;
    pElement->removeProperty(iId);
    pElement->onPropertyChanged(iId);
    markScriptChange();
}

bool UIElement::hasAttr(const char* pcsName)
{
    bp::object self = getPyObject();
    myIsCheckingAttribute = true;
    // PyObject_HasAttrString answers 0 on any error, so a raised error counts as absent and
    // nothing escapes between setting and clearing the flag.
    const bool bHas = PyObject_HasAttrString(self.ptr(), pcsName) != 0;
    myIsCheckingAttribute = false;
    return bHas;
}

bp::list UIElement::getPropertyNames()
{
    bp::list names;
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    if(!pElement)
        return names;
    const VeltoCore::PropertyMapper& rMapper = VeltoCore::PropertyMapper::getInstance();
    auto fnAdd = [&](int iId, const VeltoCore::ResourceValue&) {
        const char* pcsName = rMapper.getPropertyString(iId);
        names.append(PyVeltoUI::PythonUtils::textToObject(pcsName ? pcsName : ""));
    };
    // The element's own properties come first, then those of its fallback definition. A name
    // present in both appears twice.
    pElement->forEachOwnProperty(fnAdd);
    if(const VeltoCore::TResourceItem<int, int>* pDefinition = pElement->getFallbackItem())
        pDefinition->forEachOwnProperty(fnAdd);
    return names;
}

void UIElement::updateDataRecursive()
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIElement* pElement = getNativeElement())
    {
        VeltoUI::SUpdateInfo info;
        pElement->updateDataRecursive(info);
        markScriptChange();
    }
}

bp::object UIElement::getChildById(const char* pcsId)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    // A missing child, or a gone element, gives None.
    return getPyObjectFromUIElement(pElement ? pElement->getChildById(pcsId, true, true) : nullptr);
}

bp::dict UIElement::getChildren()
{
    bp::dict children;
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    if(!pElement)
        return children;
    // Children are keyed by their id, so among children with the same id only the last is kept.
    // Children that are not UIElements are skipped.
    for(int i = 0; i < pElement->getNumChildren(); i++)
    {
        VeltoUI::UIElement* pChild = dynamic_cast<VeltoUI::UIElement*>(pElement->getChild(i));
        if(pChild)
            children[PyVeltoUI::PythonUtils::textToObject(pChild->getStringProp(VeltoCore::PropertyId))] = getPyObjectFromUIElement(pChild);
    }
    return children;
}

bp::object UIElement::getParent()
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    // A parent that is not a UIElement gives None.
    return getPyObjectFromUIElement(pElement ? dynamic_cast<VeltoUI::UIElement*>(pElement->getParent()) : nullptr);
}

void UIElement::markScriptChange()
{
    VeltoUI::ActivityManager::getInstance()->markActivity();
}

bp::object UIElement::getWindow()
{
    // Window objects sit in their map under the window id the factory assigned; an object already
    // removed gives None.
    Window* pWindow = PyVeltoUI::PyObjectMap<Window>::getInstance()->find(myWindowId);
    return pWindow ? pWindow->getPyObject() : bp::object();
}

void UIElement::setIsVisible(bool bVisible)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIElement* pElement = getNativeElement())
    {
        pElement->setIsVisible(bVisible);
        markScriptChange();
    }
}

bool UIElement::getIsVisible()
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIElement* pElement = getNativeElement();
    // False also when the element is gone.
    return pElement && pElement->getIsVisible();
}

} // namespace PythonAPI

#pragma once
// The native part of a Python element object (Python class UIElement). It
// never points at its element: it names it by window id and element id and
// looks it up at every access, so an object outlives its element safely
// (operations then give None, an empty result or nothing). Properties are
// read and written by their registered names ("PropertyText", ...).
//
// An object made by a query has mapping id -1. The object that the element
// allocator makes for an element of a Python class has the element's
// mapping id (1, 2, ...) and is registered under it, so that the element's
// bridge finds its Python object.
//
// Every operation is called from Python (interpreter lock held) and takes
// the global lock while it uses the element tree.

#include <stdexcept>
#include <string>

#include <boost/python.hpp>

namespace VeltoUI
{
class UIElement;
class Window;
} // namespace VeltoUI

namespace PythonAPI
{

// The error a property name that is not registered raises. Python sees it
// as an error derived from both RuntimeError and AttributeError, so that
// hasattr() answers False for such a name.
class PropertyNameError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class UIElement
{
public:
    UIElement();
    UIElement(long long iWindowId, const char* pcsElementId, long long iMappingId);
    virtual ~UIElement();
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;

    // The Python class name of this kind of object.
    virtual const char* getPythonClassName() const { return "UIElement"; }

    // Binds the object (the allocator calls it right after the Python class
    // has made the object); a mapping id above 0 registers it.
    void initialize(long long iWindowId, const char* pcsElementId, long long iMappingId);
    void setMappingId(long long iId);
    long long getMappingId() const { return myMappingId; }
    long long getWindowId() const { return myWindowId; }
    const std::string& getElementId() const { return myElementId; }

    // The element; null when its window or the element is gone. Call under
    // the global lock.
    VeltoUI::UIElement* getNativeElement() const;
    // The Python object for this element: the one its bridge holds for a
    // mapped object, else a new object of this object's class.
    boost::python::object getPyObject();
    // A new element object of the class that matches the element's type
    // (mapping id -1); None for null.
    static boost::python::object getPyObjectFromUIElement(VeltoUI::UIElement* pElement);

    // ---- Properties by name ------------------------------------------------
    boost::python::object getProperty(const char* pcsName);
    void setProperty(const char* pcsName, boost::python::object value);
    void delProperty(const char* pcsName);
    // Whether the Python object has a real attribute of that name (property
    // reads raise "No such property." meanwhile).
    bool hasAttr(const char* pcsName);
    boost::python::list getPropertyNames();

    // ---- Tree and visibility ----------------------------------------------------
    void updateDataRecursive();
    boost::python::object getChildById(const char* pcsId);
    boost::python::dict getChildren();
    boost::python::object getParent();
    boost::python::object getWindow();
    void setIsVisible(bool bVisible);
    bool getIsVisible();

protected:
    // A script's change to an element is a visible change: an idle window
    // draws again (the change would not show otherwise).
    static void markScriptChange();

    std::string myElementId;
    long long myWindowId = -1;
    long long myMappingId = -1;
    bool myIsCheckingAttribute = false;
};

} // namespace PythonAPI

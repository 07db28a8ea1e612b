// The pyveltoui module: its functions and the registration of everything
// Python sees, in this order: the bridge element types in the allocator's
// bridge part, the module functions, the enum CollectionRole, then the
// classes Window, UIElement, UISplitterElement, UITableElement,
// UITableCellElement, UIProgressElement, TableCellInfoProvider and
// GridCellInfoProvider. Every class but Window is
// also registered by name in PythonObjectFactory, so that native code can
// make element objects of the right class.

#include "PythonModule.h"

#include <cstring>
#include <stdexcept>

#include "App/Application.h"
#include "App/Initialize.h"
#include "BridgeWindowFactory.h"
#include "PyUIAllocator.h"
#include "PythonAPIElementTypes.h"
#include "PythonAPIProviders.h"
#include "PythonAPIWindow.h"
#include "PythonLocks.h"
#include "PythonObjectFactory.h"
#include "RunMacApp.h"
#include "StandardUI/UISplitterElement.h"
#include "TBridgeUIElement.h"
#include "VeltoCore/AppPaths.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"

namespace bp = boost::python;

namespace PyVeltoUI
{

namespace
{

bool g_bModuleInitialized = false;
// pyveltoui.PropertyNameError: a RuntimeError and an AttributeError.
PyObject* g_pPropertyNameErrorType = nullptr;

void moduleTranslatePropertyNameError(const PythonAPI::PropertyNameError& rError)
{
    PyErr_SetString(g_pPropertyNameErrorType, rError.what());
}

// Texts reach the toolkit as zero-terminated strings, so a Python text that
// holds a zero byte would silently end there ("a\0b" naming the collection
// "a"): such a text raises ValueError instead. Registered in front of
// Boost.Python's own text converter, which it leaves every other text to
// (None still arrives as a null text: "no value").
void* moduleConvertText(PyObject* pObject)
{
    if(!PyUnicode_Check(pObject))
        return nullptr;
    Py_ssize_t iSize = 0;
    const char* pcsText = PyUnicode_AsUTF8AndSize(pObject, &iSize);
    if(!pcsText)
    {
        // Not encodable (a lone surrogate): Boost.Python's converter reports it.
        PyErr_Clear();
        return nullptr;
    }
    if(std::memchr(pcsText, 0, static_cast<size_t>(iSize)))
    {
        PyErr_Format(PyExc_ValueError, "pyveltoui: the text %R holds a zero byte; texts passed to the toolkit end at the first zero byte",
                     pObject);
        bp::throw_error_already_set();
    }
    return const_cast<char*>(pcsText);
}

// ---- Default callbacks: what runs when a script's class does not define
// the method.
bool moduleWindowOnTimerTick(PythonAPI::Window&)
{
    return true;
}
void moduleWindowOnInitialized(PythonAPI::Window&) { }
bool moduleWindowHandleAction(PythonAPI::Window&, bp::object, bp::object)
{
    return false;
}
bool moduleWindowOnKeyUp(PythonAPI::Window&, int, bool, bool, bool, bool)
{
    return false;
}
bool moduleWindowOnKeyDown(PythonAPI::Window&, int, bool, bool, bool, bool, bool)
{
    return false;
}
bool moduleElementHandleAction(PythonAPI::UIElement&, bp::object, bp::object, bp::object)
{
    return false;
}
void moduleElementOnUpdate(PythonAPI::UIElement&) { }
void moduleElementOnTimerTick(PythonAPI::UIElement&, long long) { }

BOOST_PYTHON_MEMBER_FUNCTION_OVERLOADS(UIElementOverloadsShowLayer, showLayer, 1, 2)
BOOST_PYTHON_MEMBER_FUNCTION_OVERLOADS(UIElementOverloadsHideLayer, hideLayer, 1, 2)

// Adds the class to the factory under its Python name.
void moduleRegisterClass(const char* pcsName, const bp::object& rClass)
{
    PythonObjectFactory::getInstance()->registerConstructor(pcsName, rClass.ptr());
}

// The members every element object class shares with UIElement come from
// the Python base; a subclass adds only its own.
template<class T>
bp::class_<T, bp::bases<PythonAPI::UIElement>, boost::noncopyable> moduleElementSubclass(const char* pcsName, const char* pcsDoc)
{
    return bp::class_<T, bp::bases<PythonAPI::UIElement>, boost::noncopyable>(pcsName, pcsDoc, bp::init<>(bp::args("self")))
        .def(bp::init<long long, const char*, long long>(bp::args("self", "window_id", "element_id", "mapping_id")));
}

} // namespace

bool getIsModuleInitialized()
{
    return g_bModuleInitialized;
}

void initializeModule(const char* pcsPath)
{
    if(g_bModuleInitialized)
        return;
    {
        PythonTreeLockGuard lock;
        // The executable is the interpreter, whose folder holds nothing of
        // the script's: without a path there is no data folder at all.
        VeltoCore::AppPaths::setIsExecutableFolderData(false);
        VeltoUI::initialize("PyVUI", nullptr, pcsPath);
        VeltoUI::Application::getInstance()->setUIAllocator(PyUIAllocator::getInstance());
        VeltoUI::Application::getInstance()->setWindowFactory(BridgeWindowFactory::getInstance());
    }
    // A script imports the module from a running interpreter; a host that
    // embeds one has started it too. Only a bare host needs this.
    if(!Py_IsInitialized())
        Py_Initialize();
    g_bModuleInitialized = true;
}

int createWindow(bp::object window)
{
    if(!g_bModuleInitialized)
        throw std::runtime_error("pyveltoui.create_window: call pyveltoui.initialize() first");
    VeltoUI::SWindowParms parms;
    if(!window.is_none())
    {
        bp::extract<PythonAPI::Window&> part(window);
        if(!part.check())
        {
            PyErr_SetString(PyExc_TypeError, "pyveltoui.create_window takes a pyveltoui.Window object or None");
            bp::throw_error_already_set();
        }
        BridgeWindowFactory::getInstance()->setPendingWindow(&part());
        part().setPyObject(window);
        part().applyCreationParms(parms);
    }
    bool bDidOpen = false;
    {
        PythonReleaseGIL release;
        bDidOpen = runMacApp(parms);
        BridgeWindowFactory::getInstance()->setPendingWindow(nullptr);
    }
    // A script that goes on as if its window had run would end with status 0
    // though nothing was shown; the log above says why it failed.
    if(!bDidOpen)
        throw std::runtime_error("pyveltoui.create_window: the window could not be opened (without a display, run with "
                                 "VELTOUI_PLATFORM=headless or under xvfb-run)");
    return VeltoCore::getScreenDensityScalingFactor(-1);
}

void registerUIElement(const char* pcsClassName)
{
    PyUIAllocator::getInstance()->registerCustomUIPythonConstructor(pcsClassName);
}

void addCollection(const char* pcsPath, VeltoCore::CollectionRoleType eRole, const char* pcsImageFolder)
{
    PythonTreeLockGuard lock;
    VeltoCore::ResourceManager::getInstance()->addCollection(pcsPath, false, eRole, pcsImageFolder);
}

void enableDebugging()
{
    VeltoUI::Application::myIsDebuggingEnabled = true;
}

} // namespace PyVeltoUI

BOOST_PYTHON_MODULE(pyveltoui)
{
    using namespace PyVeltoUI;
    // User docstrings and Python signatures, no C++ signatures; the previous
    // options come back when this scope ends.
    bp::docstring_options docstrings(true, true, false);

    PyUIAllocator::getInstance()->getBridgeAllocator().registerConstructor("UIElement", &TBridgeUIElement<VeltoUI::UIElement>::allocateSelf);
    PyUIAllocator::getInstance()->getBridgeAllocator().registerConstructor("UISplitterElement",
                                                                          &TBridgeUIElement<VeltoUI::UISplitterElement>::allocateSelf);

    bp::converter::registry::insert(&moduleConvertText, bp::type_id<char>(), &bp::converter::wrap_pytype<&PyUnicode_Type>::get_pytype);

    // Every function and method names its arguments (as docs/python.md
    // does), so that help() shows them and a script may pass them by
    // keyword; a method's first name is "self".
    bp::def("create_window", &createWindow, bp::args("window"));
    bp::def("initialize", &initializeModule, bp::args("path"));
    bp::def("register_uielement", &registerUIElement, bp::args("name"));
    bp::def("add_collection_internal", &addCollection, bp::args("path", "role", "image_folder"));
    bp::def("enable_debugging", &enableDebugging);

    bp::object role = bp::enum_<VeltoCore::CollectionRoleType>("CollectionRole")
                          .value("Graphics", VeltoCore::CollectionRoleGraphics)
                          .value("UI", VeltoCore::CollectionRoleUI)
                          .value("Generic", VeltoCore::CollectionRoleGeneric);
    moduleRegisterClass("CollectionRole", role);

    g_pPropertyNameErrorType = PyErr_NewException("pyveltoui.PropertyNameError",
                                                  bp::make_tuple(bp::handle<>(bp::borrowed(PyExc_RuntimeError)),
                                                                 bp::handle<>(bp::borrowed(PyExc_AttributeError)))
                                                      .ptr(),
                                                  nullptr);
    bp::scope().attr("PropertyNameError") = bp::object(bp::handle<>(bp::borrowed(g_pPropertyNameErrorType)));
    bp::register_exception_translator<PythonAPI::PropertyNameError>(&moduleTranslatePropertyNameError);

    bp::class_<PythonAPI::Window, boost::noncopyable>("Window", "Represents a native window.",
                                                      bp::init<const char*, const char*, int, int, const char*>(
                                                          bp::args("self", "collection", "title", "width", "height", "init_layer")))
        .def(bp::init<const char*>(bp::args("self", "collection")))
        .add_property("elements", &PythonAPI::Window::getElements, "Get all UI elements of this window")
        .def("on_timer_tick", &moduleWindowOnTimerTick, bp::args("self"))
        .def("on_initialized", &moduleWindowOnInitialized, bp::args("self"))
        .def("handle_action", &moduleWindowHandleAction, bp::args("self", "element", "action"))
        .def("on_key_up", &moduleWindowOnKeyUp, bp::args("self", "key", "command", "alt", "shift", "control"))
        .def("on_key_down", &moduleWindowOnKeyDown, bp::args("self", "key", "command", "alt", "shift", "control", "repeat"))
        .def("on_key_down_filtered", &moduleWindowOnKeyDown, bp::args("self", "key", "command", "alt", "shift", "control", "repeat"))
        .def("show_layer", &PythonAPI::Window::showLayer, UIElementOverloadsShowLayer(bp::args("self", "name", "immediate")))
        .def("hide_layer", &PythonAPI::Window::hideLayer, UIElementOverloadsHideLayer(bp::args("self", "name", "immediate")))
        .def("get_element_by_id", &PythonAPI::Window::getElementById, bp::args("self", "id"))
        .def("set_is_visible_for_all_with_tag", &PythonAPI::Window::setIsVisibleForAllWithTag, bp::args("self", "tag", "visible"))
        .def("update_element", &PythonAPI::Window::updateElement, bp::args("self", "id"));

    bp::object element =
        bp::class_<PythonAPI::UIElement, boost::noncopyable>("UIElement", "Represents a generic UI element.", bp::init<>(bp::args("self")))
            .def(bp::init<long long, const char*, long long>(bp::args("self", "window_id", "element_id", "mapping_id")))
            .add_property("children", &PythonAPI::UIElement::getChildren, "Get child elements of this element")
            .add_property("parent", &PythonAPI::UIElement::getParent, "Get the parent of this element")
            .add_property("window", &PythonAPI::UIElement::getWindow)
            .def("__getattr__", &PythonAPI::UIElement::getProperty, bp::args("self", "name"))
            .def("__setattr__", &PythonAPI::UIElement::setProperty, bp::args("self", "name", "value"))
            .def("__delattr__", &PythonAPI::UIElement::delProperty, bp::args("self", "name"))
            .def("__getitem__", &PythonAPI::UIElement::getProperty, bp::args("self", "name"))
            .def("update", &PythonAPI::UIElement::updateDataRecursive, bp::args("self"))
            .def("keys", &PythonAPI::UIElement::getPropertyNames, bp::args("self"))
            .def("handle_action", &moduleElementHandleAction, bp::args("self", "element", "action", "data"))
            .def("on_update", &moduleElementOnUpdate, bp::args("self"))
            .def("on_timer_tick", &moduleElementOnTimerTick, bp::args("self", "tick"))
            .def("get_child_by_id", &PythonAPI::UIElement::getChildById, bp::args("self", "id"))
            .def("set_is_visible", &PythonAPI::UIElement::setIsVisible, bp::args("self", "visible"))
            .def("get_is_visible", &PythonAPI::UIElement::getIsVisible, bp::args("self"));
    moduleRegisterClass("UIElement", element);

    moduleRegisterClass("UISplitterElement",
                        moduleElementSubclass<PythonAPI::UISplitterElement>("UISplitterElement", "Represents a UI splitter element."));

    moduleRegisterClass("UITableElement", moduleElementSubclass<PythonAPI::UITableElement>("UITableElement", "Represents a table element.")
                                              .def("select_row", &PythonAPI::UITableElement::selectRow, bp::args("self", "row")));

    moduleRegisterClass("UITableCellElement",
                        moduleElementSubclass<PythonAPI::UITableCellElement>("UITableCellElement", "Represents a table cell element.")
                            .add_property("column", &PythonAPI::UITableCellElement::getCol, "Get the column of this cell in its table")
                            .add_property("row", &PythonAPI::UITableCellElement::getRow, "Get the row of this cell in its table"));

    moduleRegisterClass("UIProgressElement",
                        moduleElementSubclass<PythonAPI::UIProgressElement>("UIProgressElement", "Represents a progress bar element.")
                            .def("set_min_progress", &PythonAPI::UIProgressElement::setMinProgress, bp::args("self", "value"))
                            .def("set_max_progress", &PythonAPI::UIProgressElement::setMaxProgress, bp::args("self", "value"))
                            .def("set_progress", &PythonAPI::UIProgressElement::setProgress, bp::args("self", "value"))
                            .def("get_progress", &PythonAPI::UIProgressElement::getProgress, bp::args("self")));

    moduleRegisterClass("TableCellInfoProvider",
                        bp::class_<PythonAPI::TableCellInfoProvider, boost::noncopyable>(
                            "TableCellInfoProvider", "Represents information provider for table elements.", bp::init<>(bp::args("self")))
                            .def("get_num_rows", &PythonAPI::TableCellInfoProvider::getNumRows, bp::args("self", "table"))
                            .def("get_num_columns", &PythonAPI::TableCellInfoProvider::getNumColumns, bp::args("self", "table"))
                            .def("update_cell", &PythonAPI::TableCellInfoProvider::updateCell, bp::args("self", "cell"))
                            .def("on_post_create_rows", &PythonAPI::TableCellInfoProvider::onPostCreateRows, bp::args("self", "table")));

    moduleRegisterClass("GridCellInfoProvider",
                        bp::class_<PythonAPI::GridCellInfoProvider, boost::noncopyable>(
                            "GridCellInfoProvider", "Represents information provider for grid elements.", bp::init<>(bp::args("self")))
                            .def("get_num_total_cells", &PythonAPI::GridCellInfoProvider::getNumTotalCells, bp::args("self", "grid")));
}

/*
 * Implements the native side of the Python Window object. The constructor fills creation
 * parameters, which create_window later copies out through applyCreationParms. setId registers the
 * object in the window map once the factory binds it to a window id. Each plane operation takes
 * the global lock and finds the window by id through pythonApiWindowPlane. When no window or plane
 * exists, it returns None or an empty dict, or does nothing.
 */
#include "PythonAPIWindow.h"

#include <cstring>
#include <vector>

#include "App/TWindowManager.h"
#include "App/Window.h"
#include "PyObjectMap.h"
#include "PythonAPIUIElement.h"
#include "PythonLocks.h"
#include "PythonUtils.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"

namespace bp = boost::python;

namespace PythonAPI
{

Window::Window(const char* pcsCollection, const char* pcsTitle, int iWidth, int iHeight, const char* pcsInitLayer)
{
    myCreationParms.myWidth = iWidth;
    myCreationParms.myHeight = iHeight;
    // A null or empty path keeps the default collection type. The global lock is taken only around
    // the resource manager call, because nothing else here touches the toolkit.
    if(pcsCollection && *pcsCollection)
    {
        PyVeltoUI::PythonTreeLockGuard lock;
        // The window's own collection is what it shows: as a UI collection a
        // missing or empty file is an error naming the path looked at, where
        // an optional collection's would pass unnoticed below warning level.
        myCreationParms.myInitCollectionType =
            VeltoCore::ResourceManager::getInstance()->addCollection(pcsCollection, false, VeltoCore::CollectionRoleUI, nullptr);
    }
    if(pcsTitle && *pcsTitle)
        myCreationParms.myTitle = pcsTitle;
    // Python passes "__none__" to mean "no layer given", which leaves myInitLayerToShow at its
    // default.
    if(pcsInitLayer && *pcsInitLayer && std::strcmp(pcsInitLayer, "__none__") != 0)
        myCreationParms.myInitLayerToShow = pcsInitLayer;
}

Window::Window(const char* pcsCollection) : Window(pcsCollection, nullptr, -1, -1, nullptr) { }

Window::~Window()
{
    // Unregistering before the object is freed stops a lookup by this id from reaching freed
    // memory.
    PyVeltoUI::PyObjectMap<Window>::getInstance()->remove(myId);
    myId = -1;
}

void Window::setId(long long iId)
{
    myId = iId;
    // Registration under the id is what lets the window's bridge find this Python object later.
    PyVeltoUI::PyObjectMap<Window>::getInstance()->add(iId, this);
}

VeltoUI::Window* Window::getNativeWindow() const
{
    return VeltoUI::TWindowManager<VeltoUI::Window>::getInstance()->getWindowById(myId);
}

void Window::applyCreationParms(VeltoUI::SWindowParms& rParms) const
{
    // The whole stored parameter set replaces rParms, so any fields the caller set beforehand are
    // lost.
    rParms = myCreationParms;
}

namespace
{
VeltoUI::UIPlane* pythonApiWindowPlane(const Window& rWindow)
{
    VeltoUI::Window* pWindow = rWindow.getNativeWindow();
    return pWindow ? pWindow->getUIPlane() : nullptr;
}
} // namespace

void Window::showLayer(const char* pcsName, bool bImmediate)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIPlane* pPlane = pythonApiWindowPlane(*this))
        pPlane->showUI(pcsName, bImmediate, nullptr, nullptr, VeltoCore::PropertyNone);
}

void Window::hideLayer(const char* pcsName, bool bImmediate)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIPlane* pPlane = pythonApiWindowPlane(*this))
        pPlane->hideUI(pcsName, bImmediate, 0.0f);
}

bp::object Window::getElementById(const char* pcsId)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIPlane* pPlane = pythonApiWindowPlane(*this);
    // Both a missing plane and a missing element pass null, which getPyObjectFromUIElement turns
    // into None.
    return UIElement::getPyObjectFromUIElement(pPlane ? pPlane->getElementByIdInternal(pcsId, true, false) : nullptr);
}

bp::dict Window::getElements()
{
    // The dict is made before the lock, so the early return below hands back an empty dict.
    bp::dict elements;
    PyVeltoUI::PythonTreeLockGuard lock;
    VeltoUI::UIPlane* pPlane = pythonApiWindowPlane(*this);
    if(!pPlane)
        return elements;
    std::vector<VeltoUI::UIElement*> vecElements;
    pPlane->getAllElements(vecElements);
    // Keys are element ids as Python text. Two elements sharing an id "x" leave one entry, the
    // last one in vecElements order.
    for(VeltoUI::UIElement* pElement : vecElements)
        elements[PyVeltoUI::PythonUtils::textToObject(pElement->getStringProp(VeltoCore::PropertyId))] =
            UIElement::getPyObjectFromUIElement(pElement);
    return elements;
}

void Window::setIsVisibleForAllWithTag(const char* pcsTag, bool bVisible)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIPlane* pPlane = pythonApiWindowPlane(*this))
        pPlane->setIsVisibleForAllWithTag(pcsTag, bVisible);
}

void Window::updateElement(const char* pcsId)
{
    PyVeltoUI::PythonTreeLockGuard lock;
    if(VeltoUI::UIPlane* pPlane = pythonApiWindowPlane(*this))
        pPlane->updateElement(pcsId);
}

} // namespace PythonAPI

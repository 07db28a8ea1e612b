#pragma once
// The native part of a Python window object (Python class Window): the
// creation parameters of the window a script opens with create_window, and,
// once the window is open, operations on its plane. It names its window by
// id (-1 until the window factory binds it) and looks it up at every access;
// without an open window the operations give None, an empty dict or nothing.
//
// create_window gives the object a reference to its own Python object, so
// that the object lives as long as the process.

#include <boost/python.hpp>

#include "osx/SWindowParms.h"

namespace VeltoUI
{
class Window;
} // namespace VeltoUI

namespace PythonAPI
{

class Window
{
public:
    // Null or empty texts keep the defaults; an initial layer of "__none__"
    // keeps "main". Width and height are taken as given (-1 or 0: the host's
    // default size). A collection path adds that collection (role Generic),
    // and the window is built from it.
    Window(const char* pcsCollection, const char* pcsTitle, int iWidth, int iHeight, const char* pcsInitLayer);
    explicit Window(const char* pcsCollection);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Binds the object to the window with that id (registers it).
    void setId(long long iId);
    long long getId() const { return myId; }
    VeltoUI::Window* getNativeWindow() const;
    void applyCreationParms(VeltoUI::SWindowParms& rParms) const;
    // The object's own Python object (None before create_window).
    boost::python::object getPyObject() const { return myPyObject; }
    void setPyObject(boost::python::object object) { myPyObject = object; }

    // ---- Operations on the window's plane -----------------------------------
    void showLayer(const char* pcsName, bool bImmediate = false);
    void hideLayer(const char* pcsName, bool bImmediate = false);
    boost::python::object getElementById(const char* pcsId);
    boost::python::dict getElements();
    void setIsVisibleForAllWithTag(const char* pcsTag, bool bVisible);
    void updateElement(const char* pcsId);

private:
    long long myId = -1;
    boost::python::object myPyObject;
    VeltoUI::SWindowParms myCreationParms;
};

} // namespace PythonAPI

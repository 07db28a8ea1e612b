#pragma once
// The link inside every bridge element (an element of a Python class) to
// its Python object: the element's mapping id and a reference to the object,
// which keeps the object alive while the element exists. The element is
// registered by mapping id in PyObjectMap<BridgeElementBase>.
//
// Whether the element feeds tables and grids is fixed when the object is
// linked: its class has TableCellInfoProvider (GridCellInfoProvider) among
// its direct bases. An element without the object provides nothing.

#include <Python.h>

namespace PyVeltoUI
{

class BridgeElementBase
{
public:
    BridgeElementBase() = default;
    // Releases the Python object (deallocate).
    virtual ~BridgeElementBase();
    BridgeElementBase(const BridgeElementBase&) = delete;
    BridgeElementBase& operator=(const BridgeElementBase&) = delete;

    // Registers this element under the id and takes a reference to the
    // object (interpreter lock held), releasing the one it held; notes
    // which provider classes the object's class derives from directly.
    void setMappingId(long long iId, PyObject* pObject);
    // Leaves the map and releases the Python object (taking the interpreter
    // lock). A second call finds nothing to do. The mapping id stays.
    void deallocate();
    // Whether a direct base of the Python object's class has the name.
    // Interpreter lock held.
    bool getHasPythonBaseClass(const char* pcsName) const;

    long long getMappingId() const { return myMappingId; }
    bool getIsTableProvider() const { return myIsTableProvider; }
    bool getIsGridProvider() const { return myIsGridProvider; }
    // Borrowed; null once deallocated. Interpreter lock held.
    PyObject* getPyObject() const { return myPyObject; }

protected:
    long long myMappingId = -1;
    PyObject* myPyObject = nullptr;
    bool myIsTableProvider = false;
    bool myIsGridProvider = false;
};

} // namespace PyVeltoUI

/*
 * Links a bridge element to its Python object. setMappingId registers the element in PyObjectMap
 * under an id, holds a reference to the object and records whether the object's class directly
 * derives from Python classes named TableCellInfoProvider or GridCellInfoProvider. deallocate,
 * which the destructor also runs, undoes all of this.
 */
#include "BridgeElementBase.h"

#include <cstring>
#include <string>

#include "PyObjectMap.h"
#include "PythonLocks.h"
#include "PythonUtils.h"

namespace PyVeltoUI
{

BridgeElementBase::~BridgeElementBase()
{
    deallocate();
}

void BridgeElementBase::setMappingId(long long iId, PyObject* pObject)
{
    myMappingId = iId;
    PyObjectMap<BridgeElementBase>::getInstance()->add(iId, this);
    // The new object is referenced before the old one is released, so passing the same object
    // again never drops its count to zero.
    Py_XINCREF(pObject);
    PyObject* pOld = myPyObject;
    myPyObject = pObject;
    Py_XDECREF(pOld);
    myIsTableProvider = getHasPythonBaseClass("TableCellInfoProvider");
    myIsGridProvider = getHasPythonBaseClass("GridCellInfoProvider");
}

void BridgeElementBase::deallocate()
{
    PyObjectMap<BridgeElementBase>::getInstance()->remove(myMappingId);
    myIsTableProvider = false;
    myIsGridProvider = false;
    if(!myPyObject)
        return;
    PythonGILGuard gil;
    PyObject* pOld = myPyObject;
    myPyObject = nullptr;
    // The reference is released only when the interpreter lock is held.
    if(gil.isHeld())
        Py_DECREF(pOld);
}

bool BridgeElementBase::getHasPythonBaseClass(const char* pcsName) const
{
    if(!myPyObject || !pcsName)
        return false;
    PyObject* pBases = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(myPyObject)), "__bases__");
    if(!pBases || !PyTuple_Check(pBases))
    {
        PyErr_Clear();
        Py_XDECREF(pBases);
        return false;
    }
    bool bFound = false;
    // Only direct bases are checked, and only by name, so a more distant ancestor called pcsName
    // does not count.
    for(Py_ssize_t i = 0; i < PyTuple_GET_SIZE(pBases) && !bFound; i++)
    {
        PyObject* pName = PyObject_GetAttrString(PyTuple_GET_ITEM(pBases, i), "__name__");
        std::string strName;
        if(pName && PythonUtils::objectToText(pName, strName))
            bFound = strName == pcsName;
        PyErr_Clear();
        Py_XDECREF(pName);
    }
    Py_DECREF(pBases);
    return bFound;
}

} // namespace PyVeltoUI

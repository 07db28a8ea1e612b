/*
 * Keeps one process-wide map from class names to Python class objects, holding one reference to
 * each. Registering a name again replaces and releases the earlier object.
 */
#include "PythonObjectFactory.h"

namespace PyVeltoUI
{

PythonObjectFactory* PythonObjectFactory::getInstance()
{
    // The instance is never deleted, so its references are not released at exit.
    static PythonObjectFactory* theInstance = new PythonObjectFactory();
    return theInstance;
}

void PythonObjectFactory::registerConstructor(const char* pcsName, PyObject* pObject)
{
    if(!pcsName || !pObject)
        return;
    // Taking the new reference before releasing the old one keeps re-registering the same object
    // from dropping its count to zero.
    Py_INCREF(pObject);
    PyObject*& rEntry = myConstructors[pcsName];
    PyObject* pOld = rEntry;
    rEntry = pObject;
    Py_XDECREF(pOld);
}

PyObject* PythonObjectFactory::getConstructor(const char* pcsName) const
{
    auto it = pcsName ? myConstructors.find(pcsName) : myConstructors.end();
    return it == myConstructors.end() ? nullptr : it->second;
}

} // namespace PyVeltoUI

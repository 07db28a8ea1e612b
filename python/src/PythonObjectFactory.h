#pragma once
// The module's Python classes (and its enum) by name, so that native code
// can make element objects of the class an element's type calls for. Filled
// while the module initialises; the objects are kept for the whole process.
// Used with the interpreter lock held.

#include <map>
#include <string>

#include <Python.h>

namespace PyVeltoUI
{

class PythonObjectFactory
{
public:
    static PythonObjectFactory* getInstance();

    // Keeps a reference to the object under the name, releasing one it
    // replaces.
    void registerConstructor(const char* pcsName, PyObject* pObject);
    // Borrowed; null when the name is not registered.
    PyObject* getConstructor(const char* pcsName) const;

private:
    PythonObjectFactory() = default;

    std::map<std::string, PyObject*> myConstructors;
};

} // namespace PyVeltoUI

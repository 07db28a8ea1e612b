/*
 * Starts one embedded interpreter the first time a namespace is needed, and hands tests its
 * __main__ namespace. runInMain executes statements there and reports failure. takePythonErrorType
 * turns a pending error into its type name.
 */
#include "EmbeddedPython.h"

#include <string>

extern "C" PyObject* PyInit_pyveltoui();

namespace bp = boost::python;

bp::dict getEmbeddedMainNamespace()
{
    static bool s_bStarted = false;
    if(!s_bStarted)
    {
        s_bStarted = true;
        // The inittab entry has to be registered before Py_Initialize, or the import two lines
        // below cannot find pyveltoui.
        PyImport_AppendInittab("pyveltoui", &PyInit_pyveltoui);
        Py_Initialize();
        bp::exec("import pyveltoui", bp::import("__main__").attr("__dict__"));
    }
    return bp::extract<bp::dict>(bp::import("__main__").attr("__dict__"));
}

bool runInMain(const char* pcsCode)
{
    bp::dict ns = getEmbeddedMainNamespace();
    try
    {
        // The same dict is passed as globals and locals, so any names the code assigns stay in
        // __main__.
        bp::exec(pcsCode, ns, ns);
        return true;
    }
    catch(const bp::error_already_set&)
    {
        PyErr_Print();
        return false;
    }
}

std::string takePythonErrorType()
{
    if(!PyErr_Occurred())
        return std::string();
    PyObject* pType = nullptr;
    PyObject* pValue = nullptr;
    PyObject* pTraceback = nullptr;
    PyErr_Fetch(&pType, &pValue, &pTraceback);
    // PyErr_Fetch has cleared the error and handed over three owned references, which are released
    // below.
    std::string strName = pType ? reinterpret_cast<PyTypeObject*>(pType)->tp_name : "";
    Py_XDECREF(pType);
    Py_XDECREF(pValue);
    Py_XDECREF(pTraceback);
    return strName;
}

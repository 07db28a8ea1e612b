#include "PythonLocks.h"

#include "App/Application.h"

namespace PyVeltoUI
{

PythonGILGuard::PythonGILGuard() : myState(PyGILState_UNLOCKED), myIsHeld(Py_IsInitialized() != 0)
{
    if(myIsHeld)
        myState = PyGILState_Ensure();
}

PythonGILGuard::~PythonGILGuard()
{
    if(myIsHeld)
        PyGILState_Release(myState);
}

PythonTreeLockGuard::PythonTreeLockGuard()
{
    // Free, or already ours (a hook called under the lock calls back into
    // the module): no waiting, so no need to let go of Python.
    if(VeltoUI::Application::tryLockGlobal())
        return;
    PythonReleaseGIL release;
    VeltoUI::Application::lockGlobal();
}

PythonTreeLockGuard::~PythonTreeLockGuard()
{
    VeltoUI::Application::unlockGlobal();
}

} // namespace PyVeltoUI

#pragma once
// The two locks every crossing between the toolkit and Python respects, in
// one order: the toolkit's global lock first, then the interpreter lock.
//
// PythonGILGuard: native code about to touch Python objects (a hook, the
// allocator, dropping a reference) holds the interpreter lock for its
// lifetime, from any thread (PyGILState_Ensure). Nothing happens once the
// interpreter has ended.
//
// PythonTreeLockGuard: a method called from Python (so holding the
// interpreter lock) that reads or changes the element tree holds the global
// lock for its lifetime. When the global lock is busy it gives up the
// interpreter lock while it waits, so that a frame holding the global lock
// and waiting for Python can finish first.

#include <Python.h>

namespace PyVeltoUI
{

class PythonGILGuard
{
public:
    PythonGILGuard();
    ~PythonGILGuard();
    PythonGILGuard(const PythonGILGuard&) = delete;
    PythonGILGuard& operator=(const PythonGILGuard&) = delete;
    // False when the interpreter has ended (nothing may touch Python then).
    bool isHeld() const { return myIsHeld; }

private:
    PyGILState_STATE myState;
    bool myIsHeld;
};

class PythonTreeLockGuard
{
public:
    PythonTreeLockGuard();
    ~PythonTreeLockGuard();
    PythonTreeLockGuard(const PythonTreeLockGuard&) = delete;
    PythonTreeLockGuard& operator=(const PythonTreeLockGuard&) = delete;
};

// Releases the interpreter lock for its lifetime (the native loop runs
// inside one): Python threads and the toolkit's own threads may then call
// into Python.
class PythonReleaseGIL
{
public:
    PythonReleaseGIL() : myState(PyEval_SaveThread()) { }
    ~PythonReleaseGIL() { PyEval_RestoreThread(myState); }
    PythonReleaseGIL(const PythonReleaseGIL&) = delete;
    PythonReleaseGIL& operator=(const PythonReleaseGIL&) = delete;

private:
    PyThreadState* myState;
};

} // namespace PyVeltoUI

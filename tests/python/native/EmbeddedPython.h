#pragma once
// The interpreter inside the test program, with pyveltoui importable: the
// first call starts it (the module is added to the built-in modules
// first) and imports the module; the interpreter runs until the program
// ends. Returns __main__'s namespace.

#include <boost/python.hpp>

boost::python::dict getEmbeddedMainNamespace();
// Runs statements in __main__ (asserting in the caller that they ran).
bool runInMain(const char* pcsCode);
// str() of the last Python error's type name, clearing it; "" when none.
std::string takePythonErrorType();

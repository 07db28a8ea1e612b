#pragma once
// The module's functions as Python calls them (initialize, create_window,
// register_uielement, add_collection_internal, enable_debugging). The entry
// point that registers them with the module's classes is in PythonModule.cpp.

#include <boost/python.hpp>

#include "VeltoCore/PropertyMapper.h"

namespace PyVeltoUI
{

// Starts the toolkit once (application "PyVUI"; path, when given, is the
// data folder) and installs the module's element allocator and window
// factory. Later calls do nothing.
void initializeModule(const char* pcsPath);
bool getIsModuleInitialized();
// Opens the window (None: an empty default window) and runs the native loop
// until the application quits, with the interpreter lock released. Answers
// the screen density factor. Raises RuntimeError before initialize and
// TypeError for anything but a Window or None.
int createWindow(boost::python::object window);
void registerUIElement(const char* pcsClassName);
// Adds the collection at the path (loaded on first use); pcsImageFolder is
// the folder its textures' image files are read from (null or "" for the
// standard one).
void addCollection(const char* pcsPath, VeltoCore::CollectionRoleType eRole, const char* pcsImageFolder);
void enableDebugging();

} // namespace PyVeltoUI

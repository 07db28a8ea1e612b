#pragma once
// The native parts of the provider classes a Python element class may also
// derive from to feed the tables and grids inside it. Their methods are the
// defaults that run when the script's class does not define them. The
// object that runs them is an element object whose native part is the
// element class's (a Python instance carries one native part only), so
// they take it as a plain object.

#include <boost/python.hpp>

namespace PythonAPI
{

class TableCellInfoProvider
{
public:
    virtual ~TableCellInfoProvider() = default;
    // -1: the table uses its own row and column counts.
    static int getNumRows(boost::python::object /*self*/, boost::python::object /*table*/) { return -1; }
    static int getNumColumns(boost::python::object /*self*/, boost::python::object /*table*/) { return -1; }
    static void updateCell(boost::python::object /*self*/, boost::python::object /*cell*/) { }
    static void onPostCreateRows(boost::python::object /*self*/, boost::python::object /*table*/) { }
};

class GridCellInfoProvider
{
public:
    virtual ~GridCellInfoProvider() = default;
    static int getNumTotalCells(boost::python::object /*self*/, boost::python::object /*grid*/) { return 1; }
};

} // namespace PythonAPI

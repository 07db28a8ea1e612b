#pragma once
// The native parts of the provider classes a Python element class may also
// derive from to feed the tables and grids inside it. Their methods are the
// defaults that run when the script's class does not define them.

#include <boost/python.hpp>

namespace PythonAPI
{

class TableCellInfoProvider
{
public:
    virtual ~TableCellInfoProvider() = default;
    // -1: the table uses its own row and column counts.
    int getNumRows(boost::python::object /*table*/) { return -1; }
    int getNumColumns(boost::python::object /*table*/) { return -1; }
    void updateCell(boost::python::object /*cell*/) { }
    void onPostCreateRows(boost::python::object /*table*/) { }
};

class GridCellInfoProvider
{
public:
    virtual ~GridCellInfoProvider() = default;
    int getNumTotalCells(boost::python::object /*grid*/) { return 1; }
};

} // namespace PythonAPI

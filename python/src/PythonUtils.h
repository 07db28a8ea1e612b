#pragma once
// Conversions between Python values and resource data, text of any Python
// object, and running script text with its printed output captured.
//
// Text: native text is bytes. It reaches Python as str decoded from UTF-8
// with "surrogateescape" and comes back encoded the same way, so any bytes
// (invalid UTF-8 included) pass both ways unchanged. A Python bytes object is
// taken as the bytes it holds.
//
// Python object to property (objectToResourceProp), answering whether the
// property got a value:
//   int, float, bool (anything with __float__)  the number; an int too large
//                                               for a float gives false
//   None                                        false, property unchanged
//   str, bytes     a design-unit number text ("12", "2.5up") becomes a number
//                  in screen pixels; any other text stays text
//   list (unless scalar only)  [] resets the property to an empty list and
//                  answers false; the first element chooses a number list
//                  (a number) or a text list (a text or None); a later
//                  element that does not fit raises TypeError; any other
//                  first element leaves the property reset, false
//   anything else  false
// Property to Python object (resourcePropToObject): a number that is a whole
// 32-bit value gives an int, else a float; text gives str; bool gives bool;
// lists give lists; a double gives a float; other kinds give None.
//
// Every operation expects the interpreter lock to be held.

#include <string>

#include <boost/python.hpp>

#include "VeltoCore/SString.h"
#include "VeltoCore/TResourceItem.h"
#include "VeltoCore/TResourceProperty.h"

namespace PyVeltoUI
{

using NamedItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;
using NamedProperty = VeltoCore::TResourceProperty<const char*, VeltoCore::SString>;
using IdItem = VeltoCore::TResourceItem<int, int>;
using IdProperty = VeltoCore::TResourceProperty<int, int>;

class PythonUtils
{
public:
    // ---- Values ----------------------------------------------------------
    static bool objectToResourceProp(const boost::python::object& rObject, NamedProperty* pProperty);
    static bool objectToResourceProp(const boost::python::object& rObject, IdProperty* pProperty);
    static boost::python::object resourcePropToObject(const IdProperty* pProperty);
    static boost::python::object resourcePropToObject(const NamedProperty* pProperty);
    // The item's own properties (not its definition's) by name.
    static boost::python::dict resourceItemToObject(const IdItem* pItem);
    static boost::python::dict resourceItemToObject(const NamedItem* pItem);
    // Empties the item, then one property per key (a str, else TypeError);
    // a value that does not convert leaves the number 0. Null: emptied only.
    static void dictToResourceItem(const boost::python::dict* pDict, NamedItem& rItem);

    // ---- Text --------------------------------------------------------------
    // A number's text for numbers and design-unit texts (after the pixel
    // conversion), str() of anything else ("" for a null object).
    static void getStringFromObject(const boost::python::object& rObject, std::string& rOut);
    static void getStringFromObject(PyObject* pObject, std::string& rOut);
    // Native bytes as a str (surrogateescape; never raises).
    static boost::python::object textToObject(const char* pcsText);
    static boost::python::object textToObject(const std::string& strText);
    // The bytes of a str (surrogateescape) or bytes object; false for any
    // other object (nothing raised).
    static bool objectToText(PyObject* pObject, std::string& rOut);

    // ---- Errors ------------------------------------------------------------
    // Takes and clears the pending Python error: its message, and the file,
    // function and line of the outermost entry of its traceback (empty and 0
    // without one). The answer is the line.
    static int getLastErrorInformation(std::string& rMessage, std::string& rFunction, std::string& rFile);
    // "Error in file <file> function <function> line <line> : <message>\n".
    static void getLastErrorMessage(std::string& rOut);
    // A Python error raised while the toolkit called Python (a hook, the
    // element allocator) never leaves into native code: this takes it and
    // logs "Python error in <where>: " followed by the error text.
    static void reportCallbackError(const char* pcsWhere);

    // ---- Running script text ---------------------------------------------------
    // A new namespace holding a copy of __main__'s names; the caller owns it.
    static boost::python::dict* createAndInitNamespace();
    // Runs (or, with bEvaluate, evaluates) the code in the namespace (null: a
    // fresh copy of __main__'s, dropped afterwards). While it runs,
    // sys.stdout collects what the code prints; it is restored afterwards.
    // rOutput gets the printed text, rResult the value's text ("None" for
    // None). On a Python error: false, rOutput gets the error text and the
    // error is logged with the code. Never raises.
    static bool executeCodeuInternal(const char* pcsCode, bool bEvaluate, boost::python::dict* pNamespace, std::string* pOutput,
                                     std::string* pResult);
    static bool executeCodeNoReturnValue(const char* pcsCode, boost::python::dict* pNamespace, std::string* pOutput);
    // As above with evaluation; an expression that printed something (or
    // failed) has an empty result.
    static bool evaluateExpression(const char* pcsCode, boost::python::dict* pNamespace, std::string* pOutput, std::string* pResult);
    // Evaluates; when that fails, runs the text as statements instead.
    static bool executeFromConsole(const char* pcsCode, boost::python::dict* pNamespace, std::string* pOutput, std::string* pResult);

    // The text run before script text: it sends sys.stdout to a catcher
    // whose value collects what is printed.
    static const char* const OutputCapturePrelude;
};

} // namespace PyVeltoUI

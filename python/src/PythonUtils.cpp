/*
 * Converts between Python objects and resource property values, turns Python objects into native
 * text and back, and runs script text with its printed output captured. Python-to-property
 * conversion goes through pythonUtilsObjectToValue, which tries a number, then text, then a list
 * whose first element picks the list kind; the reverse path switches on the property's data type.
 * Text crosses in both directions through UTF-8 with surrogateescape. executeCodeuInternal is the
 * one runner behind the three public entry points: it installs the output catcher, runs or
 * evaluates the code, reads the printed text and the result, then puts the previous sys.stdout
 * back. Errors become one text through getLastErrorInformation, which takes the pending error
 * away.
 */
#include "PythonUtils.h"

#include <climits>
#include <cmath>

#include "App/PropertyRegistry.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace bp = boost::python;

namespace PyVeltoUI
{

// The catcher has a flush that does nothing, so that print(flush=True)
// works while the output is captured.
const char* const PythonUtils::OutputCapturePrelude = "import sys\n"
                                                      "class CatchOutErr:\n"
                                                      "\tdef __init__(self):\n"
                                                      "\t\tself.value = ''\n"
                                                      "\tdef write(self, txt):\n"
                                                      "\t\tself.value += txt\n"
                                                      "\tdef flush(self):\n"
                                                      "\t\tpass\n"
                                                      "catchOutErr = CatchOutErr()\n"
                                                      "sys.stdout = catchOutErr\n";

namespace
{

// Both str and bytes count as text, so neither is ever read as a number or as a list.
bool pythonUtilsIsText(PyObject* pObject)
{
    return PyUnicode_Check(pObject) || PyBytes_Check(pObject);
}

// The value of a number object as a double; false (no error left pending)
// for text, for objects without __float__ and for ints beyond a double.
bool pythonUtilsToDouble(PyObject* pObject, double& rValue)
{
    if(pythonUtilsIsText(pObject) || pObject == Py_None)
        return false;
    // bool is a subclass of int, so True takes this path and gives 1.0.
    if(PyLong_Check(pObject))
    {
        // An int beyond a double's range, such as 10**400, sets OverflowError here; the check
        // below turns that into false.
        rValue = PyLong_AsDouble(pObject);
    }
    else
    {
        // Only types with __float__ are converted, so an object that has only __index__ is refused
        // here.
        PyNumberMethods* pNumber = Py_TYPE(pObject)->tp_as_number;
        if(!pNumber || !pNumber->nb_float)
            return false;
        rValue = PyFloat_AsDouble(pObject);
    }
    // One check covers both paths; clearing lets the caller go on to try the object as text.
    if(PyErr_Occurred())
    {
        PyErr_Clear();
        return false;
    }
    return true;
}

// Raises the binding library's TypeError.
[[noreturn]] void pythonUtilsRaiseTypeError(const char* pcsText)
{
    PyErr_SetString(PyExc_TypeError, pcsText);
    // The exception carries the Python error back out through the binding library to the Python
    // caller.
    throw bp::error_already_set();
}

// Shared by both property kinds. With bScalarOnly, lists are refused. The property changes only on
// the paths that set or reset it, so None and other refused objects leave it as it was.
bool pythonUtilsObjectToValue(PyObject* pObject, VeltoCore::ResourceValue* pValue, bool bScalarOnly)
{
    if(!pValue || !pObject)
        return false;
    double dValue = 0.0;
    if(pythonUtilsToDouble(pObject, dValue))
    {
        pValue->setNum(static_cast<float>(dValue));
        return true;
    }
    if(pObject == Py_None)
        return false;
    std::string strText;
    if(PythonUtils::objectToText(pObject, strText))
    {
        // A number text is stored with setNum, so "12" assigned from Python is kept as a number in
        // pixels, not as the text "12".
        if(VeltoCore::StringUtils::isAnUPNumber(strText.c_str(), -1))
            pValue->setNum(VeltoCore::convertUPNumberToScreenPixels(strText.c_str()));
        else
            pValue->setString(strText);
        return true;
    }
    if(bScalarOnly || !PyList_Check(pObject))
        return false;

    const Py_ssize_t iCount = PyList_Size(pObject);
    if(iCount == 0)
    {
        // The property becomes an empty list even though the answer is false.
        pValue->reset(true, 0);
        return false;
    }
    PyObject* pFirst = PyList_GetItem(pObject, 0);
    double dIgnored = 0.0;
    // The first element decides the kind: [1, "a"] picks numbers and raises at "a"; ["a", None, 2]
    // picks texts and raises at 2; [[1]] is neither, so the property is left empty and the answer
    // is false.
    const bool bNumbers = pythonUtilsToDouble(pFirst, dIgnored);
    const bool bTexts = !bNumbers && (pythonUtilsIsText(pFirst) || pFirst == Py_None);
    // The reset comes before the loop, so an error raised partway through leaves the items added
    // so far in the property.
    pValue->reset(true, 0);
    if(!bNumbers && !bTexts)
        return false;
    // Items are fetched again at each step: converting one runs Python code
    // that may change the list.
    for(Py_ssize_t i = 0; i < PyList_Size(pObject); i++)
    {
        PyObject* pItem = PyList_GetItem(pObject, i);
        if(bNumbers)
        {
            if(!pythonUtilsToDouble(pItem, dValue))
                pythonUtilsRaiseTypeError("a list of numbers holds an item that is not a number");
            pValue->addNumericEnumValue(static_cast<float>(dValue));
        }
        else if(pItem == Py_None)
            pValue->addEnumValue(nullptr);
        else if(PythonUtils::objectToText(pItem, strText))
            pValue->addEnumValue(strText.c_str());
        else
            pythonUtilsRaiseTypeError("a list of texts holds an item that is not a text");
    }
    return true;
}

bp::object pythonUtilsNumberToObject(float fValue)
{
    // Both bounds are exact as floats, so values in [-2^31, 2^31) cast to int without overflow.
    if(std::isfinite(fValue) && fValue >= -2147483648.0f && fValue < 2147483648.0f)
    {
        const int iValue = static_cast<int>(fValue);
        // Whole values give an int and all others a float: 3.0f gives 3, 2.5f gives 2.5, and 3e9f,
        // being out of range, gives 3000000000.0.
        if(static_cast<float>(iValue) == fValue)
            return bp::object(iValue);
    }
    // The value is widened from a float, so 0.1f comes back as 0.10000000149011612.
    return bp::object(static_cast<double>(fValue));
}

bp::object pythonUtilsValueToObject(const VeltoCore::ResourceValue* pValue)
{
    if(!pValue)
        return bp::object();
    switch(pValue->getPropertyDataType())
    {
    case VeltoCore::PropertyDataNumber:
        return pythonUtilsNumberToObject(pValue->getAsNumber());
    case VeltoCore::PropertyDataString:
        return PythonUtils::textToObject(pValue->getStringValue());
    case VeltoCore::PropertyDataBool:
        return bp::object(pValue->getAsBool());
    case VeltoCore::PropertyDataStringList:
    {
        bp::list list;
        for(int i = 0; i < pValue->getNumEnumValues(); i++)
            list.append(PythonUtils::textToObject(pValue->getEnumValue(i)));
        return list;
    }
    case VeltoCore::PropertyDataNumberList:
    {
        bp::list list;
        for(int i = 0; i < pValue->getNumEnumValues(); i++)
            list.append(pythonUtilsNumberToObject(pValue->getNumericEnumValue(i)));
        return list;
    }
    case VeltoCore::PropertyDataDouble:
        return bp::object(pValue->getAsDouble());
    default:
        return bp::object();
    }
}

// The str() of the object as native text; "" for null or when __str__ raises, and no error is left
// pending.
std::string pythonUtilsStr(PyObject* pObject)
{
    std::string strOut;
    if(!pObject)
        return strOut;
    PyObject* pText = PyObject_Str(pObject);
    if(!pText)
    {
        PyErr_Clear();
        return strOut;
    }
    PythonUtils::objectToText(pText, strOut);
    Py_DECREF(pText);
    return strOut;
}

// The text of an attribute of an object; "" when it is missing.
std::string pythonUtilsAttrText(PyObject* pObject, const char* pcsName)
{
    // A null object gives "" without calling Python.
    PyObject* pAttr = pObject ? PyObject_GetAttrString(pObject, pcsName) : nullptr;
    if(!pAttr)
    {
        PyErr_Clear();
        return std::string();
    }
    std::string strOut = pythonUtilsStr(pAttr);
    Py_DECREF(pAttr);
    return strOut;
}

} // namespace

bool PythonUtils::objectToResourceProp(const bp::object& rObject, NamedProperty* pProperty)
{
    return pythonUtilsObjectToValue(rObject.ptr(), pProperty, false);
}

bool PythonUtils::objectToResourceProp(const bp::object& rObject, IdProperty* pProperty)
{
    return pythonUtilsObjectToValue(rObject.ptr(), pProperty, false);
}

bp::object PythonUtils::resourcePropToObject(const IdProperty* pProperty)
{
    return pythonUtilsValueToObject(pProperty);
}

bp::object PythonUtils::resourcePropToObject(const NamedProperty* pProperty)
{
    return pythonUtilsValueToObject(pProperty);
}

bp::dict PythonUtils::resourceItemToObject(const IdItem* pItem)
{
    bp::dict dict;
    if(!pItem)
        return dict;
    // Property ids turn into names through the shared mapper. Every id without a name becomes the
    // key "", so the last such property wins.
    const VeltoCore::PropertyMapper& rMapper = VeltoCore::PropertyMapper::getInstance();
    pItem->forEachOwnProperty([&](int iId, const VeltoCore::ResourceValue& rValue) {
        const char* pcsName = rMapper.getPropertyString(iId);
        dict[textToObject(pcsName ? pcsName : "")] = pythonUtilsValueToObject(&rValue);
    });
    return dict;
}

bp::dict PythonUtils::resourceItemToObject(const NamedItem* pItem)
{
    bp::dict dict;
    if(!pItem)
        return dict;
    pItem->forEachOwnProperty([&](const char* pcsName, const VeltoCore::ResourceValue& rValue) {
        dict[textToObject(pcsName)] = pythonUtilsValueToObject(&rValue);
    });
    return dict;
}

void PythonUtils::dictToResourceItem(const bp::dict* pDict, NamedItem& rItem)
{
    // The item is emptied first, even when the dictionary is null.
    rItem.clearEverything();
    if(!pDict)
        return;
    bp::object keys = pDict->keys();
    bp::object iterator(bp::handle<>(PyObject_GetIter(keys.ptr())));
    while(PyObject* pKey = PyIter_Next(iterator.ptr()))
    {
        // The handle owns the new reference from PyIter_Next, so a TypeError raised below still
        // releases the key.
        bp::object key{bp::handle<>(pKey)};
        std::string strKey;
        // Only str keys pass; a bytes key raises although objectToText would accept it.
        if(!PyUnicode_Check(pKey) || !objectToText(pKey, strKey))
            pythonUtilsRaiseTypeError("a dictionary key is not a str");
        bp::object value = pDict->get(key);
        // The property is created as the number 0 before the conversion, so a value that does not
        // convert, such as None, still leaves the key with 0.
        rItem.setNumProp(strKey.c_str(), 0.0f);
        objectToResourceProp(value, rItem.findProperty(strKey.c_str()));
    }
    // PyIter_Next returns null both at the end and on an error; this check tells the two apart.
    if(PyErr_Occurred())
        bp::throw_error_already_set();
}

void PythonUtils::getStringFromObject(const bp::object& rObject, std::string& rOut)
{
    rOut.clear();
    NamedProperty scratch;
    // Scalar only, so a list falls through to str(): [1, 2] gives "[1, 2]", while 2.5 or "3up"
    // give the property's text after the number conversion.
    if(pythonUtilsObjectToValue(rObject.ptr(), &scratch, true))
    {
        scratch.getAsString(rOut);
        return;
    }
    // None gives "" rather than "None".
    if(rObject.ptr() != Py_None)
        rOut = pythonUtilsStr(rObject.ptr());
}

void PythonUtils::getStringFromObject(PyObject* pObject, std::string& rOut)
{
    rOut.clear();
    if(!pObject)
        return;
    // This overload always takes str() first and then reads that text, so a design-unit text is
    // still turned into pixels.
    PyObject* pText = PyObject_Str(pObject);
    if(!pText)
    {
        PyErr_Clear();
        return;
    }
    NamedProperty scratch;
    if(pythonUtilsObjectToValue(pText, &scratch, true))
        scratch.getAsString(rOut);
    Py_DECREF(pText);
}

bp::object PythonUtils::textToObject(const char* pcsText)
{
    if(!pcsText)
        pcsText = "";
    // surrogateescape lets invalid UTF-8 bytes through as lone surrogates. If decoding fails
    // anyway, an empty str is returned and no error stays pending.
    PyObject* pText = PyUnicode_DecodeUTF8(pcsText, static_cast<Py_ssize_t>(std::strlen(pcsText)), "surrogateescape");
    if(!pText)
    {
        PyErr_Clear();
        return bp::str();
    }
    return bp::object(bp::handle<>(pText));
}

bp::object PythonUtils::textToObject(const std::string& strText)
{
    // The string's size is used, so embedded NUL bytes are kept, whereas the const char* overload
    // stops at the first one.
    PyObject* pText = PyUnicode_DecodeUTF8(strText.data(), static_cast<Py_ssize_t>(strText.size()), "surrogateescape");
    if(!pText)
    {
        PyErr_Clear();
        return bp::str();
    }
    return bp::object(bp::handle<>(pText));
}

bool PythonUtils::objectToText(PyObject* pObject, std::string& rOut)
{
    if(pObject && PyBytes_Check(pObject))
    {
        rOut.assign(PyBytes_AS_STRING(pObject), static_cast<size_t>(PyBytes_GET_SIZE(pObject)));
        return true;
    }
    if(!pObject || !PyUnicode_Check(pObject))
        return false;
    // surrogateescape turns the surrogates made by textToObject back into their original bytes.
    PyObject* pBytes = PyUnicode_AsEncodedString(pObject, "utf-8", "surrogateescape");
    if(!pBytes)
    {
        // Surrogates that no byte stands for (such as "\ud800").
        PyErr_Clear();
        // With "replace", each surrogate that cannot be encoded becomes '?', so the text still
        // comes back.
        pBytes = PyUnicode_AsEncodedString(pObject, "utf-8", "replace");
        if(!pBytes)
        {
            PyErr_Clear();
            return false;
        }
    }
    rOut.assign(PyBytes_AS_STRING(pBytes), static_cast<size_t>(PyBytes_GET_SIZE(pBytes)));
    Py_DECREF(pBytes);
    return true;
}

int PythonUtils::getLastErrorInformation(std::string& rMessage, std::string& rFunction, std::string& rFile)
{
    rMessage.clear();
    rFunction.clear();
    rFile.clear();
    PyObject* pType = nullptr;
    PyObject* pValue = nullptr;
    PyObject* pTraceback = nullptr;
    // Fetch takes over the three references, which are released at the end.
    PyErr_Fetch(&pType, &pValue, &pTraceback);
    PyErr_Clear();
    if(!pType)
        return 0;
    // After normalising, pValue is an exception instance, so str() gives its message rather than a
    // raw argument.
    PyErr_NormalizeException(&pType, &pValue, &pTraceback);
    rMessage = pythonUtilsStr(pValue);
    int iLine = 0;
    // The traceback object points at its first entry, the outermost frame, so the file and line
    // are where the error left the called code.
    if(pTraceback && pTraceback != Py_None)
    {
        PyObject* pLine = PyObject_GetAttrString(pTraceback, "tb_lineno");
        if(pLine)
        {
            iLine = static_cast<int>(PyLong_AsLong(pLine));
            Py_DECREF(pLine);
        }
        PyErr_Clear();
        PyObject* pFrame = PyObject_GetAttrString(pTraceback, "tb_frame");
        // Without tb_frame or f_code, pCode stays null and both texts become "".
        PyObject* pCode = pFrame ? PyObject_GetAttrString(pFrame, "f_code") : nullptr;
        PyErr_Clear();
        rFile = pythonUtilsAttrText(pCode, "co_filename");
        rFunction = pythonUtilsAttrText(pCode, "co_name");
        Py_XDECREF(pCode);
        Py_XDECREF(pFrame);
    }
    Py_XDECREF(pType);
    Py_XDECREF(pValue);
    Py_XDECREF(pTraceback);
    return iLine;
}

void PythonUtils::getLastErrorMessage(std::string& rOut)
{
    std::string strMessage;
    std::string strFunction;
    std::string strFile;
    const int iLine = getLastErrorInformation(strMessage, strFunction, strFile);
    rOut = "Error in file " + strFile + " function " + strFunction + " line " + VeltoCore::StringUtils::longNumberToString(iLine) +
           " : " + strMessage + "\n";
}

void PythonUtils::reportCallbackError(const char* pcsWhere)
{
    std::string strError;
    getLastErrorMessage(strError);
    // getLastErrorMessage has taken the error, so no Python error remains pending when the toolkit
    // goes on.
    VeltoCore::Logger::log(VeltoCore::LogLevelError, "Python error in %s: %s", pcsWhere ? pcsWhere : "", strError.c_str());
}

bp::dict* PythonUtils::createAndInitNamespace()
{
    bp::object main = bp::import("__main__");
    bp::dict mainNames = bp::extract<bp::dict>(main.attr("__dict__"));
    // The copy is shallow: names the code assigns stay out of __main__, but the objects it finds
    // there are shared with __main__.
    return new bp::dict(mainNames.copy());
}

bool PythonUtils::executeCodeuInternal(const char* pcsCode, bool bEvaluate, bp::dict* pNamespace, std::string* pOutput, std::string* pResult)
{
    if(pOutput)
        pOutput->clear();
    if(pResult)
        pResult->clear();
    if(!pcsCode)
        pcsCode = "";
    bp::dict* pOwnNamespace = nullptr;
    bool bOk = true;
    PyObject* pPreviousStdout = nullptr;
    try
    {
        bp::import("__main__");
        if(!pNamespace)
            pNamespace = pOwnNamespace = createAndInitNamespace();
        // Borrowed from sys; kept alive here until it is put back.
        pPreviousStdout = PySys_GetObject("stdout");
        Py_XINCREF(pPreviousStdout);
        // The prelude runs on every call, so each run starts with an empty catcher bound to
        // catchOutErr in the namespace in use.
        bp::exec(OutputCapturePrelude, *pNamespace, *pNamespace);
        // eval accepts only a single expression; statements raise SyntaxError, which
        // executeFromConsole relies on to run them as statements instead.
        bp::object answer = bEvaluate ? bp::eval(bp::str(pcsCode), *pNamespace, *pNamespace) : bp::exec(bp::str(pcsCode), *pNamespace, *pNamespace);
        if(pOutput)
        {
            bp::object value = (*pNamespace)["catchOutErr"].attr("value");
            if(value.is_none())
                *pOutput = "None";
            else
                getStringFromObject(value.ptr(), *pOutput);
        }
        if(pResult)
        {
            if(answer.is_none())
                *pResult = "None";
            else
                getStringFromObject(answer, *pResult);
        }
    }
    catch(const bp::error_already_set&)
    {
        bOk = false;
        std::string strError;
        getLastErrorMessage(strError);
        if(pOutput)
            *pOutput = strError;
        // Written as text: neither the error nor the code is a format.
        VeltoCore::gLog("%s", "PYTHON ERROR: \n");
        VeltoCore::gLog("%s", strError.c_str());
        VeltoCore::gLog("%s", "Code:\n");
        VeltoCore::gLog("%s", pcsCode);
        VeltoCore::gLog("%s", "\n");
    }
    // This runs after both success and a caught Python error, so the catcher never outlives the
    // call.
    if(pPreviousStdout)
    {
        PySys_SetObject("stdout", pPreviousStdout);
        Py_DECREF(pPreviousStdout);
    }
    if(pOwnNamespace)
    {
        // Clearing before the delete breaks the cycles between the namespace and functions defined
        // in it, since they hold it as their globals.
        pOwnNamespace->clear();
        delete pOwnNamespace;
    }
    return bOk;
}

bool PythonUtils::executeCodeNoReturnValue(const char* pcsCode, bp::dict* pNamespace, std::string* pOutput)
{
    return executeCodeuInternal(pcsCode, false, pNamespace, pOutput, nullptr);
}

bool PythonUtils::evaluateExpression(const char* pcsCode, bp::dict* pNamespace, std::string* pOutput, std::string* pResult)
{
    const bool bOk = executeCodeuInternal(pcsCode, true, pNamespace, pOutput, pResult);
    // Evaluating print(1) gives the output "1\n" and an empty result rather than "None"; after a
    // failure the output holds the error text, so the result is emptied too.
    if(pOutput && !pOutput->empty() && pResult)
        pResult->clear();
    return bOk;
}

bool PythonUtils::executeFromConsole(const char* pcsCode, bp::dict* pNamespace, std::string* pOutput, std::string* pResult)
{
    // Any failure of the evaluation, not only a syntax error, leads to the second run, where the
    // result stays empty.
    if(evaluateExpression(pcsCode, pNamespace, pOutput, pResult))
        return true;
    return executeCodeuInternal(pcsCode, false, pNamespace, pOutput, nullptr);
}

} // namespace PyVeltoUI

// Conversions between Python values and properties, and running script
// text, in an interpreter embedded in the test program.

#include <gtest/gtest.h>

#include "EmbeddedPython.h"
#include "PythonUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace bp = boost::python;
using PyVeltoUI::PythonUtils;

namespace
{

// PyObject_Repr returns a new reference. The handle takes ownership of it, and a null result makes
// the handle throw error_already_set. extract then copies the repr text into a std::string.
std::string pyUtilsTestRepr(const bp::object& rObject)
{
    return bp::extract<std::string>(bp::object(bp::handle<>(PyObject_Repr(rObject.ptr()))))();
}

// Sets the density factor for one scope and resets it when the scope ends. This holds even when a
// row leaves by continue or a failing expectation, so no factor carries over into the next row or
// test.
struct SPyUtilsTestDensityGuard
{
    explicit SPyUtilsTestDensityGuard(float fFactor) { VeltoCore::setScreenDensityFactor(fFactor); }
    ~SPyUtilsTestDensityGuard() { VeltoCore::resetScreenDensityFactor(); }
};

} // namespace

TEST(PythonUtils, ValueConversionTable)
{
    bp::dict ns = getEmbeddedMainNamespace();
    struct SCase
    {
        const char* myExpression;
        float myDensity;
        // Whether objectToResourceProp should report success. Rows with false still read back a
        // value, such as 0 or [].
        bool myConverts;
        // repr() of what the property reads back as, or the error raised.
        const char* myReadBack;
    };
    // For example, "'10'" at density 2 reads back as 20, because the numeric string is scaled by
    // 2. "'abc'" at the same density stays text. Rows that throw hold the expected exception type
    // name in myReadBack instead of a repr.
    const SCase aCases[] = {
        {"10", 1, true, "10"},
        {"2.5", 1, true, "2.5"},
        {"True", 1, true, "1"},
        {"'10'", 1, true, "10"},
        {"'10'", 2, true, "20"},
        {"'abc'", 2, true, "'abc'"},
        {"'Gr\\u00f6\\u00dfe \\u03a9'", 1, true, "'Gr\xC3\xB6\xC3\x9F" "e \xCE\xA9'"},
        // Bytes that are not UTF-8 come back as surrogate escapes, and those
        // go back as the same bytes.
        {"b'\\xffa\\xfe'", 1, true, "'\\udcffa\\udcfe'"},
        {"'\\udcffa\\udcfe'", 1, true, "'\\udcffa\\udcfe'"},
        {"[1, 2.5]", 1, true, "[1, 2.5]"},
        {"['a', None]", 1, true, "['a', '']"},
        {"[]", 1, false, "[]"},
        {"[{}]", 1, false, "[]"},
        {"[1, 'a']", 1, false, "TypeError"},
        {"['a', 1]", 1, false, "TypeError"},
        {"2**40", 1, true, "1099511627776.0"},
        {"10**400", 1, false, "0"},
        {"None", 1, false, "0"},
        {"{'a': 1}", 1, false, "0"},
        {"(1, 2)", 1, false, "0"},
    };
    for(const SCase& rCase : aCases)
    {
        // Built inside the loop, so the factor is reset at the end of every iteration, including
        // the continue path.
        SPyUtilsTestDensityGuard density(rCase.myDensity);
        bp::object value = bp::eval(rCase.myExpression, ns, ns);
        PyVeltoUI::IdProperty property;
        bool bConverted = false;
        try
        {
            // Conversion can raise a Python error, as for the mixed lists [1, 'a'] and ['a', 1].
            // That path is checked in the catch below.
            bConverted = PythonUtils::objectToResourceProp(value, &property);
        }
        catch(const bp::error_already_set&)
        {
            // takePythonErrorType also clears the error, so it cannot reach the next row or the
            // PyErr_Occurred check.
            EXPECT_EQ(takePythonErrorType(), rCase.myReadBack) << rCase.myExpression;
            continue;
        }
        EXPECT_EQ(bConverted, rCase.myConverts) << rCase.myExpression;
        EXPECT_EQ(pyUtilsTestRepr(PythonUtils::resourcePropToObject(&property)), rCase.myReadBack)
            << rCase.myExpression << " at density " << rCase.myDensity;
        // A conversion that returned normally must not leave a Python error pending.
        EXPECT_FALSE(PyErr_Occurred()) << rCase.myExpression;
    }
    // With a null property pointer, conversion reports false and reading back gives None rather
    // than crashing.
    EXPECT_FALSE(PythonUtils::objectToResourceProp(bp::object(1), static_cast<PyVeltoUI::IdProperty*>(nullptr)));
    EXPECT_EQ(PythonUtils::resourcePropToObject(static_cast<PyVeltoUI::IdProperty*>(nullptr)).ptr(), Py_None);
}

TEST(PythonUtils, DictsAndItemsAndTextOfObjects)
{
    bp::dict ns = getEmbeddedMainNamespace();
    bp::dict source = bp::extract<bp::dict>(bp::eval("{'width': 12, 'name': 'x', 'list': ['a']}", ns, ns));
    PyVeltoUI::NamedItem item;
    item.setNumProp("stale", 1.0f);
    // The dict is passed by pointer and its keys become property names of the item.
    PythonUtils::dictToResourceItem(&source, item);
    EXPECT_FALSE(item.doesOwnPropertyExist("stale")) << "the item is emptied first";
    bp::dict back = PythonUtils::resourceItemToObject(&item);
    ns["converted_back"] = back;
    // Sorting makes the comparison independent of the order in which the item yields its
    // properties.
    EXPECT_EQ(pyUtilsTestRepr(bp::eval("dict(sorted(converted_back.items()))", ns, ns)), "{'list': ['a'], 'name': 'x', 'width': 12}");

    bp::dict badKey = bp::extract<bp::dict>(bp::eval("{1: 2}", ns, ns));
    // A non-string key raises TypeError, which arrives here as error_already_set. The error is
    // taken at once, so later Python calls start with none pending.
    EXPECT_THROW(PythonUtils::dictToResourceItem(&badKey, item), bp::error_already_set);
    EXPECT_EQ(takePythonErrorType(), "TypeError");

    // Density 2 affects the text as well. '7' becomes "14" because numeric strings are scaled,
    // while the plain number 5 stays "5". None gives empty text, and a list gives its printed
    // form.
    SPyUtilsTestDensityGuard density(2.0f);
    std::string strText;
    for(const auto& [pcsExpression, pcsText] : {std::pair{"5", "5"}, {"'7'", "14"}, {"'abc'", "abc"}, {"None", ""}, {"[1]", "[1]"}})
    {
        PythonUtils::getStringFromObject(bp::eval(pcsExpression, ns, ns), strText);
        EXPECT_EQ(strText, pcsText) << pcsExpression;
    }
}

TEST(PythonUtils, ExpressionsAndConsoleText)
{
    // Called only to make sure the interpreter has started.
    getEmbeddedMainNamespace();
    std::string strOutput;
    std::string strResult;
    // The null namespace argument is the same one used by the tests below. strOutput receives
    // printed text and strResult the value's text.
    EXPECT_TRUE(PythonUtils::evaluateExpression("6 * 7", nullptr, &strOutput, &strResult));
    EXPECT_EQ(strOutput, "");
    EXPECT_EQ(strResult, "42");

    // print is a function: the call is an expression whose printed text is
    // the output, and an expression that printed has no result.
    EXPECT_TRUE(PythonUtils::evaluateExpression("print('x', flush=True)", nullptr, &strOutput, &strResult));
    EXPECT_EQ(strOutput, "x\n");
    EXPECT_EQ(strResult, "");

    // A statement is no expression: the console runs it as code instead,
    // after the failed evaluation has been logged.
    VeltoCore::Logger::Capture capture;
    // The statement cannot be evaluated as an expression, so the call fails and logs the error,
    // which the capture records.
    EXPECT_FALSE(PythonUtils::evaluateExpression("x = 1", nullptr, &strOutput, &strResult));
    EXPECT_TRUE(capture.contains("PYTHON ERROR"));
    // Statements run as code. The printed text of y lands in strOutput with its line break.
    EXPECT_TRUE(PythonUtils::executeFromConsole("y = 2\nprint(y)", nullptr, &strOutput, &strResult));
    EXPECT_EQ(strOutput, "2\n");
}

TEST(PythonUtils, ErrorTextNamesTheTopLevelLine)
{
    getEmbeddedMainNamespace();
    struct SCase
    {
        const char* myCode;
        const char* myOutput;
    };
    const SCase aCases[] = {
        {"a = 1\nb = 2\nraise ValueError('boom')\n", "Error in file <string> function <module> line 3 : boom\n"},
        {"def f():\n    raise ValueError('inner')\nf()\n", "Error in file <string> function <module> line 3 : inner\n"},
    };
    for(const SCase& rCase : aCases)
    {
        VeltoCore::Logger::Capture capture;
        std::string strOutput;
        // Failure returns false and puts the one-line error text into strOutput.
        EXPECT_FALSE(PythonUtils::executeCodeNoReturnValue(rCase.myCode, nullptr, &strOutput));
        EXPECT_EQ(strOutput, rCase.myOutput);
        // The four log lines, in order (the logger drops each line's
        // final line break).
        std::string strLogged;
        for(const std::string& rLine : capture.lines())
            strLogged += rLine + "|";
        std::string strOutputLine = rCase.myOutput;
        // Both texts end in a line break, and the logger drops each line's final one. Removing it
        // here lets them match the logged lines.
        strOutputLine.pop_back();
        std::string strCodeLine = rCase.myCode;
        strCodeLine.pop_back();
        // The log lines joined with "|" must hold the header, the error text, "Code:" and the
        // code, in that order and next to each other.
        EXPECT_NE(strLogged.find("PYTHON ERROR: |" + strOutputLine + "|Code:|" + strCodeLine + "|"), std::string::npos) << strLogged;
    }
}

TEST(PythonUtils, NamespacesAndStandardOutput)
{
    bp::dict mainNames = getEmbeddedMainNamespace();
    // Saved so the checks below can prove that stdout is restored after each run.
    bp::object stdoutBefore = bp::import("sys").attr("stdout");

    // With a null namespace, names assigned by the code do not reach __main__.
    EXPECT_TRUE(PythonUtils::executeCodeNoReturnValue("dropped_name = 1", nullptr, nullptr));
    EXPECT_FALSE(mainNames.has_key("dropped_name"));

    // The caller owns the returned dict, which is deleted below. Names run in it stay there and do
    // not reach __main__.
    bp::dict* pKept = PythonUtils::createAndInitNamespace();
    EXPECT_TRUE(pKept->has_key("pyveltoui")) << "a copy of __main__'s names";
    EXPECT_TRUE(PythonUtils::executeCodeNoReturnValue("kept_name = 1", pKept, nullptr));
    EXPECT_TRUE(pKept->has_key("kept_name"));
    EXPECT_FALSE(mainNames.has_key("kept_name"));
    delete pKept;

    VeltoCore::Logger::Capture capture;
    std::string strOutput;
    // Printing before the raise means output capture was active when the error hit.
    EXPECT_FALSE(PythonUtils::executeCodeNoReturnValue("print('lost')\nraise KeyError('k')", nullptr, &strOutput));
    EXPECT_TRUE(bp::import("sys").attr("stdout") == stdoutBefore) << "the capture ends also after an error";
    EXPECT_TRUE(PythonUtils::executeCodeNoReturnValue("print('ok')", nullptr, &strOutput));
    EXPECT_TRUE(bp::import("sys").attr("stdout") == stdoutBefore);
}

// The links between elements and Python objects: the id maps, the element
// allocator for Python classes, the bridge's calls and their data, and the
// base-class test of a bridge's Python object.

#include <gtest/gtest.h>

#include "App/PropertyRegistry.h"
#include "BridgeElementBase.h"
#include "EmbeddedPython.h"
#include "PyObjectMap.h"
#include "PyUIAllocator.h"
#include "PythonAPIUIElement.h"
#include "StandardUI/UISplitterElement.h"
#include "TBridgeUIElement.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TBaseValue.h"

namespace bp = boost::python;
using namespace PyVeltoUI;

namespace
{

// BridgeCatch records each handle_action call in a class-level list, raises for 'fail', and
// returns True only for 'take'. The other classes cover a direct and an inherited provider base,
// plain and splitter subclasses, a class outside the element hierarchy, and a factory that returns
// None.
const char* const g_pcsBridgeTestClasses = R"(
class BridgeCatch(pyveltoui.UIElement):
    seen = []
    def handle_action(self, element, action, data):
        BridgeCatch.seen.append((action, data))
        if action == 'fail':
            raise ValueError('no')
        return action == 'take'
class WithProvider(pyveltoui.UIElement, pyveltoui.TableCellInfoProvider):
    pass
class FromWithProvider(WithProvider):
    pass
class PyThing(pyveltoui.UIElement):
    pass
class PySplitThing(pyveltoui.UISplitterElement):
    pass
class PyNotElement:
    pass
def PyGivesNone():
    return None
)";

// Runs the class source once per process. The static flag is set only on success, so a failed run
// is tried again. ASSERT_TRUE in a void helper returns only from the helper, not from the calling
// test.
void bridgeTestDefineClasses()
{
    static bool s_bDefined = false;
    if(!s_bDefined)
    {
        s_bDefined = runInMain(g_pcsBridgeTestClasses);
        ASSERT_TRUE(s_bDefined);
    }
}

// Evaluates the expression with the embedded main namespace as both globals and locals, so the
// classes defined there are visible.
bp::object bridgeTestEval(const char* pcsExpression)
{
    bp::dict ns = getEmbeddedMainNamespace();
    return bp::eval(pcsExpression, ns, ns);
}

} // namespace

// PyObjectMap<int> is a process-wide singleton, so the ids used here must not clash with other
// tests. Removing an absent id or a negative id leaves existing entries alone.
TEST(PyObjectMap, IdsAddReplaceAndRemove)
{
    int iFirst = 1;
    int iSecond = 2;
    PyObjectMap<int>* pMap = PyObjectMap<int>::getInstance();
    pMap->add(-1, &iFirst);
    EXPECT_EQ(pMap->find(-1), nullptr) << "negative ids are not added";
    pMap->add(7, &iFirst);
    pMap->add(7, &iSecond);
    EXPECT_EQ(pMap->find(7), &iSecond) << "a present id is replaced";
    pMap->remove(8);
    pMap->remove(-3);
    EXPECT_EQ(pMap->find(7), &iSecond);
    pMap->remove(7);
    EXPECT_EQ(pMap->find(7), nullptr);
}

// The Python part and the bridge are both registered under mapping id 1001, so calls can be routed
// between them. The data reaches Python as a dict of properties for a resource item, as int or str
// for the matching TBaseValue types, and as None for any other type or for null.
TEST(BridgeElement, ActionDataReachesPythonAsDictIntStrOrNone)
{
    getEmbeddedMainNamespace();
    bridgeTestDefineClasses();
    bp::object catcher = bridgeTestEval("BridgeCatch()");
    PythonAPI::UIElement& rPart = bp::extract<PythonAPI::UIElement&>(catcher)();
    rPart.setMappingId(1001);
    BridgeElementBase bridge;
    // Giving a Python object along with the id registers the bridge in
    // PyObjectMap<BridgeElementBase>.
    bridge.setMappingId(1001, catcher.ptr());
    EXPECT_EQ(PyObjectMap<BridgeElementBase>::getInstance()->find(1001), &bridge);

    VeltoCore::TResourceItem<int, int> item;
    // The float 3.0f shows up in Python's dict as 3.
    item.setNumProp(VeltoUI::PropertyX, 3.0f);
    VeltoCore::TBaseValue<int> intValue(5);
    VeltoCore::TBaseValue<const char*> textValue("text");
    VeltoCore::TBaseValue<float> otherValue(1.5f);
    // handle_action returns False for every action except 'take', so these calls prove only that a
    // call happened; the seen list checked below holds what was passed.
    EXPECT_FALSE(BridgeElementCalls::callHandleAction(bridge, "a", nullptr, &item));
    EXPECT_FALSE(BridgeElementCalls::callHandleAction(bridge, "b", nullptr, &intValue));
    EXPECT_FALSE(BridgeElementCalls::callHandleAction(bridge, "c", nullptr, &textValue));
    EXPECT_FALSE(BridgeElementCalls::callHandleAction(bridge, "d", nullptr, &otherValue));
    EXPECT_TRUE(BridgeElementCalls::callHandleAction(bridge, "take", nullptr, nullptr));
    {
        VeltoCore::Logger::Capture capture;
        // The Python exception is caught and logged with its file, function and line, and the call
        // answers False.
        EXPECT_FALSE(BridgeElementCalls::callHandleAction(bridge, "fail", nullptr, nullptr));
        EXPECT_TRUE(capture.contains("Python error in handle_action: Error in file <string> function handle_action line"));
    }
    // The list keeps calls in order and includes 'fail', which was appended before the raise.
    EXPECT_EQ(bp::extract<std::string>(bp::str(bridgeTestEval("BridgeCatch.seen")))(),
              "[('a', {'PropertyX': 3}), ('b', 5), ('c', 'text'), ('d', None), ('take', None), ('fail', None)]");

    // Deallocated (twice, as the element's destructor does after
    // onDeallocated): no Python object, no call, the default answer.
    bridge.deallocate();
    bridge.deallocate();
    EXPECT_EQ(PyObjectMap<BridgeElementBase>::getInstance()->find(1001), nullptr);
    // Deallocating unregisters the bridge but keeps its mapping id.
    EXPECT_EQ(bridge.getMappingId(), 1001);
    EXPECT_FALSE(BridgeElementCalls::callHandleAction(bridge, "take", nullptr, nullptr));
    // Still six entries, so the call made after deallocation never reached Python.
    EXPECT_EQ(bp::len(bridgeTestEval("BridgeCatch.seen")), 6);
}

// getHasPythonBaseClass looks only at the class's direct bases and compares names
// case-sensitively, so a base inherited through WithProvider does not count.
TEST(BridgeElement, PythonBaseClassesAreTheDirectBasesOnly)
{
    getEmbeddedMainNamespace();
    bridgeTestDefineClasses();
    struct SCase
    {
        const char* myClass;
        const char* myBase;
        bool myHas;
    };
    const SCase aCases[] = {
        {"WithProvider", "TableCellInfoProvider", true},
        {"WithProvider", "UIElement", true},
        {"FromWithProvider", "TableCellInfoProvider", false},
        {"FromWithProvider", "WithProvider", true},
        {"PySplitThing", "UISplitterElement", true},
        {"PySplitThing", "uisplitterelement", false},
    };
    for(const SCase& rCase : aCases)
    {
        BridgeElementBase bridge;
        bp::object instance = bridgeTestEval((std::string(rCase.myClass) + "()").c_str());
        bridge.setMappingId(-1, instance.ptr());
        EXPECT_EQ(bridge.getHasPythonBaseClass(rCase.myBase), rCase.myHas) << rCase.myClass << " / " << rCase.myBase;
    }
}

// The allocator builds a bridge element whose C++ type matches the Python class's pyveltoui base.
// Registering a name twice, or registering names that fail later, is allowed.
TEST(PyUIAllocator, PythonClassesMakeBridgesWithMappingIdsInOrder)
{
    getEmbeddedMainNamespace();
    bridgeTestDefineClasses();
    PyUIAllocator* pAllocator = PyUIAllocator::getInstance();
    for(const char* pcsName : {"PyThing", "PySplitThing", "PyNotElement", "PyGivesNone", "PyMissing", "button", "PyThing"})
        pAllocator->registerCustomUIPythonConstructor(pcsName);
    // button is defined after it was registered, so the constructor is looked up when an element
    // is made, not when the name is registered.
    ASSERT_TRUE(runInMain("class button(pyveltoui.UIElement):\n    pass\nmade_objects = []\n"));

    auto fnMake = [&](const char* pcsType, const char* pcsId) {
        VeltoCore::TResourceItem<int, int> definition;
        definition.setStringProp(VeltoUI::PropertyElemType, pcsType);
        definition.setStringProp(VeltoCore::PropertyId, pcsId);
        // A failed allocation comes back null, and the dynamic_cast keeps it null.
        return dynamic_cast<VeltoUI::UIElement*>(pAllocator->allocateNewItem(&definition, nullptr, nullptr));
    };
    // Mapping ids come from a counter in the allocator singleton, so the test reads the last one
    // instead of assuming a starting value.
    const long long iFirstId = pAllocator->getLastMappingId() + 1;
    VeltoUI::UIElement* pThing = fnMake("PyThing", "thing");
    VeltoUI::UIElement* pSplit = fnMake("PySplitThing", "split");
    VeltoUI::UIElement* pButton = fnMake("button", "pyButton");
    ASSERT_TRUE(pThing && pSplit && pButton);
    EXPECT_NE(dynamic_cast<TBridgeUIElement<VeltoUI::UIElement>*>(pThing), nullptr);
    EXPECT_NE(dynamic_cast<TBridgeUIElement<VeltoUI::UISplitterElement>*>(pSplit), nullptr);
    EXPECT_NE(dynamic_cast<TBridgeUIElement<VeltoUI::UIElement>*>(pButton), nullptr) << "a registered name wins over a built-in type";

    // The elements' Python objects are registered under consecutive
    // mapping ids, bound to the definition's id.
    long long iId = iFirstId;
    for(VeltoUI::UIElement* pElement : {pThing, pSplit, pButton})
    {
        BridgeElementBase* pBridge = dynamic_cast<BridgeElementBase*>(pElement);
        EXPECT_EQ(pBridge->getMappingId(), iId);
        PythonAPI::UIElement* pPart = PyObjectMap<PythonAPI::UIElement>::getInstance()->find(iId);
        ASSERT_NE(pPart, nullptr);
        EXPECT_EQ(pPart->getMappingId(), iId);
        // The Python part and the bridge hold the same Python object.
        EXPECT_EQ(pPart->getPyObject().ptr(), pBridge->getPyObject());
        iId++;
    }
    // The Python part keeps the definition's PropertyId as its element id.
    EXPECT_EQ(PyObjectMap<PythonAPI::UIElement>::getInstance()->find(iFirstId)->getElementId(), "thing");

    // Failures make no element and take no mapping id.
    VeltoCore::Logger::Capture capture;
    EXPECT_EQ(fnMake("PyNotElement", "a"), nullptr);
    EXPECT_EQ(fnMake("PyGivesNone", "b"), nullptr);
    EXPECT_EQ(fnMake("PyMissing", "c"), nullptr);
    // The three successes took ids iFirstId to iFirstId + 2, and the three failures left the
    // counter there.
    EXPECT_EQ(pAllocator->getLastMappingId(), iFirstId + 2);
    EXPECT_TRUE(capture.contains("'PyNotElement' does not derive from pyveltoui.UIElement"));
    EXPECT_TRUE(capture.contains("'PyGivesNone' made None"));
    EXPECT_TRUE(capture.contains("making an element of the Python class 'PyMissing'"));

    // Deleting an element lets go of its Python object.
    PythonAPI::UIElement* pThingPart = PyObjectMap<PythonAPI::UIElement>::getInstance()->find(iFirstId);
    bp::object thingObject = pThingPart->getPyObject();
    // The count is taken while thingObject holds a reference of its own, so deleting pThing lowers
    // it by exactly the one reference the element held.
    const Py_ssize_t iRefsBefore = Py_REFCNT(thingObject.ptr());
    delete pThing;
    EXPECT_EQ(Py_REFCNT(thingObject.ptr()), iRefsBefore - 1);
    EXPECT_EQ(PyObjectMap<BridgeElementBase>::getInstance()->find(iFirstId), nullptr);
    delete pSplit;
    delete pButton;
}

// Table and grid cell info come only from provider classes that are direct bases of the Python
// class. Both answers are false before the element is linked and after it is deallocated.
TEST(BridgeElement, OnlyClassesWithADirectProviderBaseFeedTablesAndGrids)
{
    getEmbeddedMainNamespace();
    bridgeTestDefineClasses();
    ASSERT_TRUE(runInMain(R"(
class RowsProvider(pyveltoui.UIElement, pyveltoui.TableCellInfoProvider, pyveltoui.GridCellInfoProvider):
    answer = None
    def get_num_rows(self, table):
        if isinstance(RowsProvider.answer, Exception):
            raise RowsProvider.answer
        return RowsProvider.answer
)"));
    struct SCase
    {
        const char* myClass;
        bool myIsTableProvider;
        bool myIsGridProvider;
    };
    const SCase aCases[] = {
        {"RowsProvider", true, true},
        {"WithProvider", true, false},
        {"FromWithProvider", false, false},
        {"PyThing", false, false},
    };
    for(const SCase& rCase : aCases)
    {
        TBridgeUIElement<VeltoUI::UIElement> element(nullptr);
        EXPECT_FALSE(element.getIsProvidingCellInfo()) << "not linked yet";
        element.setMappingId(-1, bridgeTestEval((std::string(rCase.myClass) + "()").c_str()).ptr());
        EXPECT_EQ(element.getIsProvidingCellInfo(), rCase.myIsTableProvider) << rCase.myClass;
        EXPECT_EQ(element.getIsProvidingGridCells(), rCase.myIsGridProvider) << rCase.myClass;
        element.deallocate();
        EXPECT_FALSE(element.getIsProvidingCellInfo() || element.getIsProvidingGridCells()) << "deallocated";
    }

    // The answers of a linked provider: the Python result; None gives the
    // default; an error or a result that is no int is logged and leaves the
    // table empty. A method the class does not define answers its default;
    // a grid question needs the element in a window, which this one is not.
    bp::object provider = bridgeTestEval("RowsProvider()");
    bp::extract<PythonAPI::UIElement&> providerElement(provider);
    // Registering the Python part under 2001, the id the element gets below, lets the element's
    // calls reach it.
    providerElement().setMappingId(2001);
    TBridgeUIElement<VeltoUI::UIElement> element(nullptr);
    element.setMappingId(2001, provider.ptr());
    struct SAnswer
    {
        const char* myAnswer;
        int myRows;
        const char* myLogged;
    };
    const SAnswer aAnswers[] = {
        {"4", 4, nullptr},
        {"None", -1, nullptr},
        {"ValueError('bad rows')", 0, "Python error in get_num_rows: Error in file <string> function get_num_rows line 6 : bad rows"},
        {"'many'", 0, "Python error in get_num_rows: "},
        {"2**40", 0, "Python error in get_num_rows: "},
    };
    for(const SAnswer& rAnswer : aAnswers)
    {
        // The answer is set on the class before each call, so one linked element serves every row.
        ASSERT_TRUE(runInMain((std::string("RowsProvider.answer = ") + rAnswer.myAnswer).c_str()));
        VeltoCore::Logger::Capture capture;
        EXPECT_EQ(element.getNumRows(nullptr), rAnswer.myRows) << rAnswer.myAnswer;
        if(rAnswer.myLogged)
            EXPECT_TRUE(capture.contains(rAnswer.myLogged)) << rAnswer.myAnswer;
        else
            EXPECT_TRUE(capture.linesAtLeast(VeltoCore::LogLevelWarning).empty()) << rAnswer.myAnswer;
    }
    // RowsProvider defines no column method, so the column count is the default, -1.
    EXPECT_EQ(element.getNumColumns(nullptr), -1);
    EXPECT_EQ(element.getNumTotalCells(nullptr), 1);
    element.deallocate();
}

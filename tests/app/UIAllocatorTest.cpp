/*
 * Tests the UIAllocator's table of constructor functions keyed by type name. Registering a name
 * again replaces its constructor, listing returns the names sorted, and lookups are
 * case-sensitive. Elements can be made from a type name or from a definition item's
 * PropertyElemType, and each made element's node name shows which constructor ran. Unknown types
 * give null, with a log line only on the by-name path. The Application singleton keeps its
 * allocator unless it is given a non-null replacement.
 */
#include <gtest/gtest.h>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "UI/UIAllocator.h"
#include "UI/UIElement.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using IdItem = VeltoCore::TResourceItem<int, int>;

namespace
{
// The node name records which helper made the element, for the checks below.
UIElement* allocatorTestMakeNamed(UIPlane* pPlane, const char* pcsName)
{
    UIElement* pElement = new UIElement(pPlane);
    pElement->setNodeName(pcsName);
    return pElement;
}
UIElement* allocatorTestMakeFirst(UIPlane* pPlane)
{
    return allocatorTestMakeNamed(pPlane, "first");
}
UIElement* allocatorTestMakeSecond(UIPlane* pPlane)
{
    return allocatorTestMakeNamed(pPlane, "second");
}
} // namespace

TEST(UIAllocator, RegistrationReplacesAndListsInNameOrder)
{
    UIAllocator rAllocator;
    rAllocator.registerConstructor("slider", &allocatorTestMakeFirst);
    rAllocator.registerConstructor("button", &allocatorTestMakeFirst);
    rAllocator.registerConstructor("button", &allocatorTestMakeSecond);
    // The vector is prefilled so the check shows that the call replaces its contents and does not
    // append.
    std::vector<std::string> vecTypes{"stale"};
    rAllocator.getAllRegisteredTypes(vecTypes);
    EXPECT_EQ(vecTypes, (std::vector<std::string>{"button", "slider"}));
    EXPECT_TRUE(rAllocator.getDoHaveConstructorFor("button"));
    EXPECT_FALSE(rAllocator.getDoHaveConstructorFor("Button"));
    EXPECT_FALSE(rAllocator.getDoHaveConstructorFor(nullptr));

    // The third argument, "myNode", renames the element that the second constructor made as
    // "second".
    std::unique_ptr<IdItem> pButton(rAllocator.allocateItemFromType("button", nullptr, "myNode"));
    ASSERT_NE(pButton, nullptr);
    EXPECT_STREQ(pButton->getNodeName(), "myNode") << "made by the second constructor, renamed";
    std::unique_ptr<IdItem> pSlider(rAllocator.allocateItemOnPlane("slider", nullptr, nullptr));
    EXPECT_STREQ(pSlider->getNodeName(), "first");

    VeltoCore::Logger::Capture rCapture;
    // Neither an empty name nor a null constructor is added, so the list stays at 2.
    rAllocator.registerConstructor("", &allocatorTestMakeFirst);
    rAllocator.registerConstructor("x", nullptr);
    rAllocator.getAllRegisteredTypes(vecTypes);
    EXPECT_EQ(vecTypes.size(), 2u);
}

TEST(UIAllocator, DefinitionsAndUnknownTypes)
{
    UIAllocator rAllocator;
    rAllocator.registerConstructor("button", &allocatorTestMakeSecond);
    IdItem rDefinition;
    rDefinition.setStringProp(PropertyElemType, "button");
    EXPECT_STREQ(rAllocator.getTypeNameFor(&rDefinition), "button");
    // allocateNewItem reads the type from the definition's PropertyElemType.
    std::unique_ptr<IdItem> pMade(rAllocator.allocateNewItem(&rDefinition, nullptr, nullptr));
    ASSERT_NE(pMade, nullptr);
    EXPECT_STREQ(pMade->getNodeName(), "second");

    VeltoCore::Logger::Capture rCapture;
    rDefinition.setStringProp(PropertyElemType, "zoomWindow");
    // Definitions come from collections, which log the unknown type with the
    // collection and the item: the allocator adds no second line.
    EXPECT_EQ(rAllocator.allocateNewItem(&rDefinition, nullptr, nullptr), nullptr);
    EXPECT_TRUE(rCapture.lines().empty());
    EXPECT_EQ(rAllocator.allocateItemFromType("zoomWindow", nullptr, nullptr), nullptr);
    EXPECT_TRUE(rCapture.contains("ERROR: No constructor defined for element of type zoomWindow; please use REGISTER_CUSTOM_UI_ELEMENT(zoomWindow); to do so."));
    EXPECT_EQ(rAllocator.allocateItemFromType(nullptr, nullptr, nullptr), nullptr);
    EXPECT_STREQ(rAllocator.getTypeNameFor(nullptr), "");
}

TEST(UIAllocator, ApplicationKeepsItsAllocatorAndTakesAReplacement)
{
    Application* pApp = Application::getInstance();
    ASSERT_NE(pApp->getUIAllocator(), nullptr);
    UIAllocator* pReplacement = new UIAllocator();
    // The replacement stays installed on the singleton after this test, for any later test in the
    // same process.
    pApp->setUIAllocator(pReplacement);
    EXPECT_EQ(pApp->getUIAllocator(), pReplacement);
    pReplacement->registerConstructor("hostType", &allocatorTestMakeFirst);
    std::unique_ptr<IdItem> pMade(pApp->getUIAllocator()->allocateItemFromType("hostType", nullptr, nullptr));
    EXPECT_NE(pMade, nullptr);

    VeltoCore::Logger::Capture rCapture;
    pApp->setUIAllocator(nullptr);
    EXPECT_EQ(pApp->getUIAllocator(), pReplacement) << "a null allocator is refused";
}

// A united numeric switches its number box between whole numbers (pixels)
// and "%g" (other units) when its unit dropdown changes.

#include "MenuTestSupport.h"

#include "App/UiElemTypes.h"
#include "StandardUI/UIDropdown.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Stands for a text field: the united numeric asks only its type.
class TextFieldProbe : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateProbe(UIPlane* pPlane) { return new TextFieldProbe(pPlane); }
    int getElemType() const override { return UiElemTextField; }
};

class UnitedNumericEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Application::getInstance()->getUIAllocator()->registerConstructor("textFieldProbe", &TextFieldProbe::allocateProbe); }
};
} // namespace

static const ::testing::Environment* const g_pUnitedEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());
static const ::testing::Environment* const g_pUnitedProbeEnvironment = ::testing::AddGlobalTestEnvironment(new UnitedNumericEnvironment());

TEST_F(UITest, AUnitedNumericFormatsItsBoxByTheChosenUnit)
{
    makeWindow("menus.xml");
    auto* pUnits = dynamic_cast<UIDropdown*>(element("unitDd"));
    UIElement* pBox = element("defNumBox");
    ASSERT_TRUE(pUnits && pBox);
    ASSERT_EQ(element("united")->getElemType(), UiElemUnitedNumeric);
    struct SCase
    {
        const char* myUnit;
        const char* myFormat;
    };
    const SCase aCases[] = {{"cm", "%g"}, {"px", "%d"}, {"mm", "%g"}};
    for(const SCase& rCase : aCases)
    {
        pUnits->selectItem(rCase.myUnit, true);
        EXPECT_STREQ(pBox->getStringProp(PropertyTextFormat), rCase.myFormat) << rCase.myUnit;
    }
    // Without the actions (as undo restores a choice) the format stays.
    pUnits->selectItem("px", false);
    EXPECT_STREQ(pBox->getStringProp(PropertyTextFormat), "%g");
}

// A united numeric switches its number box between whole numbers (pixels)
// and "%g" (other units) when its unit dropdown changes.

#include "MenuTestSupport.h"

#include "App/UiElemTypes.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UITextFieldElement.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pUnitedEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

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
    EXPECT_TRUE(dynamic_cast<UITextFieldElement*>(pBox)->getIsNumeric());
    // Without the actions (as undo restores a choice) the format stays.
    pUnits->selectItem("px", false);
    EXPECT_STREQ(pBox->getStringProp(PropertyTextFormat), "%g");
}

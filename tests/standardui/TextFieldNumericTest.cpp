// Numeric text fields: parsing with units at the window's dpi, bounds,
// stepping, number formats; one undo step per period of focus; the value
// moving between a field and a resource item property both ways.

#include "TextFieldTestSupport.h"

#include "UI/TResourceItemIdentifier.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"

#include <cmath>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
using NamedItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;

float valueOf(UITextFieldElement* pField)
{
    return pField->getNumericValue(VeltoCore::UnitNone, UITextFieldElement::NoValue);
}
} // namespace

TEST_F(TextFieldTest, ANumericFieldParsesClampsAndShowsItsValueOnCommit)
{
    struct SCase
    {
        const char* myField;
        const char* myTyped;
        float myValue;
        VeltoCore::UnitType myUnit;
        const char* myShown;
    };
    // Window dpi 72: 2 in = 144 px.
    const SCase aCases[] = {
        { "num", "15", 10.0f, VeltoCore::UnitPixels, "10" },
        { "num", "-3", 0.0f, VeltoCore::UnitPixels, "0" },
        { "num", "abc", 5.0f, VeltoCore::UnitPixels, "5" },
        { "num", "2.5", 2.5f, VeltoCore::UnitPixels, "2.5" },
        { "len", "2in", 144.0f, VeltoCore::UnitPixels, "144" },
        { "lenLinked", "2in", 2.0f, VeltoCore::UnitInches, "2" },
        // Shown canonical ("%d"), and the shown form is the value.
        { "numD", "2.6", 3.0f, VeltoCore::UnitPixels, "3" },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.myField) + " given " + rCase.myTyped);
        UITextFieldElement* pField = field(rCase.myField);
        clickField(rCase.myField);
        ASSERT_EQ(myWindow->getFocusElement(), pField);
        pField->selectAll();
        type(rCase.myTyped);
        EXPECT_EQ(text(rCase.myField), rCase.myTyped) << "shown as typed while editing";
        clickAway();
        ASSERT_EQ(myWindow->getFocusElement(), nullptr);
        EXPECT_FLOAT_EQ(valueOf(pField), rCase.myValue);
        EXPECT_EQ(pField->getUnitNumber().myUnit, rCase.myUnit);
        EXPECT_EQ(text(rCase.myField), rCase.myShown);
        // Back to the fixture's value for the next case.
        pField->setNumericValue(rCase.myField == std::string("num") ? 5.0f : 1.0f, VeltoCore::UnitPixels, false);
    }
    auto* pSink = dynamic_cast<UnitProbe*>(element("unitSink"));
    ASSERT_NE(pSink, nullptr);
    ASSERT_FALSE(pSink->myValues.empty());
    EXPECT_FLOAT_EQ(pSink->myValues.front(), 2.0f) << "the linked element hears the committed value";

    EXPECT_TRUE(field("num")->getIsNumeric());
    EXPECT_TRUE(field("numD")->getIsNumeric());
    EXPECT_FALSE(field("plainFmt")->getIsNumeric()) << "a format without d, f or g";
    EXPECT_FALSE(field("name")->getIsNumeric());
    EXPECT_EQ(text("plainFmt"), "7");
}

// Texts that parse to an infinity (or to a float beyond the float range)
// are never committed: without a range the field keeps its value and logs;
// a range clamps them as it clamps any number.
TEST_F(TextFieldTest, ANumericFieldNeverCommitsANonFiniteValue)
{
    auto* pSink = dynamic_cast<UnitProbe*>(element("unitSink"));
    ASSERT_NE(pSink, nullptr);
    struct SCase
    {
        const char* myField;
        const char* myTyped;
        float myValue;
        bool myLogged;
    };
    const SCase aCases[] = {
        { "lenLinked", "1e309", 1.0f, true },
        { "lenLinked", "-1e309", 1.0f, true },
        { "lenLinked", "1e39", 1.0f, true },
        { "lenLinked", "-inf", 1.0f, false },
        { "lenLinked", "nan", 1.0f, false },
        { "lenLinked", "3e38", 3e38f, false },
        { "num", "1e309", 10.0f, false },
        { "num", "-1e309", 0.0f, false },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.myField) + " given " + rCase.myTyped);
        UITextFieldElement* pField = field(rCase.myField);
        pSink->myValues.clear();
        clickField(rCase.myField);
        pField->selectAll();
        type(rCase.myTyped);
        VeltoCore::Logger::Capture capture;
        clickAway();
        EXPECT_FLOAT_EQ(valueOf(pField), rCase.myValue);
        for(float fHeard : pSink->myValues)
            EXPECT_TRUE(std::isfinite(fHeard)) << fHeard;
        EXPECT_EQ(capture.contains("is not a finite number"), rCase.myLogged);
        if(rCase.myLogged)
        {
            EXPECT_TRUE(capture.contains(rCase.myTyped));
        }
        pField->setNumericValue(rCase.myField == std::string("num") ? 5.0f : 1.0f, VeltoCore::UnitPixels, false);
    }
}

TEST_F(TextFieldTest, UpAndDownStepByTheLinkedElementsActionValue)
{
    UITextFieldElement* pNum = field("num");
    clickField("num");
    key(SpecialKeyUp);
    EXPECT_EQ(text("num"), "7");
    key(SpecialKeyDown);
    key(SpecialKeyDown);
    key(SpecialKeyDown);
    EXPECT_EQ(text("num"), "1");
    clickAway();
    EXPECT_FLOAT_EQ(valueOf(pNum), 1.0f);
    // A field nothing links to does not step.
    UITextFieldElement* pName = focus("name", 0);
    EXPECT_FALSE(pName->onKeyUp(SpecialKeyUp, false, false, false, false));
}

TEST_F(TextFieldTest, OnePeriodOfFocusIsOneUndoStep)
{
    UIElement* pPanel = element("fields");
    myWindow->createAndPushOverrideUndoManager(pPanel);
    UndoManager* pManager = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pManager, nullptr);

    field("name")->setText("old");
    clickField("name");
    type("new");
    key(SpecialKeyBackspace);
    clickAway();
    EXPECT_EQ(text("name"), "neold");
    waitPastUndoJoining();
    UITextFieldElement* pNum = field("num");
    clickField("num");
    pNum->selectAll();
    type("7");
    clickAway();
    EXPECT_EQ(pManager->getNumBlocks(), 2) << "one block per focus period, not per key";

    EXPECT_TRUE(pManager->undo());
    EXPECT_FLOAT_EQ(valueOf(pNum), 5.0f);
    EXPECT_EQ(text("num"), "5");
    EXPECT_TRUE(pManager->undo());
    EXPECT_EQ(text("name"), "old");
    EXPECT_TRUE(pManager->redo());
    EXPECT_EQ(text("name"), "neold");
    EXPECT_TRUE(pManager->redo());
    EXPECT_FLOAT_EQ(valueOf(pNum), 7.0f);

    UndoItemUIValueChange item(pNum);
    pNum->setNumericValue(5.0f, VeltoCore::UnitPixels, false);
    UndoItemUIValueChange fromFive(pNum);
    pNum->setNumericValue(7.0f, VeltoCore::UnitPixels, false);
    ASSERT_TRUE(fromFive.undo(nullptr, pPanel));
    EXPECT_FLOAT_EQ(valueOf(pNum), 5.0f);
    std::string strDescription;
    fromFive.generateDescriptiveString(strDescription);
    EXPECT_EQ(strDescription, "Changing num from [5]  to [7]");
    ASSERT_TRUE(fromFive.redo(nullptr, pPanel));
    EXPECT_FLOAT_EQ(valueOf(pNum), 7.0f);
    myWindow->destroyAndPopOverrideUndoManager(pPanel);
}

TEST_F(TextFieldTest, ValuesMoveBetweenFieldsAndResourceItemsBothWays)
{
    NamedItem item;
    item.setStringProp("title", "start");
    item.setNumProp("size", 4.0f);
    UITextFieldElement* pName = field("name");
    UITextFieldElement* pNum = field("num");
    pName->setTargetResourceItemParm(&item, "title");
    pNum->setTargetResourceItemParm(&item, "size");

    SUpdateInfo info;
    pName->updateDataRecursive(info);
    pNum->updateDataRecursive(info);
    EXPECT_EQ(text("name"), "start");
    EXPECT_EQ(text("num"), "4");

    clickField("name");
    type("ed");
    clickAway();
    EXPECT_STREQ(item.getStringProp("title"), "edstart") << "the click put the caret at the start";
    clickField("num");
    pNum->selectAll();
    type("2in");
    clickAway();
    EXPECT_FLOAT_EQ(item.getNumProp("size"), 10.0f) << "144 px clamped to the maximum, stored in pixels";
}

// The multi-line field (wrapping, line breaks and focus, moving by lines,
// wheel scrolling, drawing only the lines in view) and the expression field
// with its edit window.

#include "TextFieldTestSupport.h"

#include <algorithm>
#include <cmath>

#include "StandardUI/UIExpressionTextFieldElement.h"
#include "StandardUI/UIMultilineTextFieldElement.h"
#include "Text/SMeasuredString.h"
#include "UI/TResourceItemIdentifier.h"
#include "VeltoCore/IExpression.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Ten lines of text, each wider than the memo's wrap width of 180.
std::string longText()
{
    // Each pass appends one sentence ending in a space and no line break, so the ten sentences run
    // together and only wrapping at the memo's width splits them into lines.
    std::string strText;
    for(int i = 0; i < 10; i++)
        strText += "line " + std::to_string(i) + " holds words that wrap around ";
    return strText;
}
} // namespace

TEST_F(TextFieldTest, AMultilineFieldWrapsAndKeepsTheFocusOnReturn)
{
    auto* pMemo = dynamic_cast<UIMultilineTextFieldElement*>(field("memo"));
    ASSERT_NE(pMemo, nullptr);
    pMemo->setText("one two three four five six seven eight nine ten");
    SMeasuredString* pMeasured = pMemo->getMeasuredString();
    ASSERT_NE(pMeasured, nullptr);
    // The returned infos are unused; the call comes before the direct reads of myLines and myChars
    // below.
    pMeasured->getCharInfos();
    EXPECT_GT(pMeasured->myLines.size(), 1u) << "wrapped at the text width";
    // Every measured character must end within the 180-pixel wrap width, with half a pixel of
    // slack.
    for(const SMeasuredChar& rChar : pMeasured->myChars)
        EXPECT_LE(rChar.myX + rChar.myWidth, 180.0f + 0.5f);

    pMemo->setText("ab");
    clickField("memo", 4.0f);
    ASSERT_EQ(myWindow->getFocusElement(), pMemo);
    // Caret 2 is the end of "ab", so Return puts the break there and "cd" follows at byte offsets
    // 3 and 4 of "ab\ncd".
    pMemo->setCursorPos(2);
    key(SpecialKeyReturn);
    type("cd");
    EXPECT_EQ(text("memo"), "ab\ncd");
    EXPECT_EQ(myWindow->getFocusElement(), pMemo) << "Return is a line break";
    // Up goes to the line above at the same x, down comes back.
    key(SpecialKeyUp);
    // From caret 5, after "cd", the same x on the line above is after "ab", offset 2; Down from
    // there returns to 5.
    EXPECT_EQ(pMemo->getCursorPos(), 2);
    key(SpecialKeyDown);
    EXPECT_EQ(pMemo->getCursorPos(), 5);
    EXPECT_FALSE(pMemo->onKeyUp(SpecialKeyDown, false, false, false, false)) << "no line below";
    // Shift+Up from caret 5 extends a selection back to 2, covering the line break and "cd" as [2,
    // 5).
    key(SpecialKeyUp, false, true);
    EXPECT_EQ(pMemo->getSelectionStart(), 2);
    EXPECT_EQ(pMemo->getSelectionEnd(), 5);
    key(SpecialKeyEnter);
    EXPECT_EQ(myWindow->getFocusElement(), nullptr) << "Enter drops the focus";

    // A single-line field commits on Return.
    clickField("name");
    // Nothing was typed into "name", so committing it leaves the text empty.
    key(SpecialKeyReturn);
    EXPECT_EQ(myWindow->getFocusElement(), nullptr);
    EXPECT_EQ(text("name"), "");
}

TEST_F(TextFieldTest, TheWheelScrollsWithinTheTextAndOnlyLinesInViewAreDrawn)
{
    auto* pMemo = dynamic_cast<UIMultilineTextFieldElement*>(field("memo"));
    ASSERT_NE(pMemo, nullptr);
    pMemo->setText(longText().c_str());
    // fMax is the largest text scroll; the wheel steps below check the clamps at 0 and at fMax.
    float fMax = pMemo->getMaxTextScroll();
    ASSERT_GT(fMax, 0.0f);
    // A positive delta scrolls toward the top, so from 0 the scroll stays at 0 while the wheel
    // still reports itself used; a delta of -30 then moves the scroll down to 30.
    EXPECT_TRUE(pMemo->applyMouseWheelDelta(25.0f));
    EXPECT_EQ(pMemo->getTextScroll().y, 0.0f) << "never above the top";
    EXPECT_TRUE(pMemo->applyMouseWheelDelta(-30.0f));
    EXPECT_EQ(pMemo->getTextScroll().y, 30.0f);
    pMemo->applyMouseWheelDelta(-100000.0f);
    EXPECT_EQ(pMemo->getTextScroll().y, fMax) << "never past the last line";

    // What the text drawing hands on is a few lines around the view, not
    // all of them, placed at the first line kept.
    pMemo->applyMouseWheelDelta(fMax * 0.5f);
    renderWindowFrame(myWindow);
    VeltoCore::SVector2D svText;
    pMemo->getLastRenderedTextPos(svText);
    VeltoCore::SVector2D svDraw = svText;
    // svDraw starts at the rendered text position and takes on the scroll; svScrolled keeps that
    // position so that the shift made by modifyTextBeforeRender can be measured against it.
    pMemo->getScrolledTextPosition(svDraw);
    VeltoCore::SVector2D svScrolled = svDraw;
    std::string strDrawn = longText();
    // The test expects this to trim strDrawn to the lines around the view and to move svDraw down
    // to the first line it keeps.
    pMemo->modifyTextBeforeRender(svDraw, strDrawn);
    SMeasuredString* pMeasured = pMemo->getMeasuredString();
    // Lines are counted as line breaks plus one: two breaks count as three lines.
    size_t iLinesDrawn = static_cast<size_t>(std::count(strDrawn.begin(), strDrawn.end(), '\n')) + 1;
    EXPECT_GE(iLinesDrawn, 3u);
    EXPECT_LE(iLinesDrawn, 7u) << "60 pixels of view show about 4 lines, plus one above and below";
    EXPECT_LT(iLinesDrawn, pMeasured->myLines.size());
    float fLine = pMeasured->getMeasuredLineHeight();
    float fFirstLine = (svDraw.y - svScrolled.y) / fLine;
    EXPECT_NEAR(fFirstLine, std::round(fFirstLine), 1e-3f);
    EXPECT_GT(fFirstLine, 0.0f);
    EXPECT_EQ(strDrawn.find("line 0 "), std::string::npos) << "the top lines are scrolled out";
}

TEST_F(TextFieldTest, AnExpressionFieldFollowsItsTextAndEditsInItsOwnWindow)
{
    VeltoCore::Logger::Capture capture;
    plane()->showUI("exprLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pExpr = dynamic_cast<UIExpressionTextFieldElement*>(element("expr"));
    ASSERT_NE(pExpr, nullptr);
    UIElement* pIcon = element("defErrorIcon");
    EXPECT_EQ(pExpr->getExpression(), nullptr);
    // Without an expression the field uses the "textBox" image; an "=" text switches it to
    // "exprTextBox".
    EXPECT_STREQ(pExpr->getStringProp(PropertyImage), "textBox");

    // Text starting with "=" is evaluated and text() returns the result, so "=2*3" shows "6".
    pExpr->setText("=2*3");
    VeltoCore::IExpression* pFirst = pExpr->getExpression();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_STREQ(pExpr->getStringProp(PropertyImage), "exprTextBox");
    EXPECT_EQ(text("expr"), "6");
    pExpr->setText("=4+1");
    EXPECT_EQ(pExpr->getExpression(), pFirst) << "the same type reuses the expression";
    EXPECT_EQ(text("expr"), "5");
    EXPECT_FALSE(pIcon->getIsVisible());

    pExpr->setText("=4+");
    std::string strShown = text("expr");
    EXPECT_TRUE(pIcon->getIsVisible()) << "an error shows the icon";
    EXPECT_FALSE(std::string(pIcon->getStringProp(PropertyTooltip)).empty());
    EXPECT_EQ(std::string(pIcon->getStringProp(PropertyTooltip)), pExpr->getExpression()->getErrorText());
    pExpr->setText("=7");
    // The result is discarded; the icon check follows this text() call on the fixed expression.
    text("expr");
    EXPECT_FALSE(pIcon->getIsVisible());

    // Focus opens the edit window on the source; losing the focus there
    // writes "type:text" back, commits and hides the window.
    clickField("expr");
    auto* pEdit = dynamic_cast<UITextFieldElement*>(element("editExpressionTextBox"));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_TRUE(plane()->getIsLayerShown("uilEditExpressionWindow"));
    EXPECT_EQ(myWindow->getFocusElement(), pEdit);
    EXPECT_EQ(text("editExpressionTextBox"), "7");
    // Across the field's panel, at the field's height.
    VeltoCore::TRect2D<float> rcEdit;
    VeltoCore::TRect2D<float> rcPanel;
    VeltoCore::TRect2D<float> rcField;
    element("editExpressionWindow")->getGlobalRectangle(rcEdit);
    element("exprPanel")->getGlobalRectangle(rcPanel);
    pExpr->getGlobalRectangle(rcField);
    EXPECT_NEAR(rcEdit.x, rcPanel.x, 0.5f);
    EXPECT_NEAR(rcEdit.width, rcPanel.width, 0.5f);
    EXPECT_NEAR(rcEdit.y + rcEdit.height * 0.5f, rcField.y + rcField.height * 0.5f, 0.5f);
    // Caret 1 is just after "7", so typing "+1" makes the source "7+1", which after the commit
    // reads back with the "math:" prefix and shows "8".
    pEdit->setCursorPos(1);
    type("+1");
    myWindow->setFocusElement(nullptr, false);
    EXPECT_FALSE(plane()->getIsLayerShown("uilEditExpressionWindow"));
    std::string strSource;
    pExpr->getTextAsStringOrExpression(strSource, nullptr);
    EXPECT_EQ(strSource, "math:7+1");
    EXPECT_EQ(text("expr"), "8");

    // A plain word deletes the expression.
    pExpr->setText("word");
    EXPECT_EQ(pExpr->getExpression(), nullptr);
    EXPECT_STREQ(pExpr->getStringProp(PropertyImage), "textBox");
    EXPECT_EQ(text("expr"), "word");
    pExpr->copyExpressionContext(nullptr); // no expression: nothing
}

TEST_F(TextFieldTest, ANumericExpressionFieldKeepsItsValueWhenTheResultIsNotAFiniteFloat)
{
    plane()->showUI("exprLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pExpr = dynamic_cast<UIExpressionTextFieldElement*>(element("expr"));
    ASSERT_NE(pExpr, nullptr);
    // With the "%g" format the field's number reads 6 after "=2*3"; the loop checks that this
    // value survives results that cannot be stored.
    pExpr->setStringProp(PropertyTextFormat, "%g");
    pExpr->setText("=2*3");
    text("expr");
    ASSERT_FLOAT_EQ(pExpr->getUnitNumber().myValue, 6.0f);
    // Beyond the float range: the expression itself evaluates (infinities
    // and NaN it reports as errors of its own).
    for(const char* pcsExpression : { "=10^40", "=-10^40" })
    {
        VeltoCore::Logger::Capture capture;
        pExpr->setText(pcsExpression);
        text("expr");
        EXPECT_FLOAT_EQ(pExpr->getUnitNumber().myValue, 6.0f) << pcsExpression << " shows " << text("expr")  << " log " << ::testing::PrintToString(capture.lines());
        EXPECT_TRUE(capture.contains("not a finite number")) << pcsExpression;
    }
}

TEST_F(TextFieldTest, AnExpressionTravelsToItsTargetAndBack)
{
    VeltoCore::Logger::Capture capture;
    plane()->showUI("exprLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pExpr = dynamic_cast<UIExpressionTextFieldElement*>(element("expr"));
    ASSERT_NE(pExpr, nullptr);
    // The item serves as the target: setExpression writes the expression itself, not its result,
    // into the item's "formula" property.
    VeltoCore::TResourceItem<const char*, VeltoCore::SString> item;
    item.setStringProp("formula", "x");
    pExpr->setTargetResourceItemParm(&item, "formula");
    pExpr->setExpression("=1+2");
    const VeltoCore::ResourceValue* pValue = item.findProperty("formula");
    ASSERT_NE(pValue, nullptr);
    ASSERT_NE(pValue->getExpression(), nullptr) << "stored as an expression, not its result";
    EXPECT_EQ(pValue->getExpression()->getRawExpressionWithPrefix(), "=1+2");

    // Replacing the target's expression and updating the field pulls the new one back: "=10/2"
    // shows "5", and its source reads back with the "=" prefix, unlike the "math:" source that the
    // edit window wrote.
    item.findProperty("formula")->setExpression("=10/2");
    SUpdateInfo info;
    pExpr->updateDataRecursive(info);
    EXPECT_EQ(text("expr"), "5");
    std::string strSource;
    pExpr->getTextAsStringOrExpression(strSource, nullptr);
    EXPECT_EQ(strSource, "=10/2");
}

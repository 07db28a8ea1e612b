// The rich text: layout of lines, empty rows and embedded elements, values
// with spaces, the text and the objects it gives back, faulty mark-up,
// nesting, and embedded buttons whose actions reach the window, also when
// the action replaces the text.

#include "StandardUITestSupport.h"

#include "Rendering/RenderUtils.h"
#include "StandardUI/UIRichTextElement.h"
#include "StandardUI/UISliderElement.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Records the actions that reach it; "replaceText" gives the rich text a
// new text from inside the click.
class RichActionWindow : public Window
{
public:
    using Window::Window;
    // Returns true for every action and records it as "action:id", with an empty id when there is
    // no source.
    bool processActionSubclass(UIElement* pSource, const std::string& strAction, const char* /*pcsDataSource*/, int /*iValueProperty*/,
                               int /*iValue2Property*/, int /*iValue3Property*/, MouseButtonType /*eButton*/) override
    {
        myActions.push_back(strAction + ":" + (pSource ? pSource->getId() : ""));
        // Calls setText while the click is still being handled, which the embedded-button test
        // relies on.
        if(strAction == "replaceText" && myRich)
            myRich->setText("replaced^{pressMe PropertyAction=replaceText}");
        return true;
    }
    std::vector<std::string> myActions;
    UIRichTextElement* myRich = nullptr;
};

class RichTextTest : public ControlTest
{
protected:
    // Builds a new 800 x 600 window on each call. It uses EXPECT rather than ASSERT because ASSERT
    // macros only compile in functions that return void, so callers must assert the result
    // themselves.
    UIRichTextElement* open(const char* pcsLayer = "rich", const char* pcsId = "rich")
    {
        myWindow = makeWindow<RichActionWindow>("richtext.xml");
        myWindow->onWindowSizeChanged(800, 600);
        plane()->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
        auto* pRich = dynamic_cast<UIRichTextElement*>(element(pcsId));
        EXPECT_NE(pRich, nullptr) << pcsId;
        // Lets the window's handler reach this rich text for "replaceText".
        myWindow->myRich = pRich;
        return pRich;
    }
    // One line of ftMain at 13 pixels, and the step of an empty row.
    float lineHeight()
    {
        // The measured height of "x" is taken as one text line's height.
        VeltoCore::SVector2D svSize;
        RenderUtils::measureText(myWindow->getDrawingCache(), "x", "ftMain", 13, 0.0f, svSize);
        return svSize.y;
    }
    float lineStep()
    {
        CachedFontInfo* pInfo = myWindow->getFontManager()->getFontInfo("ftMain");
        // The font's line height plus its extra spacing at size 13 is the step an empty row adds.
        return pInfo->getLineHeight(13) + pInfo->getExtraLineSpacing(13);
    }
    static std::vector<float> objectYs(UIRichTextElement* pRich)
    {
        std::vector<float> vecYs;
        for(const SRichObject* pObject : pRich->getObjects())
            vecYs.push_back(pObject->y);
        return vecYs;
    }
    RichActionWindow* myWindow = nullptr;
};
} // namespace

TEST_F(RichTextTest, LinesAndEmptyRowsStandOneUnderTheOther)
{
    UIRichTextElement* pRich = open();
    ASSERT_NE(pRich, nullptr);
    float fLine = lineHeight();
    float fStep = lineStep();
    struct SCase
    {
        const char* myText;
        std::vector<float> myYs;
    };
    // A blank line adds one step below the previous line, the "^" row costs a second step, and in
    // the last case the trailing breaks add no objects.
    const SCase aCases[] = {
        {"a\nb", {0.0f, fLine}},
        {"a\n\nb", {0.0f, fLine + fStep}},
        {"a\n^\nb", {0.0f, fLine + 2.0f * fStep}},
        {"a^b^^", {0.0f, fLine}},
    };
    for(const SCase& rCase : aCases)
    {
        pRich->setText(rCase.myText);
        std::vector<float> vecYs = objectYs(pRich);
        ASSERT_EQ(vecYs.size(), rCase.myYs.size()) << rCase.myText;
        for(size_t i = 0; i < vecYs.size(); i++)
            EXPECT_NEAR(vecYs[i], rCase.myYs[i], 1e-3f) << rCase.myText << " line " << i;
        // Every case starts its first object at the same x of 5.
        EXPECT_EQ(pRich->getObjects()[0]->x, 5.0f) << "the text indent";
    }
    std::string strAll;
    pRich->getEntireText(strAll);
    // Read after the loop, so this is the text of the last case, "a^b^^".
    EXPECT_EQ(strAll, "a\n\nb\n\n");
}

TEST_F(RichTextTest, ElementsOfConsecutiveLinesShareARow)
{
    UIRichTextElement* pRich = open();
    ASSERT_NE(pRich, nullptr);
    // Six lines give five objects, so the "{br}" line makes no object of its own; it ends the
    // shared row.
    pRich->setText("{box40}\n{box60 PropertyRtPaddingLeft=10 PropertyId=second}\nafter\nbelow\n{br}\nnext");
    const std::vector<SRichObject*>& vecObjects = pRich->getObjects();
    ASSERT_EQ(vecObjects.size(), 5u);
    EXPECT_EQ(vecObjects[0]->type, SRichObject::TypeElement);
    EXPECT_FLOAT_EQ(vecObjects[0]->x, 20.0f);
    EXPECT_FLOAT_EQ(vecObjects[0]->y, 10.0f);
    EXPECT_FLOAT_EQ(vecObjects[1]->x, 40.0f + 10.0f + 30.0f) << "beside the first, after its gap";
    EXPECT_FLOAT_EQ(vecObjects[1]->y, 15.0f);
    EXPECT_EQ(vecObjects[2]->type, SRichObject::TypeText);
    EXPECT_FLOAT_EQ(vecObjects[2]->x, 5.0f + 110.0f) << "the row's x plus the indent";
    EXPECT_FLOAT_EQ(vecObjects[2]->y, 0.0f);
    EXPECT_FLOAT_EQ(vecObjects[3]->x, 5.0f + 110.0f) << "the rows below keep that x";
    EXPECT_NEAR(vecObjects[4]->y, 2.0f * lineHeight() + 30.0f + lineStep(), 1e-3f) << "the taller element's height at the break";
    EXPECT_FLOAT_EQ(vecObjects[4]->x, 5.0f);
    // getObjectById returns the embedded element itself; an unknown id gives null.
    EXPECT_EQ(pRich->getObjectById("second"), vecObjects[1]->element);
    EXPECT_EQ(pRich->getObjectById("nothing"), nullptr);
}

TEST_F(RichTextTest, QuotedValuesKeepSpacesAndEqualsSigns)
{
    UIRichTextElement* pRich = open();
    ASSERT_NE(pRich, nullptr);
    // The ___((( and )))___ markers wrap a value that contains spaces and an equals sign; l1 and
    // l2 share group "g", l3 is in "h".
    pRich->setText("{label PropertyId=l1 PropertyText=___(((a b=c  d)))___ PropertyRtGroupId=g}^"
                   "{label PropertyId=l2 PropertyRtGroupId=g}^{label PropertyId=l3 PropertyRtGroupId=h}");
    UIElement* pFirst = pRich->getObjectById("l1");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_STREQ(pFirst->getText(), "a b=c  d");
    EXPECT_STREQ(pFirst->getStringProp(PropertyLayer), UIRichTextElement::EmbeddedLayer);
    // Hides group "g" only; l3 in "h" stays visible.
    pRich->hideObjectGroup("g");
    EXPECT_FALSE(pFirst->getIsVisible());
    EXPECT_FALSE(pRich->getObjectById("l2")->getIsVisible());
    EXPECT_TRUE(pRich->getObjectById("l3")->getIsVisible());

    std::string strText("new text");
    pRich->setTextForChild("l3", strText, nullptr);
    EXPECT_STREQ(pRich->getObjectById("l3")->getText(), "new text");
}

TEST_F(RichTextTest, FaultyMarkupIsLaidOutAsTextOrSkippedWithALogLine)
{
    UIRichTextElement* pRich = open();
    ASSERT_NE(pRich, nullptr);
    // Collects log lines while it lives.
    VeltoCore::Logger::Capture capture;
    // An unknown item, a property with no value, and a quoted value with no end marker.
    pRich->setText("see {noSuchItem PropertyText=x} here^{label PropertyId=odd PropertyText}^{label PropertyId=open PropertyText=___(((no end}");
    const std::vector<SRichObject*>& vecObjects = pRich->getObjects();
    ASSERT_EQ(vecObjects.size(), 3u);
    EXPECT_EQ(vecObjects[0]->type, SRichObject::TypeText);
    // The unknown item turns its whole line into plain text, braces included.
    EXPECT_EQ(vecObjects[0]->text, "see {noSuchItem PropertyText=x} here") << "the whole line";
    ASSERT_NE(pRich->getObjectById("odd"), nullptr);
    EXPECT_STREQ(pRich->getObjectById("odd")->getText(), "");
    ASSERT_NE(pRich->getObjectById("open"), nullptr);
    // With no end marker the value runs to the end of the item.
    EXPECT_STREQ(pRich->getObjectById("open")->getText(), "no end");
    // Three faults give only two log lines, so the unknown item is laid out as text without
    // logging.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[0].find("'PropertyText' has no value"), std::string::npos);
    EXPECT_NE(capture.lines()[1].find("no end marker"), std::string::npos);
}

TEST_F(RichTextTest, ARichTextNestsAnotherButNotItself)
{
    UIRichTextElement* pNesting = open("nesting", "nesting");
    ASSERT_NE(pNesting, nullptr);
    // A tick and a rendered frame come before the nested content is checked.
    advanceUiClock(1);
    renderWindowFrame(myWindow);
    ASSERT_EQ(pNesting->getObjects().size(), 2u);
    auto* pInner = dynamic_cast<UIRichTextElement*>(pNesting->getObjects()[1]->element);
    ASSERT_NE(pInner, nullptr);
    ASSERT_EQ(pInner->getObjects().size(), 1u);
    EXPECT_EQ(pInner->getObjects()[0]->text, "inner line");

    // Clears the fixture's windows before open builds the second one.
    myWindows.clear();
    VeltoCore::Logger::Capture capture;
    UIRichTextElement* pHost = open("selfRich", "selfRichShown");
    ASSERT_NE(pHost, nullptr);
    advanceUiClock(1);
    renderWindowFrame(myWindow);
    ASSERT_EQ(pHost->getObjects().size(), 3u);
    auto* pSelf = dynamic_cast<UIRichTextElement*>(pHost->getObjects()[1]->element);
    ASSERT_NE(pSelf, nullptr) << "another definition embeds";
    ASSERT_EQ(pSelf->getObjects().size(), 3u);
    // Nesting inside another rich text works, but a rich text that would hold its own definition
    // lays that item out as text instead.
    EXPECT_EQ(pSelf->getObjects()[1]->type, SRichObject::TypeText) << "itself: as text";
    std::vector<std::string> vecWarnings;
    // "Show layer" lines are skipped, and the one warning left must be the self-nesting one.
    for(const std::string& strLine : capture.lines())
        if(strLine.find("Show layer") == std::string::npos)
            vecWarnings.push_back(strLine);
    ASSERT_EQ(vecWarnings.size(), 1u);
    EXPECT_NE(vecWarnings[0].find("inside itself"), std::string::npos);
}

TEST_F(RichTextTest, AClickOnAnEmbeddedButtonFiresItsActionAndMayReplaceTheText)
{
    UIRichTextElement* pRich = open();
    ASSERT_NE(pRich, nullptr);
    pRich->setText("{pressMe PropertyId=first}");
    advanceUiClock(1);
    // The button, 80 x 30, has its centre at (40, 15) from the rich text's
    // top-left corner (250, 200).
    EXPECT_EQ(pRich->getObjectAt(290.0f, 215.0f), pRich->getObjectById("first"));
    // x 340 is 90 from the left edge, past the 80-wide button, so nothing is hit.
    EXPECT_EQ(pRich->getObjectAt(340.0f, 215.0f), nullptr);
    click(myWindow, 290.0f, 215.0f);
    ASSERT_EQ(myWindow->myActions.size(), 1u);
    EXPECT_EQ(myWindow->myActions[0], "richClicked:first");

    // This button's action makes the window's handler call setText during the click.
    pRich->setText("{pressMe PropertyAction=replaceText PropertyId=second}");
    click(myWindow, 290.0f, 215.0f);
    ASSERT_EQ(myWindow->myActions.size(), 2u);
    EXPECT_EQ(myWindow->myActions[1], "replaceText:second");
    // The new text, "replaced" plus a new button, is laid out before the click returns.
    EXPECT_EQ(pRich->getObjects().size(), 2u) << "the new text is laid out";
    // The old button goes at the end of the tick.
    plane()->deleteQueuedElements();
    EXPECT_EQ(pRich->getObjects()[0]->text, "replaced");
}

TEST_F(RichTextTest, TheWheelAndTheScrollBarScrollByPixelsOfOverflow)
{
    UIRichTextElement* pRich = open("richScroll", "scrollRich");
    ASSERT_NE(pRich, nullptr);
    auto* pBar = dynamic_cast<UISliderElement*>(element("richBar"));
    ASSERT_NE(pBar, nullptr);
    pRich->setText("one line");
    EXPECT_FALSE(pBar->getIsEnabled()) << "nothing overflows";
    // With nothing to scroll, the bar is disabled and its maximum stays 1.
    EXPECT_FLOAT_EQ(pBar->getMaxValue(), 1.0f);

    pRich->setText("1^2^3^4^5^6^7^8");
    // Eight lines against a 60-pixel box; for example, 15-pixel lines give 120 - 60 = 60 pixels of
    // overflow.
    float fOverflow = 8.0f * lineHeight() - 60.0f;
    ASSERT_GT(fOverflow, 30.0f);
    EXPECT_TRUE(pBar->getIsEnabled());
    // The bar's maximum is the overflow with its fraction dropped.
    EXPECT_FLOAT_EQ(pBar->getMaxValue(), std::trunc(fOverflow));

    // One wheel step down over the text: 21 pixels.
    VeltoCore::SVector2D svOver(300.0f, 300.0f);
    myWindow->onMouseWheel(svOver, -1.0f);
    EXPECT_FLOAT_EQ(pRich->getPan().y, 21.0f);
    EXPECT_FLOAT_EQ(pBar->getValue(), 21.0f);
    // Twenty steps, 420 pixels, stop at the overflow; the pan keeps the fraction, and the bar does
    // not.
    myWindow->onMouseWheel(svOver, -20.0f);
    EXPECT_NEAR(pRich->getPan().y, fOverflow, 1e-3f) << "the content's end";
    EXPECT_FLOAT_EQ(pBar->getValue(), std::trunc(fOverflow));
    // Scrolling back up stops at 0.
    myWindow->onMouseWheel(svOver, 20.0f);
    EXPECT_FLOAT_EQ(pRich->getPan().y, 0.0f);

    pBar->setValue(12.0f);
    // The plane is told of the change, as the slider's own input would tell it, and the pan
    // follows.
    plane()->onSliderValueChanged(pBar);
    EXPECT_FLOAT_EQ(pRich->getPan().y, 12.0f) << "the bar's value is the pan in pixels";
}

TEST_F(RichTextTest, ContentIsDrawnScrolledAndClippedToTheBox)
{
    UIRichTextElement* pRich = open("richScroll", "scrollRich");
    ASSERT_NE(pRich, nullptr);
    pRich->setText("{redBox}^{br}^first^second^third^fourth");
    advanceUiClock(1);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 270, 280, 0xff0000ff)) << "the embedded box at the top left";
    // Text below the box's row: some ink within the rich text's width.
    int iInk = 0;
    // Starts one pixel past the box's bottom plus the break's step, a 10-row band across x 250 to
    // 300.
    int iTextTop = 270 + 20 + static_cast<int>(lineStep()) + 1;
    for(int iY = iTextTop; iY < iTextTop + 10; iY++)
        for(int iX = 250; iX < 300; iX++)
            if(imgFrame.getPixel(iX, iY) & 0xff)
                iInk++;
    EXPECT_GT(iInk, 0) << "the first text line";

    auto* pBar = dynamic_cast<UISliderElement*>(element("richBar"));
    ASSERT_NE(pBar, nullptr);
    pBar->setValue(10.0f);
    plane()->onSliderValueChanged(pBar);
    imgFrame = renderWindowFrame(myWindow);
    // With a pan of 10, the box's rows move up by 10, so 272 is still red and 284 is no longer
    // red.
    EXPECT_TRUE(pixelNear(imgFrame, 270, 272, 0xff0000ff)) << "moved up by 10";
    EXPECT_FALSE(pixelNear(imgFrame, 270, 284, 0xff0000ff)) << "it ends 10 higher";
    // Row 265 is above the rich text's box, so the moved content is clipped there and stays clear.
    EXPECT_TRUE(pixelNear(imgFrame, 270, 265, 0x00000000)) << "clipped above the box";
}

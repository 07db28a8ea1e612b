// Element geometry in an 800 x 600 window: fills, alignment, the row and the
// fitted column, popups kept inside the window, the centre setter, and the
// elements that are never adjusted.

#include "UITestSupport.h"

#include <cfloat>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/UISliderElement.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/ScreenDensity.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// Checks the positions and sizes the layout gives the elements of layout.xml in an 800 by 600
// window, each expected number with its derivation, then popups clamped to the window, fixed and
// definition-less elements, window rectangles, and the slider tied to a scroller. SLayoutCase
// holds one expectation: an element id, the property read, the value, and the reason printed on
// failure. Positions are centres relative to the parent with 0 in its middle, as in -300 + 40 / 2
// for an element 40 high at the window's top edge.
struct SLayoutCase
{
    const char* myId;
    int myPropertyId;
    float myExpected;
    const char* myWhy;
};
} // namespace

TEST_F(UITest, LayoutPlacesAndSizesFromTheDefinitions)
{
    makeWindow("layout.xml");
    // One unit in screen pixels, part of the column's child positions.
    const float fUnit = VeltoCore::upToScreen(1.0f);
    const SLayoutCase acCases[] = {
        { "fillTop", PropertyWidth, 780.0f, "800 less twice the fill padding" },
        { "fillTop", PropertyX, 7.0f, "\"__none__\" on a top-level fill axis counts as centre" },
        { "fillTop", PropertyY, -280.0f, "top of the window: -300 + 40 / 2" },
        { "alignKid", PropertyX, -65.0f, "left: 10 - 200 / 2 + 50 / 2" },
        { "alignKid", PropertyY, -35.0f, "top: 5 - 100 / 2 + 20 / 2" },
        { "alignKid", PropertyOffPosX, -45.0f, "the slide-in position moves by the same -75" },
        { "alignKid", PropertyOffPosY, -33.0f, "and by the same -40" },
        { "alignKid", PropertyOffOutPosX, -105.0f, "the slide-out position too" },
        { "alignKid", PropertyOffOutPosY, -31.0f, "" },
        { "r1", PropertyWidth, 100.0f, "a fixed width" },
        { "r1", PropertyX, -150.0f, "offset -200 plus half the width" },
        { "r2", PropertyWidth, 150.0f, "half of the free 300" },
        { "r2", PropertyX, -25.0f, "offset -100" },
        { "r3", PropertyWidth, 150.0f, "the hidden child between takes no room" },
        { "r3", PropertyX, 125.0f, "offset 50" },
        { "column", PropertyHeight, 48.0f, "two children of 20 and two spacings of 4" },
        { "c1", PropertyY, -24.0f + fUnit + 10.0f, "the first centre below the top and a unit" },
        { "c2", PropertyY, -24.0f + fUnit + 10.0f + 24.0f, "the next one a height and a spacing further" },
    };
    // Laying out again for the same window size changes nothing: the row
    // reads its children's widths from their definitions.
    for(int iPass = 0; iPass < 2; iPass++)
    {
        for(const SLayoutCase& rCase : acCases)
            EXPECT_FLOAT_EQ(element(rCase.myId)->getNumProp(rCase.myPropertyId), rCase.myExpected)
                << rCase.myId << " (pass " << iPass << "): " << rCase.myWhy;
        // Laid out again at the same size between the passes, so the second pass checks that
        // nothing moved.
        plane()->onWindowSizeChanged(800, 600);
    }
    EXPECT_TRUE(element("c1")->getIsPositionFixed()) << "a column places its children for good";
    UIElement::SChildSizingInfo info;
    // The row answers for its own child and reports it hidden; for a child of another element it
    // returns false.
    EXPECT_TRUE(element("row")->getChildSpacingInfo(element("rHidden"), info));
    EXPECT_TRUE(info.myIsHidden);
    EXPECT_FALSE(element("row")->getChildSpacingInfo(element("c1"), info)) << "not a child of the row";

    // A resize fills and aligns against the new size.
    myWindows.back()->onWindowSizeChanged(400, 300);
    EXPECT_FLOAT_EQ(element("fillTop")->getNumProp(PropertyWidth), 380.0f);
    EXPECT_FLOAT_EQ(element("fillTop")->getNumProp(PropertyY), -130.0f);
}

TEST_F(UITest, PopupsStayInsideTheWindow)
{
    makeWindow("layout.xml");
    UIElement* pPopup = element("popup");
    UIElement* pSource = element("bottomSource");
    const float fFive = VeltoCore::upToScreen(5.0f);

    // Below a source at the bottom edge: pushed up until its bottom edge is
    // 5 units past the window's.
    pPopup->positionAsPopupRelativeTo(pSource, SideBottom, -1.0f, false);
    VeltoCore::SVector2D svPos;
    pPopup->getGlobalPosition(svPos, nullptr, nullptr);
    EXPECT_FLOAT_EQ(svPos.y + 20.0f, 600.0f + fFive);
    EXPECT_FLOAT_EQ(svPos.x, 400.0f) << "centred under the source";
    EXPECT_FLOAT_EQ(pPopup->getNumProp(PropertyPopupOffset), fFive) << "the default gap is 5 units, converted once";
    EXPECT_STREQ(pPopup->getStringProp(PropertyPopupSourceUiElement), "bottomSource");
    EXPECT_STREQ(pPopup->getStringProp(PropertyPopupPosition), "Bottom");

    // To the left of a point at the left edge: clamped the same way.
    pPopup->positionAsPopupRelativeTo(VeltoCore::SVector2D(10.0f, 100.0f), SideLeft, 2.0f, false, false);
    pPopup->getGlobalPosition(svPos, nullptr, nullptr);
    EXPECT_FLOAT_EQ(svPos.x - 30.0f, -fFive);
    EXPECT_FLOAT_EQ(svPos.y, 100.0f);

    // A child popup moves along one axis only.
    UIElement* pKid = element("popKid");
    pKid->positionAsPopupRelativeTo(pSource, SideBottom, 3.0f, false);
    EXPECT_FLOAT_EQ(pKid->getNumProp(PropertyX), 33.0f) << "a child popup keeps its x";
    pKid->getGlobalPosition(svPos, nullptr, nullptr);
    EXPECT_FLOAT_EQ(svPos.y + 5.0f, 600.0f + fFive);

    // The placement is done again by the layout, from the source.
    pPopup->setNumProp(PropertyX, 0.0f);
    // With the cache reset, the next layout places the popup from its source again, centred at x
    // 400.
    pPopup->resetEvalCache(true);
    plane()->onWindowSizeChanged(800, 600);
    pPopup->getGlobalPosition(svPos, nullptr, nullptr);
    EXPECT_FLOAT_EQ(svPos.x, 400.0f);
}

TEST_F(UITest, FixedAndUndefinedElementsKeepTheirPlaces)
{
    makeWindow("layout.xml");
    UIElement* pKid = element("alignKid");
    // setCenter also marks the position fixed, which the layout then respects.
    pKid->setCenter(FLT_MAX, 12.0f);
    EXPECT_FLOAT_EQ(pKid->getNumProp(PropertyX), -65.0f) << "the largest float leaves x alone";
    EXPECT_FLOAT_EQ(pKid->getNumProp(PropertyY), 12.0f);
    EXPECT_TRUE(pKid->getIsPositionFixed());
    plane()->onWindowSizeChanged(800, 600);
    EXPECT_FLOAT_EQ(pKid->getNumProp(PropertyY), 12.0f) << "a fixed position survives the layout";

    // An element made from text has no definition and is never adjusted.
    UIElement* pLoose = plane()->addNewElementFromText("<static id=\"loose\" PropertyX=\"3\" PropertyWidth=\"10\" PropertyFillXLess=\"1\" "
                                                       "PropertyAlign=\"['Left', 'Top']\"/>",
                                                       element("alignHost"));
    ASSERT_NE(pLoose, nullptr);
    plane()->onWindowSizeChanged(800, 600);
    EXPECT_FLOAT_EQ(pLoose->getNumProp(PropertyX), 3.0f);
    EXPECT_FLOAT_EQ(pLoose->getNumProp(PropertyWidth), 10.0f);

    // The window rectangle goes both ways.
    VeltoCore::TRect2D<float> rect;
    element("r1")->getWindowRect(rect);
    EXPECT_EQ(rect, VeltoCore::TRect2D<float>(0.0f, 20.0f, 100.0f, 10.0f));
    element("popKid")->setWindowRect(VeltoCore::TRect2D<float>(10.0f, 10.0f, 40.0f, 20.0f));
    // The rectangle is turned back into centre coordinates of -70 and -30 in the parent, and
    // reading it again returns the same rectangle.
    EXPECT_FLOAT_EQ(element("popKid")->getNumProp(PropertyX), -70.0f);
    EXPECT_FLOAT_EQ(element("popKid")->getNumProp(PropertyY), -30.0f);
    element("popKid")->getWindowRect(rect);
    EXPECT_EQ(rect, VeltoCore::TRect2D<float>(10.0f, 10.0f, 40.0f, 20.0f));

    VeltoCore::TRect2D<float> bbox;
    element("column")->getChildrenBBox(bbox);
    // The children's bounding box starts one unit down, where the column places its first child.
    EXPECT_EQ(bbox, VeltoCore::TRect2D<float>(25.0f, VeltoCore::upToScreen(1.0f), 50.0f, 44.0f));
}

TEST_F(UITest, TheRelatedSliderFollowsTheContentHeight)
{
    makeWindow("layout.xml");
    UIElement* pScroller = element("scroller");
    auto* pBar = dynamic_cast<UISliderElement*>(element("scrollBar"));
    ASSERT_NE(pBar, nullptr);
    ASSERT_EQ(pScroller->getRelatedSlider(nullptr), pBar);

    // Content from 10 to 80 in a box 50 high: 20 to scroll.
    pScroller->setWindowRect(VeltoCore::TRect2D<float>(100.0f, 100.0f, 100.0f, 50.0f));
    EXPECT_TRUE(pBar->getIsEnabled());
    EXPECT_FLOAT_EQ(pBar->getMinValue(), 0.0f);
    EXPECT_FLOAT_EQ(pBar->getMaxValue(), 20.0f);
    // y -50 is clamped to -20, the content's limit, while x keeps 5; the slider reads 20.
    pScroller->setExtraScrollOffset(5.0f, -50.0f, true);
    EXPECT_EQ(pScroller->getExtraScrollOffset(), VeltoCore::SVector2D(5.0f, -20.0f)) << "no further than the content";
    EXPECT_FLOAT_EQ(pBar->getValue(), 20.0f);
    // A positive y is clamped to 0.
    pScroller->setExtraScrollOffset(0.0f, 7.0f, false);
    EXPECT_FLOAT_EQ(pScroller->getExtraScrollOffset().y, 0.0f) << "never above 0";

    // Taller than its content: nothing to scroll.
    pBar->setMinValue(3.0f);
    pScroller->setWindowRect(VeltoCore::TRect2D<float>(100.0f, 100.0f, 100.0f, 200.0f));
    EXPECT_FALSE(pBar->getIsEnabled());
    EXPECT_FLOAT_EQ(pBar->getMaxValue(), 0.01f);
    EXPECT_FLOAT_EQ(pBar->getMinValue(), 3.0f) << "the minimum is left as it was";
}

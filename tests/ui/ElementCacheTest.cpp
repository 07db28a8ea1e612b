// The values an element caches from its properties and definitions, its
// state right after creation, and what the reset operations refresh.

#include "UITestSupport.h"

#include <cfloat>

#include "App/PropertyRegistry.h"
#include "VeltoCore/NameInterner.h"

using namespace VeltoUI;
using VeltoTest::UITest;

TEST_F(UITest, CachedValuesComeFromPropertiesOrTheirDefaults)
{
    // Built from "tree.xml", whose elements "cached" and "plain" set and leave out the same
    // properties.
    makeWindow("tree.xml");
    UIElement* pCached = element("cached");
    UIElement* pPlain = element("plain");
    // One value read from each element, with its expected value. Enum and bool getters are
    // converted to float so one EXPECT_FLOAT_EQ covers every row.
    struct SCase
    {
        const char* myName;
        float myCached;
        float myPlain;
        float myExpectedCached;
        float myExpectedPlain;
    };
    // Absent values are not all zero. Colour channels read -1, the overlay colour FLT_MAX, the
    // fill-less-padding values -1, and image opacity and scale 1.
    const SCase aCases[] = {
        {"vertical alignment", float(pCached->getTextVertAlign()), float(pPlain->getTextVertAlign()), VertAlignTop, VertAlignCenter},
        {"horizontal alignment", float(pCached->getTextHorAlign()), float(pPlain->getTextHorAlign()), HorAlignRight, HorAlignCenter},
        {"font size", pCached->getFontSize(), pPlain->getFontSize(), 12.0f, 0.0f},
        {"background mode", float(pCached->getBackgroundMode()), float(pPlain->getBackgroundMode()), BackgroundModeScale, BackgroundModeNone},
        {"back colour red", pCached->getBackColor().r, pPlain->getBackColor().r, 1.0f, -1.0f},
        {"border colour green", pCached->getBorderColor().g, pPlain->getBorderColor().r, 1.0f, -1.0f},
        {"border thickness", pCached->getBorderThickness(), pPlain->getBorderThickness(), 2.0f, 0.0f},
        {"shadow offset y", pCached->getTextShadowOffset().y, pPlain->getTextShadowOffset().y, 2.0f, 0.0f},
        {"rotation", pCached->getRotation(), pPlain->getRotation(), 45.0f, 0.0f},
        {"overlay colour", pCached->getOverlayColor().b, pPlain->getOverlayColor().r, 1.0f, FLT_MAX},
        {"fill less x", pCached->getFillParentXLessPadding(), pPlain->getFillParentXLessPadding(), 3.0f, -1.0f},
        {"fill less y", pCached->getFillParentYLessPadding(), pPlain->getFillParentYLessPadding(), 4.0f, -1.0f},
        {"image opacity", pCached->getImageOpacity(), pPlain->getImageOpacity(), 0.5f, 1.0f},
        {"image scale", pCached->getImageScale(), pPlain->getImageScale(), 2.0f, 1.0f},
        {"sliding children", float(pCached->getHasSlidingChildren()), float(pPlain->getHasSlidingChildren()), 1.0f, 0.0f},
        {"auto scrolling", float(pCached->getSupportsAutoScrolling()), float(pPlain->getSupportsAutoScrolling()), 1.0f, 0.0f},
        {"postponed", float(pCached->getDoPostponeRendering()), float(pPlain->getDoPostponeRendering()), 1.0f, 0.0f},
        {"uncached text", float(pCached->getForceTextUncached()), float(pPlain->getForceTextUncached()), 1.0f, 0.0f},
        {"layout", float(pCached->getAutolayoutType()), float(pPlain->getAutolayoutType()), AutolayoutColumn, AutolayoutNone},
        {"no definition", float(pCached->getHasNoDefinition()), float(pPlain->getHasNoDefinition()), 1.0f, 0.0f},
        {"start easing", float(pCached->getStartInterpType()), float(pPlain->getStartInterpType()), itBezier, itLinear},
        {"end easing", float(pCached->getEndInterpType()), float(pPlain->getEndInterpType()), itBezier, itLinear},
        {"text width", pCached->getTextWidth(), pPlain->getTextWidth(), 80.0f, 0.0f},
        {"cursor", float(pCached->getCursorType()), float(pPlain->getCursorType()), CursorIBeam, CursorNoChange},
    };
    // The row name is streamed into each failure message, so a failing row can be told apart from
    // the others.
    for(const SCase& rCase : aCases)
    {
        EXPECT_FLOAT_EQ(rCase.myCached, rCase.myExpectedCached) << rCase.myName;
        EXPECT_FLOAT_EQ(rCase.myPlain, rCase.myExpectedPlain) << rCase.myName << " (absent)";
    }
    EXPECT_STREQ(pCached->getFontName(), "ftMain");
    // An absent font reads as an empty string, not null; EXPECT_STREQ treats null and "" as
    // different.
    EXPECT_STREQ(pPlain->getFontName(), "");
    EXPECT_STREQ(pCached->getTitle(), "Cached");
    EXPECT_STREQ(pPlain->getTitle(), "plain") << "the id stands in for a missing title";
}

TEST_F(UITest, UnknownWordsGiveTheDefaults)
{
    makeWindow("tree.xml");
    // This element sets each enumerated property to a word the parser does not accept.
    UIElement* pWords = element("words");
    EXPECT_EQ(pWords->getTextVertAlign(), VertAlignCenter) << "\"middle\"";
    EXPECT_EQ(pWords->getTextHorAlign(), HorAlignCenter) << "\"right\": words are case-sensitive";
    EXPECT_EQ(pWords->getBackgroundMode(), BackgroundModeNone) << "\"Fill\"";
    EXPECT_EQ(pWords->getAutolayoutType(), AutolayoutNone) << "\"grid\"";
    EXPECT_EQ(pWords->getStartInterpType(), itLinear) << "\"itCubic\"";
    EXPECT_EQ(pWords->getCursorType(), CursorNoChange) << "\"hand\"";
    // Laid out, the width is that of the box (0 here: nothing is sized) less
    // twice the padding.
    EXPECT_FLOAT_EQ(pWords->getTextWidth(), -8.0f) << "PropertyTextWidthLessPadding wins over PropertyTextWidth";

    // An easing that goes away keeps the last one read.
    UIElement* pCached = element("cached");
    // After removal and a cache reset, the start easing stays the itBezier read earlier instead of
    // going back to itLinear.
    pCached->removeProperty(PropertyStartAnimStyle);
    pCached->resetUiElemCachedVars(false);
    EXPECT_EQ(pCached->getStartInterpType(), itBezier);
}

TEST_F(UITest, CreatedElementsStartHiddenVisibleOrShownByTheirDefinitions)
{
    makeWindow("tree.xml");
    // Hidden by its definition. The next element reaches the same result through an expression.
    EXPECT_FALSE(element("hiddenKid")->getIsVisible());
    EXPECT_FALSE(element("exprHiddenKid")->getIsVisible()) << "an expression is evaluated";
    EXPECT_TRUE(element("plainKid")->getIsVisible());
    // Progress 0 means the show animation has not started; 1 means the element is fully shown.
    EXPECT_FLOAT_EQ(element("hider")->getStateAnimProgress(), 0.0f) << "top-level elements start hidden";
    EXPECT_FLOAT_EQ(element("animKid")->getStateAnimProgress(), 0.0f) << "children that animate start hidden";
    EXPECT_FLOAT_EQ(element("plainKid")->getStateAnimProgress(), 1.0f) << "other children show with their parent";
    EXPECT_TRUE(element("hider")->getIsFullyHidden());
    EXPECT_TRUE(element("plainKid")->getIsFullyShown());
    // An element can be fully shown by itself yet fully hidden cumulatively, because a hidden
    // ancestor counts.
    EXPECT_TRUE(element("plainKid")->getIsFullyHiddenCumulative()) << "its parent is hidden";
    EXPECT_FALSE(element("hiddenKid")->getIsVisibleCumulative());

    // Default buttons are recorded on top-level elements only, the first in
    // depth-first order.
    EXPECT_EQ(element("dlgA")->getDefaultAcceptChildId(), "defOkButton");
    // dlgC's cancel default is the child whose id is "defOkButton".
    EXPECT_EQ(element("dlgC")->getDefaultCancelChildId(), "defOkButton");
    EXPECT_TRUE(element("dlgB")->getDefaultAcceptChildId().empty());
    // The child of dlgA records no default button, even though it lies on the path to one.
    EXPECT_TRUE(element("dlgA")->getChildElement(0)->getDefaultAcceptChildId().empty());

    // Of the pages, only the current one is visible.
    EXPECT_TRUE(element("page1")->getIsVisible());
    EXPECT_FALSE(element("page2")->getIsVisible());
}

TEST_F(UITest, TheFontNameIsACopyThatLaterWritesLeaveIntact)
{
    makeWindow("tree.xml");
    UIElement* pCached = element("cached");
    // The pointer is kept across two writes. The long value is there to make the property storage
    // grow before the short one replaces it.
    const char* pcsBefore = pCached->getFontName();
    pCached->setStringProp(PropertyFont, "a much longer font name that cannot reuse the old storage");
    pCached->setStringProp(PropertyFont, "short");
    EXPECT_STREQ(pcsBefore, "ftMain") << "the cached name stays what it was until the caches are reset";
    // Only a property-change notice refreshes the cached name.
    pCached->onPropertyChanged(PropertyFont);
    EXPECT_STREQ(pCached->getFontName(), "short");
}

// A script that gives elements ever new font names once grew the interned
// names for good: an element holds its font name only while it uses it.
TEST_F(UITest, FontNamesNoElementUsesAreLetGo)
{
    makeWindow("tree.xml");
    UIElement* pCached = element("cached");
    // The interner's size before the loop; the check below allows it to grow by one at most.
    const size_t iBefore = VeltoCore::NameInterner::getNumNames();
    // Each of the 1000 names is distinct and is applied through onPropertyChanged, so each one
    // becomes the element's cached font name in turn.
    for(int i = 0; i < 1000; i++)
    {
        pCached->setStringProp(PropertyFont, ("interner-font-" + std::to_string(i)).c_str());
        pCached->onPropertyChanged(PropertyFont);
    }
    // Only the last name is still held by the element.
    EXPECT_STREQ(pCached->getFontName(), "interner-font-999");
    // The last name is held; "ftMain" may have gone with it if no other
    // element of the tree uses it.
    EXPECT_LE(VeltoCore::NameInterner::getNumNames(), iBefore + 1);
}

TEST_F(UITest, ResetsRefreshCachesAndReturnToTheInitialState)
{
    makeWindow("tree.xml");
    UIElement* pHitPanel = element("hitPanel");
    VeltoCore::SVector2D svSize;
    // The starting width is 200.
    pHitPanel->getBoxSize(svSize);
    EXPECT_FLOAT_EQ(svSize.x, 200.0f);
    // Writing the width does not change the box size, which is read from the evaluation cache.
    pHitPanel->setNumProp(PropertyWidth, 120.0f);
    pHitPanel->getBoxSize(svSize);
    EXPECT_FLOAT_EQ(svSize.x, 200.0f) << "kept until the caches are reset";
    // Clearing the evaluation cache makes the next read pick up 120.
    pHitPanel->resetEvalCache(false);
    pHitPanel->getBoxSize(svSize);
    EXPECT_FLOAT_EQ(svSize.x, 120.0f);

    UIElement* pKid = element("plainKid");
    // Visibility, animation progress and data source are all changed away from their initial
    // values before the reset.
    pKid->setIsVisible(false);
    pKid->getStateAnim().setNonAnimValue(0.3f);
    pKid->setGenericDataSource("source");
    // Resetting "hider" also reaches plainKid, restoring it to visible at full progress with no
    // data source.
    element("hider")->resetToInitState();
    EXPECT_TRUE(pKid->getIsVisible());
    EXPECT_FLOAT_EQ(pKid->getStateAnimProgress(), 1.0f);
    EXPECT_EQ(pKid->getGenericDataSource(), nullptr);
    // The reset restores each element's own initial state, so an element hidden by its definition
    // stays hidden.
    EXPECT_FALSE(element("hiddenKid")->getIsVisible());
}

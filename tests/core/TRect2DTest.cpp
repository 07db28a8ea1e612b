/*
 * Tests the float rectangle, stored as x, y, width and height. includeRect grows a rectangle to
 * cover another, contains counts the edges, intersects needs a shared area, intersect crops to the
 * common part, and fromCorners builds a rectangle from two corners given in any order.
 */
#include "VeltoCore/TRect2D.h"

#include <gtest/gtest.h>

using namespace VeltoCore;
using Rect = TRect2D<float>;

TEST(TRect2D, IncludeRectCases)
{
    struct SCase
    {
        const char* myName;
        Rect myStart, myOther, myExpected;
    };
    // A rectangle copies the other only when both its width and height are zero. (0, 0, 0, 5)
    // counts as a real rectangle, so including (10, 10, 2, 2) stretches it to x 12 and y 12,
    // giving (0, 0, 12, 12). A zero-size other rectangle still pulls the bounds out to its point.
    const SCase aCases[] = {
        { "empty start copies the other", { 0, 0, 0, 0 }, { 5, 6, 7, 8 }, { 5, 6, 7, 8 } },
        { "empty start anywhere copies", { 40, 40, 0, 0 }, { -5, 6, 1, 2 }, { -5, 6, 1, 2 } },
        { "zero width but height 5 grows", { 0, 0, 0, 5 }, { 10, 10, 2, 2 }, { 0, 0, 12, 12 } },
        { "zero height but width 5 grows", { 0, 0, 5, 0 }, { -3, -4, 1, 1 }, { -3, -4, 8, 4 } },
        { "inside changes nothing", { 0, 0, 10, 10 }, { 2, 2, 3, 3 }, { 0, 0, 10, 10 } },
        { "left and above", { 0, 0, 10, 10 }, { -5, -6, 2, 2 }, { -5, -6, 15, 16 } },
        { "right and below", { 0, 0, 10, 10 }, { 8, 9, 10, 10 }, { 0, 0, 18, 19 } },
        { "other surrounds", { 0, 0, 10, 10 }, { -1, -1, 20, 20 }, { -1, -1, 20, 20 } },
        { "touching edge", { 0, 0, 10, 10 }, { 10, 0, 5, 10 }, { 0, 0, 15, 10 } },
        { "degenerate other includes its point", { 0, 0, 10, 10 }, { 20, 30, 0, 0 }, { 0, 0, 20, 30 } },
    };
    for(const SCase& rCase : aCases)
    {
        Rect rRect = rCase.myStart;
        rRect.includeRect(rCase.myOther);
        EXPECT_EQ(rRect, rCase.myExpected) << rCase.myName << ": got " << rRect.x << "," << rRect.y << ","
                                           << rRect.width << "," << rRect.height;
    }
}

TEST(TRect2D, ContainsIncludesEdgesIntersectsNeedsArea)
{
    Rect rRect(0, 0, 10, 5);
    EXPECT_TRUE(rRect.contains(SVector2D(0, 0)));
    EXPECT_TRUE(rRect.contains(SVector2D(10, 5)));
    EXPECT_FALSE(rRect.contains(SVector2D(10.001f, 2)));
    EXPECT_FALSE(rRect.contains(SVector2D(5, -0.001f)));

    EXPECT_TRUE(rRect.intersects(Rect(9, 4, 5, 5)));
    // Touching along an edge or at a corner gives no area, so neither counts as an intersection.
    EXPECT_FALSE(rRect.intersects(Rect(10, 0, 5, 5))) << "sharing an edge is not an intersection";
    EXPECT_FALSE(rRect.intersects(Rect(10, 5, 1, 1))) << "sharing a corner is not an intersection";
    EXPECT_TRUE(rRect.containsRect(Rect(0, 0, 10, 5)));
    EXPECT_FALSE(rRect.containsRect(Rect(1, 1, 10, 1)));
}

TEST(TRect2D, IntersectGivesCommonPartOrEmpty)
{
    Rect rRect(0, 0, 10, 10);
    // (0, 0, 10, 10) against (5, -5, 10, 8) overlaps on x 5..10 and y 0..3, giving (5, 0, 5, 3).
    // Without any overlap the rectangle becomes the default empty one.
    EXPECT_TRUE(rRect.intersect(Rect(5, -5, 10, 8)));
    EXPECT_EQ(rRect, Rect(5, 0, 5, 3));
    EXPECT_FALSE(rRect.intersect(Rect(100, 100, 1, 1)));
    EXPECT_EQ(rRect, Rect());
    EXPECT_TRUE(rRect.isEmpty());
    // The corners (4, 9) and (1, 2) are ordered first: x runs 1..4 and y runs 2..9, so the width
    // is 3 and the height 7.
    EXPECT_EQ(Rect::fromCorners(4, 9, 1, 2), Rect(1, 2, 3, 7));
}

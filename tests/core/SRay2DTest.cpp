/*
 * Tests a 2D ray's intersection with a line segment given by a start, a direction and a length,
 * through a table of cases. The result is the distance along the ray, negative behind its origin.
 * FLT_MAX means no hit.
 */
#include "VeltoCore/SRay2D.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace VeltoCore;

TEST(SRay2D, IntersectLineSegmentCases)
{
    struct SCase
    {
        const char* myName;
        SRay2D myRay;
        SVector2D myStart, myDir;
        float myLength;
        float myT, myAlong; // FLT_MAX when no hit
    };
    // In the first case the ray runs along +x and the segment rises from (5, -2), so they meet at
    // (5, 0): t = 5 along the ray and 2 along the segment.
    const SCase aCases[] = {
        { "crossing ahead", { { 0, 0 }, { 1, 0 } }, { 5, -2 }, { 0, 1 }, 4, 5, 2 },
        { "crossing behind", { { 0, 0 }, { 1, 0 } }, { -3, -1 }, { 0, 1 }, 2, -3, 1 },
        { "line misses the segment", { { 0, 0 }, { 1, 0 } }, { 5, 1 }, { 0, 1 }, 4, FLT_MAX, FLT_MAX },
        { "parallel", { { 0, 0 }, { 1, 0 } }, { 0, 1 }, { 1, 0 }, 4, FLT_MAX, FLT_MAX },
        { "anti-parallel", { { 0, 0 }, { 1, 0 } }, { 0, 0 }, { -1, 0 }, 4, FLT_MAX, FLT_MAX },
        { "zero direction", { { 0, 0 }, { 1, 0 } }, { 3, 0 }, { 0, 0 }, 4, FLT_MAX, FLT_MAX },
        { "hit at the segment end", { { 0, 0 }, { 1, 0 } }, { 2, -4 }, { 0, 1 }, 4, 2, 4 },
    };
    for(const SCase& rCase : aCases)
    {
        float fAlong = -1, fLength = -1;
        float fT = rCase.myRay.doesIntersectLineSegment(rCase.myStart, rCase.myDir, rCase.myLength, &fAlong, &fLength,
                                                        1e-6f);
        EXPECT_FLOAT_EQ(fT, rCase.myT) << rCase.myName;
        EXPECT_FLOAT_EQ(fAlong, rCase.myAlong) << rCase.myName;
        // The length output gets the segment length in every case, hits and misses alike.
        EXPECT_EQ(fLength, rCase.myLength) << rCase.myName;
    }
    // Optional outputs may be null.
    EXPECT_FLOAT_EQ(SRay2D({ 0, 0 }, { 0, 1 }).doesIntersectLineSegment({ -1, 3 }, { 1, 0 }, 2, nullptr, nullptr, 0), 3.0f);
}

// The retained frame's comparison on frames made up here: what it leaves
// out of the damage must be covered by the same triangles, in the same
// order, in both frames (the rule partial redraw rests on), whatever was
// inserted, removed or changed; and it hands back the triangles that reach
// into a rectangle, those with corners that are not finite included.

#include "Rendering/RetainedFrame.h"

#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

constexpr int g_iFrameWidth = 64;
constexpr int g_iFrameHeight = 48;

// A frame as the drawing cache hands it over: vertices in drawing order and
// the state of every triangle.
struct STestTriangle
{
    SVertexInfo myVertices[3];
    unsigned int myTexture = 1;
    BlendModeType myBlendMode = BlendModeNormal;
    bool myIsSolid = false;
};

bool testSameTriangle(const STestTriangle& rA, const STestTriangle& rB)
{
    if(rA.myTexture != rB.myTexture || rA.myBlendMode != rB.myBlendMode || rA.myIsSolid != rB.myIsSolid)
        return false;
    for(int i = 0; i < 3; i++)
        if(std::memcmp(&rA.myVertices[i], &rB.myVertices[i], 20) != 0)
            return false;
    return true;
}

struct STestFrame
{
    std::vector<STestTriangle> myTriangles;

    // Runs of neighbouring triangles of one state, as the cache makes them.
    void flatten(std::vector<SVertexInfo>& rVertices, std::vector<RetainedFrame::SRun>& rRuns) const
    {
        rVertices.clear();
        rRuns.clear();
        for(const STestTriangle& rTriangle : myTriangles)
        {
            const int iAt = static_cast<int>(rVertices.size());
            rVertices.insert(rVertices.end(), rTriangle.myVertices, rTriangle.myVertices + 3);
            if(!rRuns.empty() && rRuns.back().myTexture == rTriangle.myTexture && rRuns.back().myBlendMode == rTriangle.myBlendMode &&
               rRuns.back().myIsSolid == rTriangle.myIsSolid)
            {
                rRuns.back().myCount += 3;
                continue;
            }
            RetainedFrame::SRun& rRun = rRuns.emplace_back();
            rRun.myTexture = rTriangle.myTexture;
            rRun.myBlendMode = rTriangle.myBlendMode;
            rRun.myIsSolid = rTriangle.myIsSolid;
            rRun.myFirst = iAt;
            rRun.myCount = 3;
        }
    }
};

// The pixels a triangle may touch: a pixel wider than its corners, held to
// the frame; all of it for corners that are not finite.
RetainedFrame::SDamageRect testBox(const STestTriangle& rTriangle)
{
    float fLeft = std::numeric_limits<float>::max();
    float fTop = fLeft;
    float fRight = std::numeric_limits<float>::lowest();
    float fBottom = fRight;
    for(const SVertexInfo& rVertex : rTriangle.myVertices)
    {
        if(!std::isfinite(rVertex.x) || !std::isfinite(rVertex.y))
            return { 0, 0, g_iFrameWidth, g_iFrameHeight };
        fLeft = std::min(fLeft, rVertex.x);
        fTop = std::min(fTop, rVertex.y);
        fRight = std::max(fRight, rVertex.x);
        fBottom = std::max(fBottom, rVertex.y);
    }
    auto clampTo = [](double dValue, int iLimit) { return static_cast<int>(std::min<double>(std::max(dValue, 0.0), iLimit)); };
    return { clampTo(std::floor(fLeft) - 1.0, g_iFrameWidth), clampTo(std::floor(fTop) - 1.0, g_iFrameHeight),
             clampTo(std::ceil(fRight) + 1.0, g_iFrameWidth), clampTo(std::ceil(fBottom) + 1.0, g_iFrameHeight) };
}

bool testBoxHolds(const RetainedFrame::SDamageRect& rBox, int iX, int iY)
{
    return rBox.myLeft <= iX && iX < rBox.myRight && rBox.myTop <= iY && iY < rBox.myBottom;
}

bool testOverlap(const RetainedFrame::SDamageRect& rA, const RetainedFrame::SDamageRect& rB)
{
    return rA.myLeft < rB.myRight && rB.myLeft < rA.myRight && rA.myTop < rB.myBottom && rB.myTop < rA.myBottom;
}

STestTriangle randomTriangle(std::mt19937& rRng)
{
    std::uniform_real_distribution<float> fnX(-4.0f, g_iFrameWidth + 4.0f);
    std::uniform_real_distribution<float> fnY(-4.0f, g_iFrameHeight + 4.0f);
    std::uniform_real_distribution<float> fnSize(1.0f, 12.0f);
    STestTriangle triangle;
    const float fX = fnX(rRng);
    const float fY = fnY(rRng);
    const float fW = fnSize(rRng);
    const float fH = fnSize(rRng);
    const float afCorners[3][2] = { { fX, fY }, { fX + fW, fY }, { fX, fY + fH } };
    for(int i = 0; i < 3; i++)
    {
        SVertexInfo& rVertex = triangle.myVertices[i];
        rVertex.x = afCorners[i][0];
        rVertex.y = afCorners[i][1];
        rVertex.u = static_cast<float>(rRng() % 4) * 0.25f;
        rVertex.v = 0.5f;
        for(uint8_t& rByte : rVertex.color)
            rByte = static_cast<uint8_t>(rRng() % 3 * 100);
    }
    triangle.myTexture = 1 + rRng() % 3;
    triangle.myIsSolid = rRng() % 4 == 0;
    triangle.myBlendMode = rRng() % 5 == 0 ? BlendModeAdditive : BlendModeNormal;
    return triangle;
}

class RetainedFrameTest : public GLTest
{
protected:
    RetainedFrameTest() : GLTest(g_iFrameWidth, g_iFrameHeight) {}

    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_TRUE(myFrame.begin(g_iFrameWidth, g_iFrameHeight));
    }

    void TearDown() override { myFrame.present(); }

    // Hands the frame over and compares it with the last; the frame is kept
    // for the next, by copy or by taking a buffer as the drawing cache does.
    bool compare(const STestFrame& rFrame, bool bTakeBuffer = false)
    {
        rFrame.flatten(myVertices, myRuns);
        const int iCount = static_cast<int>(myVertices.size());
        SVertexInfo* pBuffer = static_cast<SVertexInfo*>(std::malloc(sizeof(SVertexInfo) * static_cast<size_t>(std::max(1, iCount))));
        if(iCount > 0)
            std::memcpy(static_cast<void*>(pBuffer), myVertices.data(), sizeof(SVertexInfo) * static_cast<size_t>(iCount));
        EXPECT_TRUE(myFrame.setFrame(pBuffer, iCount, myRuns));
        const bool bPartial = myFrame.compareWithLast(myEpoch);
        myDamage = myFrame.getDamage();
        collectAll();
        if(bTakeBuffer)
        {
            int iCapacity = std::max(1, iCount);
            myFrame.keepFrameTaking(pBuffer, iCapacity);
        }
        else
            myFrame.keepFrame();
        // Scribbled over, as the cache's stream is by the next frame.
        if(bTakeBuffer && pBuffer)
            std::memset(static_cast<void*>(pBuffer), 0x5a, sizeof(SVertexInfo));
        std::free(pBuffer);
        return bPartial;
    }

    // Draws the frame in full, then the same frame again after the texture
    // changes: rPartial says whether the second was drawn partially; its
    // damage is in myDamage and its figures in myFrame.getLastStats().
    void redrawAfterChanges(const STestFrame& rFrame, const std::vector<GraphicsUtils::STextureChange>& vecChanges, bool& rPartial)
    {
        myFrame.forget();
        compare(rFrame);
        rFrame.flatten(myVertices, myRuns);
        ASSERT_TRUE(myFrame.setFrame(myVertices.data(), static_cast<int>(myVertices.size()), myRuns));
        myEpoch += vecChanges.size();
        rPartial = myFrame.compareWithLast(myEpoch, &vecChanges);
        myDamage = myFrame.getDamage();
        myFrame.keepFrame();
    }

    // Whether one rectangle of the damage holds all of the box.
    bool damageHolds(const RetainedFrame::SDamageRect& rBox) const
    {
        for(const RetainedFrame::SDamageRect& rRect : myDamage)
            if(rRect.myLeft <= rBox.myLeft && rBox.myRight <= rRect.myRight && rRect.myTop <= rBox.myTop && rBox.myBottom <= rRect.myBottom)
                return true;
        return false;
    }

    void collectAll()
    {
        myCollected.clear();
        for(const RetainedFrame::SDamageRect& rRect : myDamage)
        {
            std::vector<int> vecOut;
            myFrame.collectTriangles(rRect, vecOut);
            myCollected.push_back(vecOut);
        }
    }

    // Outside the damage every pixel is touched by the same triangles, in
    // the same order, in both frames: "" when it holds, else the first pixel
    // where it does not.
    std::string firstUncoveredChange(const STestFrame& rLast, const STestFrame& rNew) const
    {
        std::vector<RetainedFrame::SDamageRect> vecLastBoxes;
        std::vector<RetainedFrame::SDamageRect> vecNewBoxes;
        for(const STestTriangle& rTriangle : rLast.myTriangles)
            vecLastBoxes.push_back(testBox(rTriangle));
        for(const STestTriangle& rTriangle : rNew.myTriangles)
            vecNewBoxes.push_back(testBox(rTriangle));
        std::vector<size_t> vecLast;
        std::vector<size_t> vecNew;
        for(int iY = 0; iY < g_iFrameHeight; iY++)
            for(int iX = 0; iX < g_iFrameWidth; iX++)
            {
                bool bDamaged = false;
                for(const RetainedFrame::SDamageRect& rRect : myDamage)
                    bDamaged = bDamaged || testBoxHolds(rRect, iX, iY);
                if(bDamaged)
                    continue;
                vecLast.clear();
                vecNew.clear();
                for(size_t t = 0; t < vecLastBoxes.size(); t++)
                    if(testBoxHolds(vecLastBoxes[t], iX, iY))
                        vecLast.push_back(t);
                for(size_t t = 0; t < vecNewBoxes.size(); t++)
                    if(testBoxHolds(vecNewBoxes[t], iX, iY))
                        vecNew.push_back(t);
                bool bSame = vecLast.size() == vecNew.size();
                for(size_t k = 0; bSame && k < vecLast.size(); k++)
                    bSame = testSameTriangle(rLast.myTriangles[vecLast[k]], rNew.myTriangles[vecNew[k]]);
                if(!bSame)
                    return "(" + std::to_string(iX) + ", " + std::to_string(iY) + ")";
            }
        return "";
    }

    // Every damaged rectangle was handed exactly the triangles of the new
    // frame whose boxes reach into it, in drawing order.
    std::string firstWrongCollection(const STestFrame& rNew) const
    {
        for(size_t r = 0; r < myDamage.size(); r++)
        {
            std::vector<int> vecExpected;
            for(size_t t = 0; t < rNew.myTriangles.size(); t++)
                if(testOverlap(testBox(rNew.myTriangles[t]), myDamage[r]))
                    vecExpected.push_back(static_cast<int>(t));
            if(vecExpected != myCollected[r])
                return "rectangle " + std::to_string(r) + ": " + std::to_string(myCollected[r].size()) + " collected, " +
                       std::to_string(vecExpected.size()) + " expected";
        }
        return "";
    }

    RetainedFrame myFrame;
    uint64_t myEpoch = 1;
    std::vector<SVertexInfo> myVertices;
    std::vector<RetainedFrame::SRun> myRuns;
    std::vector<RetainedFrame::SDamageRect> myDamage;
    std::vector<std::vector<int>> myCollected;
};

} // namespace

TEST_F(RetainedFrameTest, WhatTheDamageLeavesOutIsDrawnAlikeInBothFrames)
{
    // Edits of a frame of small triangles: some inserted, removed, changed
    // in one byte of one vertex (position, coordinates, colour, state), a
    // stretch moved; frames that stay partial are checked pixel by pixel.
    int iPartial = 0;
    int iDamaged = 0;
    for(unsigned int iSeed = 1; iSeed <= 60; iSeed++)
    {
        std::mt19937 rng(iSeed);
        // Each seed starts with nothing kept: the last seed's frame would
        // make its first frame a comparison that happens to fail.
        myFrame.forget();
        STestFrame last;
        const int iCount = 20 + static_cast<int>(rng() % 200);
        for(int i = 0; i < iCount; i++)
            last.myTriangles.push_back(randomTriangle(rng));
        ASSERT_FALSE(compare(last)) << "the first frame is drawn in full";
        STestFrame next = last;
        const int iEdits = static_cast<int>(rng() % 4);
        for(int e = 0; e < iEdits; e++)
        {
            std::vector<STestTriangle>& rList = next.myTriangles;
            const size_t iAt = rng() % rList.size();
            switch(rng() % 6)
            {
            case 0:
                rList.insert(rList.begin() + static_cast<std::ptrdiff_t>(iAt), randomTriangle(rng));
                break;
            case 1:
                if(rList.size() > 1)
                    rList.erase(rList.begin() + static_cast<std::ptrdiff_t>(iAt));
                break;
            case 2:
                rList[iAt].myVertices[rng() % 3].color[rng() % 4] ^= 1;
                break;
            case 3:
                rList[iAt].myVertices[rng() % 3].u += 0.125f;
                break;
            case 4:
                rList[iAt].myTexture += 7;
                break;
            default:
            {
                // A stretch drawn later than before.
                const size_t iLength = std::min<size_t>(1 + rng() % 8, rList.size() - iAt);
                std::vector<STestTriangle> vecMoved(rList.begin() + static_cast<std::ptrdiff_t>(iAt),
                                                    rList.begin() + static_cast<std::ptrdiff_t>(iAt + iLength));
                rList.erase(rList.begin() + static_cast<std::ptrdiff_t>(iAt), rList.begin() + static_cast<std::ptrdiff_t>(iAt + iLength));
                rList.insert(rList.end(), vecMoved.begin(), vecMoved.end());
                break;
            }
            }
        }
        // Padding is not drawn: new garbage there is no change.
        for(STestTriangle& rTriangle : next.myTriangles)
            for(SVertexInfo& rVertex : rTriangle.myVertices)
                for(uint8_t& rByte : rVertex.padding)
                    rByte = static_cast<uint8_t>(rng());
        const bool bPartial = compare(next, iSeed % 2 == 0);
        if(!bPartial)
            continue;
        iPartial++;
        iDamaged += myDamage.empty() ? 0 : 1;
        ASSERT_EQ(firstUncoveredChange(last, next), "") << "seed " << iSeed;
        ASSERT_EQ(firstWrongCollection(next), "") << "seed " << iSeed;
        // The frame kept is the new one: the same again changes nothing.
        ASSERT_TRUE(compare(next)) << "seed " << iSeed;
        EXPECT_TRUE(myDamage.empty()) << "seed " << iSeed;
    }
    // Enough of the runs were partial, with damage, to prove something.
    EXPECT_GT(iPartial, 20);
    EXPECT_GT(iDamaged, 15);
}

TEST_F(RetainedFrameTest, OneChangedTriangleDamagesItsBoxesOnly)
{
    std::mt19937 rng(7);
    STestFrame last;
    for(int i = 0; i < 300; i++)
    {
        STestTriangle triangle = randomTriangle(rng);
        // All of one state: the comparison runs through one long stretch.
        triangle.myTexture = 1;
        triangle.myIsSolid = false;
        triangle.myBlendMode = BlendModeNormal;
        last.myTriangles.push_back(triangle);
    }
    compare(last);
    STestFrame next = last;
    STestTriangle& rChanged = next.myTriangles[150];
    const RetainedFrame::SDamageRect boxBefore = testBox(rChanged);
    for(SVertexInfo& rVertex : rChanged.myVertices)
        rVertex.x += 3.0f;
    const RetainedFrame::SDamageRect boxAfter = testBox(rChanged);
    ASSERT_TRUE(compare(next, true));
    ASSERT_EQ(myDamage.size(), 1u);
    EXPECT_EQ(myDamage[0].myLeft, std::min(boxBefore.myLeft, boxAfter.myLeft));
    EXPECT_EQ(myDamage[0].myTop, std::min(boxBefore.myTop, boxAfter.myTop));
    EXPECT_EQ(myDamage[0].myRight, std::max(boxBefore.myRight, boxAfter.myRight));
    EXPECT_EQ(myDamage[0].myBottom, std::max(boxBefore.myBottom, boxAfter.myBottom));
    EXPECT_EQ(myFrame.getLastStats().myTrianglesInFrame, 300);
    // Kept by taking the buffer, which was scribbled over since: the next
    // comparison still sees the frame as it was handed over.
    EXPECT_TRUE(compare(next));
    EXPECT_TRUE(myDamage.empty());
}

TEST_F(RetainedFrameTest, CornersThatAreNotFiniteReachEveryRectangle)
{
    std::mt19937 rng(3);
    STestFrame last;
    for(int i = 0; i < 40; i++)
        last.myTriangles.push_back(randomTriangle(rng));
    compare(last);
    // A triangle far off to the right, then the same with one corner not
    // finite, in place of triangle 20; and a small change at the top left.
    const float afBad[] = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN() };
    for(float fBad : afBad)
    {
        STestFrame next = last;
        STestTriangle& rOff = next.myTriangles[20];
        for(int i = 0; i < 3; i++)
        {
            rOff.myVertices[i].x = 1000.0f + static_cast<float>(i);
            rOff.myVertices[i].y = 1000.0f;
        }
        compare(next);
        next.myTriangles[20].myVertices[1].x = fBad;
        STestTriangle& rSmall = next.myTriangles[0];
        for(int i = 0; i < 3; i++)
        {
            rSmall.myVertices[i].x = static_cast<float>(2 + i % 2);
            rSmall.myVertices[i].y = static_cast<float>(2 + i / 2);
        }
        compare(next);
        // The triangle lands anywhere: the whole frame is damaged, which is
        // more than half of it, so the frame is drawn in full.
        EXPECT_FALSE(myFrame.getLastStats().myWasPartial) << fBad;
        // With the same triangle in both frames the comparison passes over
        // it, and the small change's rectangle collects it.
        STestFrame again = next;
        again.myTriangles[0].myVertices[0].x += 1.0f;
        ASSERT_TRUE(compare(again)) << fBad;
        ASSERT_FALSE(myDamage.empty());
        bool bFound = false;
        for(const std::vector<int>& rCollected : myCollected)
            for(int iTriangle : rCollected)
                bFound = bFound || iTriangle == 20;
        EXPECT_TRUE(bFound) << fBad;
        ASSERT_EQ(firstWrongCollection(again), "") << fBad;
        compare(last);
    }
}

TEST_F(RetainedFrameTest, RunsThatDoNotFormWholeTrianglesAreRefused)
{
    std::vector<SVertexInfo> vecVertices(9);
    std::vector<RetainedFrame::SRun> vecRuns(2);
    vecRuns[0].myCount = 4;
    vecRuns[1].myFirst = 4;
    vecRuns[1].myCount = 5;
    EXPECT_FALSE(myFrame.setFrame(vecVertices.data(), 9, vecRuns));
    // A gap between runs.
    vecRuns[0].myCount = 3;
    vecRuns[1].myFirst = 6;
    vecRuns[1].myCount = 3;
    EXPECT_FALSE(myFrame.setFrame(vecVertices.data(), 9, vecRuns));
    // More vertices than the runs cover.
    vecRuns[1].myFirst = 3;
    EXPECT_FALSE(myFrame.setFrame(vecVertices.data(), 9, vecRuns));
    vecRuns[1].myCount = 6;
    EXPECT_TRUE(myFrame.setFrame(vecVertices.data(), 9, vecRuns));
    EXPECT_EQ(myFrame.getFrameTriangleCount(), 3);
    myFrame.keepFrame();
}

namespace
{
// A triangle on the texture drawn at (fX, fY), fSide pixels on its two
// straight sides, whose texture coordinates reach (fU, fV)-(fU + fWidth,
// fV + fHeight).
STestTriangle sampledTriangle(unsigned int iTexture, float fX, float fY, float fU, float fV, float fWidth, float fHeight,
                              float fSide = 2.0f)
{
    STestTriangle result;
    result.myTexture = iTexture;
    const float afCorners[3][4] = { { 0, 0, 0, 0 }, { 1, 0, 1, 0 }, { 0, 1, 0, 1 } };
    for(int i = 0; i < 3; i++)
    {
        SVertexInfo& rVertex = result.myVertices[i];
        rVertex.x = fX + afCorners[i][0] * fSide;
        rVertex.y = fY + afCorners[i][1] * fSide;
        rVertex.u = fU + afCorners[i][2] * fWidth;
        rVertex.v = fV + afCorners[i][3] * fHeight;
        std::fill(std::begin(rVertex.color), std::end(rVertex.color), uint8_t{ 255 });
    }
    return result;
}

GraphicsUtils::STextureChange changeOf(unsigned int iTexture, float fLeft, float fTop, float fRight, float fBottom)
{
    GraphicsUtils::STextureChange result;
    result.myTexture = iTexture;
    result.myLeft = fLeft;
    result.myTop = fTop;
    result.myRight = fRight;
    result.myBottom = fBottom;
    return result;
}
} // namespace

TEST_F(RetainedFrameTest, AChangedTextureDamagesOnlyTheTrianglesThatSampleTheChangedTexels)
{
    // Three triangles: two on texture 5 sampling its top-left and
    // bottom-right quarters, one on texture 6.
    auto triangle = [](unsigned int iTexture, float fX, float fY, float fU, float fV) {
        return sampledTriangle(iTexture, fX, fY, fU, fV, 0.25f, 0.25f, 8.0f);
    };
    STestFrame frame;
    frame.myTriangles = { triangle(5, 2.0f, 2.0f, 0.0f, 0.0f), triangle(5, 30.0f, 20.0f, 0.75f, 0.75f), triangle(6, 50.0f, 2.0f, 0.0f, 0.0f) };
    const float fAll = std::numeric_limits<float>::infinity();
    struct SCase
    {
        const char* myName;
        std::vector<GraphicsUtils::STextureChange> myChanges;
        bool myIsPartial;
        std::vector<int> myDamaged;
    };
    const SCase aCases[] = {
        { "texels no triangle samples", { changeOf(5, 0.4f, 0.0f, 0.6f, 1.0f) }, true, {} },
        { "the top-left quarter", { changeOf(5, 0.1f, 0.1f, 0.2f, 0.2f) }, true, { 0 } },
        { "the bottom-right quarter", { changeOf(5, 0.9f, 0.9f, 1.1f, 1.1f) }, true, { 1 } },
        { "another texture", { changeOf(7, -fAll, -fAll, fAll, fAll) }, true, {} },
        { "all of texture 6, then both of 5", { changeOf(6, -fAll, -fAll, fAll, fAll), changeOf(5, 0.0f, 0.0f, 1.0f, 1.0f) }, true, { 0, 1, 2 } },
        { "a texture not named", { changeOf(0, 0.0f, 0.0f, 1.0f, 1.0f) }, false, {} },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        bool bPartial = false;
        ASSERT_NO_FATAL_FAILURE(redrawAfterChanges(frame, rCase.myChanges, bPartial));
        EXPECT_EQ(bPartial, rCase.myIsPartial);
        // Each damaged triangle's box is damaged; nothing else is.
        long long iExpected = 0;
        for(int iTriangle : rCase.myDamaged)
        {
            const RetainedFrame::SDamageRect box = testBox(frame.myTriangles[static_cast<size_t>(iTriangle)]);
            iExpected += box.getArea();
            EXPECT_TRUE(damageHolds(box)) << "triangle " << iTriangle;
        }
        long long iDamaged = 0;
        for(const RetainedFrame::SDamageRect& rRect : myDamage)
            iDamaged += rRect.getArea();
        EXPECT_EQ(iDamaged, iExpected);
    }
    // Without the changes, another epoch cannot be vouched for.
    compare(frame);
    frame.flatten(myVertices, myRuns);
    ASSERT_TRUE(myFrame.setFrame(myVertices.data(), static_cast<int>(myVertices.size()), myRuns));
    EXPECT_FALSE(myFrame.compareWithLast(++myEpoch));
    myFrame.keepFrame();
}

TEST_F(RetainedFrameTest, ThousandsOfChangesInTexelsNoTriangleSamplesCostNoMoreThanAFew)
{
    // 40,000 triangles sample glyphs of the left half of a 2048 x 2048 page;
    // texts are cached into free slots of its right half, as a window not
    // drawn for a while meets them.
    constexpr float fPage = 2048.0f;
    STestFrame frame;
    for(int i = 0; i < 40000; i++)
        frame.myTriangles.push_back(sampledTriangle(5, static_cast<float>(i % 60), static_cast<float>(i / 60 % 44),
                                                    static_cast<float>(12 * (i % 85)) / fPage, static_cast<float>(16 * (i / 85 % 128)) / fPage,
                                                    12.0f / fPage, 16.0f / fPage));
    long long aiWork[2] = {};
    const int aiChanges[2] = { 4, static_cast<int>(GraphicsUtils::MaxTextureChanges) };
    for(int k = 0; k < 2; k++)
    {
        SCOPED_TRACE(aiChanges[k]);
        std::vector<GraphicsUtils::STextureChange> vecChanges;
        for(int i = 0; i < aiChanges[k]; i++)
        {
            const int iX = 1024 + 32 * (i % 32);
            const int iY = 16 * (i / 32 % 128);
            vecChanges.push_back(changeOf(5, static_cast<float>(iX - 1) / fPage, static_cast<float>(iY - 1) / fPage,
                                          static_cast<float>(iX + 33) / fPage, static_cast<float>(iY + 17) / fPage));
        }
        bool bPartial = false;
        ASSERT_NO_FATAL_FAILURE(redrawAfterChanges(frame, vecChanges, bPartial));
        EXPECT_TRUE(bPartial);
        const RetainedFrame::SFrameStats stats = myFrame.getLastStats();
        EXPECT_TRUE(stats.myWasPartial);
        EXPECT_EQ(stats.myDamagedPixels, 0);
        aiWork[k] = stats.myTextureChangeWork;
    }
    // A triangle's look costs the same whatever the changes; the thousand
    // times more changes add only their own placing.
    EXPECT_GT(aiWork[0], 0);
    EXPECT_LE(aiWork[1], aiWork[0]) << "4 changes: " << aiWork[0] << " steps; " << aiChanges[1] << ": " << aiWork[1];
}

TEST_F(RetainedFrameTest, TheTrianglesThatSampleChangedTexelsAreThoseThatTestingEveryChangeFinds)
{
    // Random frames and changes, from a few changes (tested one by one) to
    // thousands (in grids): the triangles damaged are exactly those whose
    // texture-coordinate box overlaps a change of their texture (edges
    // included; all of them for coordinates that are not finite, and for a
    // change whose coordinates are not numbers).
    std::mt19937 rng(29);
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    std::uniform_real_distribution<float> fnCoord(-0.2f, 1.2f);
    std::uniform_real_distribution<float> fnSmall(0.0f, 0.05f);
    std::uniform_real_distribution<float> fnLarge(0.0f, 0.6f);
    auto randomBox = [&](float& rLeft, float& rTop, float& rRight, float& rBottom) {
        rLeft = fnCoord(rng);
        rTop = fnCoord(rng);
        rRight = rLeft + (rng() % 4 == 0 ? fnLarge(rng) : fnSmall(rng));
        rBottom = rTop + (rng() % 4 == 0 ? fnLarge(rng) : fnSmall(rng));
        // Edges shared exactly, on the grid's lines or off them.
        if(rng() % 8 == 0)
            rLeft = static_cast<float>(rng() % 9) / 8.0f;
        if(rng() % 8 == 0)
            rBottom = static_cast<float>(rng() % 9) / 8.0f;
    };
    for(int iRound = 0; iRound < 24; iRound++)
    {
        SCOPED_TRACE(iRound);
        STestFrame frame;
        for(int t = 0; t < 500; t++)
        {
            float fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
            randomBox(fLeft, fTop, fRight, fBottom);
            STestTriangle triangle = sampledTriangle(1 + rng() % 3, static_cast<float>(rng() % 60), static_cast<float>(rng() % 44), fLeft,
                                                     fTop, fRight - fLeft, fBottom - fTop);
            if(rng() % 100 == 0)
                triangle.myVertices[rng() % 3].u = rng() % 2 ? fInf : fNaN;
            frame.myTriangles.push_back(triangle);
        }
        const size_t aiCounts[] = { 3, 9, 40, 300, 3000 };
        std::vector<GraphicsUtils::STextureChange> vecChanges;
        const size_t iChanges = aiCounts[static_cast<size_t>(iRound) % std::size(aiCounts)];
        for(size_t c = 0; c < iChanges; c++)
        {
            GraphicsUtils::STextureChange change = changeOf(1 + rng() % 4, 0, 0, 0, 0);
            randomBox(change.myLeft, change.myTop, change.myRight, change.myBottom);
            switch(rng() % 200)
            {
            case 0: change.myLeft = -fInf; break;
            case 1: change.myBottom = fInf; break;
            case 2: std::swap(change.myLeft, change.myRight); break;
            case 3: change.myTop = fNaN; break;
            default: break;
            }
            vecChanges.push_back(change);
            // The same slot written again.
            if(rng() % 20 == 0)
                vecChanges.push_back(change);
        }
        // A whole texture changed, now and then.
        if(iRound % 5 == 4)
            vecChanges.push_back(changeOf(3, -fInf, -fInf, fInf, fInf));

        int iExpected = 0;
        std::vector<size_t> vecSampling;
        for(size_t t = 0; t < frame.myTriangles.size(); t++)
        {
            const STestTriangle& rTriangle = frame.myTriangles[t];
            const SVertexInfo* pV = rTriangle.myVertices;
            const float fLeft = std::min({ pV[0].u, pV[1].u, pV[2].u });
            const float fRight = std::max({ pV[0].u, pV[1].u, pV[2].u });
            const float fTop = std::min({ pV[0].v, pV[1].v, pV[2].v });
            const float fBottom = std::max({ pV[0].v, pV[1].v, pV[2].v });
            const bool bFinite = std::isfinite(fLeft) && std::isfinite(fRight) && std::isfinite(fTop) && std::isfinite(fBottom);
            bool bSamples = false;
            for(const GraphicsUtils::STextureChange& rChange : vecChanges)
            {
                const bool bNumbers = !std::isnan(rChange.myLeft) && !std::isnan(rChange.myTop) && !std::isnan(rChange.myRight) &&
                                      !std::isnan(rChange.myBottom);
                bSamples = bSamples || (rChange.myTexture == rTriangle.myTexture &&
                                        (!bFinite || !bNumbers ||
                                         (fLeft <= rChange.myRight && rChange.myLeft <= fRight && fTop <= rChange.myBottom &&
                                          rChange.myTop <= fBottom)));
            }
            if(bSamples)
            {
                iExpected++;
                vecSampling.push_back(t);
            }
        }

        bool bPartial = false;
        ASSERT_NO_FATAL_FAILURE(redrawAfterChanges(frame, vecChanges, bPartial));
        EXPECT_EQ(myFrame.getLastStats().myTrianglesSamplingChanges, iExpected) << iChanges << " changes";
        // A partial frame redraws each of them.
        for(size_t t : vecSampling)
        {
            if(!bPartial)
                break;
            EXPECT_TRUE(damageHolds(testBox(frame.myTriangles[t]))) << "triangle " << t;
        }
    }
}

TEST_F(RetainedFrameTest, AFloodOfLargeChangesCountsAsAChangeOfAllOfTheirTexture)
{
    // Thousands of large changes of texture 5 would take more places in its
    // grid than the index holds: texture 5 counts as changed all over, so
    // both its triangles are redrawn though neither samples those texels;
    // texture 6's one change is still placed exactly.
    STestFrame frame;
    frame.myTriangles = { sampledTriangle(5, 2.0f, 2.0f, 0.0f, 0.0f, 0.25f, 0.25f), sampledTriangle(5, 30.0f, 20.0f, 0.75f, 0.75f, 0.25f, 0.25f),
                          sampledTriangle(6, 50.0f, 2.0f, 0.0f, 0.0f, 0.25f, 0.25f) };
    std::vector<GraphicsUtils::STextureChange> vecChanges;
    for(int i = 0; i < 2000; i++)
        vecChanges.push_back(changeOf(5, 0.3f + static_cast<float>(i) * 1e-5f, 0.3f, 0.7f, 0.7f));
    vecChanges.push_back(changeOf(6, 0.5f, 0.5f, 0.6f, 0.6f));
    bool bPartial = false;
    ASSERT_NO_FATAL_FAILURE(redrawAfterChanges(frame, vecChanges, bPartial));
    EXPECT_TRUE(bPartial);
    const RetainedFrame::SFrameStats stats = myFrame.getLastStats();
    EXPECT_EQ(stats.myTrianglesSamplingChanges, 2);
    EXPECT_EQ(stats.myDamagedPixels, testBox(frame.myTriangles[0]).getArea() + testBox(frame.myTriangles[1]).getArea());
    EXPECT_LT(stats.myTextureChangeWork, static_cast<long long>(TextureChangeIndex::MaxCellEntries));
}

// Textured paths (quads along a polyline with mitre and bevel joints),
// textured lines of sprites, the lightning bolt and trail strips, all laid
// into the drawing cache's stream.
//
// Sections: scratch and lengths; textured paths; textured lines;
// lightning; trail strips.

#include "Rendering/RenderUtils.h"

#include "Basic/SGenData.h"
#include "Basic/SVertexInfo.h"
#include "Beziers/TPolyline2D.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PerlinNoiseGenerator.h"
#include "VeltoCore/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace VeltoUI
{

using VeltoCore::BasicMath;
using VeltoCore::SVector2D;

// ---------------------------------------------------------------------------
// [SECTION] Scratch and lengths
// ---------------------------------------------------------------------------

namespace
{
// Per segment: the lengths of its two sides, of its bevel (0 without) and
// the u at its joint.
struct SDistInfo
{
    float mySideA = 0.0f;
    float mySideB = 0.0f;
    // Length of the bevel edge from svE1 to svE2; the second pass tests it against 0 to tell which
    // segments wrote three more vertices.
    float myBevel = 0.0f;
    float myJointU = 0.0f;
};
static_assert(sizeof(SDistInfo) == 16, "four floats a segment");

// Scratch vertices shared by every call of renderTexturedPath: each call overwrites them and then
// copies them into the cache, so nothing in them outlives a call.
SVertexInfo* g_pTexPathRendVertices = nullptr;
SDistInfo* g_sDistInfos = nullptr;
// Capacity of both scratch arrays, counted in elements; 0 while none are allocated.
int g_iNumTexPathRenderVertices = 0;

// Room for iCount vertices in both arrays: smaller ones are replaced by
// arrays of exactly that size (contents not kept).
void ensureTexPathScratch(int iCount)
{
    // The arrays only grow: a request at or below the current capacity keeps the old arrays.
    if(g_iNumTexPathRenderVertices >= iCount)
        return;
    std::free(g_pTexPathRendVertices);
    std::free(g_sDistInfos);
    // calloc zeroes both arrays, so distance entries that a pass never writes read as zero.
    g_pTexPathRendVertices = static_cast<SVertexInfo*>(std::calloc(static_cast<size_t>(iCount), sizeof(SVertexInfo)));
    g_sDistInfos = static_cast<SDistInfo*>(std::calloc(static_cast<size_t>(iCount), sizeof(SDistInfo)));
    // If either allocation fails, both are released and the capacity is reset to 0, so the globals
    // never point at freed memory and the next call tries again.
    if(!g_pTexPathRendVertices || !g_sDistInfos)
    {
        std::free(g_pTexPathRendVertices);
        std::free(g_sDistInfos);
        g_pTexPathRendVertices = nullptr;
        g_sDistInfos = nullptr;
        g_iNumTexPathRenderVertices = 0;
        throw std::bad_alloc();
    }
    g_iNumTexPathRenderVertices = iCount;
}

// The square root as the reciprocal of the fast inverse square root; 0
// below 1e-6.
float fastSqrt(float fValue)
{
    // Written as !(x > 0) so that NaN, zero and negative inputs all return 0.
    if(!(fValue > 0.0f))
        return 0.0f;
    const float fRoot = 1.0f / BasicMath::fastInverseSqrt(fValue);
    // Roots under 1e-6 become 0, so unitOf treats near-zero vectors as zero vectors.
    return static_cast<double>(fRoot) < 1e-6 ? 0.0f : fRoot;
}

float fastLength(const SVector2D& svVector)
{
    return fastSqrt(svVector.x * svVector.x + svVector.y * svVector.y);
}

// For a zero-length vector it returns (0, 0) with rLength 0, and never divides by zero; callers
// test the length or the result for zero.
SVector2D unitOf(const SVector2D& svVector, float& rLength)
{
    rLength = fastLength(svVector);
    if(rLength == 0.0f)
        return SVector2D(0.0f, 0.0f);
    return SVector2D(svVector.x / rLength, svVector.y / rLength);
}

SVector2D unitOf(const SVector2D& svVector)
{
    float fIgnored = 0.0f;
    return unitOf(svVector, fIgnored);
}

// Degrees of the direction (dx, dy) counted from +x towards -y, 0..360.
float screenAngle(const SVector2D& svDirection)
{
    // y is negated because screen y grows downward, so angles turn counter-clockwise as seen on
    // screen: (0, -1) gives atan2(1, 0) = 90, and (0, 1) gives -90, which becomes 270.
    float fDegrees = static_cast<float>(std::atan2(-svDirection.y, svDirection.x) * 180.0 / 3.14159265358979323846);
    if(fDegrees < 0.0f)
        fDegrees += 360.0f;
    return fDegrees;
}

// Sets position and all four colour bytes and leaves u and v alone, so coordinates can be filled
// in by a later pass.
void setVertex(SVertexInfo& rVertex, const SVector2D& svAt, const uint8_t (&acColor)[4])
{
    rVertex.x = svAt.x;
    rVertex.y = svAt.y;
    std::copy(acColor, acColor + 4, rVertex.color);
}

void setCoords(SVertexInfo& rVertex, float fU, float fV)
{
    rVertex.u = fU;
    rVertex.v = fV;
}

// The coordinates of a segment's quad (SA, EA, SB, SB, EA, EB): side A from
// fAStart to fAEnd at v fVA, side B from fBStart to fBEnd at v fVB.
void setQuadCoords(SVertexInfo* pSeg, float fAStart, float fAEnd, float fBStart, float fBEnd, float fVA, float fVB)
{
    // The order matches the setVertex calls in renderTexturedPath: triangle SA, EA, SB and then
    // SB, EA, EB, with both triangles sharing the edge from SB to EA.
    setCoords(pSeg[0], fAStart, fVA);
    setCoords(pSeg[1], fAEnd, fVA);
    setCoords(pSeg[2], fBStart, fVB);
    setCoords(pSeg[3], fBStart, fVB);
    setCoords(pSeg[4], fAEnd, fVA);
    setCoords(pSeg[5], fBEnd, fVB);
}
} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Textured paths
// ---------------------------------------------------------------------------

int RenderUtils::renderTexturedPath(DrawingCache* pCache, const std::vector<SVector2D>& rPoints, float fThickness,
                                    const char* pcsAnimName, float fOpacity, bool bStretch, bool bJoins,
                                    float fMitreFactor, const Color* pColor, float fRepeat, float fUOffset,
                                    const SVector2D& svOffset)
{
    // Returns the number of vertices appended to the cache, and 0 on any early exit.
    const int n = static_cast<int>(rPoints.size());
    if(!pCache || n < 2 || !pCache->getTextureManager() || !pcsAnimName)
        return 0;
    TextureManager* pTextures = pCache->getTextureManager();

    // The texture and its u range.
    int iFrame = -1;
    CachedSequence* pSequence = pCache->getCachedSequence(pcsAnimName, &iFrame);
    if(!pSequence)
        return 0;
    const char* pcsName = pSequence->getName().c_str();
    VeltoCore::SUVSet uv(0.0f, 0.0f, 1.0f, 1.0f, 0);
    int iWidth = 0;
    int iHeight = 0;
    BlendModeType eMode = BlendModeNormal;
    // A negative frame is looked up as frame 0, and its width is then taken from the real
    // dimensions instead of the frame width.
    const unsigned int iTexture = pTextures->getTextureIndex(pcsName, iFrame < 0 ? 0 : iFrame, iWidth, iHeight, uv, eMode);
    int iTexWidth = 0;
    if(iFrame < 0)
    {
        int iRealHeight = 0;
        pTextures->getTextureRealDims(pcsName, iTexWidth, iRealHeight);
    }
    else
        iTexWidth = pTextures->getWidth(pcsName);
    const int iFileWidth = pTextures->getFileWidth(pcsName);
    // An unknown texture has no width to lay along the path.
    if(iTexWidth <= 0 || iFileWidth <= 0 || !(fRepeat != 0.0f) || !std::isfinite(fRepeat))
        return 0;
    if(iFrame < 0)
    {
        // The u range is trimmed equally on both sides to the real width: for a file 128 wide with
        // real width 96, dCrop = (1 - 0.75) * 0.5 = 0.125, so u 0..1 becomes 0.125..0.875.
        const double dCrop = (1.0 - static_cast<double>(iTexWidth) / iFileWidth) * 0.5;
        uv.left = static_cast<float>(uv.left + dCrop);
        uv.right = static_cast<float>(uv.right - dCrop);
    }
    const float fL = uv.left;
    const float fT = uv.top;
    const float fB = uv.bottom;
    // fU is the u span of one texture width, and fW is the width in pixels that fU covers.
    const float fU = uv.right - uv.left;
    const float fW = static_cast<float>(iTexWidth);

    uint8_t acColor[4];
    // RGB are premultiplied by opacity, and alpha is the opacity itself; without a colour the path
    // is white at that opacity.
    for(int i = 0; i < 3; i++)
    {
        const float fChannel = pColor ? (i == 0 ? pColor->r : i == 1 ? pColor->g : pColor->b) : 1.0f;
        acColor[i] = SVertexInfo::toColorByte(static_cast<double>(fChannel * fOpacity) * 255.0);
    }
    acColor[3] = SVertexInfo::toColorByte(static_cast<double>(fOpacity) * 255.0);

    float fTotal = 0.0f;
    if(bStretch)
    {
        // With bStretch the texture is spread over the whole length, so a path of zero length has
        // nothing to map and returns 0.
        for(int k = 1; k < n; k++)
            fTotal += fastLength(rPoints[static_cast<size_t>(k)] - rPoints[static_cast<size_t>(k) - 1]);
        if(!(fTotal > 0.0f))
            return 0;
    }
    float s = 1.0f;
    // s is +1 for a clockwise path and -1 otherwise, and picks which side of each joint gets the
    // inner point and the bevel.
    if(bJoins)
        s = TPolyline2D<SVector2D>::getPolygonOrientation(rPoints) == VeltoCore::OrientationClockwise ? 1.0f : -1.0f;

    // With joins there are at most 6 vertices per segment plus 3 per bevel at each of the n - 2
    // inner points: n = 4 gives 18 + 6 = 24 = 9 * 4 - 12.
    ensureTexPathScratch(bJoins && n != 2 ? 9 * n - 12 : 6 * (n - 1));
    SVertexInfo* pV = g_pTexPathRendVertices;
    const float fHalf = fThickness * 0.5f;
    // A corner may reach at most fMitreFactor * fThickness from the path point before it is
    // bevelled.
    const float fLimit = fMitreFactor * fThickness;
    float u = fL + fUOffset;
    // fVM is the middle v of the frame, used for the inner point of a bevel in the first pass.
    const float fVM = fB + (fT - fB) * 0.5f;
    float fTotalA = 0.0f;
    float fTotalB = 0.0f;
    // Set when the previous segment's joint produced the corners where this segment starts.
    bool bHasNextStart = false;
    SVector2D svNextA;
    SVector2D svNextB;
    int j = 0;
    for(int k = 1; k < n; k++)
    {
        const SVector2D& rP = rPoints[static_cast<size_t>(k) - 1];
        const SVector2D& rQ = rPoints[static_cast<size_t>(k)];
        float fLen = 0.0f;
        const SVector2D d = unitOf(rQ - rP, fLen);
        // Stretched: the segment's share of the total length, so a 50-long segment of a 200-long
        // path with repeat 1 and fU 1 gets 0.25. Otherwise: the length in texture widths, so 64
        // pixels over a 32-wide texture gives 2 * fU.
        const float du = bStretch ? fLen / fTotal / fRepeat * fU : fU / fRepeat * fLen / fW;
        SVector2D svSA;
        SVector2D svSB;
        // Reusing the previous joint's end corners makes neighbouring quads share their edge with
        // no gap.
        if(k > 1 && bJoins && bHasNextStart)
        {
            svSA = svNextA;
            svSB = svNextB;
        }
        else
        {
            // Side A is offset along the left normal (-dy, dx), side B along the opposite normal,
            // each by half the thickness.
            svSA = rP + SVector2D(-d.y, d.x) * fHalf + svOffset;
            svSB = rP + SVector2D(d.y, -d.x) * fHalf + svOffset;
        }
        bHasNextStart = false;
        SVector2D svEA = rQ + SVector2D(-d.y, d.x) * fHalf + svOffset;
        SVector2D svEB = rQ + SVector2D(d.y, -d.x) * fHalf + svOffset;
        bool bBevel = false;
        SVector2D svI;
        SVector2D svE1;
        SVector2D svE2;
        // Joints exist only at inner points; the last segment keeps its square end.
        if(bJoins && k < n - 1)
        {
            const SVector2D e = unitOf(rPoints[static_cast<size_t>(k) + 1] - rQ);
            // fCosT is the cosine of the turn; fCh is the cosine of half of it, by the half-angle
            // identity; m is the unit normal of the mean direction, which bisects the joint.
            const float fCosT = d.x * e.x + d.y * e.y;
            const float fCh = fastSqrt((1.0f + fCosT) / 2.0f);
            const SVector2D m = unitOf(SVector2D((d.y + e.y) / 2.0f, -(d.x + e.x) / 2.0f));
            // A path that turns back exactly has no joint direction: its
            // segment ends with plain corners.
            if(std::fabs(fCh) > 1e-6f && (m.x != 0.0f || m.y != 0.0f))
            {
                // w is the distance from the path point to a mitre corner: a right-angle turn
                // gives fCh 0.707, so a thickness of 10 gives w = 5 / 0.707 = 7.07.
                const float w = std::fabs(fHalf / fCh);
                if(w > fLimit)
                {
                    // Turns sharper than 90 degrees use the sine of the half angle instead. With
                    // thickness 10 and mitre factor 0.5 at a right angle, g = 2.07, q = (2.07 /
                    // 0.707)^2 - 2.07^2 = 4.29, and b = 2.07.
                    const float fCb = fCosT < 0.0f ? fastSqrt((1.0f - fCosT) / 2.0f) : fCh;
                    const float g = w - fLimit;
                    const float q = fCb > 0.0f ? (g / fCb) * (g / fCb) - g * g : 0.0f;
                    const float b = fastSqrt(q);
                    // A bevel is cut only if it would be more than one unit wide to each side of
                    // its centre; a narrower one keeps the plain mitre.
                    bBevel = q > 0.0f && b > 1.0f;
                    if(bBevel)
                    {
                        // The bevel's centre lies fLimit along the bisector on side s, and svE1
                        // and svE2 lie b to either side of it.
                        const SVector2D svBC = rQ + m * (s * fLimit) + svOffset;
                        svE1 = svBC + SVector2D(-m.y, m.x) * (s * b);
                        svE2 = svBC + SVector2D(m.y, -m.x) * (s * b);
                        // The inner point closes this segment and starts the next one on one side.
                        // On the outer side this segment ends at one bevel end and the next starts
                        // at the other, and triangle svI, svE1, svE2 fills the notch between them.
                        if(s > 0.0f)
                        {
                            svI = rQ - m * w + svOffset;
                            svEA = svI;
                            svEB = svE2;
                            svNextA = svI;
                            svNextB = svE1;
                        }
                        else
                        {
                            svI = rQ + m * w + svOffset;
                            svEA = svE1;
                            svEB = svI;
                            svNextA = svE2;
                            svNextB = svI;
                        }
                    }
                }
                if(!bBevel)
                {
                    // A plain mitre puts both corners on the bisector at distance w, and the next
                    // segment starts from the same two points.
                    svEA = rQ - m * w + svOffset;
                    svEB = rQ + m * w + svOffset;
                    svNextA = svEA;
                    svNextB = svEB;
                }
                bHasNextStart = true;
            }
        }
        SVertexInfo* pSeg = pV + j;
        setVertex(pSeg[0], svSA, acColor);
        setVertex(pSeg[1], svEA, acColor);
        setVertex(pSeg[2], svSB, acColor);
        setVertex(pSeg[3], svSB, acColor);
        setVertex(pSeg[4], svEA, acColor);
        setVertex(pSeg[5], svEB, acColor);
        if(bBevel)
        {
            setVertex(pSeg[6], svI, acColor);
            setVertex(pSeg[7], svE1, acColor);
            setVertex(pSeg[8], svE2, acColor);
        }
        // Unless both stretch and joins are on, u is given out in this pass, with sides A and B
        // sharing it. Only with bStretch does u advance from one segment to the next.
        if(!(bStretch && bJoins))
        {
            setQuadCoords(pSeg, u, u + du, u, u + du, fB, fT);
            if(bStretch)
                u += du;
            if(bBevel)
            {
                // The bevel triangle samples a single u column at u - du.
                setCoords(pSeg[6], u - du, fVM);
                setCoords(pSeg[7], u - du, fB);
                setCoords(pSeg[8], u - du, fB);
            }
        }
        else
        {
            u += du;
            // With stretch and joins, the side lengths are only recorded here so the second pass
            // can map each side by its own length; the bevel edge counts toward side B's total.
            SDistInfo& rInfo = g_sDistInfos[k];
            rInfo.mySideA = fastLength(svEA - svSA);
            rInfo.mySideB = fastLength(svEB - svSB);
            rInfo.myBevel = bBevel ? fastLength(svE1 - svE2) : 0.0f;
            // The centre-line u at the joint, used for the bevel's inner point in the second pass.
            rInfo.myJointU = u;
            fTotalA += rInfo.mySideA;
            fTotalB += rInfo.mySideB + rInfo.myBevel;
        }
        j += bBevel ? 9 : 6;
    }

    // This pass walks the same layout as the first: 6 vertices per segment, plus 3 wherever
    // myBevel > 0. Because b > 1, every bevel edge is longer than 2, so that test matches exactly
    // the segments that wrote 9.
    if(bStretch && bJoins)
    {
        // Each side mapped by its own length along the path.
        float uA = fL;
        float uB = fL;
        int v = 0;
        for(int k = 1; k < n; k++)
        {
            const SDistInfo& rInfo = g_sDistInfos[k];
            // Each side takes its share of fU by length: with side lengths 30 and 70 and fU 1,
            // side A runs 0..0.3 and then 0.3..1.0.
            const float uAEnd = fTotalA > 0.0f ? uA + rInfo.mySideA / fTotalA * fU : uA;
            const float uBEnd = fTotalB > 0.0f ? uB + rInfo.mySideB / fTotalB * fU : uB;
            // s swaps which of the two u runs goes to which geometric side.
            const float fAStart = s > 0.0f ? uA : uB;
            const float fAEnd = s > 0.0f ? uAEnd : uBEnd;
            const float fBStart = s > 0.0f ? uB : uA;
            const float fBEnd = s > 0.0f ? uBEnd : uAEnd;
            SVertexInfo* pSeg = pV + v;
            setQuadCoords(pSeg, fAStart, fAEnd, fBStart, fBEnd, fB, fT);
            uA = uAEnd;
            uB = uBEnd;
            v += 6;
            if(rInfo.myBevel > 0.0f)
            {
                // The bevel takes its own slice of side B's run, and uB then moves past it, so the
                // next segment continues after the bevel.
                const float fShare = fTotalB > 0.0f ? rInfo.myBevel / fTotalB * fU : 0.0f;
                setCoords(pSeg[6], rInfo.myJointU, s > 0.0f ? fB : fT);
                if(s > 0.0f)
                {
                    setCoords(pSeg[7], uB + fShare, fT);
                    setCoords(pSeg[8], uB, fT);
                }
                else
                {
                    setCoords(pSeg[7], uB, fB);
                    setCoords(pSeg[8], uB + fShare, fB);
                }
                uB += fShare;
                v += 3;
            }
        }
    }
    if(j <= 0)
        return 0;
    // All vertices go in as one block under the frame's texture and blend mode, copied from the
    // scratch array.
    SVertexInfo* pOut = pCache->appendVertices(iTexture, eMode, DrawingCache::DefaultRenderStage, j);
    std::copy(pV, pV + j, pOut);
    return j;
}

// ---------------------------------------------------------------------------
// [SECTION] Textured lines
// ---------------------------------------------------------------------------

void RenderUtils::renderTexturedLine(CachedSequence* pSequence, const SVector2D& svFrom, const SVector2D& svTo,
                                     float fOpacity, float fScale, float fProgress, bool bTile, bool bProgressIsFrame,
                                     float fThicknessFactor)
{
    if(!pSequence || !pSequence->getTextureManager())
        return;
    TextureManager* pTextures = pSequence->getTextureManager();
    int iRealWidth = 0;
    int iRealHeight = 0;
    pTextures->getTextureRealDims(pSequence->getName().c_str(), iRealWidth, iRealHeight);
    // A definition that gives no real content size leaves the whole frame as
    // the content, which is also what its sprites draw.
    if(iRealWidth <= 0)
        iRealWidth = pTextures->getWidth(pSequence->getName().c_str());
    if(iRealWidth <= 0)
        return;
    // Tiles and scales are measured in the content width, not the file width.
    const float fRw = static_cast<float>(iRealWidth);
    float fLength = 0.0f;
    const SVector2D d = unitOf(svTo - svFrom, fLength);
    const float fAngle = screenAngle(d);
    // k is the line length in scaled content widths: length 300, width 100 and scale 1 give 3.
    const float k = fLength / fRw * fScale;
    if(!bTile)
    {
        const SVector2D svMid = (svFrom + svTo) * 0.5f;
        // Untiled, one sprite sits at the midpoint, stretched by k along the line and by fScale *
        // fThicknessFactor across it.
        pSequence->addSprite(svMid.x, svMid.y, fOpacity, fAngle, k, fScale * fThicknessFactor, fProgress, true, true,
                             nullptr, bProgressIsFrame, nullptr);
        return;
    }
    // The tile step is truncated to whole pixels and clamped to the int range; a step of 0 or a
    // non-finite k draws nothing.
    const int iStep = static_cast<int>(std::min(fRw * fScale, 2147483647.0f));
    if(iStep <= 0 || !std::isfinite(k))
        return;
    // Lines that would need more than MaxLineTiles tiles are logged and skipped instead of drawn.
    if(k > static_cast<float>(MaxLineTiles))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "textured line of \"%s\": %g tiles are more than %d; not drawn",
                               pSequence->getName().c_str(), static_cast<double>(k), MaxLineTiles);
        return;
    }
    // Whole tiles only: length 250 with step 100 gives k = 2.5 and two tiles, centred at 50 and
    // 150 from svFrom.
    const int iCount = static_cast<int>(k);
    const float fStep = static_cast<float>(iStep);
    for(int i = 0; i < iCount; i++)
    {
        const SVector2D svAt = svFrom + d * (fStep * 0.5f + static_cast<float>(i) * fStep);
        pSequence->addSprite(svAt.x, svAt.y, fOpacity, fAngle, fScale, fScale, fProgress, true, true, nullptr, false,
                             nullptr);
    }
    // The end of the last whole tile (200 in that example) leaves a remainder of 50, so f = 0.5.
    const SVector2D svLast = iCount > 0 ? svFrom + d * (static_cast<float>(iCount) * fStep) : svFrom;
    const float fRest = fastLength(svTo - svLast);
    const float f = fRest / fRw * fScale;
    VeltoCore::SUVSet uv(0.0f, 0.0f, 1.0f, 1.0f, 0);
    int iWidth = 0;
    int iHeight = 0;
    BlendModeType eMode = BlendModeNormal;
    pTextures->getTextureIndexFromProgress(pSequence->getName().c_str(), fProgress, iWidth, iHeight, uv, eMode);
    // The remainder sprite shows the first f of the frame's u range rather than squeezing the
    // whole frame, and it is centred halfway along the remainder, at 225.
    uv.right = uv.left + (uv.right - uv.left) * f;
    const SVector2D svAt = svLast + d * (fRest / 2.0f);
    pSequence->addSprite(svAt.x, svAt.y, fOpacity, fAngle, f, fScale, fProgress, true, true, &uv, false, nullptr);
}

// ---------------------------------------------------------------------------
// [SECTION] Lightning
// ---------------------------------------------------------------------------

VeltoCore::PerlinNoiseGenerator* RenderUtils::theLightningNoiseGen = nullptr;
// Shifts of the two branch roots, in points along the main line, each in -2..2.
int32_t RenderUtils::theLightningPointOffset1 = 0;
int32_t RenderUtils::theLightningPointOffset2 = 0;
// Advanced once per new bolt and wraps back to 1 after 100000.
int32_t RenderUtils::theLightningSeed = 0;
// Branch angles in degrees and branch lengths as fractions of the span; a new bolt replaces all
// four.
float RenderUtils::theLightningAngle1 = 45.0f;
float RenderUtils::theLightningAngle2 = -45.0f;
float RenderUtils::theLightningArmLength1 = 0.5f;
float RenderUtils::theLightningArmLength2 = 0.5f;

namespace
{
// The main stroke and the two branches, kept between calls.
TPolyline2D<SVector2D> g_theLightningLines[3];

// random() scaled to 0 up to 1.
double nextRandom()
{
    // random() yields 0..2^31 - 1, so the result lies in [0, 1).
    return static_cast<double>(random()) * (1.0 / 2147483648.0);
}
} // namespace

// Ramps up over the first quarter, holds at 1, and falls over the last quarter: phase 0.1 gives
// 0.4, and phase 0.9 gives 1 - 0.6 = 0.4.
float RenderUtils::getLightningIntensity(float fPhase)
{
    if(fPhase < 0.25f)
        return 4.0f * fPhase;
    if(fPhase > 0.75f)
        return 1.0f - 4.0f * (fPhase - 0.75f);
    return 1.0f;
}

void RenderUtils::renderSimpleLightning(DrawingCache* pCache, const SVector2D& svFrom, const SVector2D& svTo,
                                        const char* pcsAnimName, float fThickness, float fBranchThickness, float fPhase)
{
    // The noise generator is created on the first call and kept for all later ones.
    if(!theLightningNoiseGen)
        theLightningNoiseGen = new VeltoCore::PerlinNoiseGenerator(4, 8.0f, 20.0f, 1);
    // A phase near 0 starts a new bolt: the random shape values are stored in statics, so later
    // phases of the same bolt reuse them.
    if(fPhase < 1e-6f)
    {
        // Truncating nextRandom() * 4 + 0.5 gives 0..4, so the offset is in -2..2.
        theLightningPointOffset1 = static_cast<int32_t>(nextRandom() * 4.0 + 0.5) - 2;
        theLightningPointOffset2 = static_cast<int32_t>(nextRandom() * 4.0 + 0.5) - 2;
        theLightningSeed = theLightningSeed > 99999 ? 1 : theLightningSeed + 1;
        theLightningNoiseGen->mySeed = theLightningSeed;
        theLightningNoiseGen->myIsSeedChanged = true;
        // Each angle is 42..50 degrees; the second is made to have the opposite sign of the first,
        // so the branches leave on opposite sides.
        theLightningAngle1 = static_cast<float>(nextRandom() * 8.0 + 42.0);
        if(nextRandom() < 0.5)
            theLightningAngle1 = -theLightningAngle1;
        theLightningAngle2 = static_cast<float>(nextRandom() * 8.0 + 42.0);
        if(theLightningAngle1 * theLightningAngle2 > 0.0f)
            theLightningAngle2 = -theLightningAngle2;
        // Arm lengths fall in 0.3..0.8 of the remaining span.
        theLightningArmLength1 = static_cast<float>(nextRandom() * 0.5 + 0.3);
        theLightningArmLength2 = static_cast<float>(nextRandom() * 0.5 + 0.3);
    }
    // The cache check comes after the shape update, so a new bolt's values are still chosen
    // without a cache.
    if(!pCache)
        return;
    float fSpan = 0.0f;
    const SVector2D d = unitOf(svTo - svFrom, fSpan);
    // A span beyond any screen would make endless noise lines.
    const int iLength = static_cast<int>(std::min(fSpan, 1e6f));
    const float fMainAngle = screenAngle(d);
    // The wobble grows with the phase, from 0 up to 0.25.
    const float fAmplitude = 0.25f * fPhase;

    TPolyline2D<SVector2D>& rMain = g_theLightningLines[0];
    rMain.clear();
    // The main line is generated at the origin and only rotated and moved to svFrom after the
    // branches have read their roots from it.
    TPolyline2D<SVector2D>::generateNoiseLineAtOrigin(rMain, static_cast<float>(iLength), 10.0f, *theLightningNoiseGen,
                                                      fAmplitude);
    const int n = static_cast<int>(rMain.size());
    auto branch = [&](TPolyline2D<SVector2D>& rBranch, double dAt, float fArm, float fAngle) {
        rBranch.clear();
        if(n <= 0)
            return;
        // The root is clamped to a valid point index of the main line.
        const int iAt = std::clamp(static_cast<int>(dAt), 0, n - 1);
        const int iBranchLength =
            static_cast<int>(fArm * (1.0f - static_cast<float>(iAt) / static_cast<float>(n)) * static_cast<float>(iLength));
        TPolyline2D<SVector2D>::generateNoiseLineAtOrigin(rBranch, static_cast<float>(iBranchLength), 10.0f,
                                                          *theLightningNoiseGen, fAmplitude);
        // The branch is turned in its own frame, moved to its root on the untransformed main line,
        // and then given the same rotation and shift as the main line.
        rBranch.rotate(fAngle, 0.0f, 0.0f, 0, -1);
        const SVector2D& rRoot = rMain[static_cast<size_t>(iAt)];
        rBranch.translate(rRoot.x, rRoot.y);
        rBranch.rotate(fMainAngle, 0.0f, 0.0f, 0, -1);
        rBranch.translate(svFrom.x, svFrom.y);
    };
    // The roots sit near one third and two thirds of the main line's points, shifted by the stored
    // offsets.
    branch(g_theLightningLines[1], theLightningPointOffset1 + n / 3.0, theLightningArmLength1, theLightningAngle1);
    branch(g_theLightningLines[2], theLightningPointOffset2 + n * 0.66, theLightningArmLength2, theLightningAngle2);

    const float fIntensity = getLightningIntensity(fPhase);
    // A glow sprite at the start point fades with the same intensity as the bolt.
    pCache->addSprite("largePickupShadow", svFrom.x, svFrom.y, fIntensity, 0.0f, 0.5f, 0.25f, 1.0f, true, nullptr, false,
                      nullptr);
    rMain.rotate(fMainAngle, 0.0f, 0.0f, 0, -1);
    rMain.translate(svFrom.x, svFrom.y);
    // Branches fall back to the main thickness when no positive branch thickness is given.
    const float fBranch = fBranchThickness > 0.0f ? fBranchThickness : fThickness;
    // Each line is drawn stretched, without joins, with the texture laid once along its length.
    for(int i = 0; i < 3; i++)
        renderTexturedPath(pCache, g_theLightningLines[i], i == 0 ? fThickness : fBranch, pcsAnimName, fIntensity, true,
                           false, 1.0f, nullptr, 1.0f, 0.0f, SVector2D(0.0f, 0.0f));
}

// ---------------------------------------------------------------------------
// [SECTION] Trail strips
// ---------------------------------------------------------------------------

void RenderUtils::drawLines(DrawingCache* pCache, const SGenData& rData, float fWidth, bool)
{
    // count is the number of segments: segment i reads vertices i and i + 1, so vertices must hold
    // count + 1 entries.
    if(!pCache || rData.count < 1 || !rData.vertices)
        return;
    // A width of zero or less draws strips 1 wide.
    const float fHalf = (fWidth > 0.0f ? fWidth : 1.0f) / 2.0f;
    // RGB are scaled by the vertex's own alpha and alpha is kept: (200, 100, 0, 128) becomes about
    // (100, 50, 0, 128).
    auto premultiplied = [](const STrailVertex& rVertex, uint8_t (&acOut)[4]) {
        const double dAlpha = rVertex.color[3] / 255.0;
        for(int i = 0; i < 3; i++)
            acOut[i] = SVertexInfo::toColorByte(rVertex.color[i] * dAlpha);
        acOut[3] = rVertex.color[3];
    };
    for(int i = 0; i < rData.count; i++)
    {
        const STrailVertex& rA = rData.vertices[i];
        const STrailVertex& rB = rData.vertices[i + 1];
        float fLength = 0.0f;
        const SVector2D d = unitOf(SVector2D(rB.x - rA.x, rB.y - rA.y), fLength);
        // A zero-length segment has no normal and is skipped.
        if(fLength == 0.0f)
            continue;
        const SVector2D svNormal(-d.y * fHalf, d.x * fHalf);
        uint8_t acA[4];
        uint8_t acB[4];
        premultiplied(rA, acA);
        premultiplied(rB, acB);
        // Corners: A - n, B - n, A + n, B + n, as two triangles.
        const SVector2D aCorners[4] = { SVector2D(rA.x, rA.y) - svNormal, SVector2D(rB.x, rB.y) - svNormal,
                                        SVector2D(rA.x, rA.y) + svNormal, SVector2D(rB.x, rB.y) + svNormal };
        // Two triangles share the diagonal between corners 1 and 2.
        const int aOrder[6] = { 0, 1, 2, 1, 2, 3 };
        // Each segment is appended as its own block of 6 under the solid texture.
        SVertexInfo* pOut = pCache->appendVertices(DrawingCache::SolidTexture, BlendModeNormal,
                                                   DrawingCache::DefaultRenderStage, 6);
        for(int iCorner : aOrder)
        {
            // Even corners take A's colour and odd corners B's, so colour blends along the
            // segment; u and v stay at the centre of the solid texture.
            setVertex(*pOut, aCorners[iCorner], iCorner % 2 == 0 ? acA : acB);
            setCoords(*pOut, 0.5f, 0.5f);
            pOut++;
        }
    }
}

} // namespace VeltoUI

// Arcs, dashed rings, circular progress and progress bars: geometry cut
// from a 37-point circle table into fixed scratch arrays, laid into the
// drawing cache's vertex stream.
//
// Sections: scratch and textures; arcs; dashed rings; circular progress;
// progress bars.

#include "Rendering/RenderUtils.h"

#include "3D/SVertex3D.h"
#include "Basic/SVertexInfo.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/ScreenDensity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <GL/gl.h>

namespace VeltoUI
{

using VeltoCore::BasicMath;
using VeltoCore::SVector2D;

// ---------------------------------------------------------------------------
// [SECTION] Scratch and textures
// ---------------------------------------------------------------------------

namespace
{
// Point i at i * 10 degrees on a circle of radius 100, from the radian
// tables; computed once.
const std::array<std::array<float, 2>, 37>& g_svCirclePoints()
{
    // Function-local static filled by an immediately called lambda, so the table is built once, on
    // first use. Point 36 lies at 360 degrees, the same place as point 0, which closes a full
    // ring.
    static const std::array<std::array<float, 2>, 37> thePoints = [] {
        std::array<std::array<float, 2>, 37> aPoints{};
        for(int i = 0; i <= 36; i++)
        {
            const float fRadians = static_cast<float>(i * 10.0 * 3.14159265358979323846 / 180.0);
            aPoints[static_cast<size_t>(i)] = { BasicMath::cosRad(fRadians) * 100.0f, BasicMath::sinRad(fRadians) * 100.0f };
        }
        return aPoints;
    }();
    return thePoints;
}

// Shared scratch: every generateArcPolys call writes here, and getArcScratch hands it out. Its
// contents hold only until the next arc is generated.
SVertexInfo g_pCircleRendVertices[RenderUtils::ArcScratchVertices];
// Filled by generateArc3DPolys from the flat records at the same indices.
SVertex3D g_pCircleRendVertices3D[RenderUtils::ArcScratchVertices];
// Three vertices per slice of renderCircularProgress's fan.
SVertexInfo g_pProgCircleRendVertices[RenderUtils::ProgressScratchVertices];

// The texture of an animation name (frame suffix allowed) for a shape laid
// into the stream.
struct STextureChoice
{
    // Set only when the name resolved to a sequence. Callers use it as the "textured" flag.
    CachedSequence* mySequence = nullptr;
    // These defaults, a solid texture with full UVs and the text blend mode, are returned for an
    // empty or unknown name.
    unsigned int myTexture = DrawingCache::SolidTexture;
    VeltoCore::SUVSet myCoords{ 0.0f, 0.0f, 1.0f, 1.0f };
    BlendModeType myBlendMode = BlendModeText;
};

// getCachedSequence may read a frame from the name into iFrame. A non-negative iForceFrame
// overrides it, and a negative frame becomes 0. The blend mode comes from the texture manager.
STextureChoice chooseTexture(DrawingCache* pCache, const char* pcsAnimName, int iForceFrame = -1)
{
    STextureChoice choice;
    if(!pcsAnimName || !*pcsAnimName)
        return choice;
    int iFrame = -1;
    choice.mySequence = pCache->getCachedSequence(pcsAnimName, &iFrame);
    // With a sequence but no texture manager, the sequence is kept and the other fields keep their
    // defaults.
    if(!choice.mySequence || !pCache->getTextureManager())
        return choice;
    if(iForceFrame >= 0)
        iFrame = iForceFrame;
    int iWidth = 0;
    int iHeight = 0;
    BlendModeType eMode = BlendModeNormal;
    choice.myTexture = pCache->getTextureManager()->getTextureIndex(choice.mySequence->getName().c_str(),
                                                                    iFrame < 0 ? 0 : iFrame, iWidth, iHeight,
                                                                    choice.myCoords, eMode);
    choice.myBlendMode = eMode;
    return choice;
}

// Lays the arc scratch into the stream. Untextured arcs go in premultiplied
// bytes with the normal blend mode, like the other solid shapes, so that
// they join their runs.
void appendArcScratch(DrawingCache* pCache, const STextureChoice& rChoice, const VeltoCore::TColor<float, 1>& rColor,
                      int iCount)
{
    // Nothing is appended for an empty count.
    if(iCount <= 0)
        return;
    BlendModeType eMode = rChoice.myBlendMode;
    // generateArcPolys writes raw RGB when it has no sequence, so the colour bytes are rewritten
    // here premultiplied.
    if(!rChoice.mySequence)
    {
        uint8_t acColor[4];
        RenderUtils::toPremultipliedBytes(rColor, acColor);
        for(int i = 0; i < iCount; i++)
            std::copy(acColor, acColor + 4, g_pCircleRendVertices[i].color);
        eMode = BlendModeNormal;
    }
    // Copying starts at scratch index 0, so iCount must be the total written from 0.
    SVertexInfo* pOut = pCache->appendVertices(rChoice.myTexture, eMode, DrawingCache::DefaultRenderStage, iCount);
    std::copy(g_pCircleRendVertices, g_pCircleRendVertices + iCount, pOut);
}

// The first and last segment of an arc, clamped to the table.
void arcSegments(float fStart, float fEnd, int& rFirst, int& rEnd)
{
    // Degrees become a 10-degree segment index by truncation. Zero, negative and NaN give 0, and
    // 360 or more gives 36. Start 45 and end 95 give 4 and 9, so the arc covers 40 to 90 degrees.
    auto toSegment = [](float fDegrees) {
        if(!(fDegrees > 0.0f))
            return 0;
        return fDegrees >= 360.0f ? 36 : static_cast<int>(fDegrees / 10.0f);
    };
    rFirst = toSegment(fStart);
    rEnd = toSegment(fEnd);
}

// Moves a point by fLength away from another along the line through both
// (the fast inverse square root normalises).
void pushAway(double& rX, double& rY, double dFromX, double dFromY, float fLength)
{
    // Offsets are taken in float. When the inverse square root is not finite, the point is left
    // where it is.
    const float fDx = static_cast<float>(rX - dFromX);
    const float fDy = static_cast<float>(rY - dFromY);
    const float fInv = BasicMath::fastInverseSqrt(fDx * fDx + fDy * fDy);
    if(!std::isfinite(fInv))
        return;
    rX += static_cast<double>(fDx * fInv * fLength);
    rY += static_cast<double>(fDy * fInv * fLength);
}
} // namespace

// Valid up to the count the last generateArcPolys call returned.
const SVertexInfo* RenderUtils::getArcScratch()
{
    return g_pCircleRendVertices;
}

// ---------------------------------------------------------------------------
// [SECTION] Arcs
// ---------------------------------------------------------------------------

int RenderUtils::generateArcPolys(float fCenterX, float fCenterY, float fRadiusX, float fRadiusY, float fThickness,
                                  const Color& rColor, float fStart, float fEnd, CachedSequence* pSequence, int,
                                  const VeltoCore::SUVSet& rCoords, float fCapLength, bool bStretch, int iFirst)
{
    // The unchanged iFirst lets chained callers keep their running count. The unnamed int
    // parameter is ignored.
    if(!(fRadiusX > 0.0f) || iFirst < 0)
        return iFirst;
    // A non-positive Y radius makes the shape a circle.
    const float fRy = fRadiusY > 0.0f ? fRadiusY : fRadiusX;
    float fInnerX = fRadiusX - fThickness;
    float fInnerY = fRy - fThickness;
    float fInnerV = rCoords.bottom;
    // When the thickness exceeds a radius, the inner radius clamps to 0 and the inner V moves
    // toward the top. With top 0, bottom 1, thickness 20 and radius 15, the smaller inner radius
    // is -5 and fInnerV = (-5/20 + 1) * 1 = 0.75.
    const float fSmaller = std::min(fInnerX, fInnerY);
    if(fSmaller < 0.0f && fThickness > 0.0f)
        fInnerV = rCoords.top + (fSmaller / fThickness + 1.0f) * (rCoords.bottom - rCoords.top);
    fInnerX = std::max(fInnerX, 0.0f);
    fInnerY = std::max(fInnerY, 0.0f);

    uint8_t acColor[4];
    // RGB is premultiplied only for textured arcs. Alpha is never scaled.
    const float fPremultiply = pSequence ? rColor.a : 1.0f;
    acColor[0] = SVertexInfo::toColorByte(static_cast<double>(rColor.r * fPremultiply) * 255.0);
    acColor[1] = SVertexInfo::toColorByte(static_cast<double>(rColor.g * fPremultiply) * 255.0);
    acColor[2] = SVertexInfo::toColorByte(static_cast<double>(rColor.b * fPremultiply) * 255.0);
    acColor[3] = SVertexInfo::toColorByte(static_cast<double>(rColor.a) * 255.0);

    // Stretching spreads the UV range over the 36 segments of a full ring, with U advancing per
    // segment from left whatever the start angle. Without it, each segment repeats the whole
    // range.
    const float fStep = bStretch ? (rCoords.right - rCoords.left) / 36.0f : rCoords.right - rCoords.left;
    float fU = rCoords.left;
    int iSegFirst = 0;
    int iSegEnd = 0;
    arcSegments(fStart, fEnd, iSegFirst, iSegEnd);
    // A full ring has no ends, so it gets no caps.
    const bool bFullRing = iSegFirst == 0 && iSegEnd == 36;
    const auto& rTable = g_svCirclePoints();
    int v = iFirst;
    // The loop stops once six more vertices would not fit. Output is cut short there, and the
    // returned index shows how far it got.
    for(int k = iSegFirst; k < iSegEnd && v + 6 <= ArcScratchVertices; k++)
    {
        const double dCos0 = rTable[static_cast<size_t>(k)][0] / 100.0;
        const double dSin0 = rTable[static_cast<size_t>(k)][1] / 100.0;
        const double dCos1 = rTable[static_cast<size_t>(k) + 1][0] / 100.0;
        const double dSin1 = rTable[static_cast<size_t>(k) + 1][1] / 100.0;
        // Outer points are kept in double and non-const so pushAway can extend them into caps.
        double dO0x = dCos0 * fRadiusX + fCenterX;
        double dO0y = dSin0 * fRy + fCenterY;
        double dO1x = dCos1 * fRadiusX + fCenterX;
        double dO1y = dSin1 * fRy + fCenterY;
        const double dI0x = dCos0 * fInnerX + fCenterX;
        const double dI0y = dSin0 * fInnerY + fCenterY;
        const double dI1x = dCos1 * fInnerX + fCenterX;
        const double dI1y = dSin1 * fInnerY + fCenterY;
        if(fCapLength > 0.0f && !bFullRing)
        {
            // A one-segment arc is capped at its start only.
            if(k == iSegFirst)
                pushAway(dO0x, dO0y, dO1x, dO1y, fCapLength);
            else if(k == iSegEnd - 1)
                pushAway(dO1x, dO1y, dO0x, dO0y, fCapLength);
        }
        // Two triangles per segment, (O0, O1, I0) and (I0, O1, I1), fill the quad between the two
        // angles.
        const double aPos[6][2] = { { dO0x, dO0y }, { dO1x, dO1y }, { dI0x, dI0y }, { dI0x, dI0y }, { dO1x, dO1y }, { dI1x, dI1y } };
        // The outer edge samples V at top and the inner edge at fInnerV.
        const float aCoords[6][2] = { { fU, rCoords.top },          { fU + fStep, rCoords.top }, { fU, fInnerV },
                                      { fU, fInnerV },              { fU + fStep, rCoords.top }, { fU + fStep, fInnerV } };
        for(int i = 0; i < 6; i++)
        {
            SVertexInfo& rVertex = g_pCircleRendVertices[v + i];
            rVertex.x = static_cast<float>(aPos[i][0]);
            rVertex.y = static_cast<float>(aPos[i][1]);
            // Untextured vertices all sample the centre of the solid texture.
            rVertex.u = pSequence ? aCoords[i][0] : 0.5f;
            rVertex.v = pSequence ? aCoords[i][1] : 0.5f;
            std::copy(acColor, acColor + 4, rVertex.color);
        }
        if(bStretch)
            fU += fStep;
        v += 6;
    }
    // Passing this back as iFirst appends the next arc right after this one.
    return v;
}

void RenderUtils::renderArc(DrawingCache* pCache, float fCenterX, float fCenterY, float fRadius, float fThickness,
                            const Color& rColor, float fStart, float fEnd, const char* pcsAnimName, float fCapLength,
                            bool bStretch, float fRadiusY)
{
    if(!pCache || !(fRadius > 0.0f))
        return;
    // Generation starts at index 0, overwriting whatever the scratch held.
    const STextureChoice choice = chooseTexture(pCache, pcsAnimName);
    const int iCount = generateArcPolys(fCenterX, fCenterY, fRadius, fRadiusY, fThickness, rColor, fStart, fEnd,
                                        choice.mySequence, 0, choice.myCoords, fCapLength, bStretch, 0);
    appendArcScratch(pCache, choice, rColor, iCount);
}

int RenderUtils::generateArc3DPolys(float fCenterX, float fCenterY, float fZ, float fRadiusX, float fRadiusY, float fThickness,
                                    const Color& rColor, float fStart, float fEnd, CachedSequence* pSequence, int iUnused,
                                    const VeltoCore::SUVSet& rCoords, float fCapLength, bool bStretch, int iFirst)
{
    // The flat ring is the geometry; the 3D records add depth and normal.
    const int iEnd = generateArcPolys(fCenterX, fCenterY, fRadiusX, fRadiusY, fThickness, rColor, fStart, fEnd, pSequence, iUnused,
                                      rCoords, fCapLength, bStretch, iFirst);
    // Only the range just written is copied. The max guards a negative iFirst, which
    // generateArcPolys returns unchanged.
    for(int i = std::max(iFirst, 0); i < iEnd; i++)
    {
        const SVertexInfo& rFlat = g_pCircleRendVertices[i];
        SVertex3D& rVertex = g_pCircleRendVertices3D[i];
        rVertex.x = rFlat.x;
        rVertex.y = rFlat.y;
        rVertex.z = fZ;
        rVertex.nx = 0.0f;
        rVertex.ny = 0.0f;
        // Every vertex gets depth fZ and a normal along +Z.
        rVertex.nz = 1.0f;
        rVertex.u = rFlat.u;
        rVertex.v = rFlat.v;
    }
    return iEnd;
}

const SVertex3D* RenderUtils::getArc3DScratch()
{
    return g_pCircleRendVertices3D;
}

void RenderUtils::renderArc3D(DrawingCache* pCache, float fX, float fY, float fZ, float fRadius, float fThickness,
                              const Color& rColor, float fStart, float fEnd, const char* pcsAnimName, float fCapLength,
                              bool bStretch, bool bUntilted)
{
    if(!pCache || !(fRadius > 0.0f))
        return;
    const STextureChoice choice = chooseTexture(pCache, pcsAnimName);
    // The ring is built around the origin, and glTranslatef places it, so the tilt below turns
    // about the arc's own centre.
    const int iCount = generateArc3DPolys(0.0f, 0.0f, 0.0f, fRadius, fRadius, fThickness, rColor, fStart, fEnd, choice.mySequence, 0,
                                          choice.myCoords, fCapLength, bStretch, 0);
    if(iCount <= 0)
        return;
    IWindowBase* pWindow = pCache->getWindow();
    // Untextured arcs use the normal blend mode because their material colour is premultiplied
    // below.
    const BlendModeType eMode = choice.mySequence ? choice.myBlendMode : BlendModeNormal;
    if(pWindow && pWindow->getBlendMode() != eMode)
        pWindow->setBlendMode(eMode);
    glPushMatrix();
    glTranslatef(fX, fY, fZ);
    // Unless untilted, the ring is tipped 65 degrees about X.
    if(!bUntilted)
        glRotatef(65.0f, 1.0f, 0.0f, 0.0f);
    // Premultiplied, like every colour drawn in the normal blend mode.
    const float afColor[4] = { rColor.r * rColor.a, rColor.g * rColor.a, rColor.b * rColor.a, rColor.a };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afColor);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afColor);
    // Without a texture, texture 0 leaves the lit colour as it is.
    GraphicsUtils::setDiffuseTexture(choice.mySequence ? choice.myTexture : 0);
    // Same interleaved-record layout as in renderCustomObject3D.
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(g_pCircleRendVertices3D);
    drawBufferInternal(&g_pCircleRendVertices3D[0].x, 3, reinterpret_cast<const float*>(pBytes + offsetof(SVertex3D, u)), nullptr,
                       reinterpret_cast<const float*>(pBytes + offsetof(SVertex3D, nx)), iCount, 0, GL_TRIANGLES,
                       static_cast<int>(sizeof(SVertex3D)));
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// [SECTION] Dashed rings
// ---------------------------------------------------------------------------

void RenderUtils::renderDashedEllipse(DrawingCache* pCache, float fCenterX, float fCenterY, float fRadiusX,
                                      float fRadiusY, float fThickness, const Color& rColor, float fDash, float fGap,
                                      const char* pcsAnimName)
{
    // A step that does not advance would never end.
    if(!pCache || !(fDash + fGap > 0.0f) || !std::isfinite(fDash + fGap))
        return;
    // Every dash shares one texture choice and one append, so the whole ring goes in as a single
    // run.
    const STextureChoice choice = chooseTexture(pCache, pcsAnimName);
    int iCount = 0;
    // Dashes chain into the scratch through iCount. Each snaps to the 10-degree grid, so a dash of
    // 15 drawn from 0 covers 0 to 10, and a dash of 5 drawn from 0 covers nothing. The loop also
    // stops early when the scratch is nearly full.
    for(float fAngle = 0.0f; fAngle < 360.0f && iCount + 6 <= ArcScratchVertices; fAngle += fDash + fGap)
        iCount = generateArcPolys(fCenterX, fCenterY, fRadiusX, fRadiusY, fThickness, rColor, fAngle,
                                  std::min(fAngle + fDash, 360.0f), choice.mySequence, 0, choice.myCoords, 0.0f, false,
                                  iCount);
    appendArcScratch(pCache, choice, rColor, iCount);
}

void RenderUtils::renderDashedCircle(DrawingCache* pCache, float fCenterX, float fCenterY, float fRadius,
                                     float fThickness, const Color& rColor, float fDash, float fGap,
                                     const char* pcsAnimName)
{
    // A circle is the ellipse with equal radii.
    renderDashedEllipse(pCache, fCenterX, fCenterY, fRadius, fRadius, fThickness, rColor, fDash, fGap, pcsAnimName);
}

// ---------------------------------------------------------------------------
// [SECTION] Circular progress
// ---------------------------------------------------------------------------

int RenderUtils::renderCircularProgress(DrawingCache* pCache, float fProgress, const char* pcsAnimName, float fCenterX,
                                        float fCenterY, float fRadius, float fOpacity, float fStart, float fSweep,
                                        bool bPremultiply, VeltoCore::OrientationType eOrientation, const Color* pColor)
{
    if(!pCache)
        return 0;
    // Two slices per degree of sweep, scaled by progress and truncated: a 360 sweep at progress
    // 0.25 gives 180 slices of half a degree, or 90 degrees. Fewer than one slice, NaN included,
    // draws nothing and returns 0.
    const double dSlices = std::trunc(static_cast<double>(static_cast<float>(fSweep / 360.0f * 720.0f) * fProgress));
    if(!(dSlices >= 1.0))
        return 0;
    // Capped at 720 slices, a full circle.
    const int iSlices = static_cast<int>(std::min(dSlices, 720.0));

    // With no colour the fan is white.
    uint8_t acColor[4] = { 255, 255, 255, 255 };
    float fAlpha = 1.0f;
    if(pColor)
    {
        acColor[0] = SVertexInfo::toColorByte(static_cast<double>(pColor->r) * 255.0);
        acColor[1] = SVertexInfo::toColorByte(static_cast<double>(pColor->g) * 255.0);
        acColor[2] = SVertexInfo::toColorByte(static_cast<double>(pColor->b) * 255.0);
        fAlpha = pColor->a;
    }
    // Alpha is the colour's alpha times the opacity.
    acColor[3] = SVertexInfo::toColorByte(static_cast<double>(fAlpha * fOpacity) * 255.0);
    // RGB is premultiplied from the bytes already made: 255 with alpha 1 and opacity 0.5 becomes
    // toColorByte(127.5).
    if(bPremultiply)
        for(int i = 0; i < 3; i++)
            acColor[i] = SVertexInfo::toColorByte(static_cast<double>(acColor[i]) * fOpacity * fAlpha);

    // By default progress under one half runs reversed. An explicit clockwise or counter-clockwise
    // orientation overrides this.
    bool bReversed = fProgress < 0.5f;
    if(eOrientation == VeltoCore::OrientationCounterClockwise)
        bReversed = true;
    else if(eOrientation == VeltoCore::OrientationClockwise)
        bReversed = false;
    const float fDiameter = 2.0f * fRadius;
    auto rimPoint = [&](int i, SVertexInfo& rOut) {
        const float fHalf = static_cast<float>(i) * 0.5f;
        // Rim point i sits i/2 degrees from -fStart. With fStart 90, not reversed, point 0 is at
        // -90 degrees, which is (cx, cy - r).
        const float fAngle = BasicMath::wrapDegrees(bReversed ? -fHalf - fStart : fHalf - fStart);
        rOut.x = BasicMath::cosDeg(fAngle) * fRadius + fCenterX;
        rOut.y = BasicMath::sinDeg(fAngle) * fRadius + fCenterY;
        // UVs map the circle's bounding square to 0..1, so the texture spans the whole disc. A
        // non-positive diameter samples 0.5.
        const float fU = fDiameter > 0.0f ? (rOut.x - (fCenterX - fRadius)) / fDiameter : 0.5f;
        const float fV = fDiameter > 0.0f ? (rOut.y - (fCenterY - fRadius)) / fDiameter : 0.5f;
        rOut.u = std::clamp(fU, 0.0f, 1.0f);
        rOut.v = std::clamp(fV, 0.0f, 1.0f);
        std::copy(acColor, acColor + 4, rOut.color);
    };
    SVertexInfo vxRim;
    rimPoint(0, vxRim);
    // A fan: slice i is the centre, the previous rim point and the next rim point. Each rim point
    // is computed once and carried into the next slice.
    for(int i = 1; i <= iSlices; i++)
    {
        SVertexInfo* pTriangle = g_pProgCircleRendVertices + (i - 1) * 3;
        pTriangle[0].x = fCenterX;
        pTriangle[0].y = fCenterY;
        pTriangle[0].u = 0.5f;
        pTriangle[0].v = 0.5f;
        std::copy(acColor, acColor + 4, pTriangle[0].color);
        pTriangle[1] = vxRim;
        rimPoint(i, vxRim);
        pTriangle[2] = vxRim;
    }
    const int iCount = 3 * iSlices;
    // Frame 0 of the animation; untextured shapes blend as their bytes are
    // made.
    STextureChoice choice = chooseTexture(pCache, pcsAnimName, 0);
    // An untextured fan blends as its bytes were made: premultiplied bytes take the normal mode,
    // others the text mode.
    if(!choice.mySequence)
        choice.myBlendMode = bPremultiply ? BlendModeNormal : BlendModeText;
    SVertexInfo* pOut = pCache->appendVertices(choice.myTexture, choice.myBlendMode, DrawingCache::DefaultRenderStage, iCount);
    std::copy(g_pProgCircleRendVertices, g_pProgCircleRendVertices + iCount, pOut);
    return iCount;
}

// ---------------------------------------------------------------------------
// [SECTION] Progress bars
// ---------------------------------------------------------------------------

int RenderUtils::renderProgressBar(DrawingCache* pCache, const char* pcsBackground, const char* pcsFill, float fProgress,
                                   const SVector2D& svCenter, float fOpacity, float fScale, ProgressBarStyleType eStyle,
                                   const SVector2D* pSize, bool bBidirectional)
{
    if(!pCache || !pCache->getTextureManager())
        return 0;
    TextureManager* pTextures = pCache->getTextureManager();
    // FromLeft and FromRight run along X; every other style runs along Y.
    const bool bAcross = eStyle == ProgressBarFromLeft || eStyle == ProgressBarFromRight;
    float fSigned = 0.0f;
    float fFraction = 0.0f;
    if(bBidirectional)
    {
        // Bidirectional progress runs from -1 to 1. The sign is kept for direction, and the
        // fraction maps -1, 0 and 1 to 0, 0.5 and 1.
        fSigned = std::clamp(fProgress, -1.0f, 1.0f);
        fFraction = std::clamp((fProgress + 1.0f) / 2.0f, 0.0f, 1.0f);
    }
    else
        fFraction = std::clamp(fProgress, 0.0f, 1.0f);
    // NaN progress clamps to NaN: no fill.
    if(!(fFraction == fFraction))
        fFraction = 0.0f;
    if(!(fSigned == fSigned))
        fSigned = 0.0f;

    // A null background is treated as an empty name; its dimensions and corners are still queried.
    const char* pcsBack = pcsBackground ? pcsBackground : "";
    int iBackWidth = 0;
    int iBackHeight = 0;
    pTextures->getTextureRealDims(pcsBack, iBackWidth, iBackHeight);
    int iCornerW = 0;
    int iCornerH = 0;
    pTextures->getCornerSize(pcsBack, iCornerW, iCornerH);
    if(*pcsBack)
    {
        // A size together with corners makes the background scalable along the bar's axis only,
        // keeping its own thickness. Nothing is drawn when the length is not more than two
        // corners. Otherwise the background is a sprite at fScale.
        if(pSize && (iCornerW > 0 || iCornerH > 0))
        {
            // The size is the bar as drawn, in window pixels like the
            // centre: the caller has scaled it already.
            if(bAcross)
            {
                const float fLength = pSize->x;
                if(fLength > 2.0f * static_cast<float>(iCornerW))
                    pCache->addScalableButton(pcsBack, svCenter.x, svCenter.y, fLength, static_cast<float>(iBackHeight),
                                              fOpacity, nullptr);
            }
            else
            {
                const float fLength = pSize->y;
                if(fLength > 2.0f * static_cast<float>(iCornerH))
                    pCache->addScalableButton(pcsBack, svCenter.x, svCenter.y, static_cast<float>(iBackWidth), fLength,
                                              fOpacity, nullptr);
            }
        }
        else
            pCache->addSprite(pcsBack, svCenter.x, svCenter.y, fOpacity, 0.0f, fScale, 0.0f, true, nullptr);
    }
    // Without a fill, the background's length along the axis is returned.
    if(!pcsFill || !*pcsFill)
        return bAcross ? iBackWidth : iBackHeight;

    int iFillWidth = 0;
    int iFillHeight = 0;
    pTextures->getTextureRealDims(pcsFill, iFillWidth, iFillHeight);
    const int iLength = bAcross ? iFillWidth : iFillHeight;
    // An unknown fill has no length: nothing to place or crop.
    if(iLength <= 0)
        return iLength;
    const float fL = static_cast<float>(iLength);
    // The bar's drawn length: the fill's own length is scaled like its
    // sprite, so that the fill stays anchored at the bar's start at any scale.
    const float fBar = pSize ? (bAcross ? pSize->x : pSize->y) : fL * fScale;

    SVector2D svFill = svCenter;
    if(bBidirectional)
    {
        // The fill is centred a quarter bar times the sign away from the centre. With a bar of 200
        // and sign 0.5, it is shifted 25 and shown 50 long, spanning 0 to 50 from the centre.
        const float fShift = fBar * 0.5f * fSigned * 0.5f;
        (bAcross ? svFill.x : svFill.y) += fShift;
    }
    else
    {
        // Shifted toward the start so the fill begins at the bar's end: a bar of 200 at fraction
        // 0.25 shifts 75, so a 50-long fill spans -100 to -50.
        const float fShift = fBar * (1.0f - fFraction) / 2.0f;
        switch(eStyle)
        {
        case ProgressBarFromLeft: svFill.x -= fShift; break;
        case ProgressBarFromRight: svFill.x += fShift; break;
        case ProgressBarFromBottom: svFill.y += fShift; break;
        // Any style not named above takes this branch.
        default: svFill.y -= fShift; break;
        }
    }

    int iFillCornerW = 0;
    int iFillCornerH = 0;
    pTextures->getCornerSize(pcsFill, iFillCornerW, iFillCornerH);
    if(iFillCornerW > 0 || iFillCornerH > 0)
    {
        // A scalable fill is drawn only when its visible length exceeds two corners; the length is
        // returned either way.
        const float fVisible = bBidirectional ? std::fabs(fSigned) * fBar / 2.0f : fBar * fFraction;
        if(bAcross && fVisible > 2.0f * static_cast<float>(iFillCornerW))
            pCache->addScalableButton(pcsFill, svFill.x, svFill.y, fVisible, static_cast<float>(iFillHeight), fOpacity,
                                      nullptr);
        else if(!bAcross && fVisible > 2.0f * static_cast<float>(iFillCornerH))
            pCache->addScalableButton(pcsFill, svFill.x, svFill.y, static_cast<float>(iFillWidth), fVisible, fOpacity,
                                      nullptr);
        return iLength;
    }
    // A bidirectional fill without corners draws nothing.
    if(bBidirectional)
        return iLength;

    int iImageWidth = 0;
    int iImageHeight = 0;
    pCache->getImageSize(pcsFill, iImageWidth, iImageHeight);
    const int iImageLength = bAcross ? iImageWidth : iImageHeight;
    if(iImageLength <= 0)
        return iLength;
    // fR is the real length's share of the image and fQ the margin that centres it. Real length
    // 100 in an image of 128 gives 0.78125 and 0.109375, and at fraction 0.5 the crop runs from
    // 0.109375 to 0.5.
    const float fR = fL / static_cast<float>(iImageLength);
    const float fQ = (1.0f - fR) / 2.0f;
    VeltoCore::SUVSet uv(0.0f, 0.0f, 1.0f, 1.0f, 0);
    switch(eStyle)
    {
    case ProgressBarFromLeft:
        uv.left = fQ;
        uv.right = fQ + fR * fFraction;
        break;
    case ProgressBarFromRight:
        uv.right = 1.0f - fQ;
        uv.left = 1.0f - (fQ + fR * fFraction);
        break;
    case ProgressBarFromBottom:
        uv.bottom = 1.0f - fQ;
        uv.top = 1.0f - (fQ + fR * fFraction);
        break;
    default:
        uv.top = fQ;
        uv.bottom = fQ + fR * fFraction;
        break;
    }
    // Only the axis of travel is shrunk to the cropped share; the other axis keeps fScale.
    const float fCropped = fFraction * fR * fScale;
    pCache->addSprite(pcsFill, svFill.x, svFill.y, fOpacity, 0.0f, bAcross ? fCropped : fScale, bAcross ? fScale : fCropped,
                      0.0f, true, &uv, false, nullptr);
    return iLength;
}

} // namespace VeltoUI

// The drawing cache's queues for arcs, path trails and textured lines. Each
// lays its triangles (or its sprites) into the vertex stream when it is
// queued, so it is drawn in submission order and batches with its
// neighbours; nothing of the caller's is kept until the commit. 3D arcs are
// kept as records for the 3D pass (DrawingCache3D.cpp).
//
// Sections: arcs; trails; textured lines.

#include "Rendering/DrawingCache.h"

#include "Basic/PathTrail.h"
#include "Beziers/TPolylineCollection.h"
#include "Rendering/RenderUtils.h"

#include <algorithm>
#include <cstring>

namespace VeltoUI
{

// One buffer for every cache, not one per cache: addPathTrail overwrites it on each call and reads
// it back at once, so nothing in it outlives the call that filled it.
SGenData DrawingCache::mySharedTrailData;

// ---------------------------------------------------------------------------
// [SECTION] Arcs
// ---------------------------------------------------------------------------

void DrawingCache::addArc(float fCenterX, float fCenterY, float fRadius, float fThickness, const Color& rColor,
                          float fStart, float fEnd, const char* pcsAnimName, float fCapLength, bool bStretch,
                          float fRadiusY)
{
    // The arc is queued through RenderUtils::renderArc, which gets this cache and so lays the
    // arc's triangles into this cache's stream like any other shape.
    RenderUtils::renderArc(this, fCenterX, fCenterY, fRadius, fThickness, rColor, fStart, fEnd, pcsAnimName, fCapLength,
                           bStretch, fRadiusY);
}

void DrawingCache::addArc3D(float fX, float fY, float fZ, float fRadius, float fThickness, const Color& rColor,
                            float fStart, float fEnd, const char* pcsAnimName, float fCapLength, bool bStretch,
                            bool bNegateY, bool bUntilted)
{
    // Written as a negated comparison so a NaN radius is refused along with zero and negative
    // ones; no record is kept for them.
    if(!(fRadius > 0.0f))
        return;
    SCachedArc3D& rArc = myArcs3D.emplace_back();
    rArc.myX = fX;
    // The flip is applied once, here, so the 3D pass reads only the final y: fY 10 with bNegateY
    // is stored as -10.
    rArc.myY = bNegateY ? -fY : fY;
    rArc.myZ = fZ;
    rArc.myStart = fStart;
    rArc.myEnd = fEnd;
    rArc.myThickness = fThickness;
    rArc.myRadius = fRadius;
    rArc.myCapLength = fCapLength;
    rArc.myColor = rColor;
    // A null name is stored as an empty string, so the record never holds a null name.
    rArc.myAnimName = pcsAnimName ? pcsAnimName : "";
    rArc.myIsStretched = bStretch;
    rArc.myIsUntilted = bUntilted;
    note3DPass();
}

// ---------------------------------------------------------------------------
// [SECTION] Trails
// ---------------------------------------------------------------------------

void DrawingCache::addPathTrail(PathTrail* pTrail, const VeltoCore::SVector2D& svOffset, float fOpacity, float fScale,
                                CachedSequence* pSampleSequence, bool bProgressByFade)
{
    // A null or disabled trail queues nothing, and the shared buffer is left as it was.
    if(!pTrail || !pTrail->getIsEnabled())
        return;
    // The offset, opacity and scale are applied while the points are generated into the shared
    // buffer, which the drawing below reads.
    pTrail->generateLines(svOffset, mySharedTrailData, fOpacity, fScale);
    // A sample frequency of zero or less draws the points as plain lines at the trail's thickness;
    // any other value stamps sprites along the points instead.
    if(pTrail->getSampleFreq() <= 0)
        RenderUtils::drawLines(this, mySharedTrailData, pTrail->getThickness(), false);
    else
        drawSampledTrail(mySharedTrailData, pTrail, pSampleSequence ? pSampleSequence : pTrail->getSampleSequence(),
                         fOpacity, fScale, bProgressByFade);
}

namespace
{
// The angle of (dx, dy) in degrees, counted from +x towards -y, with a
// rational approximation of the arc tangent (within about a degree).
float trailAngle(float fDx, float fDy)
{
    // Adding |dy| plus a tiny amount keeps both denominators above zero, even for dx = dy = 0. For
    // example, dx 1, dy 0 gives t ≈ 0 (0 degrees), dx 0, dy -1 gives t ≈ 1.571 (90 degrees), and
    // dx -1, dy 0 gives t ≈ 3.1416 (180 degrees).
    const float e = std::fabs(fDy) + 1e-10f;
    float t = fDx >= 0.0f ? 0.7853982f - 0.7853982f * (fDx - e) / (fDx + e)
                          : 2.3561945f - 0.7853982f * (fDx + e) / (e - fDx);
    // A positive dy mirrors the angle below the x axis, and the wrap below keeps the result in [0,
    // 360). For example, dx 0, dy 1 gives -90 degrees, which becomes 270.
    if(fDy > 0.0f)
        t = -t;
    float fDegrees = static_cast<float>(t / 3.141592653589793 * 180.0);
    if(fDegrees < 0.0f)
        fDegrees += 360.0f;
    return fDegrees;
}
} // namespace

void DrawingCache::drawSampledTrail(const SGenData& rData, PathTrail* pTrail, CachedSequence* pSampleSequence,
                                    float fOpacity, float fScale, bool bProgressByFade)
{
    if(!pTrail || !pSampleSequence || rData.count < 1 || !rData.vertices)
        return;
    const float fExtraRotation = pTrail->getAdditionalRotation();
    const int iFrame = pTrail->getSampleFrame();
    // A fixed frame is shown only when the trail names one and progress is not taken from fading;
    // otherwise progress starts at 0.
    const bool bShowFrame = iFrame >= 0 && !bProgressByFade;
    float fProgress = bShowFrame ? static_cast<float>(iFrame) : 0.0f;
    float fAngle = 0.0f;
    // Walks from the last point back to the first, pairing point i-1 with point i, so sprites are
    // queued in reverse point order.
    for(int i = rData.count; i >= 1; i--)
    {
        const STrailVertex& rP = rData.vertices[i - 1];
        const STrailVertex& rQ = rData.vertices[i];
        const float fAlpha = static_cast<float>(rP.color[3]) / 255.0f;
        if(bProgressByFade)
            fProgress = static_cast<float>(std::max(0.0, 1.0 - fAlpha - 0.1));
        float fDx = rP.x - rQ.x;
        float fDy = rP.y - rQ.y;
        // The fast inverse square root of the squared length, one Newton step.
        const float d = fDx * fDx + fDy * fDy;
        uint32_t iBits = 0;
        std::memcpy(&iBits, &d, sizeof(iBits));
        iBits = 0x5f375a86u - (iBits >> 1);
        float r = 0.0f;
        std::memcpy(&r, &iBits, sizeof(r));
        r = r * (1.5f - 0.5f * d * r * r);
        float fLength = 1.0f / r;
        // Lengths below 1e-6, and non-finite ones, collapse to a zero direction, so the division
        // below never divides by zero.
        if(!(fLength >= 0.000001f) || !std::isfinite(fLength))
        {
            fLength = 0.0f;
            fDx = 0.0f;
            fDy = 0.0f;
        }
        else
        {
            fDx /= fLength;
            fDy /= fLength;
        }
        // A segment with no length keeps the previous angle. The first segment handled always sets
        // one: a zero direction there gives trailAngle(0, 0) = 90 degrees, plus the extra
        // rotation.
        if(fLength > 0.000001f || i == rData.count)
            fAngle = trailAngle(fDx, fDy) + fExtraRotation;
        // Each sprite's opacity is the point's own alpha times the trail opacity, and one scale
        // serves both axes.
        pSampleSequence->addSprite(rP.x, rP.y, fAlpha * fOpacity, fAngle, fScale, fScale, fProgress, true, true, nullptr,
                                   bShowFrame, nullptr);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Textured lines
// ---------------------------------------------------------------------------

void DrawingCache::addTexturedLine(const std::vector<VeltoCore::SVector2D>* pPoints, const char* pcsAnimName,
                                   float fOpacity, float fThickness, bool bStretch, bool bJoins, float fMitreFactor,
                                   float fRepeat, float fUOffset, const Color* pColor)
{
    // A null point list draws nothing.
    if(!pPoints)
        return;
    // The path is laid out by RenderUtils into this cache with a zero offset; the colour stays
    // optional.
    RenderUtils::renderTexturedPath(this, *pPoints, fThickness, pcsAnimName, fOpacity, bStretch, bJoins, fMitreFactor,
                                    pColor, fRepeat, fUOffset, VeltoCore::SVector2D(0.0f, 0.0f));
}

void DrawingCache::addTexturedLineCollection(const TPolylineCollection<VeltoCore::SVector2D>& rLines,
                                             const char* pcsAnimName, float fOpacity, float fThickness, bool bStretch,
                                             bool bJoins, float fMitreFactor, float fRepeat, float fUOffset)
{
    // Each polyline is queued separately with the same settings and no colour.
    for(int i = 0; i < rLines.getNumLines(); i++)
        addTexturedLine(rLines.getLine(i), pcsAnimName, fOpacity, fThickness, bStretch, bJoins, fMitreFactor, fRepeat,
                        fUOffset, nullptr);
}

} // namespace VeltoUI

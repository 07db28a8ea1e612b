#pragma once
// What the drawing cache's source files share: the pending cache, the
// white texels lent to solid shapes, and the corner tables quads are laid
// out from. Private to source/Rendering.

#include "Basic/SVertexInfo.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TColor.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace VeltoUI
{

class DrawingCache;

// The cache with something queued since its last commit, for the immediate
// drawing operations (render thread only).
extern DrawingCache* g_pPendingCache;

// Textures that lend a white texel to solid shapes, with its coordinates.
std::unordered_map<unsigned int, std::pair<float, float>>& drawingCacheWhiteTexels();

// A colour in floats as the bytes OpenGL makes of it: premultiplied by
// alpha, rounded to the nearest level.
inline void roundedPremultipliedBytes(const VeltoCore::TColor<float, 1>& rColor, uint8_t (&acOut)[4])
{
    acOut[0] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.r * rColor.a) * 255.0));
    acOut[1] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.g * rColor.a) * 255.0));
    acOut[2] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.b * rColor.a) * 255.0));
    acOut[3] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.a) * 255.0));
}

// The corners of an axis-aligned quad: top-left, top-right, bottom-left,
// bottom-right.
inline void rectCorners(float fLeft, float fTop, float fRight, float fBottom, float (&afOut)[4][2])
{
    afOut[0][0] = fLeft;
    afOut[0][1] = fTop;
    afOut[1][0] = fRight;
    afOut[1][1] = fTop;
    afOut[2][0] = fLeft;
    afOut[2][1] = fBottom;
    afOut[3][0] = fRight;
    afOut[3][1] = fBottom;
}

inline constexpr float g_afSolidCoords[4][2] = { { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f } };

// The corners of a texture rectangle in the order of rectCorners.
inline void uvCorners(const VeltoCore::SUVSet& rCoords, float (&afOut)[4][2])
{
    rectCorners(rCoords.left, rCoords.top, rCoords.right, rCoords.bottom, afOut);
}

// Two triangles of a quad's corners.
inline constexpr int g_aiQuadOrder[6] = { 0, 1, 2, 1, 2, 3 };

} // namespace VeltoUI

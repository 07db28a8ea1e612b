#pragma once
// Process-wide tables and scratch arrays shared by the immediate drawing
// operations of GraphicsUtils and RenderUtils. Every call overwrites the
// scratch before it points OpenGL at it, so sharing is safe on the one
// render thread.

namespace VeltoUI
{

// The unit quad of sprites and rectangles: corners (-0.5, -0.5), (0.5, -0.5),
// (-0.5, 0.5), (0.5, 0.5) in triangle-strip order (top-left, top-right,
// bottom-left, bottom-right on screen, y down).
inline constexpr float g_refSpriteVertices[4][2] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { -0.5f, 0.5f }, { 0.5f, 0.5f } };

inline constexpr float g_refSpriteVertices3D[4][3] = {
    { -0.5f, -0.5f, 0.0f }, { 0.5f, -0.5f, 0.0f }, { -0.5f, 0.5f, 0.0f }, { 0.5f, 0.5f, 0.0f }
};

// Four final (x, y) vertices of the quad being drawn (defined in RenderUtils.cpp).
extern float g_finalSpriteVertices[4][2];

} // namespace VeltoUI

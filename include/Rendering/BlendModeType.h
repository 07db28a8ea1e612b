#pragma once
// How a texture or shape is blended into the frame. Texture definitions name
// the mode by text ("PropertyBlendingMode"); g_pcsBlendModes maps the texts to
// the values in order, for VeltoCore::mapStringToType.

namespace VeltoUI
{

enum BlendModeType : int
{
    // Premultiplied alpha: (ONE, ONE_MINUS_SRC_ALPHA).
    BlendModeNormal = 0,
    // (SRC_ALPHA, ONE).
    BlendModeAdditive = 1,
    // Straight alpha, as text and flat shapes are drawn: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    BlendModeText = 2,
    // The same blend function as normal, kept apart for the texture definitions.
    BlendModeDiscolour = 3,
    // No mode: drawing with it leaves the blend function as it is.
    BlendModeNotSet = 4,
};

// The definition texts of the modes 0 to 3, null-terminated.
inline constexpr const char* g_pcsBlendModes[] = { "bmNormal", "bmAdditive", "bmText", "bmDiscolour", nullptr };

} // namespace VeltoUI

#pragma once
// How an element draws its image in its box (PropertyBackMode).

namespace VeltoUI
{

enum BackgroundModeType : int
{
    // The image at its own size, centred.
    BackgroundModeNone = 0,
    // Nine-slice or tiled over the box.
    BackgroundModeFill = 1,
    // Stretched to the box.
    BackgroundModeScale = 2,
};

// The words of PropertyBackMode in enum order, ended by a null entry; any
// other word means BackgroundModeNone.
inline constexpr const char* g_pcsBackgroundModeTypes[] = { "__none__", "fill", "scale", nullptr };

} // namespace VeltoUI

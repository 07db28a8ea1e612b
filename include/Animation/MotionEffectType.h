#pragma once
// The kinds of motion effect an element can carry.

namespace VeltoUI
{

enum MotionEffectType : int
{
    // The position jitters.
    metShake = 0,
    // The opacity pulses.
    metGlow = 1,
};

// The text forms of "PropertyMotionEffect" in enum order, ended by a null
// entry; names are compared byte by byte (letter case counts).
inline constexpr const char* g_pcsMotionEffectTypes[] = { "Shake", "Glow", nullptr };

} // namespace VeltoUI

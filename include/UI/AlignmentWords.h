#pragma once
// The words elements use for their text alignment (PropertyTextHorAlign and
// PropertyTextVertAlign), in the order of HorAlignType and VertAlignType,
// each ended by a null entry. Any other word means the centre.

namespace VeltoUI
{

inline constexpr const char* g_pcsHorAlignWords[] = { "Left", "Center", "Right", nullptr };
inline constexpr const char* g_pcsVertAlignWords[] = { "Top", "Center", "Bottom", nullptr };

} // namespace VeltoUI

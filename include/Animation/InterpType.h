#pragma once
// How an animated value moves between its start and its end.

namespace VeltoUI
{

enum InterpType : int
{
    // Constant speed.
    itLinear = 0,
    // Eased: slow at the ends, along a cubic curve.
    itBezier = 1,
};

// The text forms in enum order, ended by a null entry. Elements read their
// "PropertyStartAnimStyle" and "PropertyEndAnimStyle" with this table.
inline constexpr const char* g_pcsInterpTypes[] = { "itLinear", "itBezier", nullptr };

} // namespace VeltoUI

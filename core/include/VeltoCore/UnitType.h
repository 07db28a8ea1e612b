#pragma once
// Units of a measured number. The order is fixed: saved values and tables
// use the numbers.

namespace VeltoCore
{

enum UnitType : int
{
    UnitPixels = 0,
    UnitCentimeters = 1,
    UnitMillimeters = 2,
    UnitInches = 3,
    UnitPoints = 4,
    UnitPercent = 5,
    UnitNone = 6,
};

// The unit words in UnitType order, ended by null: "px", "cm", "mm", "in",
// "pt", "%".
inline constexpr const char* g_pcsUnitSuffixes[] = { "px", "cm", "mm", "in", "pt", "%", nullptr };

} // namespace VeltoCore

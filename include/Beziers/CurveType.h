#pragma once
// The kind of a curve definition in the "ResourceCurves" collection, named by
// its "PropertyBezType" text:
// - "curveLinear1D": one number per point in "PropertyBezKeys"; the points lie
//   on x = 0 with the keys along y.
// - "curveLinear2D": points from "PropertyBezKeysX" and "PropertyBezKeysY".
// - "curveBezier2D": the same two lists read as a first anchor followed by
//   (control1, control2, end) triples.

namespace VeltoUI
{

enum CurveType : int
{
    ctLinear1D = 0,
    ctLinear2D = 1,
    ctBezier2D = 2,
};

// The names in enum order, ended by a null entry.
extern const char* const g_pcsCurveTypes[];

} // namespace VeltoUI

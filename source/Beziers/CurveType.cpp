/*
 * Null-terminated list of curve type names, for lookup by index.
 */
#include "Beziers/CurveType.h"

namespace VeltoUI
{

const char* const g_pcsCurveTypes[] = { "curveLinear1D", "curveLinear2D", "curveBezier2D", nullptr };

} // namespace VeltoUI

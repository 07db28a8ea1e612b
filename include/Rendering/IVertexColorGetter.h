#pragma once
// Supplies the colours of a subdivided rectangle (RenderUtils::
// renderSubdividedRectangle): the colour picker's colour fields implement it.

#include "VeltoCore/TColor.h"

namespace VeltoUI
{

class IVertexColorGetter
{
public:
    virtual ~IVertexColorGetter() = default;

    // The colour at the normalised point (fU, fV) of the rectangle, each 0 at
    // the left or top edge and 1 at the right or bottom edge.
    virtual void getVertexColor(float fU, float fV, VeltoCore::TColor<float, 1>& rColorOut) = 0;
};

} // namespace VeltoUI

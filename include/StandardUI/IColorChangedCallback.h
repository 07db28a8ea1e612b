#pragma once
// Told of every colour change a swatch takes from the user interface (a
// click that picked a colour, the colour picker, the desktop's colour
// panel); never of colours set by code. The colour list listens to its rows'
// swatches this way.

#include "VeltoCore/TColor.h"

namespace VeltoUI
{

class UIColorSwatch;

class IColorChangedCallback
{
public:
    virtual ~IColorChangedCallback() = default;
    virtual void onColorChanged(const VeltoCore::TColor<float, 1>& rColor, UIColorSwatch* pSwatch) = 0;
};

} // namespace VeltoUI

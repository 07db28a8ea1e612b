#pragma once
// A marker of the gradient editor: a colour stop (drawn below the strip,
// "gradControlsPage:1", selected ":2") or an opacity stop (above it,
// "gradControlsPage:3", selected ":4").

#include "StandardUI/UISliderStop.h"

namespace VeltoUI
{

class UIGradientSliderStop : public UISliderStop
{
public:
    UIGradientSliderStop(long long llDataStopId, bool bIsOpacity) : UISliderStop(llDataStopId), myIsOpacity(bIsOpacity) { }

    void getSelectedAnim(std::string& strOut) const override { strOut = myIsOpacity ? "gradControlsPage:4" : "gradControlsPage:2"; }
    void getDeselectedAnim(std::string& strOut) const override { strOut = myIsOpacity ? "gradControlsPage:3" : "gradControlsPage:1"; }

    bool myIsOpacity = false;
};

} // namespace VeltoUI

#pragma once
// One stop of a colour gradient (SGradient).
//
// A colour stop carries a colour (its alpha is not used); a split colour
// stop has a second colour that applies from its position onward, which
// makes a hard edge. An opacity stop carries its opacity in the colour's
// alpha. Merged stops (SGradient::getSingleStopsArray) carry a full RGBA
// colour and an order key that sorts stops sharing a position.

#include "VeltoCore/TColor.h"

namespace VeltoCore
{

struct SGradientStop
{
    TColor<float, 1> mySecondaryColor;
    bool myIsSplit = false;
    TColor<float, 1> myColor;
    bool myIsOpacity = false;
    float myPosition = 0.0f;
    long long myId = -1;
    int myOrderKey = 0;

    // The colour that applies just after the stop (the second colour of a
    // split stop).
    const TColor<float, 1>& getRightColor() const { return myIsSplit ? mySecondaryColor : myColor; }
    float getOpacity() const { return myColor.a; }

    bool operator==(const SGradientStop& rOther) const
    {
        return mySecondaryColor == rOther.mySecondaryColor && myIsSplit == rOther.myIsSplit &&
               myColor == rOther.myColor && myIsOpacity == rOther.myIsOpacity && myPosition == rOther.myPosition &&
               myId == rOther.myId && myOrderKey == rOther.myOrderKey;
    }
};

// Orders stops by position, then by order key. Stops equal in both count as
// the same stop in a std::set.
struct GradStopCompare
{
    bool operator()(const SGradientStop& rA, const SGradientStop& rB) const
    {
        if(rA.myPosition != rB.myPosition)
            return rA.myPosition < rB.myPosition;
        return rA.myOrderKey < rB.myOrderKey;
    }
};

} // namespace VeltoCore

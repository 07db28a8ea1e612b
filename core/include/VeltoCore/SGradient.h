#pragma once
// A colour gradient along 0..1: colour stops give the colour, opacity stops
// the opacity; each is interpolated linearly between its neighbours and held
// constant before the first and after the last stop. Without colour stops
// the colour is black; without opacity stops the opacity is 1; a gradient
// with no stops at all is transparent black.
//
// Stops are identified by ids (64-bit, unique within the gradient, never
// reused while it lives) and kept sorted by position, colour stops and
// opacity stops each in their own list. Positions and opacities are clamped
// into 0..1 whenever they are set.
//
// Text form (saveToString / loadFromString), one line:
//   grad1|c:<id>,<pos>,<r>,<g>,<b>[,s,<r2>,<g2>,<b2>]|o:<id>,<pos>,<opacity>|...
// "grad1" names the format; each "c:" field is a colour stop (",s,..." adds
// the second colour of a split stop), each "o:" field an opacity stop.
// Numbers are in their shortest exact form, so a save and a load give the
// same gradient bit for bit.

#include "VeltoCore/SGradientStop.h"

#include <set>
#include <string>
#include <vector>

namespace VeltoCore
{

struct SGradient
{
    using Color = TColor<float, 1>;
    using StopSet = std::set<SGradientStop, GradStopCompare>;

    bool operator==(const SGradient& rOther) const
    {
        return myColorStops == rOther.myColorStops && myOpacityStops == rOther.myOpacityStops;
    }
    bool operator!=(const SGradient& rOther) const { return !(*this == rOther); }

    void clear();
    bool isEmpty() const { return myColorStops.empty() && myOpacityStops.empty(); }

    const std::vector<SGradientStop>& getColorStops() const { return myColorStops; }
    const std::vector<SGradientStop>& getOpacityStops() const { return myOpacityStops; }
    // The stop with the id, or null.
    const SGradientStop* findStopById(long long llId) const;

    // Add a stop and return its new id.
    long long setColorStop(float fPosition, float fRed, float fGreen, float fBlue);
    long long setOpacityStop(float fPosition, float fOpacity);

    // Editing by id; each answers false (and changes nothing) when no
    // suitable stop has the id.
    bool removeStop(long long llId);
    bool moveStopTo(long long llId, float fPosition);
    // Opacity stops only.
    bool changeStopOpacityTo(long long llId, float fOpacity);
    // Colour stops only; the red, green and blue of the colour are taken.
    bool changeStopColorTo(long long llId, const Color& colColor);
    bool changeSecondaryStopColorTo(long long llId, const Color& colColor);
    // Making a stop split starts its second colour as a copy of its colour,
    // so the gradient looks the same until the second colour changes.
    bool setIsStopSplit(long long llId, bool bSplit);
    // Exchanges the two colours of a split colour stop.
    bool swapKeyColors(long long llId);

    // Mirrors the gradient. iSide takes the side numbers of the toolkit
    // (0 left, 1 right, 2 top, 3 bottom, 4 centre):
    // - 1 (right): a mirror image of the gradient goes onto the right half.
    //   With bSqueeze the whole gradient is first squeezed into the left half,
    //   so nothing is lost; without it the left half is kept as it is and the
    //   stops of the right half are replaced.
    // - 0 (left): the same towards the left half.
    // - 3 (bottom): the colour stops are reversed (p becomes 1 - p); 2 (top):
    //   the opacity stops are reversed; 4 (centre): both. bSqueeze has no
    //   effect on these.
    // Any other side changes nothing and answers false.
    bool mirror(int iSide, bool bSqueeze);

    // The colour (red, green, blue from the colour stops, alpha from the
    // opacity stops) at a position. At a split stop's position the second
    // colour applies.
    Color getColorAndOpacityFor(float fPosition) const;

    // Fills rOut (emptied first) with the merged stops: one per colour stop
    // (two for a split stop: the colour, then the second colour with the
    // next order key) with the opacity at its position, and one per opacity
    // stop whose position no colour stop has, with the colour there. Order
    // keys run from 1 and stay below 10000.
    void getSingleStopsArray(StopSet& rOut) const;

    void saveToString(std::string& rOut) const;
    // Replaces the gradient with the one in the text and answers true. A
    // null or empty text answers false and changes nothing. Malformed text
    // (unknown format, bad field, duplicate id, a number that is not finite)
    // is logged with the field at fault, answers false and changes nothing.
    bool loadFromString(const char* pcsText);

private:
    void sortStops();
    long long takeNewId();
    SGradientStop* findMutableStop(long long llId);

    std::vector<SGradientStop> myColorStops;
    std::vector<SGradientStop> myOpacityStops;
    long long myNextId = 1;
};

} // namespace VeltoCore

#pragma once
// A recently used colour with its place in the history: a larger index is a
// newer colour. Sets of them hand recent colours to the recent-colours
// palette, which shows them newest first.

#include <set>
#include <tuple>

#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct SIndexedColor
{
    VeltoCore::TColor<float, 1> myColor{0.0f, 0.0f, 0.0f, 1.0f};
    int myIndex = 0;

    // Ordered by index, then by colour, so that two colours with the same
    // index are both kept in a set.
    bool operator<(const SIndexedColor& rOther) const
    {
        return std::make_tuple(myIndex, myColor.r, myColor.g, myColor.b, myColor.a) <
               std::make_tuple(rOther.myIndex, rOther.myColor.r, rOther.myColor.g, rOther.myColor.b, rOther.myColor.a);
    }
};

using IndexedColorSet = std::set<SIndexedColor>;

} // namespace VeltoUI

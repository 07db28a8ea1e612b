#pragma once
// The program's side of the Graphs page (layer "graphs" of the example's UI
// collection): a curve editor with its two number fields and reset button,
// and a histogram of the example's own pictures. The page keeps its own undo
// history (PropertyHaveOwnUndoManager), so Ctrl+Z takes back a curve drag.
//
// The histogram counts the red, green and blue values and the luma of every
// visible pixel of the pictures below (read from graphics/ in the data
// folder, colours un-premultiplied); the three colours show at first, the
// luma when its toggle is pushed.

#include <array>
#include <vector>

#include "StandardUI/SRawHistogramDataEntry.h"

namespace Platform
{
struct SImageRGBA;
}

namespace VeltoUI
{
class UIPlane;
}

namespace VeltoExample
{

class ExampleGraphsPage
{
public:
    static constexpr const char* Layer = "graphs";
    static constexpr const char* HistogramId = "graphsHistogram";
    // The pictures counted, in graphics/ of the data folder.
    static constexpr const char* Pictures[] = {"badge", "hueBar", "stripes", "iconLayers", "iconFrame", "iconText"};

    // Per value 0..255: red, green, blue and luma counts.
    using Counts = std::array<std::array<int, 256>, 4>;

    // Adds the picture's visible pixels to the counts.
    static void countPixels(const Platform::SImageRGBA& rImage, Counts& rCounts);
    // The non-zero counts of one channel as histogram entries.
    static std::vector<VeltoUI::SRawHistogramDataEntry> toEntries(const std::array<int, 256>& rCounts);
    // Reads the pictures and gives the histogram its four series (a picture
    // that does not load is logged by the decoder and left out).
    static void setUp(VeltoUI::UIPlane& rPlane);
};

} // namespace VeltoExample

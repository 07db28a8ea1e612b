#pragma once
// The docking drop targets of a plane. While a tab is dragged out of a tab
// window, the tab window under the pointer is highlighted and shows five
// markers (centre, right, left, bottom, top); four more markers lie along
// the edges of the tool area (the second child of "toolSplitter"). The tab
// renderer calls render on every frame of the drag; the plane asks
// getRegionAt where the tab was dropped.
//
// The regions are recomputed only when the target rectangle changes (by
// whole pixels), so dragging over one tab window costs one computation. The
// inner regions of the last target stay in the list while the pointer is
// over no tab window: they are not drawn then, but getRegionAt still finds
// them.
//
// Threads: under the global lock (frame loop and input), as the plane.

#include <vector>

#include "UI/SUIDragRegion.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class UIElement;
class UIPlane;

class UIDragDropManager
{
public:
    UIDragDropManager() = default;

    // Highlights the tab window under the cursor (when there is one), makes
    // its regions current and draws the markers, the one under the cursor
    // in its hover image.
    void render(UIElement* pDragged, VeltoCore::SVector2D svCursor);
    // The regions of the target rectangle (window pixels), and the edge
    // regions of the plane's tool area; nothing when the rectangle, cut to
    // whole pixels, is the one of the last computation.
    void recomputeDragRegions(UIPlane* pPlane, const VeltoCore::TRect2D<float>& rTarget);
    // The first region holding the point (edges included); -1 when none.
    int getRegionIndexAt(const VeltoCore::SVector2D& svPoint) const;
    SUIDragRegion* getRegionAt(const VeltoCore::SVector2D& svPoint);

    const std::vector<SUIDragRegion>& getRegions() const { return myRegions; }
    // How many times the regions were computed (not skipped as current).
    int getNumRecomputations() const { return myNumRecomputations; }

    // Marker size and inset in design units.
    static constexpr float MarkerSizeUnits = 50.0f;
    static constexpr float MarkerInsetUnits = 2.5f;

private:
    std::vector<SUIDragRegion> myRegions;
    // The integer-truncated rectangle of the last computation.
    float myLastTarget[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int myNumRecomputations = 0;
};

} // namespace VeltoUI

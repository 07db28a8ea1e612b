#pragma once
// The parameters of a native window, as the host or the Python module fills
// them for run(). Sizes and the centre point are pixels.

#include <string>

namespace VeltoUI
{

struct SWindowParms
{
    // Content size; a side that is not positive gives 800 x 600.
    int myWidth = 800;
    int myHeight = 600;
    // Carried to the native window, which has no use for it.
    bool myIsThinFrame = false;
    // True: the user cannot resize the window.
    bool myIsFixedSize = false;
    // Applied only when both are positive.
    int myMinWidth = 800;
    int myMinHeight = 600;
    std::string myTitle = "VeltoUI Window";
    // Centre of the window from the left of the screen and from the top of
    // its usable area; negative centres it.
    int myCenterX = -1;
    int myCenterY = -1;
    // The UI collection the plane is built from; negative: an empty plane.
    int myInitCollectionType = -1;
    // The menu element mirrored as the main menu; empty or "__none__": none.
    std::string myMainMenuElementId;
    // The layer shown first; empty or "__none__": none.
    std::string myInitLayerToShow = "main";
};

} // namespace VeltoUI

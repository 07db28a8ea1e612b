#pragma once
// The program's side of the Docking page (layer "docking" of the example's
// UI collection): its buttons open the standard dialogs and save or restore
// the docking arrangement, and the answers show in the page's status line.
// The arrangement is also saved as "Last Used" when the main window goes and
// restored when it opens (in the user files folder).

#include <string>

namespace VeltoUI
{
class UIPlane;
}

namespace VeltoExample
{

class ExampleDockingPage
{
public:
    static constexpr const char* Layer = "docking";

    // The page's own actions; false for any other.
    static bool handleAction(VeltoUI::UIPlane& rPlane, const std::string& strAction);
    // Restores "Last Used" when one was saved.
    static void restoreLastUsed();
    static void saveLastUsed();
};

} // namespace VeltoExample

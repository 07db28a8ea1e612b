#pragma once
// The example's window: a plain framework window built from the example's
// UI collection, which adds the program's own behaviour through the
// window's hooks:
//   - the opening: the backdrop layer shows at once (it is the initial
//     layer), the page asked for (ExamplePages) comes in with its
//     transitions and its button goes down; the page buttons switch pages
//     from then on;
//   - while the first page shows, the note layer shows and hides on a timer
//     of UI ticks (Space toggles it too), so show and hide transitions keep
//     running; other pages hide it. Esc quits;
//   - on every tick the Values page's progress bars take the values of the
//     sliders that drive them (ExampleValuesPage);
//   - the Menus page: its panel has an undo manager of its own (Ctrl+Z
//     and the Edit menu undo a dropdown choice), the window's Recent
//     submenu lists the recent files, and menu choices show in its status
//     line;
//   - the Graphs page: its histogram counts the example's pictures
//     (ExampleGraphsPage); its curve drags are undone in the page's own
//     history;
//   - while the first page shows, the shapes card (a filled star and a
//     fitted stroke) is drawn over the element tree in every frame;
//   - while the 3D page shows, its gem spins over the element tree and its
//     thumbnail arrives from a job thread (ExampleObjectsPage);
//   - after the number of frames asked for, the pixels of the frame just
//     drawn are written as a PNG (when a path was given) and the
//     application quits. Until then the window keeps the frame loop
//     rendering every frame (as the host's activity callback), since the
//     host skips frames in which nothing changes.
// Everything here runs under the global lock (ticks and rendering on the
// display-link thread, keys on the main thread).

#include "App/ActivityManager.h"
#include "App/Window.h"

#include "ExampleObjectsPage.h"
#include "ExampleCurvesPanel.h"
#include "ExampleMotionPanel.h"
#include "ExampleShapesPanel.h"
#include "SExampleOptions.h"

#include <memory>

namespace VeltoExample
{

struct SExampleRunState;

class ExampleWindow : public VeltoUI::Window, public VeltoUI::IActivityCallback
{
public:
    // The note comes in after half a second, stays four seconds, and comes
    // back two seconds after it left (60 ticks a second).
    static constexpr int NoteFirstTick = 30;
    static constexpr int NoteShownTicks = 240;
    static constexpr int NoteCycleTicks = 360;

    // The options and state outlive the window (they belong to main()).
    ExampleWindow(int iWidth, int iHeight, bool bIsMainWindow, const SExampleOptions& rOptions, SExampleRunState& rState);
    ~ExampleWindow() override;

    // Active while frames asked for are still to be drawn.
    bool getIsActive() override;

    void onInitialized() override;
    // The Menus page's choices and the recent files show in its status
    // line; other actions go on to the plane.
    bool processActionSubclass(VeltoUI::UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty,
                               int iValue2Property, int iValue3Property, VeltoUI::MouseButtonType eButton) override;
    bool onTimerTickBegin() override;
    bool onKeyDownBeforeUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat) override;
    void renderAfterUISubclass() override;
    // The panels the hook draws are queued in the drawing cache (the 3D page
    // commits, and its frames are drawn in full all the same).
    bool getHooksDrawThroughCache() const override { return true; }
    void onFrameRendered() override;
    // The host's image types, for pictures and thumbnails (ExampleImages).
    VeltoUI::IBaseImage* allocateImage() override;
    VeltoUI::AccelImage* allocateAccelImage() override;

private:
    void setNoteShown(bool bShown);
    bool getIsFirstPageShown() const;
    // Reads the frame being drawn from the native window and writes it to
    // the screenshot path. False (logged) when either step fails.
    bool writeScreenshot();

    const SExampleOptions& myOptions;
    SExampleRunState& myState;
    ExampleShapesPanel myShapes;
    ExampleObjectsPage myObjectsPage;
    // Made when the curves page shows and dropped when it goes, so that its
    // endless morph keeps frames coming only while it can be seen.
    std::unique_ptr<ExampleCurvesPanel> myCurves;
    ExampleMotionPanel myMotion;
    int myTicks = 0;
    int myRenderedFrames = 0;
    // For --frame-stats: frames after the first drawn partially, and the
    // most pixels one of them redrew.
    int myPartialFrames = 0;
    long long myLargestDamage = 0;
    bool myIsNoteShown = false;
    bool myWasFirstPageShown = false;
    bool myHasFinished = false;
};

} // namespace VeltoExample

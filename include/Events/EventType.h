#pragma once
// Event ids. The broadcast ids (1026..1036) are sent through
// EventManager::sendEvent with the source noted; 1025 is the type of a queued
// ExecuteActionEvent and is never broadcast. Hosts number their own queued
// events above these.

namespace VeltoUI
{

enum EventType : int
{
    evExecuteAction = 1025,
    // A slider starts a knob drag, a sliding-stops editor starts moving stops; source the control.
    evValueDragBegin = 1026,
    // A sliding-stops editor moves stops; source the edited target.
    evValueDragMove = 1027,
    // A slider ends a knob drag, a sliding-stops editor is released; source the control.
    evValueDragEnd = 1028,
    // A tab window activated a tab (or closed one and has none left); source the tab window.
    evActiveTabChanged = 1029,
    // An undo manager added an item or a container block; source the undo block.
    evUndoItemAdded = 1030,
    // An undo manager undid a block; source the manager.
    evUndoPerformed = 1031,
    // An undo manager redid a block; source the manager.
    evRedoPerformed = 1032,
    // A tab window is about to switch away from the visible tab; source that tab's element.
    evTabDeactivating = 1033,
    // A tab window is about to close a tab; source the tab's element.
    evTabClosing = 1034,
    // An element pushed its value into its target and was asked to notify; source the element.
    evTargetElementUpdated = 1035,
    // The user activated another window; no source.
    evSwitchedToWindow = 1036,
};

} // namespace VeltoUI

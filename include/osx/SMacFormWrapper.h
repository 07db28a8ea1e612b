#pragma once
// The registry entry of one native window: its controller and its id in
// TWindowManager<SMacFormWrapper>, the registry of native windows.

namespace VeltoUI
{

class BaseWindowController;

struct SMacFormWrapper
{
    BaseWindowController* myController = nullptr;
    long long myId = 0;

    // Called once by the registry when the entry registers.
    void setWindowId(long long iId) { myId = iId; }
};

} // namespace VeltoUI

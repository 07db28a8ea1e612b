#pragma once
// Start-up of the toolkit. The host calls initialize once, before any window
// opens: it runs the host layer's own start-up, names the application (which
// names the user's files folder), sets the application's data folder, loads
// the startup settings and starts the core framework with the shared folder.
// Later calls return at once, whatever their arguments.

namespace VeltoUI
{

// Set by the first call of initialize.
extern bool g_bDidInitialize;
// The largest pen pressure a window reports; the host may change it.
extern float g_fMaxPenPressure;

// pcsSharedFolder is handed to the core framework's initialize, which keeps
// it (VeltoCore::AppPaths::getSharedFolder; null or empty: none);
// pcsOverridePath, when not null or empty, is the application's data folder
// (else the executable's).
void initialize(const char* pcsAppName, const char* pcsSharedFolder, const char* pcsOverridePath);
void initialize(const char* pcsAppName);

// Makes sure the startup settings are loaded; the answer is 1.
int getMaxScreenScalingFactor();
float getMaxPenPressure();

} // namespace VeltoUI

#include "App/Initialize.h"

#include "App/SettingsCollection.h"
#include "VeltoCore/AppPaths.h"
#include "osx/NativeWindowHost.h"

namespace VeltoUI
{

bool g_bDidInitialize = false;
float g_fMaxPenPressure = 1.0f;

void initialize(const char* pcsAppName, const char* pcsSharedFolder, const char* pcsOverridePath)
{
    if(g_bDidInitialize)
        return;
    g_bDidInitialize = true;
    initializeOSSpecific();
    VeltoCore::setSharedFolderAppName(pcsAppName);
    VeltoCore::setOverrideAppPathName(pcsOverridePath);
    // The startup settings are read before the core starts: they hold what
    // must be known before then.
    SettingsCollection::getStartupSettings();
    VeltoCore::initialize(pcsAppName, VeltoCore::CoreInterfaceVersion, pcsSharedFolder);
}

void initialize(const char* pcsAppName)
{
    initialize(pcsAppName, nullptr, nullptr);
}

int getMaxScreenScalingFactor()
{
    SettingsCollection::getStartupSettings();
    return 1;
}

float getMaxPenPressure()
{
    return g_fMaxPenPressure;
}

} // namespace VeltoUI

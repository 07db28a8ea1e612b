#pragma once
// The user's choice of the desktop's colour panel over the toolkit's picker
// window (PropertySetUseNativeColorPicker of the settings item), set for the
// life of a guard and removed again, so that a failing test leaves the
// default (the toolkit's picker) to the tests after it.

#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"

namespace VeltoTest
{

class NativeColorPanelSetting
{
public:
    explicit NativeColorPanelSetting(bool bUseNative)
    {
        VeltoUI::SettingsCollection::getInstance()->getSettingsItem()->setBoolProp(VeltoUI::PropertySetUseNativeColorPicker, bUseNative);
    }
    ~NativeColorPanelSetting()
    {
        VeltoUI::SettingsCollection::getInstance()->getSettingsItem()->removeProperty(VeltoUI::PropertySetUseNativeColorPicker);
    }
    NativeColorPanelSetting(const NativeColorPanelSetting&) = delete;
    NativeColorPanelSetting& operator=(const NativeColorPanelSetting&) = delete;
};

} // namespace VeltoTest

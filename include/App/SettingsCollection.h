#pragma once
// The user's two small settings files.
//
// "settings.txt": the item "mainSettings" of a property-id collection. The
// toolkit reads a few of its values (PropertySetTheme, PropertySetMaxUndoDepth,
// PropertySetTooltipDelay, PropertySetUseNativeColorPicker); the host keeps
// its own there too. A missing file is written from the defaults. A file that
// does not load, or loads only in part, is never overwritten: the fault is
// logged with the file and line, the user's file is kept as it is, and the
// application runs with the defaults in memory (save refuses to write over
// the file until a later reload succeeds).
//
// "startup_settings.txt": the item "set" of a property-name collection with
// the settings needed before the core framework starts ("setAllowRetina").
// It is loaded by initialize. The same rule protects it.
//
// Both live among the user's files. No lock of their own: the settings are
// used on the main thread and in ticks, under the global lock.

#include "VeltoCore/TResourceCollection.h"

namespace VeltoUI
{

// The host's defaults.
class UIElement;

class ISettingsCallback
{
public:
    virtual ~ISettingsCallback() = default;
    // Writes default values into the settings item.
    virtual void setDefaults(VeltoCore::TResourceItem<int, int>* pSettingsItem) = 0;
};

class SettingsCollection : public VeltoCore::TResourceCollection<int, int>
{
public:
    // Made on first use, empty and not loaded. The first call must come from
    // one thread before any other thread uses it.
    static SettingsCollection* getInstance();
    ~SettingsCollection() override;

    // The item "mainSettings"; made, and filled by the defaults callback, when
    // there is none.
    VeltoCore::TResourceItem<int, int>* getSettingsItem();

    // Reads "settings.txt". A missing file is written from the defaults; a
    // file that fails to load (wholly or in part) is kept and the defaults
    // apply in memory. The defaults callback runs at most once. True when the
    // file loaded completely.
    bool reload();
    // reload, unless loaded already.
    void load();
    bool getIsLoaded() const { return myIsLoaded; }
    // True after a load that failed: save then refuses to overwrite the file.
    bool getIsFileProtected() const { return myIsFileProtected; }
    // Writes the collection to "settings.txt". False when the write failed or
    // the file is protected (see above).
    bool save();
    // The defaults callback writes its values into the settings item; other
    // values stay. Nothing is saved.
    void resetToDefaults();

    // The host's defaults; owned. Set it directly, before the first load.
    ISettingsCallback* mySettingsCallback = nullptr;

    // --- Startup settings ---------------------------------------------------
    // Writes "startup_settings.txt" with an empty "set" item when there is none.
    static void ensureStartupSettingsExist();
    // The "set" item, loaded on the first call (an empty or unreadable file
    // gives an empty item; the file is then protected like settings.txt).
    static VeltoCore::TResourceItem<const char*, VeltoCore::SString>* getStartupSettings();
    // Writes the startup settings. False when the write failed or the file is
    // protected.
    static bool saveStartupSettings();
    // For "setAllowRetina" and a checkbox: the checkbox's state becomes the
    // bool "setAllowRetina" of the startup item. Anything else: nothing.
    static void synchSingleStartupSettingFromUI(const char* pcsName, UIElement* pElement);
    // Drops the loaded startup settings (unsaved changes are lost); the next
    // getStartupSettings reads the file again.
    static void unloadStartupSettings();

private:
    SettingsCollection() = default;

    // The settings item, made when missing; rCreated tells whether it was.
    // A new item is filled by the defaults callback.
    VeltoCore::TResourceItem<int, int>* getOrCreateSettingsItem(bool& rCreated);
    void applyDefaults(VeltoCore::TResourceItem<int, int>* pItem);

    bool myIsLoaded = false;
    bool myIsFileProtected = false;

    static SettingsCollection* theInstance;
    static VeltoCore::TResourceCollection<const char*, VeltoCore::SString>* theStartupSettings;
    static bool theStartupFileProtected;
};

} // namespace VeltoUI

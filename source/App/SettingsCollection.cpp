/*
 * Keeps the application's settings in a collection loaded from settings.txt, whose "mainSettings"
 * item is created with a callback's defaults when it is absent. load reads the file once and
 * reload reads it again. A file that fails to load is kept and marked protected, and save refuses
 * to write over it. Startup settings live in a separate static collection, read lazily from
 * startup_settings.txt, which is written empty when missing; they have their own protection flag.
 */
#include "App/SettingsCollection.h"

#include <cstring>

#include "App/UserFileLoader.h"
#include "StandardUI/UICheckboxElement.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
const char* const g_pcsSettingsFileName = "settings.txt";
const char* const g_pcsSettingsItemId = "mainSettings";
const char* const g_pcsStartupSettingsFileName = "startup_settings.txt";
const char* const g_pcsStartupSettingsItemId = "set";
} // namespace

SettingsCollection* SettingsCollection::theInstance = nullptr;
VeltoCore::TResourceCollection<const char*, VeltoCore::SString>* SettingsCollection::theStartupSettings = nullptr;
bool SettingsCollection::theStartupFileProtected = false;

// Created on first use; nothing in this file deletes it.
SettingsCollection* SettingsCollection::getInstance()
{
    if(!theInstance)
        theInstance = new SettingsCollection();
    return theInstance;
}

// The instance owns the settings callback. Clearing theInstance makes the next getInstance build a
// fresh instance.
SettingsCollection::~SettingsCollection()
{
    delete mySettingsCallback;
    mySettingsCallback = nullptr;
    if(theInstance == this)
        theInstance = nullptr;
}

// Without a callback nothing is set, so an item created before the callback is set has no
// defaults.
void SettingsCollection::applyDefaults(VeltoCore::TResourceItem<int, int>* pItem)
{
    if(mySettingsCallback && pItem)
        mySettingsCallback->setDefaults(pItem);
}

// Defaults are applied only when the item is made; rCreated tells callers whether they still have
// to apply them.
VeltoCore::TResourceItem<int, int>* SettingsCollection::getOrCreateSettingsItem(bool& rCreated)
{
    rCreated = false;
    VeltoCore::TResourceItem<int, int>* pItem = getItemById(g_pcsSettingsItemId);
    if(pItem)
        return pItem;
    pItem = addItem(g_pcsSettingsItemId, g_pcsSettingsItemId);
    rCreated = true;
    applyDefaults(pItem);
    return pItem;
}

VeltoCore::TResourceItem<int, int>* SettingsCollection::getSettingsItem()
{
    bool bCreated;
    return getOrCreateSettingsItem(bCreated);
}

bool SettingsCollection::reload()
{
    UserFileLoadType eResult = UserFileLoader::loadCollection(*this, g_pcsSettingsFileName, VeltoCore::FileSourceUserFiles);
    // Marked as loaded even on failure, so load does not retry; only a direct reload reads the
    // file again.
    myIsLoaded = true;
    if(eResult == UserFileLoaded)
    {
        myIsFileProtected = false;
        return true;
    }

    // Run with the defaults: a new item gets them when it is made, an item
    // that is still here gets them now; either way the callback runs once.
    clear();
    bool bCreated;
    VeltoCore::TResourceItem<int, int>* pItem = getOrCreateSettingsItem(bCreated);
    if(!bCreated)
        applyDefaults(pItem);

    if(eResult == UserFileMissing)
    {
        // A missing file is created from the defaults. The protection is lifted before save, so
        // the write is not refused.
        myIsFileProtected = false;
        save();
        return false;
    }
    myIsFileProtected = true;
    VeltoCore::Logger::log(VeltoCore::LogLevelError,
                           "%s: the settings file did not load completely (see the lines above); it is kept as it is, the defaults apply, and settings are not "
                           "saved over it until it loads.",
                           VeltoCore::AppPaths::resolvePath(g_pcsSettingsFileName, VeltoCore::FileSourceUserFiles).c_str());
    return false;
}

void SettingsCollection::load()
{
    if(!myIsLoaded)
        reload();
}

bool SettingsCollection::save()
{
    if(myIsFileProtected)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: not saved, so that the file that did not load is kept; fix or remove it and load again.",
                               VeltoCore::AppPaths::resolvePath(g_pcsSettingsFileName, VeltoCore::FileSourceUserFiles).c_str());
        return false;
    }
    // Makes sure the settings item exists, so the file always holds it.
    getSettingsItem();
    std::string strText;
    saveToString(strText, 0);
    return VeltoCore::FileUtils::saveToFile(g_pcsSettingsFileName, strText, false);
}

// The defaults run once: at creation, or over the existing item. Nothing is saved here.
void SettingsCollection::resetToDefaults()
{
    bool bCreated;
    VeltoCore::TResourceItem<int, int>* pItem = getOrCreateSettingsItem(bCreated);
    if(!bCreated)
        applyDefaults(pItem);
}

// --- Startup settings ---------------------------------------------------

void SettingsCollection::ensureStartupSettingsExist()
{
    // Only a missing file is written, holding one empty "set" item; an existing file, faulty or
    // not, is left alone.
    if(VeltoCore::FileUtils::doesFileExist(g_pcsStartupSettingsFileName, VeltoCore::FileSourceUserFiles))
        return;
    VeltoCore::TResourceCollection<const char*, VeltoCore::SString> rCollection;
    rCollection.addItem(g_pcsStartupSettingsItemId, g_pcsStartupSettingsItemId);
    std::string strText;
    rCollection.saveToString(strText, 0);
    VeltoCore::FileUtils::saveToFile(g_pcsStartupSettingsFileName, strText, false);
}

// Loaded once and kept until unloadStartupSettings. A faulty file leaves the collection empty and
// protected, and the "set" item is then made in memory, so callers always get an item.
VeltoCore::TResourceItem<const char*, VeltoCore::SString>* SettingsCollection::getStartupSettings()
{
    if(!theStartupSettings)
    {
        ensureStartupSettingsExist();
        theStartupSettings = new VeltoCore::TResourceCollection<const char*, VeltoCore::SString>();
        UserFileLoadType eResult = UserFileLoader::loadCollection(*theStartupSettings, g_pcsStartupSettingsFileName, VeltoCore::FileSourceUserFiles);
        theStartupFileProtected = eResult == UserFileFaulty;
        if(theStartupFileProtected)
        {
            theStartupSettings->clear();
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "%s: the startup settings did not load completely (see the lines above); the file is kept as it is and empty settings apply.",
                                   VeltoCore::AppPaths::resolvePath(g_pcsStartupSettingsFileName, VeltoCore::FileSourceUserFiles).c_str());
        }
    }
    VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem = theStartupSettings->getItemById(g_pcsStartupSettingsItemId);
    if(!pItem)
        pItem = theStartupSettings->addItem(g_pcsStartupSettingsItemId, g_pcsStartupSettingsItemId);
    return pItem;
}

void SettingsCollection::synchSingleStartupSettingFromUI(const char* pcsName, UIElement* pElement)
{
    auto* pCheckbox = dynamic_cast<UICheckboxElement*>(pElement);
    // Only the "setAllowRetina" checkbox is stored; other names and elements are ignored.
    if(!pCheckbox || !pcsName || std::strcmp(pcsName, "setAllowRetina") != 0)
        return;
    if(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem = getStartupSettings())
        pItem->setBoolProp("setAllowRetina", pCheckbox->getIsPushed());
}

bool SettingsCollection::saveStartupSettings()
{
    // Creates the file if it is missing and loads the settings before the protection flag is
    // checked, because only loading sets that flag.
    ensureStartupSettingsExist();
    getStartupSettings();
    if(theStartupFileProtected)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: not saved, so that the file that did not load is kept; fix or remove it.",
                               VeltoCore::AppPaths::resolvePath(g_pcsStartupSettingsFileName, VeltoCore::FileSourceUserFiles).c_str());
        return false;
    }
    std::string strText;
    theStartupSettings->saveToString(strText, 0);
    return VeltoCore::FileUtils::saveToFile(g_pcsStartupSettingsFileName, strText, false);
}

void SettingsCollection::unloadStartupSettings()
{
    // Clearing the flag lets the next getStartupSettings load the file afresh and decide again.
    delete theStartupSettings;
    theStartupSettings = nullptr;
    theStartupFileProtected = false;
}

} // namespace VeltoUI

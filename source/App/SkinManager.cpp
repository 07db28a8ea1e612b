// Skins: loading the skin folders, selecting one, registering replacement
// images with the texture managers and mapping names and colours.

#include "App/SkinManager.h"

#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/StringUtils.h"

#include <cfloat>
#include <cstring>
#include <vector>

namespace VeltoUI
{

namespace
{
// Owns the single SkinManager; destroyInstance releases it, and the next getInstance builds a new
// one.
std::unique_ptr<SkinManager> theSkinManagerInstance;

// Null, empty, "__none__" and "__defaultSkin__" all mean the base look without a skin.
bool skinNameMeansNoSkin(const char* pcsName)
{
    return !pcsName || !pcsName[0] || std::strcmp(pcsName, "__none__") == 0 ||
           std::strcmp(pcsName, "__defaultSkin__") == 0;
}
} // namespace

// The first call scans the skin folders and then selects the skin named by the settings' theme
// property, if that property is set; an unknown name leaves no skin selected.
SkinManager* SkinManager::getInstance()
{
    if(!theSkinManagerInstance)
    {
        theSkinManagerInstance.reset(new SkinManager());
        theSkinManagerInstance->init();
        const Item* pSettings = SettingsCollection::getInstance()->getSettingsItem();
        if(pSettings && pSettings->doesPropertyExist(PropertySetTheme))
            theSkinManagerInstance->setCurrentSkin(pSettings->getStringProp(PropertySetTheme));
    }
    return theSkinManagerInstance.get();
}

void SkinManager::destroyInstance()
{
    theSkinManagerInstance.reset();
}

SkinManager::~SkinManager() = default;

SkinManager::Item* SkinManager::getDefItem(const Collection* pSkin)
{
    return pSkin ? pSkin->getItemById("__def__") : nullptr;
}

// Rebuilds the list from scratch. Each subfolder of the application's "skins" folder is one skin,
// read from its skin.def; a file that fails to load, holds no items or lacks a __def__ item with a
// name is logged and skipped.
void SkinManager::init()
{
    mySelected = nullptr;
    mySkins.clear();

    std::string strSkinsFolder = VeltoCore::ResourceManager::getFullAppPath() + "skins";
    std::vector<std::string> vecFolders;
    VeltoCore::FileUtils::listSubfoldersOf(strSkinsFolder.c_str(), vecFolders, false, false);
    for(const std::string& strFolder : vecFolders)
    {
        std::string strFolderPath = strFolder + "/";
        std::string strFile = strFolderPath + "skin.def";
        auto pSkin = std::make_unique<Collection>();
        if(!pSkin->loadFromFile(strFile.c_str(), VeltoCore::FileSourceFullPath) || pSkin->getNumItems() == 0)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "Could not load skin at %s\n", strFile.c_str());
            continue;
        }
        Item* pDef = getDefItem(pSkin.get());
        if(!pDef || !pDef->doesPropertyExist(PropertyName))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "Skin at %s needs a __def__ item with description\n",
                                   strFile.c_str());
            continue;
        }
        std::string strName = pDef->getStringProp(PropertyName);
        VeltoCore::StringUtils::ensureValidForAlphaNumMap(strName);
        // The cleaned name and the folder path are stored in the __def__ item; onTextureInit
        // builds image paths from that folder path.
        pDef->setStringProp(PropertyOldId, strName.c_str());
        pDef->setStringProp(PropertyPath, strFolderPath.c_str());
        for(int i = 0; i < pSkin->getNumItems(); i++)
        {
            Item* pItem = pSkin->getItem(i);
            if(!pItem || pItem == pDef)
                continue;
            std::string strImage = pItem->getStringProp(PropertyFile);
            if(strImage.empty())
            {
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "Skin at %s: item '%s' names no image file (PropertyFile); it replaces "
                                       "nothing\n",
                                       strFile.c_str(), pItem->getId());
                continue;
            }
            // Example: skin "Dark" with file "button" gives the animation name "Dark_button",
            // after ensureValidForAlphaNumMap.
            std::string strSkinned = strName + "_" + strImage;
            VeltoCore::StringUtils::ensureValidForAlphaNumMap(strSkinned);
            pItem->setStringProp(PropertySvPTAnimName, strSkinned.c_str());
        }
        // Skins are keyed by name, so a later folder with the same name replaces the earlier skin.
        auto itExisting = mySkins.find(strName);
        if(itExisting != mySkins.end())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "Skin at %s is named '%s' like an earlier skin; it replaces that one\n",
                                   strFile.c_str(), strName.c_str());
            itExisting->second = std::move(pSkin);
        }
        else
            mySkins.emplace(strName, std::move(pSkin));
    }
}

void SkinManager::setCurrentSkin(const char* pcsName)
{
    // A null or unknown name leaves no skin selected, which means the base look.
    mySelected = nullptr;
    if(!pcsName)
        return;
    auto it = mySkins.find(pcsName);
    if(it != mySkins.end())
        mySelected = it->second.get();
}

// Registers the replacement image of every skin that has one for pcsAnimId, not only the selected
// skin, each under its skinned name, so switching skins needs no new registration.
void SkinManager::onTextureInit(TextureManager* pTextures, const char* pcsAnimId, const Item* pTextureItem,
                                bool bNonPng, BlendModeType eBlendMode)
{
    if(!pTextures || !pcsAnimId)
        return;
    std::string strSuffix;
    VeltoCore::ResourceManager::getInstance()->getDensityFileSuffix(strSuffix);
    std::string strFormat = pTextureItem ? pTextureItem->getStringProp(PropertyFormat) : "";
    // The texture registration reads an empty format as "png"; so does the skin.
    if(strFormat.empty() || strFormat == "__none__")
        strFormat = "png";
    for(auto& rEntry : mySkins)
    {
        Item* pItem = rEntry.second->getItemById(pcsAnimId);
        if(!pItem || !pItem->doesPropertyExist(PropertySvPTAnimName))
            continue;
        Item* pDef = getDefItem(rEntry.second.get());
        std::string strPath = pDef ? pDef->getStringProp(PropertyPath) : "";
        strPath += pItem->getStringProp(PropertyFile);
        // The path is the skin folder, then PropertyFile, the density suffix, "." and the format,
        // e.g. the folder + "button" + suffix + ".png" when the original texture names no format.
        strPath += strSuffix + "." + strFormat;
        std::string strSkinned = pItem->getStringProp(PropertySvPTAnimName);
        pTextures->initAnimation(strSkinned.c_str(), strPath.c_str(), bNonPng, eBlendMode, true, pTextureItem, nullptr);
    }
}

// Returns "" for null, and returns the name itself when no skin is selected, when the name is
// empty, or when the selected skin does not replace it.
const char* SkinManager::mapOrigNameToSkinned(const char* pcsName) const
{
    if(!pcsName)
        return "";
    if(!mySelected || !pcsName[0])
        return pcsName;
    const Item* pItem = mySelected->getItemById(pcsName);
    // An item without an image file replaces nothing: the original stays
    // rather than an empty image.
    if(!pItem || !pItem->doesOwnPropertyExist(PropertySvPTAnimName))
        return pcsName;
    return pItem->getStringProp(PropertySvPTAnimName);
}

void SkinManager::mapOverlayColor(const char* pcsSkinnedName, Color& rColor) const
{
    if(!mySelected || !pcsSkinnedName)
        return;
    // The skin item is found by its skinned name, so rColor only changes for names that
    // mapOrigNameToSkinned can return.
    const Item* pItem = mySelected->findItemWithPropValue(PropertySvPTAnimName, pcsSkinnedName, false);
    if(!pItem)
        return;
    Color colOverlay;
    // An overlay that is none, or that cannot be read as a colour, sets r to FLT_MAX and leaves g,
    // b and a as they were; a readable overlay replaces the whole colour.
    if(pItem->getIsNone(PropertyOverlayColor) || !pItem->getAsColor(PropertyOverlayColor, colOverlay))
    {
        rColor.r = FLT_MAX;
        return;
    }
    rColor = colOverlay;
}

// Searches a "textColorMap" child of the selected skin's __def__ item and uses its first entry
// whose source equals rColor. With no selection, no map or no match, the colour is unchanged.
void SkinManager::mapTextColor(Color& rColor) const
{
    const Item* pDef = getDefItem(mySelected);
    if(!pDef)
        return;
    const Item* pMap = pDef->getChildById("textColorMap", false, false);
    if(!pMap)
        return;
    for(int i = 0; i < pMap->getNumChildren(); i++)
    {
        const Item* pEntry = pMap->getChild(i);
        Color colSource;
        if(!pEntry || !pEntry->getAsColor(PropertySource, colSource) || colSource != rColor)
            continue;
        Color colTarget;
        if(pEntry->getAsColor(PropertyTarget, colTarget))
            rColor = colTarget;
        // An entry that matches but has no readable target ends the search and leaves the colour
        // unchanged.
        return;
    }
}

// With no skin selected, shadows are allowed; a selected skin allows them only through
// PropertyAllowShadow on its __def__ item.
bool SkinManager::getDoAllowTextShadow() const
{
    if(!mySelected)
        return true;
    const Item* pDef = getDefItem(mySelected);
    return pDef ? pDef->getBoolProp(PropertyAllowShadow) : false;
}

// Indexes follow the map's name order. Each call walks from the start, so looping over all skins
// costs quadratic time.
SkinManager::Collection* SkinManager::getSkin(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumSkins())
        return nullptr;
    auto it = mySkins.begin();
    std::advance(it, iIndex);
    return it->second.get();
}

// A no-skin name counts as selected when no skin is selected; any other name must be a loaded skin
// that is also the current one.
bool SkinManager::getIsSelected(const char* pcsName) const
{
    if(skinNameMeansNoSkin(pcsName))
        return mySelected == nullptr;
    auto it = mySkins.find(pcsName);
    return it != mySkins.end() && mySelected == it->second.get();
}

} // namespace VeltoUI

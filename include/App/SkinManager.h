#pragma once
// Skins: replacement images and text colours, without touching the
// application's resource data. Each skin is a folder under "skins" in the
// application's data folder holding a "skin.def" collection:
// - the item "__def__" with "PropertyName" (the skin's name, required),
//   optionally "PropertyAllowShadow" (whether text shadows are drawn) and a
//   child "textColorMap" whose children map "PropertySource" colours to
//   "PropertyTarget" colours;
// - one item per replaced image, its id the animation id it replaces,
//   "PropertyFile" the replacement image (without density suffix and
//   extension) and optionally "PropertyOverlayColor".
//
// Every skin loads at start-up; the theme setting ("PropertySetTheme" of the
// settings item) selects one. Every loaded skin's images are registered with
// each window's texture manager under "<skin name>_<file>" (made valid for
// the drawing cache's names), so they load on first use; the selected skin
// decides which name an element draws.
//
// Main thread and ticks under the global lock; no lock of its own. The first
// getInstance must come from one thread before any other uses it.

#include "Rendering/BlendModeType.h"

#include "VeltoCore/TColor.h"
#include "VeltoCore/TResourceCollection.h"

#include <map>
#include <memory>
#include <string>

namespace VeltoUI
{

class TextureManager;

class SkinManager
{
public:
    using Collection = VeltoCore::TResourceCollection<int, int>;
    using Item = VeltoCore::TResourceItem<int, int>;
    using Color = VeltoCore::TColor<float, 1>;

    // The manager, created on first use: loads the skins (init) and selects
    // the theme of the settings item.
    static SkinManager* getInstance();
    // Deletes the manager and its skins; the next getInstance loads them
    // again and selects the theme then in force.
    static void destroyInstance();

    // Deletes the loaded skins and the selection, then loads every skin
    // folder under the application's "skins" folder in name order. A skin
    // whose file cannot be loaded, or that has no "__def__" item with a
    // "PropertyName", is logged and skipped; a skin whose name is taken
    // replaces the earlier one (logged). On "__def__" it writes
    // "PropertyOldId" (the skin name) and "PropertyPath" (the folder, ending
    // in '/'); on each image item its skinned name ("PropertySvPTAnimName").
    // Image items without a file name are logged and left unmapped.
    void init();

    // Selects the skin of that name; any other name (also "__defaultSkin__"
    // and "__none__") selects no skin.
    void setCurrentSkin(const char* pcsName);

    // Called by a texture manager for every texture it registers from a
    // collection: every loaded skin with an item of that id registers its
    // replacement image under the item's skinned name (the replaced
    // texture's item gives the other settings; unloadable).
    void onTextureInit(TextureManager* pTextures, const char* pcsAnimId, const Item* pTextureItem, bool bNonPng,
                       BlendModeType eBlendMode);

    // The image to draw for an animation id: the selected skin's skinned name
    // when it replaces the id, else the id itself (pcsName; "" for null).
    // The skinned name stays valid until the skins are loaded again.
    const char* mapOrigNameToSkinned(const char* pcsName) const;
    // With a selected skin that registered the skinned name: its overlay
    // colour, or the not-set marker (red = 3.4028235e38) when it has none.
    // Otherwise the colour is unchanged.
    void mapOverlayColor(const char* pcsSkinnedName, Color& rColor) const;
    // The selected skin's replacement of a text colour (the first entry of
    // its "textColorMap" whose source equals the colour); unchanged otherwise.
    void mapTextColor(Color& rColor) const;
    // True without a selected skin; else the skin's "PropertyAllowShadow".
    bool getDoAllowTextShadow() const;

    int getNumSkins() const { return static_cast<int>(mySkins.size()); }
    // The index-th skin in name order; null out of range.
    Collection* getSkin(int iIndex) const;
    // For a null or empty name, "__none__" or "__defaultSkin__": whether no
    // skin is selected. Otherwise whether that skin is loaded and selected.
    bool getIsSelected(const char* pcsName) const;
    // The selected skin's collection, or null.
    Collection* getCurrentSkin() const { return mySelected; }

    SkinManager(const SkinManager&) = delete;
    SkinManager& operator=(const SkinManager&) = delete;
    ~SkinManager();

private:
    SkinManager() = default;

    // The "__def__" item of a skin, or null.
    static Item* getDefItem(const Collection* pSkin);

    std::map<std::string, std::unique_ptr<Collection>> mySkins;
    Collection* mySelected = nullptr;
};

} // namespace VeltoUI

// The menu's entries: building and laying them out from a provider, their
// enable and check state, shortcut texts, lookups, removal, visiting, and
// the notifications that keep the main menu in step. Drawing, input and
// submenus are in UIMenuElementInput.cpp.
//
// Sections: life; building and layout; enable state and shortcuts; entries;
// notifications.

#include "StandardUI/UIMenuElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/IMenuContentsProvider.h"
#include "StandardUI/IMenuEnableStatusCallback.h"
#include "StandardUI/IMenuVisitor.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"
#include "osx/MainMenuManager.h"

namespace VeltoUI
{

namespace
{
using VeltoCore::upToScreen;

bool menuIsNone(const std::string& strValue)
{
    // "__none__" stands for an empty value in the menu's lists.
    return strValue == "__none__";
}

// The texture size of an image name without its frame suffix.
void menuImageSize(TextureManager* pTextures, const std::string& strImage, float& rWidth, float& rHeight)
{
    rWidth = 0.0f;
    rHeight = 0.0f;
    if(!pTextures || strImage.empty())
        return;
    // Drops the frame suffix after ':', so "icon:2" becomes "icon"; a name without ':' is used
    // whole.
    std::string strName = strImage.substr(0, strImage.find(':'));
    rWidth = static_cast<float>(pTextures->getWidth(strName.c_str()));
    rHeight = static_cast<float>(pTextures->getHeight(strName.c_str()));
}

// The two values of a number list property, when it has them.
bool menuReadPair(const UIElement* pElement, int iPropertyId, VeltoCore::SVector2D& rOut)
{
    // On false, rOut is left as it was, so callers fill in defaults.
    if(!pElement->doesPropertyExist(iPropertyId))
        return false;
    rOut.x = pElement->getNumericEnumPropValue(iPropertyId, 0);
    rOut.y = pElement->getNumericEnumPropValue(iPropertyId, 1);
    return true;
}
} // namespace

// --- Life ------------------------------------------------------------------------------------

UIMenuElement::UIMenuElement(UIPlane* pPlane) : UIElement(pPlane), myProxyButton(pPlane)
{
    // The proxy button is built on the same plane and is reset in onAllocated.
    UIMenuElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIMenuElement::~UIMenuElement()
{
    // The menu owns the callback given to setEnableStatusCallback.
    delete myEnableStatusCallback;
    myEnableStatusCallback = nullptr;
}

UIElement* UIMenuElement::allocateSelf(UIPlane* pPlane)
{
    return new UIMenuElement(pPlane);
}

void UIMenuElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myGlideOpensSubmenus = false;
    myProxyButton.onAllocated(pOwner);
    myOwnProvider.setItem(this);
    // A reused element drops any callback it held before.
    delete myEnableStatusCallback;
    myEnableStatusCallback = nullptr;
    myShortcutsStale = false;
    myRebuildOnShow = false;
    mySelectedIndex = -1;
    myIconScale = 1.0f;
    myHighlightedIndex = -1;
}

void UIMenuElement::postInit()
{
    // The entries are built from the properties before the base postInit runs.
    initMenuFrom(nullptr, 0.0f, 0.0f, 0.0f);
    UIElement::postInit();
}

void UIMenuElement::onDeallocated()
{
    delete myEnableStatusCallback;
    myEnableStatusCallback = nullptr;
    UIElement::onDeallocated();
}

void UIMenuElement::onTimerTick(int64_t iTick)
{
    UIElement::onTimerTick(iTick);
    for(SMenuEntry& rEntry : myEntries)
        rEntry.myHighlight.getValue();
}

int UIMenuElement::getElemType() const
{
    return UiElemMenu;
}

void UIMenuElement::onStartShowing()
{
    UIElement::onStartShowing();
    // A rebuild requested through myRebuildOnShow happens here. Status refresh is forced because
    // the menu can still count as hidden while it starts to show.
    if(myRebuildOnShow)
        initMenuFrom(nullptr, 0.0f, 0.0f, 0.0f);
    refreshMenuItemEnabledStatus(true);
    ensureShortcutsValid();
}

// --- Building and layout -------------------------------------------------------------------

float UIMenuElement::getCommonHorOffset() const
{
    // The default spacing is 12.5 units at screen density.
    return doesPropertyExist(PropertyMenuItemSpacing) ? getNumProp(PropertyMenuItemSpacing) : upToScreen(12.5f);
}

void UIMenuElement::getHighlightPadding(VeltoCore::SVector2D& rOut) const
{
    if(menuReadPair(this, PropertyMenuHighlightPadding, rOut))
        return;
    // Default highlight padding depends on orientation.
    if(getBoolProp(PropertyIsVertical))
        rOut = VeltoCore::SVector2D(upToScreen(-4.0f), upToScreen(0.0f));
    else
        rOut = VeltoCore::SVector2D(upToScreen(4.0f), -upToScreen(3.5f));
}

void UIMenuElement::getHighlightOffset(VeltoCore::SVector2D& rOut) const
{
    if(menuReadPair(this, PropertyMenuHighlightOffset, rOut))
        return;
    if(getBoolProp(PropertyIsVertical))
        rOut = VeltoCore::SVector2D(upToScreen(0.0f), -upToScreen(0.5f));
    else
        rOut = VeltoCore::SVector2D(upToScreen(0.5f), -upToScreen(0.5f));
}

const char* UIMenuElement::getMenuFontName() const
{
    // A non-empty own font name takes precedence over the font property.
    if(*myFontName)
        return myFontName;
    return getStringProp(PropertyFont);
}

void UIMenuElement::computeShortcutText(SMenuEntry& rEntry) const
{
    rEntry.myShortcutText.clear();
    // A third action value names a variant the key does not choose.
    if(!rEntry.myActionValue3.empty())
        return;
    // The shortcut is looked up by the action and the first action value.
    KeyManager::getInstance()->getShortcutTextByUiAction(rEntry.myAction.c_str(), rEntry.myActionValue.c_str(), nullptr,
                                                         rEntry.myShortcutText);
}

float UIMenuElement::initMenuFrom(IMenuContentsProvider* pProvider, float fFixedWidth, float fMaxHeight, float fMaxLabelWidth)
{
    // Highlights are cleared because the rebuild replaces every entry.
    killAllHighlights();

    std::string strFont(getStringProp(PropertyFont));
    const int iFontSize = static_cast<int>(getNumProp(PropertyFontSize));
    const bool bVertical = getBoolProp(PropertyIsVertical);
    const float fSpacing = getCommonHorOffset();
    const float fCurrentWidth = getNumProp(PropertyWidth);
    const float fCurrentHeight = getNumProp(PropertyHeight);
    myParentMenuId.clear();
    mySelectedIndex = -1;
    myLeftNoIconPadding = static_cast<int>(doesPropertyExist(PropertyMenuLeftNoIconPadding) ? getNumProp(PropertyMenuLeftNoIconPadding)
                                                                                             : upToScreen(6.0f));
    myIconScale = doesPropertyExist(PropertyMenuIconScale) ? getNumProp(PropertyMenuIconScale) : 1.0f;
    VeltoCore::SVector2D svInit;
    if(!menuReadPair(this, PropertyMenuInitOffsets, svInit))
        svInit = bVertical ? VeltoCore::SVector2D(upToScreen(-5.0f), upToScreen(16.5f)) : VeltoCore::SVector2D(upToScreen(13.0f), upToScreen(10.0f));
    std::string strCheckmark(getStringProp(PropertyMenuCheckmarkImage));

    float fWidest = upToScreen(10.0f);
    float fMaxIconAdvance = bVertical ? static_cast<float>(myLeftNoIconPadding) : 0.0f;
    size_t iLongestLabel = 0;
    size_t iLongestShortcut = 0;
    bool bAnySubmenu = false;
    float fCx = fSpacing + svInit.x;
    float fCy = svInit.y;

    myEntries.clear();
    // The menu's source is the menu itself if it is a provider, else the provider passed in, else
    // its own property-backed provider.
    IMenuContentsProvider* pSource = dynamic_cast<IMenuContentsProvider*>(this);
    if(!pSource)
        pSource = pProvider ? pProvider : &myOwnProvider;
    myOwnProvider.setItem(this);
    const int iCount = pSource->getNumItems();
    DrawingCache* pCache = getDrawingCache();
    TextureManager* pTextures = getTextureManager();
    const char* pcsLabelFont = getMenuFontName();
    for(int i = 0; i < iCount; i++)
    {
        const char* pcsId = pSource->getItemId(i);
        std::string strId(pcsId ? pcsId : "");
        static constexpr const char* g_pcsDebugSuffix = "_DEBUGONLY";
        const size_t iSuffix = std::strlen(g_pcsDebugSuffix);
        // Ids ending in "_DEBUGONLY" are skipped; an id that is only the suffix is kept.
        if(strId.size() > iSuffix && strId.compare(strId.size() - iSuffix, iSuffix, g_pcsDebugSuffix) == 0)
            continue;
        // Runs of separators collapse to one; a leading separator stays.
        if(strId == SMenuEntry::SeparatorId && !myEntries.empty() && myEntries.back().getIsSeparator())
            continue;

        SMenuEntry entry;
        entry.myId = strId;
        entry.myProviderIndex = i;
        entry.mySubmenu = pSource->getItemSubmenu(i);
        entry.myLabel = pSource->getItemLabel(i);
        entry.myAction = pSource->getItemAction(i);
        entry.myActionValue = pSource->getItemActionValue(i);
        entry.myActionValue2 = pSource->getItemActionValue2(i);
        entry.myActionValue3 = pSource->getItemActionValue3(i);
        entry.myIcon = pSource->getItemIcon(i);
        entry.myIsCheckmarkItem = pSource->getIsItemCheckmark(i);
        entry.myTag = -1;
        // With a maximum width, labels are cut from the end with "...".
        if(fMaxLabelWidth > 0.0f)
            RenderUtils::shortenStringFromTheEnd(pCache, entry.myLabel, pcsLabelFont, static_cast<int>(myFontSize), fMaxLabelWidth, "...",
                                                 true, 1.0f);
        // "__none__" fields become empty, so later empty checks treat them as unset.
        for(std::string* pValue : {&entry.mySubmenu, &entry.myLabel, &entry.myActionValue, &entry.myActionValue2, &entry.myActionValue3,
                                   &entry.myIcon})
            if(menuIsNone(*pValue))
                pValue->clear();
        // These are defaults until refreshMenuItemEnabledStatus asks the callback.
        entry.myIsEnabled = true;
        entry.myIsChecked = false;
        computeShortcutText(entry);
        iLongestShortcut = std::max(iLongestShortcut, entry.myShortcutText.size());
        iLongestLabel = std::max(iLongestLabel, entry.myLabel.size());
        if(!entry.mySubmenu.empty())
            bAnySubmenu = true;

        if(entry.getIsSeparator())
        {
            entry.myIconHalfWidth = 0.0f;
            entry.myTextOffset = 0.0f;
            if(bVertical)
            {
                // A width of -1 marks the separator to be stretched in the pass after layout.
                entry.myWidth = -1.0f;
                entry.myHeight = upToScreen(2.0f);
                entry.myX = fCx;
                entry.myY = fCy - upToScreen(4.0f) / 2.0f;
                // A separator row advances 14.5 - 4 = 10.5 units instead of a full row.
                fCy += upToScreen(14.5f) - upToScreen(4.0f);
            }
            else
            {
                entry.myWidth = upToScreen(2.0f);
                // A thin bar inset 3 units from the top and bottom of the bar.
                entry.myHeight = fCurrentHeight - 2.0f * upToScreen(3.0f);
                entry.myX = fCx;
                entry.myY = fCy;
                fCx += upToScreen(2.0f) + fSpacing;
            }
        }
        else
        {
            VeltoCore::SVector2D svText;
            if(!entry.myLabel.empty())
                RenderUtils::measureText(pCache, entry.myLabel.c_str(), strFont.c_str(), iFontSize, 0.0f, svText);
            float fIconW = 0.0f;
            float fIconH = 0.0f;
            menuImageSize(pTextures, entry.myIsCheckmarkItem ? strCheckmark : entry.myIcon, fIconW, fIconH);
            // Icon and text overlap by 1 unit: text 40 and icon 16 give a width of 55 and a text
            // offset of 15.
            entry.myWidth = fIconW > 0.0f ? svText.x + fIconW - upToScreen(1.0f) : svText.x + fIconW;
            float fHeight = std::max(svText.y, fIconH);
            // Vertical rows are a fixed 14.5 units tall; horizontal items are at least the bar's
            // height.
            entry.myHeight = bVertical ? upToScreen(14.5f) : std::max(fHeight, fCurrentHeight);
            entry.myIconHalfWidth = fIconW * 0.5f;
            entry.myTextOffset = fIconW > 0.0f ? fIconW - upToScreen(1.0f) : fIconW;
            entry.myX = fCx;
            entry.myY = fCy;
            fWidest = std::max(fWidest, entry.myWidth);
            fMaxIconAdvance = std::max(fMaxIconAdvance, entry.myTextOffset);
            if(bVertical)
                fCy += upToScreen(14.5f);
            else
                fCx += entry.myWidth + fSpacing;
        }
        myEntries.push_back(entry);
    }

    float fResult = 0.0f;
    float fContentWidth = 0.0f;
    if(bVertical)
    {
        // Estimates 3.5 per character of the longest label and shortcut, plus 16, plus the icon
        // advance, and never less than the widest entry: 10 and 6 characters with advance 15 give
        // 87.
        fContentWidth = std::max(upToScreen(3.5f) * static_cast<float>(iLongestLabel) + upToScreen(3.5f) * static_cast<float>(iLongestShortcut) +
                                     upToScreen(16.0f) + fMaxIconAdvance,
                                 fWidest);
        double dWidth = static_cast<double>(fContentWidth) + 2.0 * fSpacing;
        // An extra spacing leaves room for submenu arrows.
        if(bAnySubmenu)
            dWidth += fSpacing;
        float fWidth = 0.0f;
        if(fFixedWidth > 0.0f)
            fWidth = fFixedWidth;
        else
            fWidth = static_cast<float>((static_cast<long long>(dWidth) % 2 != 0) ? dWidth : dWidth + 1.0);
        const float fTotal = fCy + upToScreen(2.0f);
        // The height is clipped to the maximum, but the full content height is returned so callers
        // can tell it overflows.
        const float fHeight = (fMaxHeight > 0.0f && fTotal > fMaxHeight) ? fMaxHeight : fTotal;
        setNumProp(PropertyWidth, fWidth);
        setNumProp(PropertyHeight, fHeight);
        resetEvalCache(false);
        fResult = fTotal;
    }
    else
    {
        const float fTotal = fCx + svInit.x;
        // The bar only grows, unless shrinking is allowed.
        if(fTotal > fCurrentWidth || getBoolProp(PropertyMenuAllowShrinking))
        {
            setNumProp(PropertyWidth, fTotal);
            resetEvalCache(false);
        }
        fResult = fTotal;
    }

    if(bVertical)
    {
        const float fW = getNumProp(PropertyWidth);
        VeltoCore::SVector2D svPad;
        getHighlightPadding(svPad);
        for(SMenuEntry& rEntry : myEntries)
        {
            const bool bPlain = rEntry.myIcon.empty() && !rEntry.myIsCheckmarkItem;
            if(rEntry.myWidth < 0.0f)
            {
                // Separators span the content width minus a 3-unit inset on each side.
                rEntry.myWidth = fContentWidth - 2.0f * upToScreen(3.0f);
                rEntry.myX = fSpacing;
            }
            else if(bAnySubmenu)
                rEntry.myWidth = fW + 2.0f * svPad.x;
            else if(fMaxIconAdvance > 0.0f && bPlain)
                rEntry.myWidth += fMaxIconAdvance;
            if(fMaxIconAdvance > 0.0f && !rEntry.myLabel.empty() && bPlain)
                rEntry.myTextOffset += fMaxIconAdvance;
            if(iLongestShortcut > 0 && !rEntry.myLabel.empty())
                rEntry.myWidth = fW + 2.0f * upToScreen(-4.0f);
        }
    }

    // Clears any pending rebuild and tells the main menu that the contents changed.
    myRebuildOnShow = false;
    onMenuChanged();
    return fResult;
}

// --- Enable state and shortcuts -------------------------------------------------------------

UIMenuElement* UIMenuElement::findParentMenu() const
{
    if(myParentMenuId.empty())
        return nullptr;
    UIPlane* pPlane = getUIPlane();
    if(!pPlane)
        return nullptr;
    // The parent is found by id anywhere on the plane.
    return dynamic_cast<UIMenuElement*>(pPlane->getElementByIdInternal(myParentMenuId.c_str(), true, false));
}

IMenuEnableStatusCallback* UIMenuElement::getEnableStatusCallback()
{
    // The lookup order is the own callback, the menu itself, the nearest parent menu with its own
    // callback, then an ancestor element of the callback type.
    if(myEnableStatusCallback)
        return myEnableStatusCallback;
    if(auto* pSelf = dynamic_cast<IMenuEnableStatusCallback*>(this))
        return pSelf;
    // The seen set stops a loop in the parent ids.
    std::set<const UIMenuElement*> setSeen{this};
    for(UIMenuElement* pParent = findParentMenu(); pParent; pParent = pParent->findParentMenu())
    {
        if(!setSeen.insert(pParent).second)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIMenuElement: the parent menus of '%s' form a loop at '%s'; the walk stops there\n",
                                   getId(), pParent->getId());
            break;
        }
        if(pParent->myEnableStatusCallback)
            return pParent->myEnableStatusCallback;
    }
    return getParentOfType<IMenuEnableStatusCallback>();
}

void UIMenuElement::setEnableStatusCallback(IMenuEnableStatusCallback* pCallback)
{
    // Passing the current callback again must not delete it.
    if(pCallback == myEnableStatusCallback)
        return;
    // The old callback is deleted and the menu takes ownership of the new one.
    delete myEnableStatusCallback;
    myEnableStatusCallback = pCallback;
}

void UIMenuElement::applyEnableStatus(SMenuEntry& rEntry, IMenuEnableStatusCallback* pCallback, const char* pcsDataSource)
{
    if(!pCallback)
    {
        // With no callback, every entry is enabled and unchecked.
        rEntry.myIsEnabled = true;
        rEntry.myIsChecked = false;
        return;
    }
    rEntry.myIsEnabled = pCallback->getIsMenuItemEnabled(&rEntry, pcsDataSource);
    // Only checkmark items are asked for a check state; the others keep theirs.
    if(rEntry.myIsCheckmarkItem)
        rEntry.myIsChecked = pCallback->getIsMenuItemChecked(&rEntry, pcsDataSource);
}

void UIMenuElement::refreshMenuItemEnabledStatus(bool bForce)
{
    // Hidden menus are skipped unless the refresh is forced.
    if(!bForce && getIsFullyHidden())
        return;
    IMenuEnableStatusCallback* pCallback = getEnableStatusCallback();
    // The callback receives an empty string when there is no data source.
    const char* pcsDataSource = getGenericDataSource() ? getGenericDataSource() : "";
    for(SMenuEntry& rEntry : myEntries)
        applyEnableStatus(rEntry, pCallback, pcsDataSource);
    onMenuStatusRefreshed();
}

void UIMenuElement::refreshEnableStatusFor(SMenuEntry* pEntry)
{
    if(!pEntry)
        return;
    applyEnableStatus(*pEntry, getEnableStatusCallback(), getGenericDataSource() ? getGenericDataSource() : "");
    onMenuStatusRefreshed();
}

void UIMenuElement::ensureShortcutsValid()
{
    // Shortcut texts are recomputed only when they are marked stale.
    if(!myShortcutsStale)
        return;
    for(SMenuEntry& rEntry : myEntries)
        computeShortcutText(rEntry);
    onMenuShortcutsChanged();
    myShortcutsStale = false;
}

// --- Entries ---------------------------------------------------------------------------------

SMenuEntry* UIMenuElement::getEntry(int iIndex)
{
    // Returns null when the index is out of range.
    if(iIndex < 0 || iIndex >= getNumEntries())
        return nullptr;
    return &myEntries[static_cast<size_t>(iIndex)];
}

int UIMenuElement::getEntryById(const char* pcsId) const
{
    // Returns the first match, or -1 for a null or empty id.
    if(!pcsId || !pcsId[0])
        return -1;
    for(size_t i = 0; i < myEntries.size(); i++)
        if(myEntries[i].myId == pcsId)
            return static_cast<int>(i);
    return -1;
}

int UIMenuElement::findSubmenuIndex(const char* pcsName) const
{
    if(!pcsName || !pcsName[0] || std::strcmp(pcsName, "__none__") == 0)
        return -1;
    for(size_t i = 0; i < myEntries.size(); i++)
        if(myEntries[i].mySubmenu == pcsName)
            return static_cast<int>(i);
    return -1;
}

void UIMenuElement::setEntryTag(int iIndex, int iTag)
{
    if(SMenuEntry* pEntry = getEntry(iIndex))
        pEntry->myTag = iTag;
}

void UIMenuElement::removeItem(int iIndex)
{
    // iIndex is a provider item index in PropertyMenuIds, not an entry index; skipped ids and
    // separators make the two differ.
    if(iIndex < 0 || iIndex >= getEnumPropCount(PropertyMenuIds))
        return;
    // The lists may be inherited: the menu takes its own copy before
    // removing, so that the definition other elements share stays whole.
    for(int iProperty : {static_cast<int>(PropertyMenuIds), static_cast<int>(PropertyMenuLabels), static_cast<int>(PropertyMenuActions),
                         static_cast<int>(PropertyMenuActionValues), static_cast<int>(PropertyMenuActionValues2),
                         static_cast<int>(PropertyMenuActionValues3), static_cast<int>(PropertyMenuIcons),
                         static_cast<int>(PropertyMenuSubitems), static_cast<int>(PropertyMenuIsCheckmark)})
    {
        if(!doesPropertyExist(iProperty))
            continue;
        if(!doesOwnPropertyExist(iProperty))
        {
            // Writing each inherited value back creates the menu's own copy before removal.
            const int iCount = getEnumPropCount(iProperty);
            std::vector<std::string> vecValues;
            for(int k = 0; k < iCount; k++)
                vecValues.emplace_back(getEnumPropValue(iProperty, k));
            for(int k = 0; k < iCount; k++)
                setEnumProp(iProperty, k, vecValues[static_cast<size_t>(k)].c_str());
        }
        removeEnumValue(iProperty, iIndex);
    }
    // Entries remember the provider item they came from: the one built from
    // this item goes (none when it was skipped), later ones shift down.
    for(auto it = myEntries.begin(); it != myEntries.end();)
    {
        // Entries are matched by provider index, so the entries stay in step with the shortened
        // lists.
        if(it->myProviderIndex == iIndex)
        {
            it = myEntries.erase(it);
            continue;
        }
        if(it->myProviderIndex > iIndex)
            it->myProviderIndex--;
        ++it;
    }
    onMenuChanged();
}

void UIMenuElement::iterateOverMenuItems(IMenuVisitor& rVisitor)
{
    // Guards against submenu cycles: a menu already being walked is not entered again.
    if(myIsBeingVisited)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIMenuElement: the submenus of '%s' lead back to it; it is visited once\n", getId());
        return;
    }
    myIsBeingVisited = true;
    for(size_t i = 0; i < myEntries.size(); i++)
    {
        rVisitor.visit(&myEntries[i], this, static_cast<int>(i));
        // The size is checked again because the visitor may have removed entries.
        if(i >= myEntries.size() || myEntries[i].mySubmenu.empty())
            continue;
        if(auto* pSub = dynamic_cast<UIMenuElement*>(getSubmenuForName(myEntries[i].mySubmenu.c_str())))
            pSub->iterateOverMenuItems(rVisitor);
    }
    myIsBeingVisited = false;
}

UIElement* UIMenuElement::getSubmenuForName(const char* pcsName) const
{
    UIPlane* pPlane = getUIPlane();
    if(!pPlane || !pcsName || !pcsName[0])
        return nullptr;
    // The name is tried as an element id first, then as a layer name.
    if(UIElement* pElement = pPlane->getElementByIdInternal(pcsName, true, false))
        return pElement;
    return pPlane->getTopLevelElementByLayerName(pcsName);
}

UIMenuElement* UIMenuElement::getParentMenuElem() const
{
    UIPlane* pPlane = getUIPlane();
    if(!pPlane)
        return nullptr;
    // Scans every menu on the plane and returns the first that lists this id as a submenu; with
    // several such menus, which one is found depends on the set's order.
    std::set<UIElement*> setMenus;
    pPlane->getAllElementsOfType<UIMenuElement>(setMenus);
    for(UIElement* pElement : setMenus)
    {
        auto* pMenu = static_cast<UIMenuElement*>(pElement);
        if(pMenu->findSubmenuIndex(getId()) >= 0)
            return pMenu;
    }
    return nullptr;
}

// --- Notifications --------------------------------------------------------------------------

bool UIMenuElement::getIsPlaneReady() const
{
    Window* pWindow = getParentWindow();
    // Main-menu notifications are sent only after the window has been initialised.
    return pWindow && pWindow->getIsInitialized();
}

void UIMenuElement::onMenuChanged()
{
    if(getIsPlaneReady())
        MainMenuManager::getInstance()->rebuildMenu(this);
}

void UIMenuElement::onMenuStatusRefreshed()
{
    if(getIsPlaneReady())
        MainMenuManager::getInstance()->refreshMenuStatus(this);
}

void UIMenuElement::onMenuShortcutsChanged()
{
    if(getIsPlaneReady())
        MainMenuManager::getInstance()->refreshMenuShortcuts(this);
}

} // namespace VeltoUI

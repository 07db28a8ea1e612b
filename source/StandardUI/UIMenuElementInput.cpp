// The menu on screen: the geometry of its entries, hit tests, highlights
// that follow the cursor, running the chosen entry through the proxy button,
// opening, placing and closing submenus, and drawing the entries.
//
// Sections: geometry and hit tests; highlights; pointer input; chains and
// submenus; running entries; drawing.

#include "StandardUI/UIMenuElement.h"

#include <cmath>
#include <cstring>
#include <set>

#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
using VeltoCore::upToScreen;

constexpr float g_fMenuMinHighlight = 1e-6f;
constexpr float g_fMenuDisabledTextAlpha = 0.35f;
constexpr float g_fMenuDisabledIconFactor = 0.25f;
constexpr float g_fMenuShortcutGrey = 0.475f;
constexpr float g_fMenuArrowOpacity = 0.8f;

bool menuIsShownOrShowing(const UIElement* pElement)
{
    return pElement->getIsBeingShown() || pElement->getIsFullyShown();
}

void menuLogLoop(const char* pcsFrom, const char* pcsAt)
{
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIMenuElement: the parent menus of '%s' form a loop at '%s'; the walk stops there\n",
                           pcsFrom, pcsAt);
}
} // namespace

// --- Geometry and hit tests -----------------------------------------------------------------

void UIMenuElement::getMenuFrame(SMenuFrame& rOut)
{
    // The frame is the menu's box in screen space, measured from its centre: centre (200, 100),
    // box 80×40 and scale 1.5 give width 120, height 60, left 140 and top 70. The hit tests, the
    // drawing and the submenu placement all read entries relative to this frame.
    VeltoCore::SVector2D svCenter;
    getGlobalPosition(svCenter, nullptr, &rOut.myScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    rOut.myWidth = svBox.x * rOut.myScale;
    rOut.myHeight = svBox.y * rOut.myScale;
    rOut.myLeft = svCenter.x - rOut.myWidth / 2.0f;
    // Only the top takes the extra scroll offset, so scrolling moves the entries up and down while
    // the frame's left edge stays put.
    rOut.myTop = svCenter.y - rOut.myHeight / 2.0f + myExtraScrollOffset.y;
}

int UIMenuElement::getEntryAt(float fX, float fY, const VeltoCore::TRect2D<float>* pExclusion)
{
    // A point inside a non-empty exclusion rectangle hits no entry. A zero width or height, as the
    // base getSelectionClickExclusionRectangle gives, turns the exclusion off.
    if(pExclusion && pExclusion->width > 0.0f && pExclusion->height > 0.0f && fX >= pExclusion->x && fX <= pExclusion->x + pExclusion->width &&
       fY >= pExclusion->y && fY <= pExclusion->y + pExclusion->height)
        return -1;
    SMenuFrame frame;
    getMenuFrame(frame);
    const float fW = frame.myWidth;
    const float fLeft = frame.myLeft;
    const float fTop = frame.myTop;
    // In a vertical menu every row spans the whole menu width. In a horizontal bar each entry is
    // only as wide as its own myWidth.
    const bool bVertical = getBoolProp(PropertyIsVertical);
    for(size_t i = 0; i < myEntries.size(); i++)
    {
        const SMenuEntry& rEntry = myEntries[i];
        // Separators can never be hit, so a point on one gives -1 unless another entry also covers
        // it.
        if(rEntry.getIsSeparator())
            continue;
        const float fX0 = fLeft + rEntry.myX;
        const float fX1 = fX0 + (bVertical ? fW : rEntry.myWidth);
        // myY is the entry's vertical centre below the frame top, so an entry with myY 30 and
        // height 20 covers 20 to 40 below it. The edges are inclusive, so a point on a shared
        // border goes to the earlier entry.
        const float fY0 = fTop + rEntry.myY - rEntry.myHeight / 2.0f;
        const float fY1 = fTop + rEntry.myY + rEntry.myHeight / 2.0f;
        if(fX >= fX0 && fX <= fX1 && fY >= fY0 && fY <= fY1)
            return static_cast<int>(i);
    }
    return -1;
}

// --- Highlights --------------------------------------------------------------------------------

void SMenuEntry::deselect(bool bInstant)
{
    // An instant deselect sets 0 with no fade. Otherwise the fade always runs from 1 to 0 over
    // HighlightDuration on the UI clock, whatever the current value is.
    if(bInstant)
        myHighlight.setNonAnimValue(0.0f);
    else
        myHighlight.changeAnimation(1.0f, 0.0f, HighlightDuration, ClockUi, 0, nullptr);
}

void UIMenuElement::killAllHighlights()
{
    // The index is reset first, so the next glide over any entry counts as a change of entry.
    myHighlightedIndex = -1;
    UIElement* pTop = this;
    while(UIElement* pParent = pTop->getParentElement())
        pTop = pParent;
    // The walk goes up to the root element. When that root is neither showing nor shown, nothing
    // is visible to fade, so the highlights drop at once.
    const bool bInstant = !menuIsShownOrShowing(pTop);
    // Only entries that are lit, or fading towards lit (end value above 0.5), are deselected, so
    // entries that are already off do not restart a fade.
    for(SMenuEntry& rEntry : myEntries)
        if(rEntry.myHighlight.getValue() > g_fMenuMinHighlight || rEntry.myHighlight.getEndValue() > 0.5f)
            rEntry.deselect(bInstant);
}

void UIMenuElement::killHighlightRecursiveUp()
{
    // The seen set stops a cycle of parent menus: each menu is cleared at most once, and the walk
    // ends at the first repeat after logging it.
    std::set<UIMenuElement*> setSeen;
    for(UIMenuElement* pMenu = this; pMenu; pMenu = pMenu->findParentMenu())
    {
        if(!setSeen.insert(pMenu).second)
        {
            menuLogLoop(getId(), pMenu->getId());
            break;
        }
        pMenu->killAllHighlights();
    }
}

// --- Pointer input ---------------------------------------------------------------------------------

void UIMenuElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
}

void UIMenuElement::onMouseEnter(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseEnter(vecTouches);
}

void UIMenuElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    // Only this menu's highlights are cleared here. Its parent menus keep theirs.
    killAllHighlights();
}

void UIMenuElement::onCursorGlideLeave(std::vector<STouchInfo>& /*vecTouches*/)
{
    // Unlike onMouseLeave, this does not call the base class before clearing.
    killAllHighlights();
}

void UIMenuElement::onCursorGlide(std::vector<STouchInfo>& vecTouches)
{
    // No hit test runs while the menu is hiding, so entries do not light up as it closes.
    if(myEntries.empty() || vecTouches.empty() || getIsHiding())
        return;
    const int iIndex = getEntryAt(vecTouches[0].x, vecTouches[0].y, nullptr);
    // The old entry fades out only when the cursor moved to another entry or off every entry. The
    // range check matters because the entries may have been rebuilt since the index was stored.
    if(iIndex != myHighlightedIndex && myHighlightedIndex >= 0 && myHighlightedIndex < getNumEntries())
        myEntries[static_cast<size_t>(myHighlightedIndex)].myHighlight.changeAnimation(1.0f, 0.0f, SMenuEntry::HighlightDuration, ClockUi, 0,
                                                                                          nullptr);
    if(iIndex >= 0)
    {
        // Every glide event over an entry starts a fade-in from 0 to 1, even when the cursor stays
        // on the same entry.
        myEntries[static_cast<size_t>(iIndex)].myHighlight.changeAnimation(0.0f, 1.0f, SMenuEntry::HighlightDuration, ClockUi, 0, nullptr);
        if(iIndex != myHighlightedIndex)
        {
            // Submenus follow the cursor only when the top menu allows it. The index is stored
            // before openSubmenu runs. Passing true for bHideOthersWhenNone means gliding onto an
            // entry without a submenu closes other open submenus.
            UIMenuElement* pTop = getTopLevelMenuParent();
            if(pTop && pTop->getDoShowChildrenOnGlide())
            {
                myHighlightedIndex = iIndex;
                openSubmenu(&myEntries[static_cast<size_t>(iIndex)], true, false);
            }
        }
    }
    // The index is set to -1 when the cursor is over no entry.
    myHighlightedIndex = iIndex;
}

void UIMenuElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    if(vecTouches.empty())
        return;
    VeltoCore::TRect2D<float> rcExclusion;
    getSelectionClickExclusionRectangle(rcExclusion);
    // A release inside the exclusion rectangle counts as hitting no entry.
    const int iIndex = getEntryAt(vecTouches[0].x, vecTouches[0].y, &rcExclusion);
    if(iIndex < 0)
        return;
    // A copy: running the entry may rebuild this menu's entries.
    SMenuEntry entry = myEntries[static_cast<size_t>(iIndex)];
    UIMenuElement* pTop = getTopLevelMenuParent();
    if(!entry.mySubmenu.empty())
    {
        // The pointer goes into myEntries, not the copy. openSubmenu returns true when it opened a
        // submenu or found no submenu element, and false when it closed one or failed. That result
        // decides whether later glides over a horizontal bar keep opening submenus.
        const bool bOpened = openSubmenu(&myEntries[static_cast<size_t>(iIndex)], false, true);
        if(pTop)
            pTop->myGlideOpensSubmenus = bOpened;
    }
    else if(!entry.myAction.empty() && entry.myIsEnabled)
    {
        if(pTop)
            pTop->myGlideOpensSubmenus = false;
        executEntry(&entry);
        killHighlightRecursiveUp();
    }
    else
    {
        if(pTop)
            pTop->myGlideOpensSubmenus = false;
        customMenuItemAction(entry.myId.c_str());
        killHighlightRecursiveUp();
    }
    // After running, checkmark entries are looked up again by id, because the list may have been
    // rebuilt. Only an entry that is still found is refreshed.
    if(entry.myIsCheckmarkItem)
    {
        const int iNow = getEntryById(entry.myId.c_str());
        if(SMenuEntry* pEntry = getEntry(iNow))
            refreshEnableStatusFor(pEntry);
    }
}

void UIMenuElement::onFinishHiding()
{
    UIElement::onFinishHiding();
    // Clearing after the hide means a menu that opens again starts with no entry lit.
    killAllHighlights();
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "UIMenuElement::onFinishHiding: on %s\n", getId());
}

// --- Menu slots ------------------------------------------------------------------------------------

bool UIMenuElement::getDoShowChildrenOnGlide()
{
    // Vertical menus always open submenus on glide. A horizontal bar does so only after a click
    // has set myGlideOpensSubmenus.
    return myGlideOpensSubmenus || getBoolProp(PropertyIsVertical);
}

void UIMenuElement::getSelectionClickExclusionRectangle(VeltoCore::TRect2D<float>& rOut)
{
    // A zero size turns off the exclusion in getEntryAt. The x and y are left unset.
    rOut.width = 0.0f;
    rOut.height = 0.0f;
}

void UIMenuElement::customMenuItemAction(const char* /*pcsEntryId*/)
{
}

void UIMenuElement::getAutoScrollingRectangleSizeAndShiftOffsets(VeltoCore::SVector2D& rSizeChange, VeltoCore::SVector2D& rShift)
{
    // By default the scissor rectangle is neither resized nor shifted.
    rSizeChange = VeltoCore::SVector2D(0.0f, 0.0f);
    rShift = VeltoCore::SVector2D(0.0f, 0.0f);
}

bool UIMenuElement::getDoScissorRect() const
{
    // The base menu draws without a scissor, so postRender's scissor branch runs only when a
    // subclass returns true here.
    return false;
}

// --- Chains and submenus ------------------------------------------------------------------------------

UIMenuElement* UIMenuElement::getTopLevelMenuParent()
{
    // Seeding the set with this menu means a chain that comes back to it is also reported. On a
    // loop, the last menu before the repeat is returned. A menu with no parent returns itself, so
    // the result is never null.
    std::set<UIMenuElement*> setSeen{this};
    UIMenuElement* pMenu = this;
    while(UIMenuElement* pParent = pMenu->findParentMenu())
    {
        if(!setSeen.insert(pParent).second)
        {
            menuLogLoop(getId(), pParent->getId());
            break;
        }
        pMenu = pParent;
    }
    return pMenu;
}

UIElement* UIMenuElement::getExtraHidingException() const
{
    UIPlane* pPlane = getUIPlane();
    // An empty id or no plane gives null.
    if(myHidingExceptionId.empty() || !pPlane)
        return nullptr;
    return pPlane->getElementByIdInternal(myHidingExceptionId.c_str(), true, true);
}

void UIMenuElement::getHierarchyChain(UIElement* pElement, std::vector<UIElement*>& rOut)
{
    // A null element gives an empty chain. Otherwise the chain lists this menu and each parent
    // menu up to the top, each followed by its extra hiding exception if it has one.
    // hideAllWithTag is called with this list and the "submenu" tag.
    rOut.clear();
    if(!pElement)
        return;
    std::set<UIMenuElement*> setSeen;
    for(UIMenuElement* pMenu = this; pMenu; pMenu = pMenu->findParentMenu())
    {
        if(!setSeen.insert(pMenu).second)
        {
            menuLogLoop(getId(), pMenu->getId());
            break;
        }
        rOut.push_back(pMenu);
        if(UIElement* pException = pMenu->getExtraHidingException())
            rOut.push_back(pException);
    }
}

void UIMenuElement::hideAllButSelfChain()
{
    UIPlane* pPlane = getUIPlane();
    if(!pPlane)
        return;
    // The scratch member is reused, so no new vector is built on each call.
    getHierarchyChain(this, myHierarchyScratch);
    pPlane->hideAllWithTag("submenu", &myHierarchyScratch, false, pPlane, g_iPlaneHideSubmenusAction, false);
}

bool UIMenuElement::openSubmenu(SMenuEntry* pEntry, bool bHideOthersWhenNone, bool bToggle)
{
    // Returns true when a submenu was opened or the entry names no element that exists. Returns
    // false when the submenu was already open (closing it if bToggle is set) or is not a menu.
    UIPlane* pPlane = getUIPlane();
    if(!pEntry || !pPlane)
        return false;
    // The name is copied: hiding and showing may rebuild this menu's entries.
    std::string strSubmenu(pEntry->mySubmenu);
    UIElement* pSub = getSubmenuForName(strSubmenu.c_str());
    if(!pSub)
    {
        // Gliding onto an entry without a submenu closes the submenus outside this chain. A click,
        // which passes false, leaves them open.
        if(bHideOthersWhenNone)
            hideAllButSelfChain();
        return true;
    }
    if(menuIsShownOrShowing(pSub))
    {
        if(bToggle)
        {
            // The layer name is copied before hideUI runs.
            std::string strLayer(pSub->getStringProp(PropertyLayer));
            pPlane->hideUI(strLayer.c_str(), false, 0.0f);
            pPlane->setHideSubmenusOnRelease(false);
        }
        return false;
    }
    auto* pSubMenu = dynamic_cast<UIMenuElement*>(pSub);
    if(!pSubMenu)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIMenuElement '%s': the submenu '%s' is not a menu; it is not opened\n", getId(),
                               strSubmenu.c_str());
        return false;
    }
    // The submenu is placed before the others are hidden and its layer is shown, so it appears
    // already in position.
    pSubMenu->setupAsSubmenu(this, pEntry);
    getHierarchyChain(pSubMenu, myHierarchyScratch);
    pPlane->hideAllWithTag("submenu", &myHierarchyScratch, false, pPlane, g_iPlaneHideSubmenusAction, false);
    std::string strLayer(pSubMenu->getStringProp(PropertyLayer));
    // The menu's data source is passed on. When there is none, an empty string is passed instead.
    pPlane->showUI(strLayer.c_str(), false, getGenericDataSource() ? getGenericDataSource() : "", nullptr, 4096);
    pPlane->setHideSubmenusOnRelease(false);
    return true;
}

void UIMenuElement::setupAsSubmenu(UIMenuElement* pParent, SMenuEntry* pEntry)
{
    if(!pParent || !pEntry)
        return;
    SUpdateInfo info;
    // Data is updated first, so the box size used for placement reflects the submenu's current
    // entries.
    updateDataRecursive(info);
    VeltoCore::SVector2D svParentCenter;
    float fParentScale = 1.0f;
    pParent->getGlobalPosition(svParentCenter, nullptr, &fParentScale);
    VeltoCore::SVector2D svParentBox;
    pParent->getBoxSize(svParentBox);
    // The parent's top-left is its centre minus half its scaled box, in the same way as
    // getMenuFrame.
    const float fParentLeft = svParentCenter.x - svParentBox.x * fParentScale / 2.0f;
    const float fParentTop = svParentCenter.y - svParentBox.y * fParentScale / 2.0f;
    myParentMenuId = pParent->getId();
    const float fEntryLeft = fParentLeft + pEntry->myX;
    const float fEntryTop = fParentTop + pEntry->myY - pEntry->myHeight / 2.0f;
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    Window* pWindow = getParentWindow();
    const float fWindowW = pWindow ? pWindow->getWidth() : 0.0f;
    const float fWindowH = pWindow ? pWindow->getHeight() : 0.0f;
    VeltoCore::SVector2D svPos;
    if(pParent->getBoolProp(PropertyIsVertical))
    {
        // A vertical parent opens the submenu to the right of the entry. With the entry left at
        // 100, entry width 150 and a box 200 wide, the centre x is 350 minus upToScreen(6). If the
        // right edge would pass the window width, the submenu flips left: 100 − 100 gives 0.
        svPos.x = fEntryLeft + pEntry->myWidth + svBox.x / 2.0f - upToScreen(6.0f);
        svPos.y = fEntryTop + svBox.y / 2.0f - upToScreen(9.0f);
        if(svPos.x + svBox.x / 2.0f > fWindowW)
            svPos.x = fEntryLeft - svBox.x / 2.0f;
        // Only the bottom is clamped to the window height. The top is not checked.
        if(svPos.y + svBox.y / 2.0f > fWindowH)
            svPos.y = fWindowH - svBox.y / 2.0f;
    }
    else
    {
        // A horizontal bar opens the submenu below the entry, with no window clamping.
        svPos.x = fEntryLeft + pEntry->myWidth / 2.0f + svBox.x / 2.0f - upToScreen(10.0f);
        svPos.y = fEntryTop + pEntry->myHeight + svBox.y / 2.0f - upToScreen(4.0f);
    }
    // The submenu's own highlights are cleared so it opens with no entry lit.
    killAllHighlights();
    setMenuPosition(svPos);
}

void UIMenuElement::setMenuPosition(const VeltoCore::SVector2D& svPosition)
{
    VeltoCore::SVector2D svReference(0.0f, 0.0f);
    // A root element's X and Y are relative to the window centre. With an 800×600 window, position
    // (500, 200) is stored as X 100 and Y −100. An element with a parent stores the position
    // unchanged.
    if(!getParentElement())
        if(Window* pWindow = getParentWindow())
            svReference = VeltoCore::SVector2D(pWindow->getWidth() / 2.0f, pWindow->getHeight() / 2.0f);
    setNumProp(PropertyX, svPosition.x - svReference.x);
    setNumProp(PropertyY, svPosition.y - svReference.y);
    // The eval cache is reset so the new X and Y take effect.
    resetEvalCache(true);
}

// --- Running entries -----------------------------------------------------------------------------

void UIMenuElement::executEntry(const SMenuEntry* pEntry)
{
    if(!pEntry)
        return;
    UIPlane* pPlane = getUIPlane();
    // The proxy button carries the entry's action, icon and values to the plane as a left click on
    // a button.
    myProxyButton.setStringProp(PropertyAction, pEntry->myAction.c_str());
    myProxyButton.setStringProp(PropertyImage, pEntry->myIcon.c_str());
    // An entry without a value sends none: what an earlier entry left on the
    // proxy is cleared, never sent again.
    const std::pair<int, const std::string*> aValues[] = {{PropertyActionValue, &pEntry->myActionValue},
                                                           {PropertyActionValue2, &pEntry->myActionValue2},
                                                           {PropertyActionValue3, &pEntry->myActionValue3}};
    for(const auto& rValue : aValues)
    {
        if(!rValue.second->empty())
            myProxyButton.setStringProp(rValue.first, rValue.second->c_str());
        else
            myProxyButton.removeProperty(rValue.first);
    }
    // The menu's own non-empty data source is used first, then its target data source property.
    // Without either, the proxy keeps whatever data source it already had.
    if(getGenericDataSource() && getGenericDataSource()[0])
        myProxyButton.setGenericDataSource(getGenericDataSource());
    else if(doesPropertyExist(PropertyTargetDataSource))
        myProxyButton.setGenericDataSource(getStringProp(PropertyTargetDataSource));
    if(pPlane)
        pPlane->onButtonClicked(&myProxyButton, MouseButtonLeft, false);
}

// --- Drawing ---------------------------------------------------------------------------------------

void UIMenuElement::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
    {
        // Without a cache, only the base render runs.
        UIElement::postRender(svOrigin, fOpacity, fScale);
        return;
    }
    // The opacity given already holds the menu's own; the position and the
    // scale are the ones the hit tests use.
    SMenuFrame frame;
    getMenuFrame(frame);
    const float fO = fOpacity;
    const float fW = frame.myWidth;
    const float fH = frame.myHeight;
    const float fLeft = frame.myLeft;
    const float fTop = frame.myTop;
    const bool bVertical = getBoolProp(PropertyIsVertical);

    bool bScissor = false;
    if(getDoScissorRect())
    {
        VeltoCore::SVector2D svSizeChange;
        VeltoCore::SVector2D svShift;
        getAutoScrollingRectangleSizeAndShiftOffsets(svSizeChange, svShift);
        VeltoCore::TRect2D<float> rcGlobal;
        getGlobalRectangle(rcGlobal);
        RenderUtils::beginScissorRectangle(rcGlobal.x + svShift.x, rcGlobal.y + svShift.y, rcGlobal.width + svSizeChange.x,
                                           rcGlobal.height + svSizeChange.y, pCache);
        bScissor = true;
    }

    std::string strFont(getMenuFontName());
    // When the menu names no font, a fixed default font is used.
    if(strFont.empty())
        strFont = "ftMainFontMed";
    const int iFontSize = static_cast<int>(myFontSize);

    Color clText(0.0f, 0.0f, 0.0f, 1.0f);
    if(doesPropertyExist(PropertyTextColor))
        getAsColor(PropertyTextColor, clText);
    clText.a *= fO;
    Color clSelected(0.0f, 0.0f, 0.0f, 1.0f);
    if(doesPropertyExist(PropertySelectedTextColor))
        getAsColor(PropertySelectedTextColor, clSelected);
    // Selected text takes the normal text's alpha, which already includes the opacity. Its own
    // alpha is ignored.
    clSelected.a = clText.a;
    Color clShadow(0.0f, 0.0f, 0.0f, 0.0f);
    // A shadow is used only when the property exists and reads as a colour.
    const bool bHasShadow = doesPropertyExist(PropertyTextShadowColor) && getAsColor(PropertyTextShadowColor, clShadow);
    clShadow.a *= fO;
    const Color clShortcut(g_fMenuShortcutGrey, g_fMenuShortcutGrey, g_fMenuShortcutGrey, fO);
    // The text offset is an absolute part plus a fraction of the menu size: 0.1 of a 120-wide
    // frame adds 12.
    const VeltoCore::SVector2D svTextOffset(getNumProp(PropertyTextOffsetX) + getNumProp(PropertyTextPercOffsetX) * fW,
                                            getNumProp(PropertyTextOffsetY) + getNumProp(PropertyTextPercOffsetY) * fH);
    const float fSpacing = getCommonHorOffset();
    std::string strCheckmark(getStringProp(PropertyMenuCheckmarkImage));
    TextureManager* pTextures = getTextureManager();
    VeltoCore::SVector2D svPad;
    VeltoCore::SVector2D svHiOffset;
    getHighlightPadding(svPad);
    getHighlightOffset(svHiOffset);

    for(size_t i = 0; i < myEntries.size(); i++)
    {
        SMenuEntry& rEntry = myEntries[i];
        // "__none__" entries are not drawn, but getEntryAt can still hit them.
        if(rEntry.myId == "__none__")
            continue;
        if(rEntry.getIsSeparator())
        {
            // Vertical menus stretch the horizontal separator to the entry width. A 150-wide entry
            // over a 50-pixel texture scales x by 3 times fScale.
            if(bVertical)
            {
                int iRealW = 0;
                int iRealH = 0;
                if(pTextures)
                    pTextures->getTextureRealDims("separatorHorAnim", iRealW, iRealH);
                // An image the texture manager does not know has no width
                // to divide by: no separator is drawn.
                if(iRealW > 0)
                    pCache->addSprite("separatorHorAnim", fLeft + rEntry.myX + rEntry.myWidth / 2.0f + upToScreen(3.0f), fTop + rEntry.myY, fO,
                                      0.0f, rEntry.myWidth / static_cast<float>(iRealW) * fScale, fScale, 1.0f, true, nullptr, false, nullptr);
            }
            else
                pCache->addSprite("separatorVertAnim", fLeft + rEntry.myX + rEntry.myWidth / 2.0f, fTop + rEntry.myY, fO, 0.0f, 1.0f, fScale, 1.0f,
                                  true, nullptr, false, nullptr);
            continue;
        }
        const float fHighlight = rEntry.myHighlight.getValue();
        // Disabled entries never draw a highlight. Lit enabled entries draw their text without a
        // shadow.
        const bool bPlain = fHighlight <= g_fMenuMinHighlight || !rEntry.myIsEnabled;
        const Color* pShadow = (bPlain && bHasShadow) ? &clShadow : nullptr;
        // The highlight goes under the icon and the label: the cache draws in the order
        // things are queued.
        if(!bPlain)
        {
            const float fBaseWidth = bVertical ? fW : rEntry.myWidth;
            const float fCenterX = bVertical ? fLeft + fW / 2.0f : fLeft + rEntry.myX + rEntry.myWidth / 2.0f;
            // The highlight width is bumped so its integer part is even, then floored: 101.3
            // becomes 102.3, which floors to 102.
            float fHw = fBaseWidth + 2.0f * svPad.x;
            if(static_cast<long long>(fHw) % 2 != 0)
                fHw += 1.0f;
            float fHx = fCenterX + svHiOffset.x;
            if(bVertical)
                fHx += 1.0f;
            const float fHy = fTop + rEntry.myY + svHiOffset.y;
            const float fHh = rEntry.myHeight + 2.0f * svPad.y;
            // The highlight's alpha is the highlight value times the opacity, so it fades with the
            // animation.
            pCache->addScalableButton("menuHiAnim", std::floor(fHx), fHy, std::floor(fHw), fHh, fHighlight * fO, nullptr);
        }
        const float fIconFactor = rEntry.myIsEnabled ? 1.0f : g_fMenuDisabledIconFactor;
        // The icon is centred half an icon width in from the entry's left and floored to whole
        // pixels.
        const float fIconX = std::floor(fLeft + rEntry.myX + rEntry.myIconHalfWidth);
        const float fIconY = std::floor(fTop + rEntry.myY);
        if(!rEntry.myIcon.empty())
            pCache->addSprite(rEntry.myIcon.c_str(), fIconX, fIconY, fO * fIconFactor, 0.0f, myIconScale * fScale, 1.0f, true, nullptr);
        // The checkmark goes in the icon slot, so it draws over the icon when both exist.
        if(rEntry.myIsCheckmarkItem && rEntry.myIsChecked && !strCheckmark.empty())
            pCache->addSprite(strCheckmark.c_str(), fIconX, fIconY, fO * fIconFactor, 0.0f, myIconScale * fScale, 1.0f, true, nullptr);

        if(!rEntry.myLabel.empty())
        {
            Color clLabel = clText;
            // The selected colour wins over disabled dimming.
            if(static_cast<int>(i) == mySelectedIndex)
                clLabel = clSelected;
            else if(!rEntry.myIsEnabled)
                clLabel.a *= g_fMenuDisabledTextAlpha;
            pCache->addText(rEntry.myLabel.c_str(), strFont.c_str(), iFontSize, fLeft + rEntry.myX + rEntry.myTextOffset + svTextOffset.x,
                            fTop + rEntry.myY + svTextOffset.y, clLabel, HorAlignLeft, VertAlignCenter, 0.0f, nullptr, pShadow,
                            &getTextShadowOffset(), 0.0f, fScale, true, nullptr, BlendModeNormal, false);
        }
        if(!rEntry.myShortcutText.empty())
        {
            Color clKey = clShortcut;
            if(!rEntry.myIsEnabled)
                clKey.a *= g_fMenuDisabledTextAlpha;
            // Shortcut text is right-aligned at the common spacing in from the menu's right edge,
            // in a fixed grey.
            pCache->addText(rEntry.myShortcutText.c_str(), strFont.c_str(), iFontSize, fLeft + fW - fSpacing, fTop + rEntry.myY + svTextOffset.y, clKey,
                            HorAlignRight, VertAlignCenter, 0.0f, nullptr, pShadow, &getTextShadowOffset(), 0.0f, fScale, true, nullptr,
                            BlendModeNormal, false);
        }
        // Only vertical menus show an arrow for an entry with a submenu.
        if(bVertical && !rEntry.mySubmenu.empty())
            pCache->addSprite("menuArrow", fLeft + fW - fSpacing - upToScreen(2.0f), fTop + rEntry.myY, fO * g_fMenuArrowOpacity, 0.0f, fScale, 1.0f,
                              true, nullptr);
    }
    if(bScissor)
        RenderUtils::endScissorRectangle(pCache);
    // The base postRender runs last, after the scissor has been closed.
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

} // namespace VeltoUI

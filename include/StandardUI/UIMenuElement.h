#pragma once
// The menu control (element type "menu"): a list of entries drawn inside the
// element's own box, stacked top to bottom when PropertyIsVertical is true
// (context menus, submenus, a dropdown's list) and side by side otherwise (a
// menu bar). Entries come from a provider: the menu itself when its class
// implements IMenuContentsProvider, else the provider handed to
// initMenuFrom, else the menu's own PropertyMenuIds and sibling lists.
// Choosing an entry runs its action through a hidden proxy button, as a
// clicked button would; an entry naming a submenu opens that element next
// to it. Menus that opened one another form a chain through their parent
// menu ids; every walk along a chain stops at a menu it has already met, so
// a stale parent id that closes a loop ends the walk (with a log line).
//
// Sources: UIMenuElement.cpp (entries, layout, enable state, shortcuts,
// lookups, removal, visiting) and UIMenuElementInput.cpp (drawing, hit
// tests, highlights, running entries, submenus).

#include <string>
#include <vector>

#include "StandardUI/SMenuEntry.h"
#include "StandardUI/ResourceItemMenuProvider.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIElement.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class IMenuContentsProvider;
class IMenuEnableStatusCallback;
class IMenuVisitor;

class UIMenuElement : public UIElement
{
public:
    UIMenuElement() = default;
    explicit UIMenuElement(UIPlane* pPlane);
    // Deletes the installed enable status callback.
    ~UIMenuElement() override;

    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Element operations --------------------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Builds the entries from the menu's own properties, then the base.
    void postInit() override;
    void onDeallocated() override;
    // Reads every highlight, so that finished fades report their end.
    void onTimerTick(int64_t iTick) override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    // Opens the entry's submenu, or runs it (Part of the input rules in
    // UIMenuElementInput.cpp).
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseEnter(std::vector<STouchInfo>& vecTouches) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onCursorGlideLeave(std::vector<STouchInfo>& vecTouches) override;
    void onCursorGlide(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    // Rebuilds when asked to, refreshes the enable state and the stale
    // shortcut texts.
    void onStartShowing() override;
    void onFinishHiding() override;
    // The entries over the element's own drawing.
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;

    // ---- Menu operations, in slot order ----------------------------------
    // True when the chain's glide flag is set or the menu is vertical.
    virtual bool getDoShowChildrenOnGlide();
    // Places this menu next to the parent's entry.
    virtual void setupAsSubmenu(UIMenuElement* pParent, SMenuEntry* pEntry);
    // A release inside this rectangle chooses nothing; width and height 0
    // here (none).
    virtual void getSelectionClickExclusionRectangle(VeltoCore::TRect2D<float>& rOut);
    // A released entry without an action, or a disabled one; nothing here.
    virtual void customMenuItemAction(const char* pcsEntryId);
    // How the scissor rectangle differs from the menu's box; (0, 0) both.
    virtual void getAutoScrollingRectangleSizeAndShiftOffsets(VeltoCore::SVector2D& rSizeChange, VeltoCore::SVector2D& rShift);
    // Whether the entries are clipped to the box; false here.
    virtual bool getDoScissorRect() const;

    // ---- Building and layout ---------------------------------------------
    // Rebuilds the entries and sizes the menu. fixedWidth > 0 fixes a
    // vertical menu's width; maxHeight > 0 caps its height; maxLabelWidth > 0
    // shortens labels with "...". Returns the full content height of a
    // vertical menu (before the cap), the content width of a horizontal one.
    float initMenuFrom(IMenuContentsProvider* pProvider, float fFixedWidth, float fMaxHeight, float fMaxLabelWidth);
    // PropertyMenuItemSpacing, else 12.5 units.
    float getCommonHorOffset() const;
    void getHighlightPadding(VeltoCore::SVector2D& rOut) const;
    void getHighlightOffset(VeltoCore::SVector2D& rOut) const;

    // ---- Enable state and shortcuts -----------------------------------------
    // Asks the enable status callback about every entry (all enabled and
    // unchecked without one); without bForce nothing for a hidden menu.
    void refreshMenuItemEnabledStatus(bool bForce);
    void refreshEnableStatusFor(SMenuEntry* pEntry);
    // Recomputes every shortcut text when they were marked stale.
    void ensureShortcutsValid();
    // The installed callback, else this menu when it is one, else the first
    // one up the chain of parent menus, else the nearest ancestor that is
    // one; null when none.
    IMenuEnableStatusCallback* getEnableStatusCallback();
    // Takes ownership; the previous one is deleted.
    void setEnableStatusCallback(IMenuEnableStatusCallback* pCallback);

    // ---- Entries -------------------------------------------------------------
    int getNumEntries() const { return static_cast<int>(myEntries.size()); }
    // Null when out of range.
    SMenuEntry* getEntry(int iIndex);
    // The first entry with the id; -1 for null, "" or none.
    int getEntryById(const char* pcsId) const;
    // The first entry naming the submenu; -1 for null, "", "__none__" or none.
    int findSubmenuIndex(const char* pcsName) const;
    // Nothing when out of range.
    void setEntryTag(int iIndex, int iTag);
    // Removes provider item i from the menu's own lists and the entry built
    // from it (when one was: separators collapse and debug-only ids build
    // none); later entries keep their places. Nothing when i is out of the
    // ids' range.
    void removeItem(int iIndex);
    // Visits every entry, each submenu's entries right after the entry
    // naming it; a submenu already visited in this walk is not entered
    // again.
    void iterateOverMenuItems(IMenuVisitor& rVisitor);
    // The plane's element with that id (trie only), else the top-level
    // element of that layer; null when none.
    UIElement* getSubmenuForName(const char* pcsName) const;
    // A menu of the plane that names this one as a submenu; null when none.
    UIMenuElement* getParentMenuElem() const;

    // ---- Chains, submenus and input (UIMenuElementInput.cpp) ---------------------
    UIMenuElement* getTopLevelMenuParent();
    // This menu (and its hiding exception), then each parent menu with its
    // own exception; empty for a null element.
    void getHierarchyChain(UIElement* pElement, std::vector<UIElement*>& rOut);
    // Null when the hiding exception id is empty or names nothing.
    UIElement* getExtraHidingException() const;
    void hideAllButSelfChain();
    // Opens (or with bToggle closes) the entry's submenu; see the source.
    bool openSubmenu(SMenuEntry* pEntry, bool bHideOthersWhenNone, bool bToggle);
    // The menu's top-left lands where its centre would be at the point:
    // PropertyX and PropertyY relative to the parent element, or to the
    // window centre for a top-level menu.
    void setMenuPosition(const VeltoCore::SVector2D& svPosition);
    // Runs the entry's action through the proxy button.
    void executEntry(const SMenuEntry* pEntry);
    // The entry at the window point, -1 for none (separators never).
    int getEntryAt(float fX, float fY, const VeltoCore::TRect2D<float>* pExclusion);
    void killAllHighlights();
    void killHighlightRecursiveUp();

    // ---- State -------------------------------------------------------------------
    int getHighlightedIndex() const { return myHighlightedIndex; }
    int getSelectedIndex() const { return mySelectedIndex; }
    void setSelectedIndex(int iIndex) { mySelectedIndex = iIndex; }
    const std::string& getParentMenuId() const { return myParentMenuId; }
    bool getGlideOpensSubmenus() const { return myGlideOpensSubmenus; }
    void setGlideOpensSubmenus(bool bValue) { myGlideOpensSubmenus = bValue; }
    const std::string& getHidingExceptionId() const { return myHidingExceptionId; }
    void setHidingExceptionId(const char* pcsId) { myHidingExceptionId = pcsId ? pcsId : ""; }
    // The next onStartShowing recomputes the shortcut texts.
    void setShortcutsStale(bool bValue) { myShortcutsStale = bValue; }
    bool getShortcutsStale() const { return myShortcutsStale; }
    // The next onStartShowing rebuilds the entries.
    void setRebuildOnShow(bool bValue) { myRebuildOnShow = bValue; }
    bool getRebuildOnShow() const { return myRebuildOnShow; }
    int getLeftNoIconPadding() const { return myLeftNoIconPadding; }
    float getIconScale() const { return myIconScale; }
    UIButtonElement& getProxyButton() { return myProxyButton; }

    // ---- Main menu notifications ---------------------------------------------------
    // Each reaches the main menu only once the window has built its plane.
    void onMenuChanged();
    void onMenuStatusRefreshed();
    void onMenuShortcutsChanged();

protected:
    // Where the entries are laid: the box's left and top edges in window
    // pixels (the top moved by the extra scroll), its size and the
    // cumulative scale; the same for hit tests and drawing.
    struct SMenuFrame
    {
        float myLeft = 0.0f;
        float myTop = 0.0f;
        float myWidth = 0.0f;
        float myHeight = 0.0f;
        float myScale = 1.0f;
    };
    void getMenuFrame(SMenuFrame& rOut);
    // Sets the entry's enabled and checked state from the callback (all
    // enabled and unchecked without one).
    static void applyEnableStatus(SMenuEntry& rEntry, IMenuEnableStatusCallback* pCallback, const char* pcsDataSource);
    // The parent menu of this one by its id (trie only); null when the id is
    // empty, names nothing or names no menu.
    UIMenuElement* findParentMenu() const;
    bool getIsPlaneReady() const;
    void computeShortcutText(SMenuEntry& rEntry) const;
    // The element's font name as the label drawing uses it.
    const char* getMenuFontName() const;

    std::vector<SMenuEntry> myEntries;
    int myHighlightedIndex = -1;
    UIButtonElement myProxyButton;
    std::string myParentMenuId;
    std::vector<UIElement*> myHierarchyScratch;
    bool myGlideOpensSubmenus = false;
    ResourceItemMenuProvider myOwnProvider;
    IMenuEnableStatusCallback* myEnableStatusCallback = nullptr;
    int myLeftNoIconPadding = 0;
    float myIconScale = 1.0f;
    std::string myHidingExceptionId;
    int mySelectedIndex = -1;
    bool myShortcutsStale = false;
    bool myRebuildOnShow = false;
    // Set while iterateOverMenuItems visits this menu (cycles end there).
    bool myIsBeingVisited = false;
};

} // namespace VeltoUI

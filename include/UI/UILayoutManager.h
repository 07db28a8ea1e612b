#pragma once
// Saved docking layouts. The arrangement of splitters and tab windows under
// a window's docking root is written to a layout file under a name and
// rebuilt later from templates, moving the existing panels into it by id. A
// layout index ("layouts/index.oli") lists the named layouts: the
// application's own (its data files) and the user's (the user files folder,
// where saveLayout writes). "Last Used" is written without an index entry
// and is what loadLayout restores for a null or unknown id.
//
// The docking root of a window is the first direct child of "mainWnd" that
// is a splitter; its child at index 1 is what is saved and restored.
//
// Restoring never loses or strands a panel: the file's tree, the docking
// root and the templates the file needs are checked before anything
// changes, the docking root and the image window (the root's first child)
// keep their places, and panels that nothing in the new tree takes are
// gathered as tabs in the tool area, the part every restore rebuilds (only
// when no template can make a tab window there do they go to the image
// window, with a log line).
//
// Index entries whose file is not a plain file name ("../x", "a/b",
// ".hidden") are refused with a log line: a layout file is always read from
// the layouts folder.
//
// A process-wide singleton that the host drives; nothing in the toolkit
// saves or loads on its own. Save and load take the global lock (they walk
// the windows' element trees).

#include <map>
#include <string>
#include <vector>

#include "UI/SLayoutInfo.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class UIElement;
class UIPlane;
class Window;

class UILayoutManager
{
public:
    using Item = VeltoCore::TResourceItem<int, int>;
    using Collection = VeltoCore::TResourceCollection<int, int>;

    // Made on first use (reading both indexes); lives as long as the process.
    static UILayoutManager* getInstance();
    UILayoutManager(const UILayoutManager&) = delete;
    UILayoutManager& operator=(const UILayoutManager&) = delete;

    // Writes the layout of every window with a docking root to the file
    // (made a usable file name; null is "lastUsed"), and with bAddToIndex an
    // entry "__user__" + name to the user index.
    void saveLayout(const char* pcsName, const char* pcsFile, bool bAddToIndex);
    void saveLastUsedLayout();
    // Restores a layout of myLayouts into the main window (null or an
    // unknown id: the last used one). Nothing changes when the file does
    // not load or holds nothing, when the main window has no docking root,
    // or when a template the layout needs is missing. The file's tree is
    // checked first (see checkLayoutItem); a panel it does not place goes
    // back to the tab window that holds it in the UI collection when that
    // one is in the restored tool area, else to the tool area's first tab
    // window (logged). The tool area (the root's child at index 1) is
    // always what gets restored, so restoring a layout after any other
    // gives back that layout's tree.
    void loadLayout(const char* pcsLayoutId);
    bool getHaveValidLastUsedLayout();
    // "layouts/" + the file (null: "lastUsed") + ".txt".
    void getLayoutPath(const char* pcsFile, std::string& rOut) const;

    // ---- Steps ---------------------------------------------------------------
    void saveWindowLayout(Window* pWindow, Collection& rCollection);
    void saveElementRecursive(UIElement* pElement, int iIndex, Item* pParentItem);
    void loadElementRecursive(UIPlane* pPlane, Item* pItem, UIElement* pParent, std::map<std::string, UIElement*>& rPanels);
    // Panels (by id) and the elements not saved in layouts (in order) under
    // the element; splitters and tab windows are walked into.
    void collectKeyUiElementsRecursive(UIElement* pElement, std::map<std::string, UIElement*>& rPanels, std::vector<UIElement*>& rUnsaved);
    // Snapped splitters, children first, are laid out once at their saved
    // normal position and then snapped again.
    void processAllSplitters(UIElement* pElement);
    // The first tab window without children, depth first; null when none.
    UIElement* getFirstEmptyTabWindow(UIElement* pElement);
    // The docking root of the plane; null when there is none.
    UIElement* getRootUiElement(UIPlane* pPlane);
    // Adds the index items (node "layout") as layouts; an entry with the
    // same id is replaced. Entries naming a file that is not a plain file
    // name are refused with a log line.
    void addFromCollection(Collection& rCollection, bool bIsBuiltIn);
    // Forgets the layouts and reads both indexes again (the user files
    // folder may have changed).
    void reloadIndexes();

    const std::map<std::string, SLayoutInfo>& getLayouts() const { return myLayouts; }
    bool getLayoutChanged() const { return myLayoutChanged; }
    void setLayoutChanged(bool bChanged) { myLayoutChanged = bChanged; }

    // "layouts/index.oli".
    static const char* const IndexPath;
    // Limits on a layout file's tree (docs/dialogs-and-docking.md).
    static constexpr int MaxTreeDepth = 32;
    static constexpr int MaxTreeItems = 4096;

private:
    UILayoutManager();
    // The first tab window under the element, depth first (the element
    // included); null when none.
    UIElement* getFirstTabWindow(UIElement* pElement);
    // Appends the elements as tabs of the tab window; with none, of a new
    // holder in the tool area (see makeToolAreaHolder).
    void gatherAsTabs(UIPlane* pPlane, UIElement* pRoot, UIElement* pTabWindow, const std::vector<UIElement*>& vecElements);
    // A new empty holder in the tool area: the root's child at index 1 when
    // there is none, else beside the tool area in a new stacked splitter.
    // Null when no template allows either.
    UIElement* makeToolAreaHolder(UIPlane* pPlane, UIElement* pRoot);
    // Checks one element item of the layout file and its subtree before the
    // tree changes, and mends in the loaded items what can be mended, each
    // with one log line naming the file and the item: numbers are brought
    // into range (child index 0..siblings - 1, and 1 for the top item, which
    // is always the root's child at index 1; the splitter record as in
    // UISplitterElement.h); items past a splitter's second child, nested
    // deeper than MaxTreeDepth or past MaxTreeItems are dropped, so that
    // their panels are placed as panels the file does not place. False
    // when a template an item needs is missing (nothing can be applied).
    // rItemCount counts the items kept so far (the top item included).
    bool checkLayoutItem(UIPlane* pPlane, Item* pItem, int iDepth, int& rItemCount);
    std::string myLayoutPath;
    std::map<std::string, SLayoutInfo> myLayouts;
    bool myLayoutChanged = false;
};

} // namespace VeltoUI

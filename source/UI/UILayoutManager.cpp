// Saved layouts: the indexes, saving the docking tree of every window, and
// restoring one into the main window without losing a panel.

#include "UI/UILayoutManager.h"

#include <algorithm>
#include <cstring>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "StandardUI/UISplitterElement.h"
#include "StandardUI/UITabWindowElement.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/AppPaths.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

// The same relative path is read once from app data for the built-in index and once from user
// files for the user index.
const char* const UILayoutManager::IndexPath = "layouts/index.oli";

namespace
{
// The folder of all layout files. getLayoutPath joins it, the file name and ".txt".
constexpr const char* g_pcsLayoutsFolder = "layouts";
// File name of the layout written by saveLastUsedLayout, and the one read for a null or unknown
// id.
constexpr const char* g_pcsLastUsedFile = "lastUsed";
constexpr const char* g_pcsLastUsedName = "Last Used";
// Prefixed to a layout name to form the index id of a user layout.
constexpr const char* g_pcsUserLayoutPrefix = "__user__";
// These three are definitions in the plane's UI collection. checkLayoutItem and loadLayout require
// them before anything is rebuilt.
constexpr const char* g_pcsLayoutVertSplitter = "__vertSplitterTemplate__";
constexpr const char* g_pcsLayoutHorSplitter = "__horSplitterTemplate__";
constexpr const char* g_pcsLayoutHolder = "__tabWindowHolderTemplate__";

// The global lock for the length of a save or load.
class LayoutGlobalLock
{
public:
    // The lock is held from construction to destruction, so early returns in saveLayout and
    // loadLayout release it too.
    LayoutGlobalLock() { Application::lockGlobal(); }
    ~LayoutGlobalLock() { Application::unlockGlobal(); }
    LayoutGlobalLock(const LayoutGlobalLock&) = delete;
    LayoutGlobalLock& operator=(const LayoutGlobalLock&) = delete;
};

// Panels moved in keep the visibility they had where they were: the tab
// window shows its active tab again (its first visible one, else the first).
void layoutShowOneTab(UITabWindowElement* pTabs)
{
    // The tab infos are recomputed before switching. A negative active index falls back to tab 0.
    pTabs->recomputeTabInfos();
    if(pTabs->getNumChildren() > 0)
        pTabs->switchToTab(std::max(0, pTabs->getActiveTabIndex()));
}

bool layoutIsContainer(UIElement* pElement)
{
    // Only splitters and tab windows hold layout children; anything else is treated as a panel,
    // saved without its children.
    return dynamic_cast<UISplitterElement*>(pElement) || dynamic_cast<UITabWindowElement*>(pElement);
}

// The tab window under the element (itself included), depth first, for which
// the test holds; null when none.
template<class F>
UIElement* layoutFindTabWindow(UIElement* pElement, const F& fTest)
{
    // Depth-first pre-order: the element is tested before its children, and children are tried in
    // index order.
    if(!pElement)
        return nullptr;
    if(dynamic_cast<UITabWindowElement*>(pElement) && fTest(pElement))
        return pElement;
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pFound = layoutFindTabWindow(pElement->getChildElement(i), fTest))
            return pFound;
    return nullptr;
}

// The tab window that holds the panel in the UI collection, when one of
// that id is under the element (itself included); null otherwise.
UIElement* getDefaultTabWindow(UIElement* pPanel, UIElement* pToolArea)
{
    // The panel's home is the parent of its own definition; tab windows are matched by that
    // parent's id. A missing definition or definition parent gives null.
    UIElement::Item* pDefinition = pPanel->getOwnDefinition();
    UIElement::Item* pHomeDefinition = pDefinition ? pDefinition->getParent() : nullptr;
    if(!pHomeDefinition)
        return nullptr;
    std::string strHome(pHomeDefinition->getId());
    return layoutFindTabWindow(pToolArea, [&](UIElement* pTabs) { return strHome == pTabs->getId(); });
}

// The tab window under the element (itself included) that a saved layout
// marked as the one for elements not saved in layouts.
UIElement* getImageTargetTabWindow(UIElement* pToolArea)
{
    return layoutFindTabWindow(pToolArea, [](UIElement* pTabs) { return pTabs->getBoolProp(PropertySvImageTarget); });
}
} // namespace

UILayoutManager* UILayoutManager::getInstance()
{
    // A function-local static, constructed on first use; its constructor loads both indexes.
    static UILayoutManager theInstance;
    return &theInstance;
}

UILayoutManager::UILayoutManager()
{
    reloadIndexes();
}

void UILayoutManager::reloadIndexes()
{
    // Built-in entries are added first. A user entry with the same id then overwrites the built-in
    // one through map operator[].
    myLayouts.clear();
    Collection builtIn;
    if(builtIn.loadFromFile(IndexPath, VeltoCore::FileSourceAppData))
        addFromCollection(builtIn, true);
    Collection user;
    if(user.loadFromFile(IndexPath, VeltoCore::FileSourceUserFiles))
        addFromCollection(user, false);
}

void UILayoutManager::addFromCollection(Collection& rCollection, bool bIsBuiltIn)
{
    for(int i = 0; i < rCollection.getNumItems(); i++)
    {
        Item* pItem = rCollection.getItem(i);
        // Only items with the node name "layout" become entries.
        if(!pItem || std::strcmp(pItem->getNodeName(), "layout") != 0)
            continue;
        std::string strFile(pItem->getStringProp(PropertySource));
        std::string strChecked(strFile);
        // The check works on a copy. An empty source, or one that ensureIsGoodFileName reports, is
        // logged and not listed.
        if(strFile.empty() || VeltoCore::FileUtils::ensureIsGoodFileName(strChecked))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "UILayoutManager: %s index '%s', layout '%s': the file '%s' is not a plain file name; the layout is not listed.",
                                   bIsBuiltIn ? "built-in" : "user", rCollection.getName().c_str(), pItem->getId(), strFile.c_str());
            continue;
        }
        SLayoutInfo& rInfo = myLayouts[pItem->getId()];
        rInfo.myName = pItem->getStringProp(PropertyName);
        rInfo.myFile = strFile;
        rInfo.myLayoutId = pItem->getId();
        rInfo.myIsBuiltIn = bIsBuiltIn;
    }
}

void UILayoutManager::getLayoutPath(const char* pcsFile, std::string& rOut) const
{
    rOut = g_pcsLayoutsFolder;
    rOut += "/";
    // A null file means the last-used layout. Example: "dark" gives "layouts/dark.txt".
    rOut += pcsFile ? pcsFile : g_pcsLastUsedFile;
    rOut += ".txt";
}

bool UILayoutManager::getHaveValidLastUsedLayout()
{
    // Leaves myLayoutPath set to the last-used path. Only user files are checked.
    getLayoutPath(g_pcsLastUsedFile, myLayoutPath);
    return VeltoCore::FileUtils::doesFileExist(myLayoutPath, VeltoCore::FileSourceUserFiles);
}

void UILayoutManager::saveLastUsedLayout()
{
    // The last-used layout is never added to the index.
    saveLayout(g_pcsLastUsedName, g_pcsLastUsedFile, false);
}

// ==========================================================================
// Saving
// ==========================================================================

void UILayoutManager::saveLayout(const char* pcsName, const char* pcsFile, bool bAddToIndex)
{
    LayoutGlobalLock lock;
    std::string strName(pcsName ? pcsName : "");
    std::string strFile(pcsFile ? pcsFile : g_pcsLastUsedFile);
    // The file name is rewritten by ensureIsGoodFileName and used as it comes back, with no
    // rejection.
    VeltoCore::FileUtils::ensureIsGoodFileName(strFile);
    VeltoCore::FileUtils::createFolderIn(VeltoCore::getCommonAppDataPath().c_str(), g_pcsLayoutsFolder);

    if(bAddToIndex)
    {
        // Example: the name "Wide" gives the id "__user__Wide" before both sanitizers run.
        std::string strId = g_pcsUserLayoutPrefix + strName;
        VeltoCore::FileUtils::ensureIsGoodFileName(strId);
        // The id is also an item id of the index, which keeps only '-'..'z':
        // the entry must be found under the same id once read back.
        VeltoCore::StringUtils::ensureValidForAlphaNumMap(strId);
        Collection index;
        bool bHaveIndex = index.loadFromFile(IndexPath, VeltoCore::FileSourceUserFiles);
        if(!bHaveIndex && VeltoCore::FileUtils::doesFileExist(IndexPath, VeltoCore::FileSourceUserFiles))
        {
            // Writing a fresh index over it would lose the user's other
            // layouts.
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "UILayoutManager::saveLayout: the user index '%s' does not load; '%s' is saved without an index entry.", IndexPath,
                                   strName.c_str());
        }
        else
        {
            if(!bHaveIndex)
                index.clear();
            // Saving under an existing id replaces that entry instead of adding a second one.
            if(Item* pOld = index.getItemById(strId.c_str()))
                index.removeItem(pOld);
            Item* pEntry = index.addItem(strId.c_str(), "layout");
            pEntry->setStringProp(PropertyName, strName.c_str());
            pEntry->setStringProp(PropertySource, strFile.c_str());
            std::string strText;
            index.saveToString(strText);
            VeltoCore::FileUtils::saveToFile(IndexPath, strText, false);
            // The in-memory list is updated directly, without reloading the indexes.
            SLayoutInfo& rInfo = myLayouts[strId];
            rInfo.myName = strName;
            rInfo.myFile = strFile;
            rInfo.myLayoutId = strId;
            rInfo.myIsBuiltIn = false;
        }
    }

    Collection layout;
    // Every managed window is written into one collection, each as its own "window" item.
    for(const auto& [iId, pWindow] : TWindowManager<Window>::getInstance()->getObjects())
        saveWindowLayout(pWindow, layout);
    std::string strText;
    layout.saveToString(strText);
    // The path is computed after the loop because saveWindowLayout reuses myLayoutPath for window
    // item ids.
    getLayoutPath(strFile.c_str(), myLayoutPath);
    VeltoCore::FileUtils::saveToFile(myLayoutPath, strText, false);
}

void UILayoutManager::saveWindowLayout(Window* pWindow, Collection& rCollection)
{
    UIElement* pRoot = pWindow ? getRootUiElement(pWindow->getUIPlane()) : nullptr;
    // Only the root's child at index 1, the tool area, is saved.
    UIElement* pSaved = pRoot ? pRoot->getChildElement(1) : nullptr;
    if(!pSaved)
        return;
    // myLayoutPath doubles as scratch space for the item id: "window" followed by the window id.
    myLayoutPath = "window" + VeltoCore::StringUtils::longNumberToString(pWindow->getWindowId());
    Item* pWindowItem = rCollection.addItem(myLayoutPath.c_str(), "window");
    saveElementRecursive(pSaved, 1, pWindowItem);
}

void UILayoutManager::saveElementRecursive(UIElement* pElement, int iIndex, Item* pParentItem)
{
    // An element not flagged for saving is skipped together with its whole subtree.
    if(!pElement || !pParentItem || !pElement->getSaveInLayout())
        return;
    Item* pItem = pParentItem->addChildAndSetId(pElement->getId());
    pItem->setNodeName("elem");
    pItem->setStringProp(PropertyElemType, pElement->getStringProp(PropertyElemType));
    // The element's position under its parent. loadElementRecursive re-inserts it at this index
    // after checkLayoutItem has checked it.
    pItem->setNumProp(PropertySvChildIndex, static_cast<float>(iIndex));
    if(auto* pSplitter = dynamic_cast<UISplitterElement*>(pElement))
        pSplitter->saveCoreInfoInto(pItem);
    else if(dynamic_cast<UITabWindowElement*>(pElement))
    {
        bool bAnySaved = false;
        for(int i = 0; i < pElement->getNumChildren() && !bAnySaved; i++)
            if(UIElement* pChild = pElement->getChildElement(i))
                bAnySaved = pChild->getSaveInLayout();
        // A tab window none of whose children are saved (for example an empty one) is marked 1.
        // loadLayout puts the unsaved elements back there.
        pItem->setNumProp(PropertySvImageTarget, bAnySaved ? 0.0f : 1.0f);
    }
    // A panel is written as a leaf; its children are not recorded.
    if(!layoutIsContainer(pElement))
        return;
    for(int i = 0; i < pElement->getNumChildren(); i++)
        saveElementRecursive(pElement->getChildElement(i), i, pItem);
}

// ==========================================================================
// Loading
// ==========================================================================

UIElement* UILayoutManager::getRootUiElement(UIPlane* pPlane)
{
    return pPlane ? pPlane->getDockingRoot() : nullptr;
}

bool UILayoutManager::checkLayoutItem(UIPlane* pPlane, Item* pItem, int iDepth, int& rItemCount)
{
    // The prefix of every message this check logs.
    std::string strWhere = "UILayoutManager: " + myLayoutPath + ", " + VeltoCore::CheckedNumber::describeItem(pItem);
    // The top item is the root's child at index 1 whatever the file says:
    // at 0 it would push the image window out of its place.
    Item* pParentItem = pItem->getParent();
    bool bIsTop = iDepth == 0;
    // At the top the index range is exactly 1. Below the top it is 0 to siblings - 1, with
    // fallback 0. Example: the third of three children saved with index 7 is checked against 0..2.
    // The checked value is written back for loadElementRecursive.
    double dSiblings = bIsTop ? 1.0 : static_cast<double>(pParentItem->getNumChildren());
    VeltoCore::SNumberLimits limIndex{ bIsTop ? 1.0 : 0.0, bIsTop ? 1.0 : dSiblings - 1.0, bIsTop ? 1.0 : 0.0 };
    double dIndex = pItem->doesPropertyExist(PropertySvChildIndex) ? pItem->getNumProp(PropertySvChildIndex) : limIndex.myFallback;
    pItem->setNumProp(PropertySvChildIndex,
                      static_cast<float>(VeltoCore::CheckedNumber::checkInt(dIndex, limIndex, strWhere.c_str(), "PropertySvChildIndex")));

    // Splitters need the template for their orientation, and tab windows need the holder. Any
    // other type is a panel and needs none.
    const char* pcsType = pItem->getStringProp(PropertyElemType);
    bool bIsSplitter = std::strcmp(pcsType, "splitter") == 0;
    const char* pcsNeeded = nullptr;
    if(bIsSplitter)
        pcsNeeded = pItem->getBoolProp(PropertyIsVertical) ? g_pcsLayoutVertSplitter : g_pcsLayoutHorSplitter;
    else if(std::strcmp(pcsType, "tabWindow") == 0)
        pcsNeeded = g_pcsLayoutHolder;
    if(pcsNeeded && !pPlane->getHasDefinition(pcsNeeded))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "UILayoutManager::loadLayout: the collection has no '%s' for '%s'; the layout stays as it is.",
                               pcsNeeded, pItem->getId());
        // A false return travels up through the recursion, so loadLayout stops before it changes
        // anything.
        return false;
    }
    if(bIsSplitter)
    {
        // The record the splitter reads, in its ranges; a missing field is
        // left for the splitter to report.
        struct SField
        {
            int myKey;
            const char* myName;
            // Bound by reference to the shared limits, not copied.
            const VeltoCore::SNumberLimits& myLimits;
            bool myIsInteger;
        };
        const SField aFields[] = {
            { PropertySvSplitterPercPos, "PropertySvSplitterPercPos", g_limSplitterPosition, false },
            { PropertySvSplitterSnapState, "PropertySvSplitterSnapState", g_limSplitterSnapState, true },
            { PropertySvSplitterSavedNormalPos, "PropertySvSplitterSavedNormalPos", g_limSplitterSavedPosition, false },
            { PropertySvSplitterFixedChildIndex, "PropertySvSplitterFixedChildIndex", g_limSplitterFixedChild, true },
        };
        for(const SField& rField : aFields)
        {
            if(!pItem->doesPropertyExist(rField.myKey))
                continue;
            double dValue = pItem->getNumProp(rField.myKey);
            // Integer fields go through checkInt and the others through checkFloat. The checked
            // value replaces the stored one.
            float fChecked = rField.myIsInteger
                                 ? static_cast<float>(VeltoCore::CheckedNumber::checkInt(dValue, rField.myLimits, strWhere.c_str(), rField.myName))
                                 : VeltoCore::CheckedNumber::checkFloat(dValue, rField.myLimits, strWhere.c_str(), rField.myName);
            pItem->setNumProp(rField.myKey, fChecked);
        }
    }

    // What cannot be placed is dropped from the loaded file, so that the
    // panels in it are placed as panels the file does not place.
    int iKeep = pItem->getNumChildren();
    const char* pcsWhy = nullptr;
    // Child items are dropped under a panel (pcsNeeded null), at the depth limit, and beyond the
    // first two of a splitter. The total cap is applied afterwards and can lower iKeep further.
    // Example: three slots left and five children gives three.
    if(iKeep > 0 && !pcsNeeded)
    {
        iKeep = 0;
        pcsWhy = "a panel holds no layout items";
    }
    else if(iKeep > 0 && iDepth + 1 >= MaxTreeDepth)
    {
        iKeep = 0;
        pcsWhy = "the tree nests too deep";
    }
    else if(bIsSplitter && iKeep > 2)
    {
        iKeep = 2;
        pcsWhy = "a splitter holds two children";
    }
    if(rItemCount + iKeep > MaxTreeItems)
    {
        iKeep = std::max(0, MaxTreeItems - rItemCount);
        pcsWhy = "the layout holds too many items";
    }
    // rItemCount is the running total for the whole tree, shared across the recursion.
    rItemCount += iKeep;
    if(iKeep < pItem->getNumChildren())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "%s: %d of its %d child items are left out (%s); their panels are placed as unplaced ones.",
                               strWhere.c_str(), pItem->getNumChildren() - iKeep, pItem->getNumChildren(), pcsWhy);
        // Children are deleted from the end, so the first iKeep keep their file order.
        while(pItem->getNumChildren() > iKeep)
            pItem->deleteChild(pItem->getChild(pItem->getNumChildren() - 1), true);
    }
    for(int i = 0; i < pItem->getNumChildren(); i++)
        if(!checkLayoutItem(pPlane, pItem->getChild(i), iDepth + 1, rItemCount))
            return false;
    return true;
}

void UILayoutManager::loadLayout(const char* pcsLayoutId)
{
    LayoutGlobalLock lock;
    std::string strFile(g_pcsLastUsedFile);
    VeltoCore::FileSourceType eSource = VeltoCore::FileSourceUserFiles;
    // A null or unknown id falls back to the last-used file in user files. Built-in layouts are
    // read from app data.
    auto itLayout = pcsLayoutId ? myLayouts.find(pcsLayoutId) : myLayouts.end();
    if(itLayout != myLayouts.end())
    {
        strFile = itLayout->second.myFile;
        eSource = itLayout->second.myIsBuiltIn ? VeltoCore::FileSourceAppData : VeltoCore::FileSourceUserFiles;
    }
    getLayoutPath(strFile.c_str(), myLayoutPath);
    Collection layout;
    // A missing or empty file leaves the window unchanged.
    if(!layout.loadFromFile(myLayoutPath.c_str(), eSource) || layout.getNumItems() == 0)
        return;
    // Only the first window item is read, and it is applied only to the main window.
    Item* pWindowItem = layout.getItem(0);
    Window* pMainWindow = TWindowManager<Window>::getInstance()->getMainWindow();
    UIPlane* pPlane = pMainWindow ? pMainWindow->getUIPlane() : nullptr;
    UIElement* pRoot = getRootUiElement(pPlane);
    if(!pRoot)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UILayoutManager::loadLayout: the main window has no docking root; '%s' is not applied.",
                               myLayoutPath.c_str());
        return;
    }
    // Checked before anything changes: a missing template must not leave
    // the panels detached.
    if(!pPlane->getHasDefinition(g_pcsLayoutHolder))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "UILayoutManager::loadLayout: the collection has no '%s'; '%s' is not applied.",
                               g_pcsLayoutHolder, myLayoutPath.c_str());
        return;
    }
    if(pWindowItem->getNumChildren() > 1)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UILayoutManager::loadLayout: %s, window item '%s' holds %d trees; only the first is restored.",
                               myLayoutPath.c_str(), pWindowItem->getId(), pWindowItem->getNumChildren());
    Item* pTreeItem = pWindowItem->getNumChildren() > 0 ? pWindowItem->getChild(0) : nullptr;
    // The top item counts as the first.
    int iItemCount = 1;
    // The whole tree is checked, and oversized parts are trimmed, before any panel is detached.
    if(pTreeItem && !checkLayoutItem(pPlane, pTreeItem, 0, iItemCount))
        return;

    // Panels by id and unsaved elements are collected from the old tool area, detached with
    // deleteChild(..., false), and re-parented below.
    std::map<std::string, UIElement*> mapPanels;
    std::vector<UIElement*> vecUnsaved;
    UIElement* pOld = pRoot->getChildElement(1);
    collectKeyUiElementsRecursive(pOld, mapPanels, vecUnsaved);
    for(auto& [strId, pPanel] : mapPanels)
        if(UIElement* pParent = pPanel->getParentElement())
            pParent->deleteChild(pPanel, false);
    for(UIElement* pElement : vecUnsaved)
        if(UIElement* pParent = pElement->getParentElement())
            pParent->deleteChild(pElement, false);
    // The old tool area is removed from the plane only while it is still the root's child.
    if(pOld && pOld->getParentElement() == pRoot)
        pPlane->deleteElement(pOld);

    if(pTreeItem)
    {
        // Every panel the file places is erased from mapPanels, so what remains afterwards is the
        // panels the file does not place.
        loadElementRecursive(pPlane, pTreeItem, pRoot, mapPanels);
        pRoot->adjustToScreen();
        // Runs after adjustToScreen, so snapped splitters are settled against the new sizes.
        processAllSplitters(pRoot);
    }

    // Everything below goes into the tool area, the only part a later
    // restore collects from: a panel put anywhere else would never come back.
    if(!mapPanels.empty())
    {
        for(auto& [strId, pPanel] : mapPanels)
        {
            // Tried in order: the tab window named after the panel's home definition, the first
            // tab window of the tool area, then a newly made holder. Panels go one at a time, so a
            // holder made for one panel is found by getFirstTabWindow for the next.
            UIElement* pHome = getDefaultTabWindow(pPanel, pRoot->getChildElement(1));
            if(!pHome)
                pHome = getFirstTabWindow(pRoot->getChildElement(1));
            if(!pHome)
                pHome = makeToolAreaHolder(pPlane, pRoot);
            VeltoCore::Logger::log(VeltoCore::LogLevelInfo, "UILayoutManager::loadLayout: %s does not place '%s'; it goes to '%s'.",
                                   myLayoutPath.c_str(), strId.c_str(), pHome ? pHome->getId() : "(no tab window)");
            gatherAsTabs(pPlane, pRoot, pHome, { pPanel });
        }
    }
    if(!vecUnsaved.empty())
    {
        UIElement* pToolArea = pRoot->getChildElement(1);
        // Tried in order: the marked image target, the tool area itself when it is an empty tab
        // window, its first empty tab window, then its first tab window. gatherAsTabs makes a
        // holder if all of these fail.
        UIElement* pTarget = getImageTargetTabWindow(pToolArea);
        if(!pTarget)
            pTarget = dynamic_cast<UITabWindowElement*>(pToolArea) && pToolArea->getNumChildren() == 0 ? pToolArea : getFirstEmptyTabWindow(pToolArea);
        if(!pTarget)
            pTarget = getFirstTabWindow(pToolArea);
        gatherAsTabs(pPlane, pRoot, pTarget, vecUnsaved);
    }
    // The tool area stays, if only as an empty tab window that tabs can be
    // docked back into.
    if(!pRoot->getChildElement(1))
        makeToolAreaHolder(pPlane, pRoot);
    myLayoutChanged = true;
}

// Without a tool area, a holder is created at index 1 of the root. Otherwise the tool area is
// split stacked and the holder goes to index 1 of the new splitter. Null when the split fails or
// the result is not a tab window.
UIElement* UILayoutManager::makeToolAreaHolder(UIPlane* pPlane, UIElement* pRoot)
{
    UIElement* pToolArea = pRoot->getChildElement(1);
    if(!pToolArea)
        return dynamic_cast<UITabWindowElement*>(pPlane->addNewElement(g_pcsLayoutHolder, pRoot, 1, nullptr));
    UISplitterElement* pSplitter = pToolArea->split(DirectionStacked, 0);
    return pSplitter ? dynamic_cast<UITabWindowElement*>(pPlane->addNewElement(g_pcsLayoutHolder, pSplitter, 1, nullptr)) : nullptr;
}

void UILayoutManager::gatherAsTabs(UIPlane* pPlane, UIElement* pRoot, UIElement* pTabWindow, const std::vector<UIElement*>& vecElements)
{
    // Fallbacks: a new holder, then any tab window under the root, then the root itself at the end
    // of its children.
    if(!pTabWindow)
        pTabWindow = makeToolAreaHolder(pPlane, pRoot);
    if(!pTabWindow)
    {
        // No template makes a holder: the image window takes them rather
        // than lose them.
        pTabWindow = getFirstTabWindow(pRoot);
        for(UIElement* pElement : vecElements)
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UILayoutManager::loadLayout: no tab window of the tool area takes '%s'; it goes to '%s'.",
                                   pElement->getId(), pTabWindow ? pTabWindow->getId() : pRoot->getId());
        if(!pTabWindow)
        {
            for(UIElement* pElement : vecElements)
                pRoot->parentExistingElement(pElement, -1);
            return;
        }
    }
    for(UIElement* pElement : vecElements)
        pTabWindow->parentExistingElement(pElement, -1);
    layoutShowOneTab(static_cast<UITabWindowElement*>(pTabWindow));
    pTabWindow->adjustToScreen();
}

// Splitters and tab windows are created from templates, with the splitter's record loaded into it.
// A panel is moved from rPanels by id and erased from the map so that it is placed once. An
// unknown panel id is ignored. Children of panel items are never visited.
void UILayoutManager::loadElementRecursive(UIPlane* pPlane, Item* pItem, UIElement* pParent, std::map<std::string, UIElement*>& rPanels)
{
    if(!pPlane || !pItem || !pParent)
        return;
    // The index was checked with the file (checkLayoutItem); the plain
    // conversion only keeps a caller that skipped the check defined.
    int iIndex = VeltoCore::CheckedNumber::toInt(pItem->getNumProp(PropertySvChildIndex), VeltoCore::g_limSmallIndex);
    std::string strId(pItem->getId());
    const char* pcsType = pItem->getStringProp(PropertyElemType);
    UIElement* pNew = nullptr;
    if(std::strcmp(pcsType, "splitter") == 0)
    {
        const char* pcsTemplate = pItem->getBoolProp(PropertyIsVertical) ? g_pcsLayoutVertSplitter : g_pcsLayoutHorSplitter;
        pNew = pPlane->addNewElement(pcsTemplate, pParent, iIndex, strId.c_str());
        if(auto* pSplitter = dynamic_cast<UISplitterElement*>(pNew))
            pSplitter->loadCoreInfoFrom(pItem);
    }
    else if(std::strcmp(pcsType, "tabWindow") == 0)
    {
        pNew = pPlane->addNewElement(g_pcsLayoutHolder, pParent, iIndex, strId.c_str());
        // Where the unsaved elements go back after loading.
        if(pNew && pItem->getNumProp(PropertySvImageTarget) == 1.0f)
            pNew->setBoolProp(PropertySvImageTarget, true);
    }
    else
    {
        auto itPanel = rPanels.find(strId);
        if(itPanel != rPanels.end())
        {
            pParent->parentExistingElement(itPanel->second, iIndex);
            rPanels.erase(itPanel);
        }
        return;
    }
    if(!pNew)
        return;
    for(int i = 0; i < pItem->getNumChildren(); i++)
        loadElementRecursive(pPlane, pItem->getChild(i), pNew, rPanels);
    // One tab is shown only after all children are in place.
    if(auto* pTabs = dynamic_cast<UITabWindowElement*>(pNew))
        layoutShowOneTab(pTabs);
}

void UILayoutManager::collectKeyUiElementsRecursive(UIElement* pElement, std::map<std::string, UIElement*>& rPanels,
                                                    std::vector<UIElement*>& rUnsaved)
{
    if(!pElement)
        return;
    // An unsaved element is gathered with its subtree intact and is not searched further.
    if(!pElement->getSaveInLayout())
    {
        rUnsaved.push_back(pElement);
        return;
    }
    // Containers are searched but not collected, because the layout rebuilds them.
    if(layoutIsContainer(pElement))
    {
        for(int i = 0; i < pElement->getNumChildren(); i++)
            collectKeyUiElementsRecursive(pElement->getChildElement(i), rPanels, rUnsaved);
        return;
    }
    // Two panels with one id cannot both be placed by id: the second is
    // gathered with the unsaved elements rather than dropped.
    if(!rPanels.emplace(pElement->getId(), pElement).second)
        rUnsaved.push_back(pElement);
}

void UILayoutManager::processAllSplitters(UIElement* pElement)
{
    if(!pElement)
        return;
    // Post-order: inner splitters are settled before the splitters that contain them.
    for(int i = 0; i < pElement->getNumChildren(); i++)
        processAllSplitters(pElement->getChildElement(i));
    auto* pSplitter = dynamic_cast<UISplitterElement*>(pElement);
    // Only splitters whose snap state is not ssNormal are adjusted, with myIsRestoringLayout set
    // around adjustToScreen, and then notified through onSnapStateChanged.
    if(!pSplitter || pSplitter->getSnapState() == ssNormal)
        return;
    pSplitter->myIsRestoringLayout = true;
    pSplitter->adjustToScreen();
    pSplitter->myIsRestoringLayout = false;
    pSplitter->onSnapStateChanged();
}

// The element itself is not tested, only its descendants in pre-order. loadLayout tests the tool
// area itself separately.
UIElement* UILayoutManager::getFirstEmptyTabWindow(UIElement* pElement)
{
    if(!pElement)
        return nullptr;
    for(int i = 0; i < pElement->getNumChildren(); i++)
    {
        UIElement* pChild = pElement->getChildElement(i);
        if(dynamic_cast<UITabWindowElement*>(pChild) && pChild->getNumChildren() == 0)
            return pChild;
        if(UIElement* pFound = getFirstEmptyTabWindow(pChild))
            return pFound;
    }
    return nullptr;
}

UIElement* UILayoutManager::getFirstTabWindow(UIElement* pElement)
{
    // Accepts any tab window, so the element itself is returned when it is a tab window.
    return layoutFindTabWindow(pElement, [](UIElement*) { return true; });
}

} // namespace VeltoUI

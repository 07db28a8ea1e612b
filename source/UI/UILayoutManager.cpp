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
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

const char* const UILayoutManager::IndexPath = "layouts/index.oli";

namespace
{
constexpr const char* g_pcsLayoutsFolder = "layouts";
constexpr const char* g_pcsLastUsedFile = "lastUsed";
constexpr const char* g_pcsLastUsedName = "Last Used";
constexpr const char* g_pcsUserLayoutPrefix = "__user__";
constexpr const char* g_pcsLayoutVertSplitter = "__vertSplitterTemplate__";
constexpr const char* g_pcsLayoutHorSplitter = "__horSplitterTemplate__";
constexpr const char* g_pcsLayoutHolder = "__tabWindowHolderTemplate__";

// The global lock for the length of a save or load.
class LayoutGlobalLock
{
public:
    LayoutGlobalLock() { Application::lockGlobal(); }
    ~LayoutGlobalLock() { Application::unlockGlobal(); }
    LayoutGlobalLock(const LayoutGlobalLock&) = delete;
    LayoutGlobalLock& operator=(const LayoutGlobalLock&) = delete;
};

// Panels moved in keep the visibility they had where they were: the tab
// window shows its active tab again (its first visible one, else the first).
void layoutShowOneTab(UITabWindowElement* pTabs)
{
    pTabs->recomputeTabInfos();
    if(pTabs->getNumChildren() > 0)
        pTabs->switchToTab(std::max(0, pTabs->getActiveTabIndex()));
}

bool layoutIsContainer(UIElement* pElement)
{
    return dynamic_cast<UISplitterElement*>(pElement) || dynamic_cast<UITabWindowElement*>(pElement);
}
} // namespace

UILayoutManager* UILayoutManager::getInstance()
{
    static UILayoutManager theInstance;
    return &theInstance;
}

UILayoutManager::UILayoutManager()
{
    reloadIndexes();
}

void UILayoutManager::reloadIndexes()
{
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
        if(!pItem || std::strcmp(pItem->getNodeName(), "layout") != 0)
            continue;
        std::string strFile(pItem->getStringProp(PropertySource));
        std::string strChecked(strFile);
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
    rOut += pcsFile ? pcsFile : g_pcsLastUsedFile;
    rOut += ".txt";
}

bool UILayoutManager::getHaveValidLastUsedLayout()
{
    getLayoutPath(g_pcsLastUsedFile, myLayoutPath);
    return VeltoCore::FileUtils::doesFileExist(myLayoutPath, VeltoCore::FileSourceUserFiles);
}

void UILayoutManager::saveLastUsedLayout()
{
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
    VeltoCore::FileUtils::ensureIsGoodFileName(strFile);
    VeltoCore::FileUtils::createFolderIn(VeltoCore::getCommonAppDataPath().c_str(), g_pcsLayoutsFolder);

    if(bAddToIndex)
    {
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
            if(Item* pOld = index.getItemById(strId.c_str()))
                index.removeItem(pOld);
            Item* pEntry = index.addItem(strId.c_str(), "layout");
            pEntry->setStringProp(PropertyName, strName.c_str());
            pEntry->setStringProp(PropertySource, strFile.c_str());
            std::string strText;
            index.saveToString(strText);
            VeltoCore::FileUtils::saveToFile(IndexPath, strText, false);
            SLayoutInfo& rInfo = myLayouts[strId];
            rInfo.myName = strName;
            rInfo.myFile = strFile;
            rInfo.myLayoutId = strId;
            rInfo.myIsBuiltIn = false;
        }
    }

    Collection layout;
    for(const auto& [iId, pWindow] : TWindowManager<Window>::getInstance()->getObjects())
        saveWindowLayout(pWindow, layout);
    std::string strText;
    layout.saveToString(strText);
    getLayoutPath(strFile.c_str(), myLayoutPath);
    VeltoCore::FileUtils::saveToFile(myLayoutPath, strText, false);
}

void UILayoutManager::saveWindowLayout(Window* pWindow, Collection& rCollection)
{
    UIElement* pRoot = pWindow ? getRootUiElement(pWindow->getUIPlane()) : nullptr;
    UIElement* pSaved = pRoot ? pRoot->getChildElement(1) : nullptr;
    if(!pSaved)
        return;
    myLayoutPath = "window" + VeltoCore::StringUtils::longNumberToString(pWindow->getWindowId());
    Item* pWindowItem = rCollection.addItem(myLayoutPath.c_str(), "window");
    saveElementRecursive(pSaved, 1, pWindowItem);
}

void UILayoutManager::saveElementRecursive(UIElement* pElement, int iIndex, Item* pParentItem)
{
    if(!pElement || !pParentItem || !pElement->getSaveInLayout())
        return;
    Item* pItem = pParentItem->addChildAndSetId(pElement->getId());
    pItem->setNodeName("elem");
    pItem->setStringProp(PropertyElemType, pElement->getStringProp(PropertyElemType));
    pItem->setNumProp(PropertySvChildIndex, static_cast<float>(iIndex));
    if(auto* pSplitter = dynamic_cast<UISplitterElement*>(pElement))
        pSplitter->saveCoreInfoInto(pItem);
    else if(dynamic_cast<UITabWindowElement*>(pElement))
    {
        bool bAnySaved = false;
        for(int i = 0; i < pElement->getNumChildren() && !bAnySaved; i++)
            if(UIElement* pChild = pElement->getChildElement(i))
                bAnySaved = pChild->getSaveInLayout();
        pItem->setNumProp(PropertySvImageTarget, bAnySaved ? 0.0f : 1.0f);
    }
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
    UIElement* pMain = pPlane ? pPlane->getElementByIdInternal("mainWnd", true, false) : nullptr;
    if(!pMain)
        return nullptr;
    for(int i = 0; i < pMain->getNumChildren(); i++)
        if(auto* pSplitter = dynamic_cast<UISplitterElement*>(pMain->getChildElement(i)))
            return pSplitter;
    return nullptr;
}

bool UILayoutManager::getHaveTemplatesFor(UIPlane* pPlane, const Item* pItem)
{
    const char* pcsNeeded = nullptr;
    const char* pcsType = pItem->getStringProp(PropertyElemType);
    if(std::strcmp(pcsType, "splitter") == 0)
        pcsNeeded = pItem->getBoolProp(PropertyIsVertical) ? g_pcsLayoutVertSplitter : g_pcsLayoutHorSplitter;
    else if(std::strcmp(pcsType, "tabWindow") == 0)
        pcsNeeded = g_pcsLayoutHolder;
    if(pcsNeeded && !pPlane->getHasDefinition(pcsNeeded))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "UILayoutManager::loadLayout: the collection has no '%s' for '%s'; the layout stays as it is.",
                               pcsNeeded, pItem->getId());
        return false;
    }
    for(int i = 0; i < pItem->getNumChildren(); i++)
        if(!getHaveTemplatesFor(pPlane, pItem->getChild(i)))
            return false;
    return true;
}

void UILayoutManager::loadLayout(const char* pcsLayoutId)
{
    LayoutGlobalLock lock;
    std::string strFile(g_pcsLastUsedFile);
    VeltoCore::FileSourceType eSource = VeltoCore::FileSourceUserFiles;
    auto itLayout = pcsLayoutId ? myLayouts.find(pcsLayoutId) : myLayouts.end();
    if(itLayout != myLayouts.end())
    {
        strFile = itLayout->second.myFile;
        eSource = itLayout->second.myIsBuiltIn ? VeltoCore::FileSourceAppData : VeltoCore::FileSourceUserFiles;
    }
    getLayoutPath(strFile.c_str(), myLayoutPath);
    Collection layout;
    if(!layout.loadFromFile(myLayoutPath.c_str(), eSource) || layout.getNumItems() == 0)
        return;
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
    Item* pTreeItem = pWindowItem->getNumChildren() > 0 ? pWindowItem->getChild(0) : nullptr;
    if(pTreeItem && !getHaveTemplatesFor(pPlane, pTreeItem))
        return;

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
    if(pOld && pOld->getParentElement() == pRoot)
        pPlane->deleteElement(pOld);

    if(pTreeItem)
    {
        loadElementRecursive(pPlane, pTreeItem, pRoot, mapPanels);
        pRoot->adjustToScreen();
        processAllSplitters(pRoot);
    }

    if(!mapPanels.empty())
    {
        std::vector<UIElement*> vecLeft;
        for(auto& [strId, pPanel] : mapPanels)
            vecLeft.push_back(pPanel);
        gatherAsTabs(pPlane, pRoot, getFirstTabWindow(pRoot), vecLeft);
    }
    if(!vecUnsaved.empty())
    {
        UIElement* pTarget = dynamic_cast<UITabWindowElement*>(pRoot->findChildByPropertyValue(PropertySvImageTarget, true));
        if(!pTarget)
            pTarget = getFirstEmptyTabWindow(pRoot);
        if(!pTarget)
            pTarget = getFirstTabWindow(pRoot);
        gatherAsTabs(pPlane, pRoot, pTarget, vecUnsaved);
    }
    myLayoutChanged = true;
}

void UILayoutManager::gatherAsTabs(UIPlane* pPlane, UIElement* pRoot, UIElement* pTabWindow, const std::vector<UIElement*>& vecElements)
{
    if(!pTabWindow)
    {
        if(UIElement* pSplitter = getFirstSplitterBelow(pRoot))
            pTabWindow = dynamic_cast<UITabWindowElement*>(pPlane->addNewElement(g_pcsLayoutHolder, pSplitter, 0, nullptr));
    }
    if(!pTabWindow)
    {
        // Nothing can hold them as tabs: they stay in the tree rather than
        // go.
        for(UIElement* pElement : vecElements)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UILayoutManager::loadLayout: no tab window takes '%s'; it goes back under '%s'.",
                                   pElement->getId(), pRoot->getId());
            pRoot->parentExistingElement(pElement, -1);
        }
        return;
    }
    for(UIElement* pElement : vecElements)
        pTabWindow->parentExistingElement(pElement, -1);
    layoutShowOneTab(static_cast<UITabWindowElement*>(pTabWindow));
    pTabWindow->adjustToScreen();
}

void UILayoutManager::loadElementRecursive(UIPlane* pPlane, Item* pItem, UIElement* pParent, std::map<std::string, UIElement*>& rPanels)
{
    if(!pPlane || !pItem || !pParent)
        return;
    int iIndex = pItem->doesPropertyExist(PropertySvChildIndex) ? static_cast<int>(pItem->getNumProp(PropertySvChildIndex)) : 0;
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
    if(auto* pTabs = dynamic_cast<UITabWindowElement*>(pNew))
        layoutShowOneTab(pTabs);
}

void UILayoutManager::collectKeyUiElementsRecursive(UIElement* pElement, std::map<std::string, UIElement*>& rPanels,
                                                    std::vector<UIElement*>& rUnsaved)
{
    if(!pElement)
        return;
    if(!pElement->getSaveInLayout())
    {
        rUnsaved.push_back(pElement);
        return;
    }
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
    for(int i = 0; i < pElement->getNumChildren(); i++)
        processAllSplitters(pElement->getChildElement(i));
    auto* pSplitter = dynamic_cast<UISplitterElement*>(pElement);
    if(!pSplitter || pSplitter->getSnapState() == ssNormal)
        return;
    pSplitter->myIsRestoringLayout = true;
    pSplitter->adjustToScreen();
    pSplitter->myIsRestoringLayout = false;
    pSplitter->onSnapStateChanged();
}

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
    if(!pElement)
        return nullptr;
    if(dynamic_cast<UITabWindowElement*>(pElement))
        return pElement;
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pFound = getFirstTabWindow(pElement->getChildElement(i)))
            return pFound;
    return nullptr;
}

UIElement* UILayoutManager::getFirstSplitterBelow(UIElement* pElement)
{
    if(!pElement)
        return nullptr;
    for(int i = 0; i < pElement->getNumChildren(); i++)
    {
        UIElement* pChild = pElement->getChildElement(i);
        if(dynamic_cast<UISplitterElement*>(pChild))
            return pChild;
        if(UIElement* pFound = getFirstSplitterBelow(pChild))
            return pFound;
    }
    return nullptr;
}

} // namespace VeltoUI

#pragma once
// What the saved-layout fuzz target does with one input, shared with the
// test that replays every kept reproducer (tests/app/FuzzReproducersTest.cpp).
//
// The input is a layout file, optionally followed by a form feed and a user
// layout index. A docking window (the image window beside a tool area of two
// tab windows, one holding an element that layouts do not save) restores the
// first four layouts the index lists, then the file as "Last Used" twice,
// runs a tick, saves and restores what it shows, and finally restores its
// original layout. The strict mode checks the promises of a restore after
// each one: every panel is in the tree exactly once, the image window keeps
// the docking root's first place with its one panel, the tool area exists,
// no splitter holds more than two children; what is shown restores as it
// is; and the original layout gives back the original tree.

#include "FuzzAppReaders.h"

#include "App/Application.h"
#include "App/Window.h"
#include "StandardUI/UISplitterElement.h"
#include "StandardUI/UITabWindowElement.h"
#include "UI/UIAllocator.h"
#include "UI/UILayoutManager.h"

#include <filesystem>
#include <map>

namespace VeltoFuzz
{

// An element that saved layouts leave out (an image view, say).
class FuzzUnsavedPanel : public VeltoUI::UIElement
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateSelf(VeltoUI::UIPlane* pPlane) { return new FuzzUnsavedPanel(pPlane); }
    bool getSaveInLayout() override { return false; }
};

// The docking window's UI collection (made once).
inline int fuzzLayoutCollectionId()
{
    static int theId = -1;
    if(theId >= 0)
        return theId;
    VeltoUI::Application::getInstance()->getUIAllocator()->registerConstructor("fuzzUnsavedPanel", &FuzzUnsavedPanel::allocateSelf);
    char acPath[] = "/tmp/velto-fuzz-layout-ui-XXXXXX";
    int iFile = mkstemp(acPath);
    if(iFile >= 0)
        close(iFile);
    fuzzWriteFile(acPath,
                  "<resources>"
                  "<_defaults for=\"static\" PropertyElemType=\"static\"/>"
                  "<_defaults for=\"splitter\" PropertyElemType=\"splitter\"/>"
                  "<_defaults for=\"tabWindow\" PropertyElemType=\"tabWindow\" PropertyTabWindowParms=\"['img', 'img', 'img', 'img']\"/>"
                  "<static id=\"mainWnd\" PropertyLayer=\"main\" PropertyWidth=\"800\" PropertyHeight=\"600\">"
                  "<splitter id=\"toolSplitter\" PropertyIsVertical=\"true\" PropertyWidth=\"800\" PropertyHeight=\"600\" PropertySplitterPos=\"0.5\">"
                  "<tabWindow id=\"mainImageParentWindow\"><static id=\"imagePanel\"/></tabWindow>"
                  "<splitter id=\"toolStack\" PropertySplitterPos=\"0.5\">"
                  "<tabWindow id=\"toolsTop\"><static id=\"layersPanel\"/><static id=\"brushesPanel\"/></tabWindow>"
                  "<tabWindow id=\"toolsBottom\"><static id=\"historyPanel\"/>"
                  "<static id=\"canvasView\" PropertyElemType=\"fuzzUnsavedPanel\"/></tabWindow>"
                  "</splitter></splitter></static>"
                  "<splitter id=\"__vertSplitterTemplate__\" PropertyLayer=\"dockTemplates\" PropertyIsVertical=\"true\"/>"
                  "<splitter id=\"__horSplitterTemplate__\" PropertyLayer=\"dockTemplates\"/>"
                  "<tabWindow id=\"__tabWindowHolderTemplate__\" PropertyLayer=\"dockTemplates\"/>"
                  "</resources>");
    theId = VeltoCore::ResourceManager::getInstance()->addCollection(acPath, true, VeltoCore::CollectionRoleUI, nullptr);
    return theId;
}

// Splitters as "V(...)" or "H(...)", tab windows as "[...]", others by id;
// elements that layouts do not save are left out (a restore gathers them
// in a tab window of its choice).
inline std::string fuzzDockTree(VeltoUI::UIElement* pElement)
{
    if(!pElement)
        return "null";
    auto* pSplitter = dynamic_cast<VeltoUI::UISplitterElement*>(pElement);
    bool bTabs = dynamic_cast<VeltoUI::UITabWindowElement*>(pElement) != nullptr;
    if(!pSplitter && !bTabs)
        return pElement->getId();
    std::string strOut = pSplitter ? (pSplitter->getIsVertical() ? "V(" : "H(") : "[";
    const char* pcsComma = "";
    for(int i = 0; i < pElement->getNumChildren(); i++)
    {
        VeltoUI::UIElement* pChild = pElement->getChildElement(i);
        if(pChild && !pChild->getSaveInLayout())
            continue;
        strOut += pcsComma;
        strOut += fuzzDockTree(pChild);
        pcsComma = ",";
    }
    return strOut + (pSplitter ? ")" : "]");
}

// How often each panel occurs under the element; false when a splitter
// there holds more than two children.
inline bool fuzzCountPanels(VeltoUI::UIElement* pElement, std::map<VeltoUI::UIElement*, int>& rCounts)
{
    if(!pElement)
        return true;
    auto it = rCounts.find(pElement);
    if(it != rCounts.end())
        it->second++;
    if(dynamic_cast<VeltoUI::UISplitterElement*>(pElement) && pElement->getNumChildren() > 2)
        return false;
    bool bOk = true;
    for(int i = 0; i < pElement->getNumChildren(); i++)
        bOk = fuzzCountPanels(pElement->getChildElement(i), rCounts) && bOk;
    return bOk;
}

// The promises of a restore (see the top of this file).
inline bool fuzzLayoutKept(VeltoUI::UIPlane* pPlane, const std::vector<VeltoUI::UIElement*>& vecPanels)
{
    VeltoUI::UIElement* pRoot = pPlane->getDockingRoot();
    VeltoUI::UIElement* pImage = pRoot ? pRoot->getChildElement(0) : nullptr;
    if(!pRoot || !pImage || std::string(pImage->getId()) != "mainImageParentWindow" || !pRoot->getChildElement(1))
        return false;
    if(pImage->getNumChildren() != 1 || pImage->getChildElement(0) != vecPanels[0])
        return false;
    std::map<VeltoUI::UIElement*, int> mapCounts;
    for(VeltoUI::UIElement* pPanel : vecPanels)
        mapCounts[pPanel] = 0;
    if(!fuzzCountPanels(pPlane->getElementByIdInternal("mainWnd", true, false), mapCounts))
        return false;
    for(const auto& [pPanel, iCount] : mapCounts)
        if(iCount != 1)
            return false;
    return true;
}

// One input (see the top of this file), with the user files folder
// (VELTOUI_USER_DIR) at strUserFolder; an OpenGL context must be current.
inline bool fuzzLayoutFiles(std::string_view svInput, const std::string& strUserFolder, bool bStrict)
{
    static const char* const thePanelIds[] = { "imagePanel", "layersPanel", "brushesPanel", "historyPanel", "canvasView" };
    size_t iSplit = svInput.find('\f');
    std::string_view svLayout = svInput.substr(0, iSplit);
    std::string strIndex = iSplit == std::string_view::npos
                               ? std::string("<resources><layout id=\"fuzz\" PropertyName=\"'Fuzz\" PropertySource=\"'fuzz\"/></resources>")
                               : std::string(svInput.substr(iSplit + 1));
    std::filesystem::create_directories(strUserFolder + "/layouts");
    fuzzWriteFile(strUserFolder + "/layouts/fuzz.txt", svLayout);
    fuzzWriteFile(strUserFolder + "/layouts/lastUsed.txt", svLayout);
    fuzzWriteFile(strUserFolder + "/" + VeltoUI::UILayoutManager::IndexPath, strIndex);

    VeltoUI::UILayoutManager* pLayouts = VeltoUI::UILayoutManager::getInstance();
    bool bKept = true;
    {
        auto pWindow = std::make_unique<VeltoUI::Window>(800, 600, true);
        pWindow->finishPrelimInit(fuzzLayoutCollectionId(), nullptr);
        fuzzRegisterTextures(pWindow->getTextureManager());
        pWindow->onWindowSizeChanged(800, 600);
        VeltoUI::UIPlane* pPlane = pWindow->getUIPlane();
        pPlane->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
        std::vector<VeltoUI::UIElement*> vecPanels;
        for(const char* pcsId : thePanelIds)
            vecPanels.push_back(pPlane->getElementByIdInternal(pcsId, true, false));
        const std::string strOriginal = fuzzDockTree(pPlane->getDockingRoot());
        pLayouts->saveLayout("Original", "fuzzOriginal", false);

        pLayouts->reloadIndexes();
        std::vector<std::string> vecIds;
        for(const auto& [strId, rInfo] : pLayouts->getLayouts())
            if(vecIds.size() < 4)
                vecIds.push_back(strId);
        vecIds.emplace_back("no such layout");
        vecIds.emplace_back("no such layout");
        for(const std::string& strId : vecIds)
        {
            pLayouts->loadLayout(strId.c_str());
            bKept = bKept && (!bStrict || fuzzLayoutKept(pPlane, vecPanels));
        }
        // A tick without input (a click could close a tab, which is no
        // fault) runs the queued deletions. Drawing is left to the UI
        // target: a new window's first frame makes its atlas pages, which
        // would cost most of the time here.
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        bKept = bKept && (!bStrict || fuzzLayoutKept(pPlane, vecPanels));

        // What is on screen saves and restores as it is.
        pLayouts->saveLastUsedLayout();
        const std::string strShown = fuzzDockTree(pPlane->getDockingRoot());
        pLayouts->loadLayout(nullptr);
        bKept = bKept && (!bStrict || fuzzDockTree(pPlane->getDockingRoot()) == strShown);

        // The original, the way back from any layout.
        fuzzWriteFile(strUserFolder + "/layouts/lastUsed.txt", fuzzReadFile(strUserFolder + "/layouts/fuzzOriginal.txt"));
        pLayouts->loadLayout(nullptr);
        bKept = bKept && (!bStrict || (fuzzLayoutKept(pPlane, vecPanels) && fuzzDockTree(pPlane->getDockingRoot()) == strOriginal));
    }
    pLayouts->reloadIndexes();
    return bKept;
}

} // namespace VeltoFuzz

/*
 * Routes colour requests either to the desktop's colour panel or to the toolkit's own picker,
 * depending on a user setting. It also builds the platform's open, folder and save panels from
 * extension and description lists. The native colour panel answers later through a callback that
 * finds the asking window again by id and updates the named swatch under the global lock. The open
 * and save paths share one extension normaliser. Each chosen path is bookmarked, and a chosen
 * folder in a file panel is expanded to its files.
 */
#include <cstring>

#include "App/Application.h"
#include "App/FormatsManager.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Platform/Panels.h"
#include "StandardUI/UIColorSwatch.h"
#include "UI/UIPlane.h"
#include "VeltoCore/BookmarkManager.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PathUtils.h"
#include "osx/OpenPanelCommon.h"

namespace VeltoUI
{

namespace
{
bool panelsIsNoneText(const char* pcsText)
{
    // A null pointer, an empty string and the literal "__none__" all count as no text.
    return !pcsText || !pcsText[0] || std::strcmp(pcsText, "__none__") == 0;
}
} // namespace

// Name of the swatch asked for by the most recent native panel request; each request overwrites
// it.
std::string Application::theColorUiElemName;

void Application::getColorFromColorPicker(VeltoCore::TColor<float, 1>& rColor, const char* pcsElemName, long long iSourceWindowId,
                                          VeltoCore::TColor<float, 1>& /*rImmediate*/)
{
    // The desktop's panel only when the user's settings ask for it; the
    // toolkit's own picker window otherwise, opened by the main window's
    // plane (the asking window's when there is no main window).
    if(!SettingsCollection::getInstance()->getSettingsItem()->getBoolProp(PropertySetUseNativeColorPicker))
    {
        TWindowManager<Window>* pRegistry = TWindowManager<Window>::getInstance();
        // The main window is preferred even when another window asked; the asking window is used
        // only when there is no main window.
        Window* pOpener = pRegistry->getMainWindow() ? pRegistry->getMainWindow() : pRegistry->getWindowById(iSourceWindowId);
        if(UIPlane* pPlane = pOpener ? pOpener->getUIPlane() : nullptr)
            pPlane->showColorPicker(rColor, pcsElemName, iSourceWindowId);
        else
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "No window to open the colour picker for '%s' (asked by window %lld); no colour is asked.",
                                   pcsElemName ? pcsElemName : "", iSourceWindowId);
        return;
    }
    // Null becomes an empty name, which later skips the swatch lookup.
    theColorUiElemName = pcsElemName ? pcsElemName : "";
    Platform::SPanelRequest request;
    request.myKind = Platform::PanelKindColor;
    request.myColor.myRed = rColor.r;
    request.myColor.myGreen = rColor.g;
    request.myColor.myBlue = rColor.b;
    // The panel is always opened opaque; the caller's alpha is ignored, and the answer is built
    // with alpha 1 too.
    request.myColor.myAlpha = 1.0f;
    // The swatch is named when the panel opens: another request may change
    // the name before this one is answered.
    std::string strSwatch = theColorUiElemName;
    // The callback captures the window id and the swatch name by value, so it holds no pointer
    // that the window's closing could leave dangling.
    Platform::Panels::showColorPanel(request, [iSourceWindowId, strSwatch](const Platform::SColorRGBA& rChosen) {
        Application::lockGlobal();
        // The window is looked up again because it may have closed while the panel was open; if it
        // has, the answer is dropped.
        if(Window* pWindow = TWindowManager<Window>::getInstance()->getWindowById(iSourceWindowId))
        {
            VeltoCore::TColor<float, 1> colChosen(rChosen.myRed, rChosen.myGreen, rChosen.myBlue, 1.0f);
            UIPlane* pPlane = pWindow->getUIPlane();
            UIElement* pElement = pPlane && !strSwatch.empty() ? pPlane->getElementByIdInternal(strSwatch.c_str(), true, false) : nullptr;
            // If the element is not a colour swatch, no swatch changes, but the window is still
            // told of the new colour.
            if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pElement))
                pSwatch->changeColorFromUI(colChosen, true);
            pWindow->onAcceptNewColorFromPicker(colChosen);
        }
        Application::unlockGlobal();
    });
}

// Strips a leading "*." or "." from each entry; for example "*.png" gives "png" and ".jpg" gives
// "jpg". Any entry that reduces to "*" or to nothing empties the output and stops, which means no
// filter at all.
void gNormalizePanelExtensions(const std::vector<std::string>& vecIn, std::vector<std::string>& rOut)
{
    rOut.clear();
    for(const std::string& strEntry : vecIn)
    {
        std::string strExt = strEntry;
        if(strExt.rfind("*.", 0) == 0)
            strExt.erase(0, 2);
        else if(strExt.rfind('.', 0) == 0)
            strExt.erase(0, 1);
        if(strExt == "*" || strExt.empty())
        {
            // One entry that allows everything makes the whole filter moot.
            rOut.clear();
            return;
        }
        rOut.push_back(strExt);
    }
}

bool gShowOpenFileDialogCommon(const char* pcsInitialFolder, bool bAllowMultiple, std::vector<std::string>& rPaths,
                               std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions,
                               bool bCanChooseDirectories, bool bCanChooseFiles, FormatsManager* pManager)
{
    rPaths.clear();
    Platform::SPanelRequest request;
    // A panel that cannot choose files becomes a folder panel.
    request.myKind = bCanChooseFiles ? Platform::PanelKindOpen : Platform::PanelKindFolder;
    request.myAllowMultiple = bAllowMultiple;
    request.myCanChooseFolders = bCanChooseDirectories;
    if(!panelsIsNoneText(pcsInitialFolder))
        request.myInitialPath = pcsInitialFolder;

    std::vector<std::string> vecTypes;
    // The caller's lists are used only when both are non-empty. Otherwise the manager supplies
    // openable extensions but no descriptions.
    if(!rExtensions.empty() && !rDescriptions.empty())
    {
        vecTypes = rExtensions;
        request.myDescriptions = rDescriptions;
    }
    else if(pManager)
        pManager->getExtensionsList(true, IFormatEntry::FlagCanOpen, vecTypes, false);
    // A folder-only panel gets no extension filter, even when extensions were given.
    if(bCanChooseFiles)
        gNormalizePanelExtensions(vecTypes, request.myExtensions);
    // Descriptions are sent only alongside a filter.
    if(request.myExtensions.empty())
        request.myDescriptions.clear();

    std::vector<std::string> vecChosen;
    if(Platform::Panels::runFilePanel(request, vecChosen) != Platform::PanelResultChosen)
        return false;

    for(const std::string& strPath : vecChosen)
    {
        if(strPath.empty())
            continue;
        VeltoCore::BookmarkManager::addBookmark(strPath);
        // A folder chosen in a file panel adds the files it lists, followed by the folder's own
        // path.
        if(bCanChooseFiles && VeltoCore::FileUtils::doesFolderExist(strPath))
            VeltoCore::FileUtils::listFilesOf(strPath.c_str(), rPaths, false, false);
        rPaths.push_back(strPath);
    }
    // Choosing only empty paths counts as no choice.
    return !rPaths.empty();
}

bool Application::showOpenFileDialog(const char* pcsInitialFolder, bool bAllowMultiple, std::vector<std::string>& rPaths,
                                     std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions,
                                     FormatsManager* pManager, bool bAllowFolders)
{
    return gShowOpenFileDialogCommon(pcsInitialFolder, bAllowMultiple, rPaths, rExtensions, rDescriptions, bAllowFolders, true,
                                     pManager);
}

bool Application::showOpenFolderDialog(const char* pcsInitialPath, std::vector<std::string>& rPaths)
{
    std::string strFolder;
    if(!panelsIsNoneText(pcsInitialPath))
        strFolder = VeltoCore::PathUtils::extractPathFromFullFilename(pcsInitialPath);
    std::vector<std::string> vecNoExtensions;
    std::vector<std::string> vecNoDescriptions;
    return gShowOpenFileDialogCommon(strFolder.empty() ? nullptr : strFolder.c_str(), true, rPaths, vecNoExtensions,
                                     vecNoDescriptions, true, false, nullptr);
}

// Returns 0 when the user cancels or nothing is chosen, 1 when the chosen path can be written, and
// 2 when it cannot, with rErrorText set.
int Application::showSaveFileDialog(std::string& rPath, std::string& rErrorText, std::vector<std::string>& rExtensions,
                                    std::vector<std::string>& rDescriptions, FormatsManager* pManager)
{
    rErrorText.clear();
    Platform::SPanelRequest request;
    request.myKind = Platform::PanelKindSave;

    std::vector<std::string> vecTypes;
    if(!rExtensions.empty() && !rDescriptions.empty())
    {
        vecTypes = rExtensions;
        request.myDescriptions = rDescriptions;
    }
    else if(pManager)
    {
        pManager->getExtensionsList(false, IFormatEntry::FlagCanSave, vecTypes, false);
        pManager->getDescriptionsList(false, IFormatEntry::FlagCanSave, request.myDescriptions, false);
    }
    gNormalizePanelExtensions(vecTypes, request.myExtensions);
    if(request.myExtensions.empty())
        request.myDescriptions.clear();

    // An empty path proposes "Untitled". A folder without a trailing slash gets one, so a folder
    // of "docs" and a name of "b.txt" give "docs/b.txt".
    const std::string strProposed = rPath.empty() ? std::string("Untitled") : rPath;
    const std::string strName = VeltoCore::PathUtils::extractPureFileNameFromPath(strProposed);
    std::string strFolder = VeltoCore::PathUtils::extractPathFromFullFilename(strProposed);
    if(!strFolder.empty() && strFolder.back() != '/')
        strFolder += '/';
    request.myInitialPath = strFolder + strName;

    std::vector<std::string> vecChosen;
    if(Platform::Panels::runFilePanel(request, vecChosen) != Platform::PanelResultChosen)
        return 0;
    if(vecChosen.empty() || vecChosen.front().empty())
        return 0;
    // rPath takes the chosen path before the write check, so a result of 2 still reports where the
    // user pointed.
    rPath = vecChosen.front();
    if(VeltoCore::FileUtils::canAccessFileForWriting(rPath.c_str()))
    {
        VeltoCore::BookmarkManager::addBookmark(rPath);
        return 1;
    }
    rErrorText = "Cannot access file at this location.";
    VeltoCore::Logger::log(3, "Save panel: %s cannot be written\n", rPath.c_str());
    return 2;
}

} // namespace VeltoUI

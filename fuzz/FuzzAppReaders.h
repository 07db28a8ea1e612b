#pragma once
// What the toolkit's fuzz targets do with one input, shared with the test
// that replays every kept reproducer (tests/app/FuzzReproducersTest.cpp).
// Each answers false when the input broke a rule the reader promises;
// crashes, undefined behaviour and leaks are caught by the sanitizers.

#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/Window.h"
#include "Platform/ImageDecoder.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "Rendering/TextureManager.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "UI/UIPlane.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceManager.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoFuzz
{

inline bool fuzzWriteFile(const std::string& strPath, std::string_view svBytes)
{
    std::ofstream rOut(strPath, std::ios::binary | std::ios::trunc);
    rOut.write(svBytes.data(), static_cast<std::streamsize>(svBytes.size()));
    return static_cast<bool>(rOut);
}

inline std::string fuzzReadFile(const std::string& strPath)
{
    std::ifstream rIn(strPath, std::ios::binary);
    std::ostringstream rText;
    rText << rIn.rdbuf();
    return rText.str();
}

// The bytes as an image file: they decode or fail cleanly, and a decoded
// image holds exactly width x height RGBA pixels. 2048 keeps one decode
// within a few megabytes.
inline bool fuzzPngBytes(std::string_view svBytes, const std::string& strScratchPath)
{
    if(!fuzzWriteFile(strScratchPath, svBytes))
        return true;
    Platform::SImageRGBA imgDecoded;
    bool bDecoded = Platform::ImageDecoder::decodeFile(strScratchPath.c_str(), imgDecoded, 2048);
    std::remove(strScratchPath.c_str());
    return !bDecoded ||
           imgDecoded.myPixels.size() == static_cast<size_t>(imgDecoded.myWidth) * static_cast<size_t>(imgDecoded.myHeight) * 4;
}

// The bytes after the first become settings.txt, shortcuts.txt or
// startup_settings.txt (by the first byte) in the user folder
// (VELTOUI_USER_DIR) and load as at start. A file that does not load must
// stay as it was.
inline bool fuzzUserFile(std::string_view svInput, const std::string& strUserFolder)
{
    if(svInput.empty())
        return true;
    static const char* const aFiles[] = { "settings.txt", "shortcuts.txt", "startup_settings.txt" };
    int iFile = static_cast<unsigned char>(svInput[0]) % 3;
    std::string_view svText = svInput.substr(1);
    std::string strPath = strUserFolder + "/" + aFiles[iFile];
    if(!fuzzWriteFile(strPath, svText))
        return true;
    bool bLoaded = true;
    if(iFile == 0)
    {
        VeltoUI::SettingsCollection* pSettings = VeltoUI::SettingsCollection::getInstance();
        bLoaded = pSettings->reload();
        pSettings->save();
    }
    else if(iFile == 1)
    {
        VeltoUI::KeyManager* pKeys = VeltoUI::KeyManager::getInstance();
        pKeys->loadDefaults();
        bLoaded = pKeys->load(nullptr) && !pKeys->getIsFileProtected();
        pKeys->mapKey('z', true, false, false);
        pKeys->save(nullptr);
    }
    else
    {
        VeltoUI::SettingsCollection::unloadStartupSettings();
        VeltoUI::SettingsCollection::getStartupSettings();
        VeltoUI::SettingsCollection::saveStartupSettings();
    }
    bool bKept = bLoaded || fuzzReadFile(strPath) == svText;
    std::remove(strPath.c_str());
    return bKept;
}

// A UI collection the fuzz inputs load into (made once, from an empty file).
inline int fuzzUiCollectionId()
{
    static int theId = -1;
    if(theId >= 0)
        return theId;
    char acPath[] = "/tmp/velto-fuzz-ui-XXXXXX";
    int iFile = mkstemp(acPath);
    if(iFile >= 0)
        close(iFile);
    theId = VeltoCore::ResourceManager::getInstance()->addCollection(acPath, true, VeltoCore::CollectionRoleUI, nullptr);
    std::remove(acPath);
    return theId;
}

// Textures the fuzzed elements can name: "img" (one 8 x 8 image) and
// "sheet" (an atlas of four 4 x 4 frames), written once to a folder of
// their own.
inline void fuzzRegisterTextures(VeltoUI::TextureManager* pTextures)
{
    static std::string theFolder;
    static VeltoCore::TResourceCollection<int, int> theTextures;
    if(theFolder.empty())
    {
        char acTemplate[] = "/tmp/velto-fuzz-textures-XXXXXX";
        const char* pcsMade = mkdtemp(acTemplate);
        theFolder = pcsMade ? pcsMade : "/tmp";
        Platform::SImageRGBA imgImage;
        imgImage.myWidth = 8;
        imgImage.myHeight = 8;
        imgImage.myPixels.assign(8 * 8 * 4, 200);
        Platform::PngWriter::writeFile((theFolder + "/img.png").c_str(), imgImage);
        Platform::PngWriter::writeFile((theFolder + "/sheet.png").c_str(), imgImage);
        theTextures.loadFromString("<resources><anim id='img' PropertyFile='img'/>"
                                   "<anim id='sheet' PropertyFile='sheet' PropertyFrameWidth='4' PropertyFrameHeight='4' PropertyLastFrame='4'/>"
                                   "</resources>",
                                   "fuzz textures");
    }
    if(pTextures)
        pTextures->initFromCollection(&theTextures, theFolder.c_str(), nullptr);
}

// One frame of an 800 x 600 window: a tick with a press, drag, release,
// glide, wheel and key at the point, then drawing.
inline void fuzzUiFrame(VeltoUI::Window* pWindow, float fX, float fY, int iKey)
{
    pWindow->onTimerTickBegin();
    std::vector<VeltoUI::STouchInfo> vecTouches(1);
    vecTouches[0].x = fX;
    vecTouches[0].y = fY;
    pWindow->onTouchDown(vecTouches, VeltoUI::MouseButtonLeft);
    vecTouches[0].x = fX + 7.0f;
    pWindow->onTouchMove(vecTouches);
    pWindow->onTouchUp(vecTouches);
    pWindow->onCursorGlide(vecTouches);
    VeltoCore::SVector2D svWheel(fX, fY);
    pWindow->onMouseWheel(svWheel, 1.0f);
    pWindow->onKeyDown(iKey, false, false, false, false);
    pWindow->onKeyUp(iKey, false, false, false, false);
    pWindow->onTimerTickEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(800, 600);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
}

// The bytes as a UI collection, built into an 800 x 600 window (an OpenGL
// context must be current) that shows the layer "main" and those of its
// first top-level elements and runs three frames with input.
inline bool fuzzUiCollection(std::string_view svText)
{
    VeltoCore::TResourceCollection<int, int>* pCollection = VeltoCore::ResourceManager::getInstance()->getCollection(fuzzUiCollectionId());
    if(!pCollection || !pCollection->loadFromString(svText, "fuzz"))
        return true;
    {
        auto pWindow = std::make_unique<VeltoUI::Window>(800, 600, true);
        pWindow->finishPrelimInit(fuzzUiCollectionId(), nullptr);
        fuzzRegisterTextures(pWindow->getTextureManager());
        if(VeltoUI::UIPlane* pPlane = pWindow->getUIPlane())
        {
            std::vector<std::string> vecLayers{ "main" };
            for(VeltoUI::UIElement* pElement : pPlane->getTopLevelElements())
                if(vecLayers.size() < 8)
                    vecLayers.emplace_back(pElement->getStringProp(VeltoUI::PropertyLayer));
            for(const std::string& strLayer : vecLayers)
                pPlane->showUI(strLayer.c_str(), true, nullptr, nullptr, VeltoCore::PropertyNone);
        }
        fuzzUiFrame(pWindow.get(), 400.0f, 300.0f, '\t');
        fuzzUiFrame(pWindow.get(), 120.0f, 80.0f, 'a');
        fuzzUiFrame(pWindow.get(), 700.0f, 500.0f, '\r');
    }
    pCollection->loadFromString("<resources/>", "empty");
    return true;
}

} // namespace VeltoFuzz

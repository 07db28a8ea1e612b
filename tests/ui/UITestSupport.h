#pragma once
// What the element tree tests share: the UI fixture collections of
// tests/fixtures/ui (added to the resource manager once per program), and a
// fixture that builds windows from them with the headless OpenGL context
// current, so that everything a window owns is made and freed with a context.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"
#include "support/GLTestContext.h"

namespace VeltoTest
{

// The collection id of a fixture file of tests/fixtures/ui.
inline int uiFixtureCollection(const char* pcsFile)
{
    static std::map<std::string, int> theIds;
    auto it = theIds.find(pcsFile);
    if(it != theIds.end())
        return it->second;
    std::string strPath = std::string(VELTO_FIXTURES_DIR "/ui/") + pcsFile;
    int iId = VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    theIds[pcsFile] = iId;
    return iId;
}

class UITest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(useGLContext(800, 600)); }
    void TearDown() override
    {
        // Newest first, while the context is current.
        while(!myWindows.empty())
            myWindows.pop_back();
    }

    // A window of 800 x 600 with its plane built from the fixture file.
    template<class W = VeltoUI::Window>
    W* makeWindow(const char* pcsFixture, bool bIsMainWindow = true)
    {
        auto pWindow = std::make_unique<W>(800, 600, bIsMainWindow);
        W* pRaw = pWindow.get();
        myWindows.push_back(std::move(pWindow));
        pRaw->finishPrelimInit(pcsFixture ? uiFixtureCollection(pcsFixture) : -1, nullptr);
        return pRaw;
    }

    // The element with the id (trie, then the slow search) in the newest
    // window's plane.
    VeltoUI::UIElement* element(const char* pcsId) const
    {
        return plane()->getElementByIdInternal(pcsId, true, true);
    }
    VeltoUI::UIPlane* plane() const { return myWindows.back()->getUIPlane(); }

    std::vector<std::unique_ptr<VeltoUI::Window>> myWindows;
};

// A UITest whose fonts collection is the DejaVu fixture while a test runs,
// for tests that draw or measure text.
class UIFontTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        ASSERT_TRUE(VeltoCore::ResourceManager::getInstance()->setCollectionSource(
            VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath));
    }
    void TearDown() override
    {
        UITest::TearDown();
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(VeltoUI::ResourceFonts, "ResourceFonts.xml",
                                                                      VeltoCore::FileSourceAppData);
    }
};

// The host's draw step: the window's view, y down from the top, blend mode
// 0, then the window's render pass, read back.
inline Platform::SImageRGBA renderWindowFrame(VeltoUI::Window* pWindow)
{
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(static_cast<int>(pWindow->getWidth()), static_cast<int>(pWindow->getHeight()));
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
    Platform::SImageRGBA imgFrame;
    EXPECT_TRUE(readFrame(imgFrame));
    return imgFrame;
}

// Red, green, blue and alpha each within 2 of the expected bytes (0xRRGGBBAA).
inline ::testing::AssertionResult pixelNear(const Platform::SImageRGBA& rFrame, int iX, int iY, uint32_t iExpected)
{
    uint32_t iPixel = rFrame.getPixel(iX, iY);
    for(int iShift = 0; iShift < 32; iShift += 8)
    {
        int iHave = static_cast<int>((iPixel >> iShift) & 0xff);
        int iWant = static_cast<int>((iExpected >> iShift) & 0xff);
        if(iHave < iWant - 2 || iHave > iWant + 2)
            return ::testing::AssertionFailure() << "pixel (" << iX << ", " << iY << ") is 0x" << std::hex << iPixel
                                                 << ", expected 0x" << iExpected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace VeltoTest

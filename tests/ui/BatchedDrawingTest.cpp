// The drawing cache's batched path against its plain path (every flush
// draws, every primitive with a call of its own) on the UI test scenes, and
// the draw calls of a grid of buttons. Both paths lay down the same vertices
// in the same order, so the frames must agree pixel for pixel; the batched
// one only draws runs of one texture and blend mode with one call.

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/SpriteAtlas.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/ResourceManager.h"
#include "rendering/TextureFixture.h"
#include "support/FrameComparison.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace VeltoUI;

namespace
{

// A scene: a fixture and the layers shown at once.
struct SDrawnScene
{
    const char* myFixture;
    std::vector<const char*> myLayers;
};

} // namespace

class BatchedDrawingTest : public VeltoTest::UIFontTest
{
protected:
    // A window of the collection with the layers shown, drawing through the
    // batched or the plain path.
    Window* showScene(int iCollection, const std::vector<const char*>& vecLayers, bool bBatched)
    {
        auto pOwned = std::make_unique<Window>(800, 600, true);
        Window* pWindow = pOwned.get();
        myWindows.push_back(std::move(pOwned));
        // The images the scenes name (an image without a texture draws
        // nothing).
        const std::pair<const char*, uint32_t> aImages[] = {
            {"icon", 0xffffffff}, {"walk", 0x80c0ffff}, {"btnBack", 0xff804080}, {"btnPlain", 0x40ff40ff}};
        for(const auto& rImage : aImages)
        {
            myIcons.writeImage(std::string(rImage.first) + ".png", 16, 16, rImage.second);
            pWindow->getTextureManager()->initAnimation(rImage.first, rImage.first, false, BlendModeNormal, false, nullptr,
                                                        myIcons.path().c_str());
        }
        // Small images of a pattern (every texel differs), for the sprites
        // drawn from copies in the shared pages.
        for(int i = 0; i < 3; i++)
        {
            const std::string strName = "pattern" + std::to_string(i);
            Platform::SImageRGBA imgPattern;
            imgPattern.myWidth = 6 + 4 * i;
            imgPattern.myHeight = 9 - i;
            for(int p = 0; p < imgPattern.myWidth * imgPattern.myHeight; p++)
                for(int c = 0; c < 4; c++)
                    imgPattern.myPixels.push_back(static_cast<unsigned char>(c == 3 ? 160 + (p % 3) * 40 : (p * (31 + 17 * c) + 60 * i) % 256));
            myIcons.writeImage(strName + ".png", imgPattern);
            pWindow->getTextureManager()->initAnimation(strName.c_str(), strName.c_str(), false, BlendModeNormal, false, nullptr,
                                                        myIcons.path().c_str());
        }
        pWindow->finishPrelimInit(iCollection, nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        pWindow->getDrawingCache()->setBatchingEnabled(bBatched);
        pWindow->getDrawingCache()->getTextCacher()->setIsEnabled(true);
        for(const char* pcsLayer : vecLayers)
            pWindow->getUIPlane()->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }

    // Draw calls of one render pass (the render-to-texture pass before it
    // is not counted).
    static long long renderCalls(Window* pWindow, Platform::SImageRGBA& rFrame)
    {
        pWindow->renderToTexture();
        const long long iBefore = pWindow->getDrawingCache()->getDrawCallCount();
        rFrame = VeltoTest::renderWindowFrame(pWindow);
        return pWindow->getDrawingCache()->getDrawCallCount() - iBefore;
    }

    // A collection of a 10 x 10 grid of buttons: back colour, a one-pixel
    // border, and, as asked, a label or an icon.
    int buttonGrid(bool bLabels, bool bIcons)
    {
        const std::string strPath = myIcons.path() + "/grid" + (bLabels ? "L" : "") + (bIcons ? "I" : "") + ".xml";
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n";
        for(int i = 0; i < 100; i++)
        {
            file << "  <static id=\"button" << i << "\" PropertyLayer=\"grid\" PropertyX=\"" << -360 + 80 * (i % 10) << "\" PropertyY=\""
                 << -250 + 55 * (i / 10) << "\" PropertyWidth=\"70\" PropertyHeight=\"24\" PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 1)\""
                 << " PropertyBorderColor=\"rgba(0.36, 0.42, 0.52, 1)\" PropertyBorderThickness=\"1\"";
            if(bLabels)
                file << " PropertyText=\"Item " << i << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"";
            if(bIcons)
                file << " PropertyImage=\"icon\"";
            file << "/>\n";
        }
        file << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    // A collection of elements whose small images overlap each other and
    // their labels, drawn plain, scaled, tiled, turned and enlarged.
    int spriteScene()
    {
        const std::string strPath = myIcons.path() + "/sprites.xml";
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n";
        const char* const apcsModes[] = { "", " PropertyBackMode=\"scale\"", " PropertyBackMode=\"fill\"", " PropertyRotation=\"25\"",
                                          " PropertyImageScale=\"2.5\"" };
        for(int i = 0; i < 60; i++)
        {
            file << "  <static id=\"sprite" << i << "\" PropertyLayer=\"sprites\" PropertyX=\"" << -330 + 61 * (i % 12) << "\" PropertyY=\""
                 << -230 + 47 * (i / 12) << "\" PropertyWidth=\"" << 30 + 7 * (i % 4) << "\" PropertyHeight=\"" << 22 + 5 * (i % 3)
                 << "\" PropertyImage=\"pattern" << i % 3 << "\"" << apcsModes[i % 5];
            if(i % 4 == 1)
                file << " PropertyText=\"Sprite " << i << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 0.5, 1)\"";
            if(i % 6 == 2)
                file << " PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 0.8)\"";
            file << "/>\n";
        }
        file << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    VeltoTest::TextureFolder myIcons;
};

TEST_F(BatchedDrawingTest, UIScenesLookTheSameBatchedAndPlain)
{
    const SDrawnScene aScenes[] = {
        { "render.xml", { "draw", "words" } },
        { "images.xml", { "main" } },
        { "input.xml", { "main", "drawing", "dlg", "slides" } },
        // Controls that mix shapes, images, paths and texts with no ordering
        // point between them.
        { "values.xml", { "sliders", "dials", "pies", "swatches", "bars" } },
        { "curves.xml", { "curves", "hist" } },
    };
    // And the button grid with labels and icons.
    std::vector<std::pair<std::string, int>> vecScenes;
    for(const SDrawnScene& rScene : aScenes)
        vecScenes.emplace_back(rScene.myFixture, VeltoTest::uiFixtureCollection(rScene.myFixture));
    vecScenes.emplace_back("button grid", buttonGrid(true, true));
    // And sprites of small images, drawn from copies in the shared pages.
    vecScenes.emplace_back("sprites", spriteScene());
    for(size_t iScene = 0; iScene < vecScenes.size(); iScene++)
    {
        SDrawnScene rScene = iScene < std::size(aScenes) ? aScenes[iScene] : SDrawnScene{ "button grid", { "grid" } };
        if(vecScenes[iScene].first == "sprites")
            rScene = SDrawnScene{ "sprites", { "sprites" } };
        const int iCollection = vecScenes[iScene].second;
        Window* pBatched = showScene(iCollection, rScene.myLayers, true);
        Window* pPlain = showScene(iCollection, rScene.myLayers, false);
        // The first frame lays texts down glyph by glyph; the second draws
        // them from the textures made in between.
        for(int iFrame = 0; iFrame < 2; iFrame++)
        {
            Platform::SImageRGBA imgBatched;
            Platform::SImageRGBA imgPlain;
            const long long iBatchedCalls = renderCalls(pBatched, imgBatched);
            const long long iPlainCalls = renderCalls(pPlain, imgPlain);
            EXPECT_GT(iBatchedCalls, 0) << rScene.myFixture << " draws something";
            EXPECT_LE(iBatchedCalls, iPlainCalls) << rScene.myFixture << ", frame " << iFrame;
            std::string strFirst;
            EXPECT_EQ(VeltoTest::countDifferingPixelsIn(imgBatched, imgPlain, std::nullopt, &strFirst), 0)
                << rScene.myFixture << ", frame " << iFrame << ": first difference at " << strFirst << " (batched against plain)";
        }
        if(vecScenes[iScene].first == "sprites")
        {
            EXPECT_GE(pBatched->getDrawingCache()->getSpriteAtlas()->getCopyCount(), 3) << "the sprites drew from the shared pages";
            EXPECT_GE(pPlain->getDrawingCache()->getSpriteAtlas()->getCopyCount(), 3) << "on both paths";
        }
    }
}

TEST_F(BatchedDrawingTest, AGridOfButtonsDrawsInAHandfulOfCalls)
{
    struct SCase
    {
        bool myLabels;
        bool myIcons;
        // Whether the icon's texture lends its white texel to the shapes.
        bool myLends;
        long long myMaxCalls;
        const char* myWhy;
    };
    const SCase aCases[] = {
        { false, false, false, 1, "backs and borders share the white texel: one run" },
        { false, true, false, 2, "icons over boxes that do not overlap each other: the boxes in one run, the icons in another" },
        { false, true, true, 1, "an icon texture with a white texel (as a shared atlas page has) takes the shapes into its run" },
        // Cached labels share an atlas page, which lends its white block to
        // the backs and borders between them.
        { true, false, false, 8, "labels from one shared page, with the shapes in their runs" },
        // Each label lies over its icon, which lies over its back: grouped
        // quad by quad, the backs, the icons and the labels make a run each
        // (grouped run by run, every button took two calls of its own).
        { true, true, false, 3, "icons between backs and labels, each in one run" },
    };
    for(const SCase& rCase : aCases)
    {
        Window* pWindow = showScene(buttonGrid(rCase.myLabels, rCase.myIcons), { "grid" }, true);
        const unsigned int iIcon = pWindow->getTextureManager()->getTextureIndex("icon");
        if(rCase.myLends)
            DrawingCache::registerWhiteTexel(iIcon, 0.5f, 0.5f);
        Platform::SImageRGBA imgFrame;
        renderCalls(pWindow, imgFrame);
        const long long iCalls = renderCalls(pWindow, imgFrame);
        DrawingCache::unregisterWhiteTexel(iIcon);
        EXPECT_LE(iCalls, rCase.myMaxCalls) << rCase.myWhy;
        EXPECT_GE(iCalls, 1) << rCase.myWhy;
        // The border's exact colour at the first button's corners, inside
        // its back.
        const int iLeft = 400 - 360 - 35;
        const int iTop = 300 - 250 - 12;
        for(const auto& rAt : { std::pair(iLeft, iTop), std::pair(iLeft + 69, iTop), std::pair(iLeft, iTop + 23), std::pair(iLeft + 69, iTop + 23) })
            EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, rAt.first, rAt.second, 0x5b6b84ffu)) << rAt.first << ", " << rAt.second << ": " << rCase.myWhy;
        EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, iLeft - 1, iTop, 0u)) << rCase.myWhy;
        EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, iLeft + 1, iTop + 1, 0x334c7fffu)) << rCase.myWhy;
        myWindows.pop_back();
    }
}

// What the window does with its drawing cache: the cache's timer runs at the
// end of every tick (idle textures are given back), the drop animation is
// drawn by the render pass, and reloading reads every texture again.

#include "UITestSupport.h"

#include <GL/gl.h>

#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureManager.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using VeltoTest::UITest;

TEST_F(UITest, WindowTicksUnloadTexturesIdleForMoreThan900Ticks)
{
    VeltoTest::TextureFolder folder;
    folder.writeImage("idle.png", 2, 2, 0xffffffff);
    folder.writeImage("kept.png", 2, 2, 0xffffffff);
    Window* pWindow = makeWindow(nullptr);
    TextureManager* pTextures = pWindow->getTextureManager();
    pTextures->initAnimation("idle", "idle", false, BlendModeNormal, true, nullptr, folder.path().c_str());
    pTextures->initAnimation("kept", "kept", false, BlendModeNormal, false, nullptr, folder.path().c_str());

    Application* pApp = Application::getInstance();
    pApp->setClockValue(ClockUniversal, 8000);
    DrawingCache* pCache = pWindow->getDrawingCache();
    pCache->addSprite("idle", 10.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    pCache->addSprite("kept", 10.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    pCache->flush();
    ASSERT_TRUE(pTextures->getTexture("idle")->isLoaded());
    EXPECT_EQ(pTextures->getDrawingCache(), pCache) << "reloads reach the window's batches";

    // Clock 0 advances once per tick of the main window; the timer looks at
    // ticks that are multiples of 8, so the first look past 900 idle ticks
    // is at tick 8904.
    for(int i = 0; i < 903; i++)
    {
        ASSERT_TRUE(pWindow->onTimerTickBegin());
        pWindow->onTimerTickEnd();
    }
    EXPECT_EQ(pApp->getClockValue(ClockUniversal), 8903);
    EXPECT_TRUE(pTextures->getTexture("idle")->isLoaded());
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
    EXPECT_FALSE(pTextures->getTexture("idle")->isLoaded());
    EXPECT_TRUE(pTextures->getTexture("kept")->isLoaded()) << "not unloadable";

    // The next sprite loads it again.
    pCache->addSprite("idle", 10.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    pCache->flush();
    EXPECT_TRUE(pTextures->getTexture("idle")->isLoaded());
}

TEST_F(UITest, TheDropAnimationGrowsAndFadesAtTheDropPosition)
{
    VeltoTest::TextureFolder folder;
    folder.writeImage("drop.png", 2, 2, 0xffffffff);
    Window* pWindow = makeWindow(nullptr);
    pWindow->getTextureManager()->initAnimation("dropAnim", "drop", false, BlendModeNormal, false, nullptr, folder.path().c_str());
    pWindow->onWindowSizeChanged(800, 600);

    Application* pApp = Application::getInstance();
    pApp->setClockValue(ClockUi, 1000);
    // The drop position is the cursor's: (-1, -1) before any pointer input.
    pWindow->startDropAnim();
    EXPECT_TRUE(pWindow->getIsDropAnimRunning());

    // Half way through its 30 ticks: 4 times its size (8 x 8 pixels centred
    // on (-1, -1), so up to pixel 2) at opacity 0.5, premultiplied.
    pApp->setClockValue(ClockUi, 1015);
    Platform::SImageRGBA imgHalf = VeltoTest::renderWindowFrame(pWindow);
    EXPECT_TRUE(VeltoTest::pixelNear(imgHalf, 0, 0, 0x80808080u));
    EXPECT_TRUE(VeltoTest::pixelNear(imgHalf, 2, 2, 0x80808080u));
    EXPECT_TRUE(VeltoTest::pixelIs(imgHalf, 3, 3, 0x00000000));

    // Over: nothing is drawn.
    pApp->setClockValue(ClockUi, 1031);
    EXPECT_FALSE(pWindow->getIsDropAnimRunning());
    Platform::SImageRGBA imgOver = VeltoTest::renderWindowFrame(pWindow);
    EXPECT_TRUE(VeltoTest::pixelIs(imgOver, 0, 0, 0x00000000));
}

TEST_F(UITest, ReloadingTheWindowReadsItsTexturesAgain)
{
    VeltoTest::TextureFolder folder;
    folder.writeImage("tile.png", 2, 2, 0xffffffff);
    Window* pWindow = makeWindow("window.xml");
    pWindow->getTextureManager()->initAnimation("tile", "tile", false, BlendModeNormal, false, nullptr, folder.path().c_str());
    pWindow->onWindowSizeChanged(800, 600);
    DrawingCache* pCache = pWindow->getDrawingCache();

    pCache->addSprite("tile", 11.0f, 11.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_TRUE(VeltoTest::pixelIs(VeltoTest::renderWindowFrame(pWindow), 10, 10, 0xffffffff));

    folder.writeImage("tile.png", 2, 2, 0xff0000ff);
    pCache->addSprite("tile", 11.0f, 11.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_TRUE(VeltoTest::pixelIs(VeltoTest::renderWindowFrame(pWindow), 10, 10, 0xffffffff)) << "loaded textures stay as they are";

    pWindow->reloadAll();
    pCache->addSprite("tile", 11.0f, 11.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_TRUE(VeltoTest::pixelIs(VeltoTest::renderWindowFrame(pWindow), 10, 10, 0xff0000ff));
    EXPECT_NE(pWindow->getUIPlane()->getElementByIdInternal("caption", true, true), nullptr) << "the plane survives the reload";
}

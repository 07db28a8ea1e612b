// Partial redraw against the full redraw of the same state: after every
// tick of a random run of pointer moves, presses and layer changes over
// overlapping buttons, the window's frame drawn from the kept frame plus
// what changed must equal, pixel for pixel, the frame drawn from nothing.

#include "InputTestSupport.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/RetainedFrame.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/ResourceManager.h"
#include "rendering/TextureFixture.h"
#include "support/WindowFrames.h"

#include <GL/gl.h>

#include "Platform/HeadlessGLContext.h"

#include <array>
#include <fstream>
#include <random>
#include <string>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

// What an application derives: a tile whose tick changes its colour and
// which draws itself through the drawing cache.
class PulseTile : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateSelf(UIPlane* pPlane) { return new PulseTile(pPlane); }
    void onTimerTick(int64_t iTick) override
    {
        myTicks++;
        UIElement::onTimerTick(iTick);
    }
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override
    {
        preRender(svOrigin, fOpacity, fScale);
        VeltoCore::SVector2D svLocal;
        getLocalPosition(svLocal, nullptr, nullptr);
        VeltoCore::SVector2D svBox;
        getBoxSize(svBox);
        const float fShade = static_cast<float>(myTicks % 16) / 15.0f;
        if(DrawingCache* pCache = getDrawingCache())
            pCache->addRectangle(svOrigin.x + svLocal.x - svBox.x * 0.5f, svOrigin.y + svLocal.y - svBox.y * 0.5f, svBox.x, svBox.y,
                                 Color(fShade, 0.4f, 1.0f - fShade, fOpacity), -1.0f);
    }
    int myTicks = 0;
};

// A window whose after-UI hook draws by itself when asked: immediate
// drawing commits what is pending first. The class says its hooks draw
// through the cache, so its frames are held, and what it does anyway is
// caught by the commit.
class ImmediateWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    void renderAfterUISubclass() override
    {
        if(myDrawsItself)
            DrawingCache::commitPending();
    }
    bool getHooksDrawThroughCache() const override { return true; }
    bool myDrawsItself = false;
};

// Fills a window rectangle (y down) with a colour with OpenGL itself, as an
// application's hook may: no client arrays, no texture, straight alpha.
void drawOwnRectangle(float fLeft, float fTop, float fRight, float fBottom, float fRed, float fGreen, float fBlue, float fAlpha)
{
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(fRed, fGreen, fBlue, fAlpha);
    glBegin(GL_QUADS);
    glVertex2f(fLeft, fTop);
    glVertex2f(fRight, fTop);
    glVertex2f(fRight, fBottom);
    glVertex2f(fLeft, fBottom);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// A window with a backdrop under the interface and a veil over its middle,
// both drawn in its hooks: with OpenGL itself, or through the drawing
// cache when the class says so.
template<bool DrawsThroughCache>
class BackdropWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    void renderBeforeUISubclass() override
    {
        if(DrawsThroughCache)
            getDrawingCache()->addRectangle(0.0f, 0.0f, 800.0f, 600.0f, Color(0.1f, 0.2f, 0.6f, 1.0f), 0.0f);
        else
        {
            // Nothing else: no call the application has to know about.
            drawOwnRectangle(0.0f, 0.0f, 800.0f, 600.0f, 0.1f, 0.2f, 0.6f, 1.0f);
            // The toolkit's blend mode is the window's record: set again.
            BlendModeType eMode = getBlendMode();
            setBlendMode(BlendModeNotSet);
            setBlendMode(eMode);
        }
    }
    void renderAfterUISubclass() override
    {
        if(DrawsThroughCache)
            getDrawingCache()->addRectangle(300.0f, 200.0f, 200.0f, 200.0f, Color(0.9f, 0.8f, 0.1f, 0.5f), 0.0f);
        else
        {
            drawOwnRectangle(300.0f, 200.0f, 500.0f, 400.0f, 0.9f, 0.8f, 0.1f, 0.5f);
            BlendModeType eMode = getBlendMode();
            setBlendMode(BlendModeNotSet);
            setBlendMode(eMode);
        }
    }
    bool getHooksDrawThroughCache() const override { return DrawsThroughCache; }
};

// The first pixel where the two frames (partial, then full) differ, or ""
// when none does.
std::string firstDifferenceOf(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB)
{
    std::string strFirst;
    if(countDifferingPixelsIn(rA, rB, std::nullopt, &strFirst) < 0)
        return "frames that cannot be compared";
    return strFirst;
}

// The layer over the middle shown when hidden, hidden when shown, with its
// fade.
void togglePopup(UIPlane* pPlane)
{
    if(pPlane->getIsLayerShown("popup"))
        pPlane->hideUI("popup", false, 0.0f);
    else
        pPlane->showUI("popup", false, nullptr, nullptr, VeltoCore::PropertyNone);
}

// The pointer glides to a random place in the window, then a tick.
void glideAndTick(Window* pWindow, std::mt19937& rRng)
{
    auto vecTouches = touchAt(static_cast<float>(rRng() % 800), static_cast<float>(rRng() % 600));
    pWindow->onCursorGlide(vecTouches);
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
}

class PartialRedrawTest : public UIFontTest
{
protected:
    // Buttons with a hover image in rows that overlap their neighbours, a
    // label on each, a panel over part of them, and a second layer over the
    // middle that comes and goes.
    // With bPulses, two tiles of an application's own class (PulseTile,
    // "pulseTile") change colour at every tick.
    int overlapScene(bool bPulses = false)
    {
        const std::string strPath = myImages.path() + (bPulses ? "/overlap-pulses.xml" : "/overlap.xml");
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <_defaults for=\"button\" PropertyElemType=\"button\"/>\n";
        for(int i = 0; i < 40; i++)
            file << "  <button id=\"b" << i << "\" PropertyLayer=\"grid\" PropertyX=\"" << -340 + 85 * (i % 8) << "\" PropertyY=\""
                 << -220 + 90 * (i / 8) + (i % 2) * 20 << "\" PropertyWidth=\"110\" PropertyHeight=\"60\""
                 << " PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 0.8)\" PropertyBorderColor=\"rgba(0.9, 0.9, 1, 1)\" PropertyBorderThickness=\"1\""
                 << " PropertyHoverImage=\"hover\" PropertyText=\"Item " << i
                 << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n";
        file << "  <static id=\"panel\" PropertyLayer=\"grid\" PropertyX=\"200\" PropertyY=\"100\" PropertyWidth=\"180\" PropertyHeight=\"150\""
             << " PropertyBackColor=\"rgba(0.6, 0.2, 0.2, 0.5)\"/>\n"
             << "  <static id=\"popup\" PropertyLayer=\"popup\" PropertyWidth=\"300\" PropertyHeight=\"120\""
             << " PropertyBackColor=\"rgba(0.1, 0.5, 0.1, 0.7)\" PropertyText=\"Popup\" PropertyFont=\"ftMain\" PropertyFontSize=\"14\""
             << " PropertyTextColor=\"rgba(1, 1, 0, 1)\"/>\n";
        if(bPulses)
            file << "  <static id=\"pulse1\" PropertyElemType=\"pulseTile\" PropertyLayer=\"grid\" PropertyX=\"-250\" PropertyY=\"230\""
                 << " PropertyWidth=\"90\" PropertyHeight=\"40\"/>\n"
                 << "  <static id=\"pulse2\" PropertyElemType=\"pulseTile\" PropertyLayer=\"grid\" PropertyX=\"120\" PropertyY=\"-40\""
                 << " PropertyWidth=\"70\" PropertyHeight=\"70\"/>\n";
        file << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    template<class W = ActionWindow>
    W* sceneWindow()
    {
        std::unique_ptr<W> pOwned = ownSceneWindow<W>();
        W* pWindow = pOwned.get();
        myWindows.push_back(std::move(pOwned));
        return pWindow;
    }

    // The same, owned by the caller (who frees it with its context current).
    template<class W = ActionWindow>
    std::unique_ptr<W> ownSceneWindow(bool bPulses = false)
    {
        auto pWindow = std::make_unique<W>(800, 600, true);
        myImages.writeImage("hover.png", 8, 8, 0xffffff40);
        pWindow->getTextureManager()->initAnimation("hover", "hover", false, BlendModeNormal, false, nullptr, myImages.path().c_str());
        pWindow->finishPrelimInit(overlapScene(bPulses), nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        pWindow->getUIPlane()->showUI("grid", true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }

    // One frame as the host draws it, read back.
    static Platform::SImageRGBA frameOf(Window* pWindow, bool bPartial) { return VeltoTest::frameOfWindow(pWindow, bPartial); }

    // The first pixel where the two frames differ, or "" when none does.
    static std::string firstDifference(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB) { return firstDifferenceOf(rA, rB); }

    TextureFolder myImages;
};

} // namespace

TEST_F(PartialRedrawTest, RandomInputDrawsWhatAFullRedrawDraws)
{
    ActionWindow* pWindow = sceneWindow();
    // Labels cached and the show transition over before anything counts.
    for(int i = 0; i < 40; i++)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        frameOf(pWindow, true);
    }
    for(unsigned int iSeed : { 1u, 2u, 3u })
    {
        std::mt19937 rng(iSeed);
        std::uniform_real_distribution<float> fnX(-20.0f, 820.0f);
        std::uniform_real_distribution<float> fnY(-20.0f, 620.0f);
        int iPartial = 0;
        bool bPopup = false;
        for(int iFrame = 0; iFrame < 60; iFrame++)
        {
            const int iStep = static_cast<int>(rng() % 10);
            const float fX = fnX(rng);
            const float fY = fnY(rng);
            if(iStep < 6)
            {
                auto vecTouches = touchAt(fX, fY);
                pWindow->onCursorGlide(vecTouches);
            }
            else if(iStep < 8)
                clickAt(pWindow, fX, fY);
            else if(iStep == 8)
            {
                // A layer over the middle shown or hidden, with its fade.
                bPopup = !bPopup;
                if(bPopup)
                    plane()->showUI("popup", false, nullptr, nullptr, VeltoCore::PropertyNone);
                else
                    plane()->hideUI("popup", false, 0.0f);
            }
            // A frame of its own now and then: nothing changes in it.
            pWindow->onTimerTickBegin();
            pWindow->onTimerTickEnd();
            const Platform::SImageRGBA imgPartial = frameOnceTextsCached(pWindow, [&] { return frameOf(pWindow, true); });
            const RetainedFrame::SFrameStats stats = pWindow->getRetainedFrame()->getLastStats();
            iPartial += stats.myWasPartial ? 1 : 0;
            const Platform::SImageRGBA imgFull = frameOf(pWindow, false);
            ASSERT_EQ(firstDifference(imgPartial, imgFull), "") << "seed " << iSeed << ", frame " << iFrame << ", step " << iStep;
        }
        // The run must have taken the partial path most of the time, else
        // the comparison proves little.
        EXPECT_GT(iPartial, 30) << "seed " << iSeed;
    }
}

TEST_F(PartialRedrawTest, AHoverFadeRedrawsOneButtonsRectangle)
{
    ActionWindow* pWindow = sceneWindow();
    for(int i = 0; i < 40; i++)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        frameOf(pWindow, true);
    }
    // The hover image goes into the shared pages the first time it is drawn
    // (a texture change): a first hover, elsewhere, and its fade out.
    auto vecTouches = touchAt(400.0f, 250.0f);
    pWindow->onCursorGlide(vecTouches);
    for(int i = 0; i < 30; i++)
    {
        if(i == 15)
        {
            vecTouches = touchAt(-50.0f, -50.0f);
            pWindow->onCursorGlide(vecTouches);
        }
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        frameOf(pWindow, true);
    }
    // b0 is at the top left, clear of the panel; its box is 110 x 60 about
    // (60, 80).
    vecTouches = touchAt(40.0f, 70.0f);
    pWindow->onCursorGlide(vecTouches);
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
    const long long iCallsBefore = pWindow->getDrawingCache()->getDrawCallCount();
    frameOf(pWindow, true);
    const RetainedFrame::SFrameStats stats = pWindow->getRetainedFrame()->getLastStats();
    EXPECT_TRUE(stats.myWasPartial);
    EXPECT_GE(stats.myDamageRects, 1);
    // The button and the neighbours it overlaps, not the window.
    EXPECT_GT(stats.myDamagedPixels, 0);
    EXPECT_LT(stats.myDamagedPixels, 140 * 90);
    EXPECT_LT(stats.myTrianglesDrawn, stats.myTrianglesInFrame / 5);
    EXPECT_GT(pWindow->getDrawingCache()->getDrawCallCount(), iCallsBefore);
    // Once the fade is over a frame changes nothing and draws nothing.
    for(int i = 0; i < 20; i++)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        frameOf(pWindow, true);
    }
    const long long iQuietBefore = pWindow->getDrawingCache()->getDrawCallCount();
    frameOf(pWindow, true);
    EXPECT_TRUE(pWindow->getRetainedFrame()->getLastStats().myWasPartial);
    EXPECT_EQ(pWindow->getRetainedFrame()->getLastStats().myDamageRects, 0);
    EXPECT_EQ(pWindow->getDrawingCache()->getDrawCallCount(), iQuietBefore);
}

TEST_F(PartialRedrawTest, WhatTheComparisonCannotSeeDrawsInFull)
{
    ImmediateWindow* pWindow = sceneWindow<ImmediateWindow>();
    for(int i = 0; i < 40; i++)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        frameOf(pWindow, true);
    }
    frameOf(pWindow, true);
    ASSERT_TRUE(pWindow->getRetainedFrame()->getLastStats().myWasPartial);
    // A texture's pixels changed: the same triangles may draw differently.
    GraphicsUtils::noteTextureChanged();
    frameOf(pWindow, true);
    EXPECT_FALSE(pWindow->getRetainedFrame()->getLastStats().myWasPartial) << "after a texture change";
    frameOf(pWindow, true);
    EXPECT_TRUE(pWindow->getRetainedFrame()->getLastStats().myWasPartial);
    // Drawing that bypasses the stream, and the frame after it.
    pWindow->myDrawsItself = true;
    frameOf(pWindow, true);
    EXPECT_FALSE(pWindow->getRetainedFrame()->getLastStats().myWasPartial) << "with drawing of the window's own";
    pWindow->myDrawsItself = false;
    frameOf(pWindow, true);
    EXPECT_FALSE(pWindow->getRetainedFrame()->getLastStats().myWasPartial) << "the frame after drawing of the window's own";
    frameOf(pWindow, true);
    EXPECT_TRUE(pWindow->getRetainedFrame()->getLastStats().myWasPartial);
    // A new size starts from nothing.
    pWindow->onWindowSizeChanged(640, 480);
    frameOf(pWindow, true);
    EXPECT_FALSE(pWindow->getRetainedFrame()->getLastStats().myWasPartial) << "after a resize";
    pWindow->onWindowSizeChanged(800, 600);
    frameOf(pWindow, true);
    EXPECT_EQ(firstDifference(frameOf(pWindow, true), frameOf(pWindow, false)), "");
}

TEST_F(PartialRedrawTest, LabelsThatSwapOrChangeAndAPanelThatMovesDrawWhatAFullRedrawDraws)
{
    ActionWindow* pWindow = sceneWindow();
    for(int i = 0; i < 40; i++)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        frameOf(pWindow, true);
    }
    std::mt19937 rng(11);
    std::vector<std::string> vecLabels;
    for(int i = 0; i < 40; i++)
        vecLabels.push_back("Item " + std::to_string(i));
    int iPartial = 0;
    for(int iFrame = 0; iFrame < 45; iFrame++)
    {
        const int iStep = static_cast<int>(rng() % 4);
        const int iA = static_cast<int>(rng() % 40);
        const int iB = static_cast<int>(rng() % 40);
        if(iStep == 0)
        {
            // Two labels swap: both texts are cached, only the order in
            // which the frame looks them up changes.
            std::swap(vecLabels[static_cast<size_t>(iA)], vecLabels[static_cast<size_t>(iB)]);
            element(("b" + std::to_string(iA)).c_str())->setText(vecLabels[static_cast<size_t>(iA)].c_str());
            element(("b" + std::to_string(iB)).c_str())->setText(vecLabels[static_cast<size_t>(iB)].c_str());
        }
        else if(iStep == 1)
        {
            // A label new to the text cache, or one of the labels again.
            vecLabels[static_cast<size_t>(iA)] = rng() % 2 ? "Changed " + std::to_string(iFrame) : "Item " + std::to_string(iA);
            element(("b" + std::to_string(iA)).c_str())->setText(vecLabels[static_cast<size_t>(iA)].c_str());
        }
        else if(iStep == 2)
        {
            // The panel over the buttons moves.
            UIElement* pPanel = element("panel");
            pPanel->setNumProp(PropertyX, static_cast<float>(-300 + static_cast<int>(rng() % 600)));
            pPanel->resetEvalCache(false);
        }
        else
        {
            // A hover comes, and fades over the next frames.
            auto vecTouches = touchAt(static_cast<float>(rng() % 800), static_cast<float>(rng() % 600));
            pWindow->onCursorGlide(vecTouches);
        }
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        const Platform::SImageRGBA imgPartial = frameOnceTextsCached(pWindow, [&] { return frameOf(pWindow, true); });
        iPartial += pWindow->getRetainedFrame()->getLastStats().myWasPartial ? 1 : 0;
        const Platform::SImageRGBA imgFull = frameOf(pWindow, false);
        ASSERT_EQ(firstDifference(imgPartial, imgFull), "") << "frame " << iFrame << ", step " << iStep;
    }
    EXPECT_GT(iPartial, 20);
}

TEST_F(PartialRedrawTest, TwoWindowsEachWithAContextOfItsOwnDrawWhatAFullRedrawDraws)
{
    // Each window draws in a context of its own, as the host gives it one.
    // Both show the same scene and follow the same pointer, so that both
    // damage the same rectangles, which move from step to step. In the
    // second run each also holds two tiles of an application's own class
    // that change colour at every tick, so that both windows damage those
    // in every frame besides.
    Application::getInstance()->getUIAllocator()->registerConstructor("pulseTile", &PulseTile::allocateSelf);
    for(bool bPulses : { false, true })
    {
        SCOPED_TRACE(bPulses ? "with tiles of an application's class" : "buttons only");
        std::array<Platform::HeadlessGLContext, 2> aContexts;
        std::array<std::unique_ptr<ActionWindow>, 2> apWindows;
        for(size_t i = 0; i < 2; i++)
        {
            ASSERT_TRUE(aContexts[i].create(800, 600)) << aContexts[i].getFailure();
            apWindows[i] = ownSceneWindow(bPulses);
            if(bPulses)
            {
                ASSERT_NE(dynamic_cast<PulseTile*>(apWindows[i]->getUIPlane()->getElementByIdInternal("pulse1", true, false)), nullptr);
            }
        }
        auto frameIn = [&](size_t iWindow, bool bPartial) { return frameOfWindowIn(aContexts[iWindow], apWindows[iWindow].get(), bPartial); };
        tickAndDrawInTurn(aContexts, apWindows, 40);
        const long long iChangesBefore = OpenGLStateCleaner::theContextChangeCount;
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> fnX(0.0f, 800.0f);
        std::uniform_real_distribution<float> fnY(0.0f, 600.0f);
        int aiPartial[2] = {};
        for(int iStep = 0; iStep < 60; iStep++)
        {
            const auto vecTouches = touchAt(fnX(rng), fnY(rng));
            for(size_t iWindow = 0; iWindow < 2; iWindow++)
            {
                auto vecGlide = vecTouches;
                apWindows[iWindow]->onCursorGlide(vecGlide);
                apWindows[iWindow]->onTimerTickBegin();
                apWindows[iWindow]->onTimerTickEnd();
            }
            for(size_t iWindow = 0; iWindow < 2; iWindow++)
            {
                const Platform::SImageRGBA imgPartial = frameOnceTextsCached(apWindows[iWindow].get(), [&] { return frameIn(iWindow, true); });
                aiPartial[iWindow] += apWindows[iWindow]->getRetainedFrame()->getLastStats().myWasPartial ? 1 : 0;
                const Platform::SImageRGBA imgFull = frameIn(iWindow, false);
                ASSERT_EQ(firstDifference(imgPartial, imgFull), "") << "window " << iWindow << ", step " << iStep;
            }
        }
        EXPECT_GT(aiPartial[0], 30);
        EXPECT_GT(aiPartial[1], 30);
        // The tiles were ticked (and so changed) in every tick of each window.
        for(size_t iWindow = 0; bPulses && iWindow < 2; iWindow++)
            EXPECT_EQ(dynamic_cast<PulseTile*>(apWindows[iWindow]->getUIPlane()->getElementByIdInternal("pulse2", true, false))->myTicks, 100);
        // The record followed the contexts, not a test's invalidate().
        EXPECT_GT(OpenGLStateCleaner::theContextChangeCount, iChangesBefore + 100);
        // Each window's textures go with its own context current.
        for(size_t iWindow = 0; iWindow < 2; iWindow++)
        {
            ASSERT_TRUE(aContexts[iWindow].makeCurrent());
            apWindows[iWindow].reset();
        }
        ASSERT_TRUE(useGLContext(800, 600));
    }
}

namespace
{
// Frames of a window with drawing hooks, each compared with a full redraw
// of the same state, over a run of pointer moves and a layer that comes and
// goes; returns how many were drawn partially.
template<class W>
int comparedHookFrames(W* pWindow, UIPlane* pPlane, const char* pcsWhat)
{
    auto frame = [pWindow](bool bPartial) {
        pWindow->setIsPartialRedrawEnabled(bPartial);
        pWindow->renderFrame();
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(readFrame(imgFrame));
        return imgFrame;
    };
    std::mt19937 rng(17);
    int iPartial = 0;
    // From the window's very first frame on.
    for(int iFrame = 0; iFrame < 50; iFrame++)
    {
        if(iFrame >= 10 && iFrame % 7 == 0)
            togglePopup(pPlane);
        glideAndTick(pWindow, rng);
        const Platform::SImageRGBA imgPartial = frameOnceTextsCached(pWindow, [&] { return frame(true); });
        iPartial += pWindow->getRetainedFrame()->getLastStats().myWasPartial ? 1 : 0;
        const Platform::SImageRGBA imgFull = frame(false);
        EXPECT_EQ(firstDifferenceOf(imgPartial, imgFull), "") << pcsWhat << ", frame " << iFrame;
        if(::testing::Test::HasFailure())
            break;
    }
    return iPartial;
}
} // namespace

TEST_F(PartialRedrawTest, HooksThatDrawWithOpenGLDrawWhatAFullRedrawDraws)
{
    // A backdrop under the interface and a veil over its middle, drawn with
    // OpenGL itself: the toolkit cannot see them, so every frame is full.
    BackdropWindow<false>* pWindow = sceneWindow<BackdropWindow<false>>();
    EXPECT_EQ(comparedHookFrames(pWindow, plane(), "hooks of OpenGL"), 0);
    pWindow->setIsPartialRedrawEnabled(true);
    EXPECT_FALSE(pWindow->getMayDrawPartially());
    EXPECT_EQ(pWindow->getPartialFramesDrawn(), 0);
    EXPECT_GT(pWindow->getFramesDrawn(), 50);
}

TEST_F(PartialRedrawTest, HooksThatDrawThroughTheCacheStayPartialAndDrawWhatAFullRedrawDraws)
{
    BackdropWindow<true>* pWindow = sceneWindow<BackdropWindow<true>>();
    const int iPartial = comparedHookFrames(pWindow, plane(), "hooks through the cache");
    EXPECT_GT(iPartial, 20);
    EXPECT_GE(pWindow->getPartialFramesDrawn(), iPartial);
    pWindow->setIsPartialRedrawEnabled(true);
    EXPECT_TRUE(pWindow->getMayDrawPartially());
}

TEST_F(PartialRedrawTest, AWindowWithoutHooksOfItsOwnDrawsPartiallyOnceItsHooksRan)
{
    ActionWindow* pWindow = sceneWindow();
    // Until the hooks ran once nothing tells whose they are.
    EXPECT_FALSE(pWindow->getMayDrawPartially());
    pWindow->renderFrame();
    EXPECT_TRUE(pWindow->getMayDrawPartially());
    pWindow->setIsPartialRedrawEnabled(false);
    EXPECT_FALSE(pWindow->getMayDrawPartially());
}

namespace
{
// A window whose hooks reach the base hook on the frames the test says and,
// on the others, draw with OpenGL itself without reaching it: the before-UI
// hook clears to a backdrop, the after-UI hook lays a veil over the middle.
// Each hook counts its runs.
class SwitchingHookWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    void renderBeforeUISubclass() override
    {
        myBeforeRuns++;
        if(!myDrawsBefore)
        {
            ActionWindow::renderBeforeUISubclass();
            return;
        }
        GLfloat afClear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, afClear);
        glClearColor(0.1f, 0.2f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(afClear[0], afClear[1], afClear[2], afClear[3]);
    }
    void renderAfterUISubclass() override
    {
        myAfterRuns++;
        if(!myDrawsAfter)
        {
            ActionWindow::renderAfterUISubclass();
            return;
        }
        drawOwnRectangle(300.0f, 200.0f, 500.0f, 400.0f, 0.9f, 0.8f, 0.1f, 0.5f);
        BlendModeType eMode = getBlendMode();
        setBlendMode(BlendModeNotSet);
        setBlendMode(eMode);
    }
    bool myDrawsBefore = false;
    bool myDrawsAfter = false;
    int myBeforeRuns = 0;
    int myAfterRuns = 0;
};

// Which hooks draw with OpenGL, and on which frames.
struct SHookSwitchCase
{
    const char* myName;
    bool myBefore;
    bool myAfter;
    bool (*myDrawsIn)(int iFrame);
};
} // namespace

TEST_F(PartialRedrawTest, HooksThatStartOrStopDrawingWithOpenGLDrawWhatAFullRedrawDraws)
{
    // The frame in which a hook first draws with OpenGL is one the window
    // still holds: the hook is known to be of the class's own only once it
    // ran.
    const SHookSwitchCase aCases[] = {
        { "before-UI hook switching on", true, false, [](int iFrame) { return iFrame >= 12; } },
        { "after-UI hook switching on", false, true, [](int iFrame) { return iFrame >= 12; } },
        { "both hooks switching on", true, true, [](int iFrame) { return iFrame >= 12; } },
        { "before-UI hook switching off", true, false, [](int iFrame) { return iFrame < 12; } },
        { "after-UI hook switching off", false, true, [](int iFrame) { return iFrame < 12; } },
        { "before-UI hook on and off", true, false, [](int iFrame) { return iFrame >= 8 && (iFrame / 4) % 2 == 0; } },
        { "after-UI hook on and off", false, true, [](int iFrame) { return iFrame >= 8 && (iFrame / 4) % 2 == 0; } },
    };
    for(const SHookSwitchCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        SwitchingHookWindow* pWindow = sceneWindow<SwitchingHookWindow>();
        UIPlane* pPlane = pWindow->getUIPlane();
        std::mt19937 rng(23);
        int iPartialBeforeDrawing = 0;
        bool bHasDrawn = false;
        for(int iFrame = 0; iFrame < 30; iFrame++)
        {
            const bool bDraws = rCase.myDrawsIn(iFrame);
            bHasDrawn = bHasDrawn || bDraws;
            pWindow->myDrawsBefore = rCase.myBefore && bDraws;
            pWindow->myDrawsAfter = rCase.myAfter && bDraws;
            // The layer in the middle, under the veil, comes or goes on the
            // frames where the hooks switch, and fades over the next ones.
            if(iFrame % 4 == 0)
                togglePopup(pPlane);
            glideAndTick(pWindow, rng);
            const Platform::SImageRGBA imgPartial = frameOnceTextsCached(pWindow, [&] { return frameOf(pWindow, true); });
            iPartialBeforeDrawing += !bHasDrawn && pWindow->getRetainedFrame()->getLastStats().myWasPartial ? 1 : 0;
            const Platform::SImageRGBA imgFull = frameOf(pWindow, false);
            ASSERT_EQ(firstDifference(imgPartial, imgFull), "")
                << "frame " << iFrame << ": " << countDifferingPixels(imgPartial, imgFull) << " pixels differ";
        }
        // Frames were held until a hook first drew with OpenGL, else the
        // comparison proves little.
        if(!rCase.myDrawsIn(0))
        {
            EXPECT_GT(iPartialBeforeDrawing, 4);
        }
        // Each hook ran once a frame, however the frame was drawn.
        EXPECT_EQ(pWindow->myBeforeRuns, pWindow->getFramesDrawn());
        EXPECT_EQ(pWindow->myAfterRuns, pWindow->getFramesDrawn());
    }
}

namespace
{
// A window whose hooks reach the base hook and, on the frames the test says,
// draw all the same without saying so (getHooksDrawThroughCache): a
// rectangle drawn at once (which commits first) or queued through the
// cache, in a place that moves from frame to frame.
class BaseReachingDrawingWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    void renderBeforeUISubclass() override
    {
        ActionWindow::renderBeforeUISubclass();
        if(myDrawsBefore)
            drawRectangle(false);
    }
    void renderAfterUISubclass() override
    {
        ActionWindow::renderAfterUISubclass();
        if(myDrawsAfter)
            drawRectangle(true);
    }
    void drawRectangle(bool bAfterUI)
    {
        const float fX = static_cast<float>(40 + 70 * (myPlace % 9));
        const Color colFill = bAfterUI ? Color(0.9f, 0.8f, 0.1f, 1.0f) : Color(0.1f, 0.2f, 0.6f, 1.0f);
        if(myQueues)
            getDrawingCache()->addRectangle(fX, 150.0f, 120.0f, 300.0f, colFill, 0.0f);
        else
            RenderUtils::fillRectangle(fX, 150.0f, 120.0f, 300.0f, colFill, true);
    }
    bool myDrawsBefore = false;
    bool myDrawsAfter = false;
    bool myQueues = false;
    int myPlace = 0;
};
} // namespace

TEST_F(PartialRedrawTest, HooksThatReachTheBaseAndDrawAllTheSameDrawWhatAFullRedrawDraws)
{
    // The hooks count as Window's, so frames are held; what they draw on the
    // frames they draw must not stay in the kept frame unseen.
    struct SCase
    {
        const char* myName;
        bool myAfter;
        bool myQueues;
    };
    const SCase aCases[] = {
        { "before-UI hook drawing at once", false, false },
        { "after-UI hook drawing at once", true, false },
        { "after-UI hook queueing", true, true },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        BaseReachingDrawingWindow* pWindow = sceneWindow<BaseReachingDrawingWindow>();
        pWindow->myQueues = rCase.myQueues;
        std::mt19937 rng(29);
        int iPartial = 0;
        for(int iFrame = 0; iFrame < 24; iFrame++)
        {
            // Two frames of drawing, then one without, the rectangle in a new
            // place each time.
            const bool bDraws = iFrame >= 6 && iFrame % 3 != 0;
            pWindow->myDrawsBefore = !rCase.myAfter && bDraws;
            pWindow->myDrawsAfter = rCase.myAfter && bDraws;
            pWindow->myPlace = iFrame;
            glideAndTick(pWindow, rng);
            const Platform::SImageRGBA imgPartial = frameOnceTextsCached(pWindow, [&] { return frameOf(pWindow, true); });
            iPartial += pWindow->getRetainedFrame()->getLastStats().myWasPartial ? 1 : 0;
            const Platform::SImageRGBA imgFull = frameOf(pWindow, false);
            ASSERT_EQ(firstDifference(imgPartial, imgFull), "")
                << "frame " << iFrame << ": " << countDifferingPixels(imgPartial, imgFull) << " pixels differ";
        }
        // Held frames before the drawing began and between.
        EXPECT_GT(iPartial, 8);
    }
}

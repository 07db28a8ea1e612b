// Texture changes and kept frames: a text cached into a free slot of an
// atlas page changes no pixel that a kept triangle samples, so it damages
// only where the text itself is drawn, in its own window, and nothing in
// another window, whether the windows share a context or each has its own;
// every frame still equals a full redraw.

#include "InputTestSupport.h"

#include "Platform/GLCurrentContext.h"
#include "Platform/HeadlessGLContext.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RetainedFrame.h"
#include "Text/TextCacher.h"
#include "VeltoCore/ResourceManager.h"
#include "rendering/TextureFixture.h"
#include "support/WindowFrames.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

class PartialRedrawTexturesTest : public UIFontTest
{
protected:
    // Rows of labelled cells and a label whose text the tests change.
    int labelScene(const char* pcsFile = "labels.xml", int iCells = 6, const char* pcsCellText = "Cell ")
    {
        const std::string strPath = myImages.path() + "/" + pcsFile;
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n";
        for(int i = 0; i < iCells; i++)
            file << "  <static id=\"s" << i << "\" PropertyLayer=\"grid\" PropertyX=\"" << -250 + 100 * (i % 6) << "\" PropertyY=\""
                 << -150 - 50 * (i / 6) << "\" PropertyWidth=\"90\" PropertyHeight=\"40\" PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 1)\""
                 << " PropertyText=\"" << pcsCellText << i
                 << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n";
        file << "  <static id=\"label\" PropertyLayer=\"grid\" PropertyX=\"0\" PropertyY=\"100\" PropertyWidth=\"200\" PropertyHeight=\"30\""
             << " PropertyText=\"Start\" PropertyFont=\"ftMain\" PropertyFontSize=\"14\" PropertyTextColor=\"rgba(1, 1, 0, 1)\"/>\n"
             << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    // A window of the scene, owned by the caller (who frees it with its
    // context current).
    static std::unique_ptr<ActionWindow> ownWindow(int iScene)
    {
        auto pWindow = std::make_unique<ActionWindow>(800, 600, true);
        pWindow->finishPrelimInit(iScene, nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        pWindow->getUIPlane()->showUI("grid", true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }

    ActionWindow* makeWindow()
    {
        std::unique_ptr<ActionWindow> pOwned = ownWindow(labelScene());
        ActionWindow* pWindow = pOwned.get();
        myWindows.push_back(std::move(pOwned));
        return pWindow;
    }

    static Platform::SImageRGBA frameOf(Window* pWindow, bool bPartial) { return frameOfWindow(pWindow, bPartial); }

    // Ticks and frames until the show transition is over and every text is
    // cached.
    static void settle(Window* pWindow)
    {
        for(int i = 0; i < 40; i++)
        {
            pWindow->onTimerTickBegin();
            pWindow->onTimerTickEnd();
            frameOf(pWindow, true);
        }
    }

    static void setLabel(Window* pWindow, const char* pcsText)
    {
        UIElement* pLabel = pWindow->getUIPlane()->getElementByIdInternal("label", true, false);
        ASSERT_NE(pLabel, nullptr);
        pLabel->setText(pcsText);
    }

    static int countDifferences(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB) { return countDifferingPixels(rA, rB); }

    TextureFolder myImages;
};

} // namespace

TEST_F(PartialRedrawTexturesTest, ANewTextDamagesOnlyItsOwnPlace)
{
    ActionWindow* pWindow = makeWindow();
    settle(pWindow);
    for(const char* pcsText : { "Fresh text one", "Another new text", "Start" })
    {
        SCOPED_TRACE(pcsText);
        setLabel(pWindow, pcsText);
        // Drawn from glyphs first, then from the slot it was cached into.
        for(int i = 0; i < 3; i++)
        {
            frameOf(pWindow, true);
            const RetainedFrame::SFrameStats stats = pWindow->getRetainedFrame()->getLastStats();
            EXPECT_TRUE(stats.myWasPartial) << "frame " << i;
            // The label's row, not the window.
            EXPECT_LT(stats.myDamagedPixels, 800LL * 600 / 20) << "frame " << i;
        }
        EXPECT_EQ(pWindow->getDrawingCache()->getTextCacher()->getQueuedCount(), 0);
        EXPECT_EQ(countDifferences(frameOf(pWindow, true), frameOf(pWindow, false)), 0);
        frameOf(pWindow, true);
    }
}

TEST_F(PartialRedrawTexturesTest, ATextCachedInOneWindowLeavesTheOthersNextFramePartial)
{
    ActionWindow* pFirst = makeWindow();
    ActionWindow* pSecond = makeWindow();
    settle(pFirst);
    settle(pSecond);
    frameOf(pSecond, true);
    ASSERT_TRUE(pSecond->getRetainedFrame()->getLastStats().myWasPartial);
    for(const char* pcsText : { "Only in the first", "Still only there" })
    {
        SCOPED_TRACE(pcsText);
        setLabel(pFirst, pcsText);
        frameOf(pFirst, true);
        frameOf(pFirst, true);
        EXPECT_EQ(pFirst->getDrawingCache()->getTextCacher()->getQueuedCount(), 0);
        const Platform::SImageRGBA imgKept = frameOf(pSecond, true);
        const RetainedFrame::SFrameStats stats = pSecond->getRetainedFrame()->getLastStats();
        EXPECT_TRUE(stats.myWasPartial);
        EXPECT_EQ(stats.myDamageRects, 0);
        EXPECT_EQ(countDifferences(imgKept, frameOf(pSecond, false)), 0);
        frameOf(pSecond, true);
    }
}

TEST_F(PartialRedrawTexturesTest, ATextCachedInAWindowOfItsOwnContextDamagesNothingInAnother)
{
    // Each window draws in a context of its own, as the host gives it one,
    // with a scene of its own: texture names are each context's own, so the
    // two windows' atlas pages may have one name, and the first window's new
    // texts go where the second one's page holds texts it draws.
    std::array<Platform::HeadlessGLContext, 2> aContexts;
    std::array<std::unique_ptr<ActionWindow>, 2> apWindows;
    for(size_t i = 0; i < 2; i++)
    {
        ASSERT_TRUE(aContexts[i].create(800, 600)) << aContexts[i].getFailure();
        apWindows[i] = ownWindow(i == 0 ? labelScene() : labelScene("others.xml", 30, "The other window's cell "));
    }
    auto frameIn = [&](size_t iWindow, bool bPartial) { return frameOfWindowIn(aContexts[iWindow], apWindows[iWindow].get(), bPartial); };
    tickAndDrawInTurn(aContexts, apWindows, 40);
    frameIn(1, true);
    EXPECT_TRUE(apWindows[1]->getRetainedFrame()->getLastStats().myWasPartial);
    for(const char* pcsText : { "Only in the first window", "Still only in the first", "And a third text there" })
    {
        SCOPED_TRACE(pcsText);
        ASSERT_TRUE(aContexts[0].makeCurrent());
        setLabel(apWindows[0].get(), pcsText);
        frameIn(0, true);
        frameIn(0, true);
        EXPECT_EQ(apWindows[0]->getDrawingCache()->getTextCacher()->getQueuedCount(), 0);
        const Platform::SImageRGBA imgKept = frameIn(1, true);
        const RetainedFrame::SFrameStats stats = apWindows[1]->getRetainedFrame()->getLastStats();
        EXPECT_TRUE(stats.myWasPartial);
        EXPECT_EQ(stats.myDamageRects, 0);
        EXPECT_EQ(stats.myDamagedPixels, 0);
        EXPECT_EQ(countDifferences(imgKept, frameIn(1, false)), 0);
        frameIn(1, true);
    }
    // A change of the second window's textures noted with no context
    // current (a host's own context, say) is not lost for it.
    ASSERT_TRUE(aContexts[1].makeCurrent());
    std::vector<unsigned int> vecNames;
    for(unsigned int iName = 1; iName < 1024; iName++)
        if(glIsTexture(iName) == GL_TRUE)
            vecNames.push_back(iName);
    ASSERT_FALSE(vecNames.empty());
    aContexts[1].releaseCurrent();
    ASSERT_EQ(Platform::GLCurrentContext::getCurrent(), Platform::GLCurrentContext::NoContext);
    for(unsigned int iName : vecNames)
        GraphicsUtils::noteTextureChanged(iName);
    const Platform::SImageRGBA imgAfter = frameIn(1, true);
    const RetainedFrame::SFrameStats stats = apWindows[1]->getRetainedFrame()->getLastStats();
    EXPECT_TRUE(!stats.myWasPartial || stats.myDamagedPixels > 0);
    EXPECT_EQ(countDifferences(imgAfter, frameIn(1, false)), 0);
    // Each window's textures go with its own context current.
    for(size_t iWindow = 0; iWindow < 2; iWindow++)
    {
        ASSERT_TRUE(aContexts[iWindow].makeCurrent());
        apWindows[iWindow].reset();
    }
    ASSERT_TRUE(useGLContext(800, 600));
}

// Texture changes and kept frames: a text cached into a free slot of an
// atlas page changes no pixel that a kept triangle samples, so it damages
// only where the text itself is drawn, in its own window, and nothing in
// another window; every frame still equals a full redraw.

#include "InputTestSupport.h"

#include "Rendering/RetainedFrame.h"
#include "Text/TextCacher.h"
#include "VeltoCore/ResourceManager.h"
#include "rendering/TextureFixture.h"
#include "support/WindowFrames.h"

#include <fstream>
#include <string>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

class PartialRedrawTexturesTest : public UIFontTest
{
protected:
    // A row of labelled buttons and a label whose text the tests change.
    int labelScene()
    {
        const std::string strPath = myImages.path() + "/labels.xml";
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n";
        for(int i = 0; i < 6; i++)
            file << "  <static id=\"s" << i << "\" PropertyLayer=\"grid\" PropertyX=\"" << -250 + 100 * i
                 << "\" PropertyY=\"-150\" PropertyWidth=\"90\" PropertyHeight=\"40\" PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 1)\""
                 << " PropertyText=\"Cell " << i << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n";
        file << "  <static id=\"label\" PropertyLayer=\"grid\" PropertyX=\"0\" PropertyY=\"100\" PropertyWidth=\"200\" PropertyHeight=\"30\""
             << " PropertyText=\"Start\" PropertyFont=\"ftMain\" PropertyFontSize=\"14\" PropertyTextColor=\"rgba(1, 1, 0, 1)\"/>\n"
             << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    ActionWindow* makeWindow()
    {
        auto pOwned = std::make_unique<ActionWindow>(800, 600, true);
        ActionWindow* pWindow = pOwned.get();
        myWindows.push_back(std::move(pOwned));
        pWindow->finishPrelimInit(labelScene(), nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        pWindow->getUIPlane()->showUI("grid", true, nullptr, nullptr, VeltoCore::PropertyNone);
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

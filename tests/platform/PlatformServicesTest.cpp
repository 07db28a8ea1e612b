/*
 * Tests the clipboard, the file and colour panels and the cursors against the headless backend,
 * which SetUp starts and TearDown shuts down around every test. Panel answers are queued on the
 * HeadlessBackend and used up one per panel call, in order. The backend also records each request
 * it receives, so a test can check afterwards what was asked. Colour answers arrive only through
 * EventLoop::processEvents.
 */
#include "Platform/Clipboard.h"
#include "Platform/Cursor.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/Panels.h"
#include "Platform/SPanelAnswer.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Platform;

class PlatformServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // myBackend is taken from a freshly initialized loop each test, so queued answers and
        // recorded requests never carry over.
        ASSERT_TRUE(EventLoop::initialize(BackendHeadless));
        myBackend = EventLoop::getHeadlessBackend();
    }
    void TearDown() override { EventLoop::shutdown(); }

    HeadlessBackend* myBackend = nullptr;
};

namespace
{
// The pixels are taken by value and moved, so callers can pass a brace list directly.
SImageRGBA servicesImage(int iWidth, int iHeight, std::vector<unsigned char> vecPixels)
{
    SImageRGBA image;
    image.myWidth = iWidth;
    image.myHeight = iHeight;
    image.myPixels = std::move(vecPixels);
    return image;
}
} // namespace

TEST_F(PlatformServicesTest, ClipboardKeepsTextByteForByte)
{
    std::string strText;
    // A fresh backend starts with nothing on its clipboard.
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_FALSE(Clipboard::getText(strText));
    // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
    // 'e' is one. Multi-byte UTF-8, a tab and a newline must all come back unchanged.
    const std::string strSample = "Gr\xC3\xBC\xC3\x9F" "e \xD1\x81 \xF0\x9F\x98\x80\ttab\nline";
    ASSERT_TRUE(Clipboard::setText(strSample.c_str()));
    EXPECT_TRUE(Clipboard::hasText());
    ASSERT_TRUE(Clipboard::getText(strText));
    EXPECT_EQ(strText, strSample);

    // Off the main thread the clipboard is refused, not raced.
    VeltoCore::Logger::Capture capture;
    bool bSet = true;
    // setText from a second thread must return false, log a line and leave the earlier text in
    // place.
    std::thread other([&] { bSet = Clipboard::setText("other"); });
    other.join();
    EXPECT_FALSE(bSet);
    EXPECT_TRUE(capture.contains("main thread only"));
    ASSERT_TRUE(Clipboard::getText(strText));
    EXPECT_EQ(strText, strSample);
}

TEST_F(PlatformServicesTest, ClipboardSetToNullOrEmptyReportsNoText)
{
    for(const char* pcsEmptying : {static_cast<const char*>(nullptr), ""})
    {
        SCOPED_TRACE(pcsEmptying ? "empty text" : "null text");
        ASSERT_TRUE(Clipboard::setText("full"));
        ASSERT_TRUE(Clipboard::hasText());
        EXPECT_TRUE(Clipboard::setText(pcsEmptying));
        EXPECT_FALSE(Clipboard::hasText());
        // The text is preset so the check below shows that getText clears it when there is nothing
        // to return.
        std::string strText = "stale";
        EXPECT_FALSE(Clipboard::getText(strText));
        EXPECT_EQ(strText, "");
    }
}

TEST_F(PlatformServicesTest, ScriptedPanelsAnswerInOrderAndRecordWhatWasAsked)
{
    SPanelAnswer chosen;
    chosen.myResult = PanelResultChosen;
    chosen.myPaths = {"/data/\xD1\x81\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xBA.png", "/data/b c.png"};
    SPanelAnswer cancelled;
    myBackend->queuePanelAnswer(chosen);
    myBackend->queuePanelAnswer(cancelled);
    // The save panel receives this two-path answer but passes back only the first path.
    myBackend->queuePanelAnswer(chosen); // for the save panel: one path only

    SPanelRequest open;
    open.myTitle = "Open";
    open.myAllowMultiple = true;
    open.myExtensions = {"png"};
    std::vector<std::string> vecPaths;
    EXPECT_EQ(Panels::runFilePanel(open, vecPaths), PanelResultChosen);
    EXPECT_EQ(vecPaths, chosen.myPaths);
    // The second queued answer is a default SPanelAnswer, which reads as cancelled and empties
    // vecPaths.
    EXPECT_EQ(Panels::runFilePanel(open, vecPaths), PanelResultCancelled);
    EXPECT_TRUE(vecPaths.empty());
    SPanelRequest save;
    save.myKind = PanelKindSave;
    save.myInitialPath = "/data/Untitled";
    EXPECT_EQ(Panels::runFilePanel(save, vecPaths), PanelResultChosen);
    EXPECT_EQ(vecPaths, std::vector<std::string>{chosen.myPaths[0]});
    // Nothing queued: cancelled, never waiting.
    EXPECT_EQ(Panels::runFilePanel(open, vecPaths), PanelResultCancelled);

    std::vector<SPanelRequest> vecRequests = myBackend->getPanelRequests();
    // Four requests, because the call made with nothing queued is recorded too.
    ASSERT_EQ(vecRequests.size(), 4u);
    EXPECT_EQ(vecRequests[0].myTitle, "Open");
    EXPECT_EQ(vecRequests[2].myKind, PanelKindSave);
    EXPECT_EQ(vecRequests[2].myInitialPath, "/data/Untitled");
}

TEST_F(PlatformServicesTest, ColourPanelReturnsAtOnceAndDeliversTheColourOnTheMainThreadLater)
{
    SPanelAnswer answer;
    answer.myResult = PanelResultChosen;
    answer.myColor = SColorRGBA{0.25f, 0.5f, 1.0f, 1.0f};
    myBackend->queuePanelAnswer(answer);
    std::vector<SColorRGBA> vecColors;
    std::thread::id thread;
    SPanelRequest request;
    request.myColor = SColorRGBA{1.0f, 0.0f, 0.0f, 1.0f};
    // The callback is not run inside showColorPanel; it runs later, during processEvents, on the
    // calling thread.
    ASSERT_TRUE(Panels::showColorPanel(request, [&](const SColorRGBA& rColor) {
        vecColors.push_back(rColor);
        thread = std::this_thread::get_id();
    }));
    EXPECT_TRUE(vecColors.empty());
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    ASSERT_EQ(vecColors.size(), 1u);
    EXPECT_EQ(vecColors[0].myGreen, 0.5f);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(myBackend->getPanelRequests().back().myKind, PanelKindColor);

    // A cancelled panel never calls back.
    myBackend->queuePanelAnswer(SPanelAnswer());
    ASSERT_TRUE(Panels::showColorPanel(request, [&](const SColorRGBA& rColor) { vecColors.push_back(rColor); }));
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(vecColors.size(), 1u);
}

TEST_F(PlatformServicesTest, CursorsAreShownUntilReplacedOrDestroyed)
{
    Cursor arrow;
    ASSERT_TRUE(arrow.createSystem(SystemCursorArrow));
    arrow.show();
    EXPECT_TRUE(arrow.isShown());

    // A 2 x 1 premultiplied image with its hot spot outside: moved inside.
    Cursor image;
    VeltoCore::Logger::Capture capture;
    // The hot spot (5, -3) is moved inside the 2 x 1 image, to (1, 0), and a line containing
    // "outside" is logged.
    ASSERT_TRUE(image.createImage(servicesImage(2, 1, {255, 0, 0, 255, 64, 0, 0, 128}), 5, -3, true));
    EXPECT_TRUE(capture.contains("outside"));
    EXPECT_TRUE(image.isImage());
    EXPECT_EQ(image.getHotSpotX(), 1);
    EXPECT_EQ(image.getHotSpotY(), 0);
    image.show();
    EXPECT_TRUE(image.isShown());
    // Showing one cursor ends the shown state of the other.
    EXPECT_FALSE(arrow.isShown());
    image.destroy();
    EXPECT_FALSE(image.isShown());
    EXPECT_FALSE(image.isValid());

    // A 2 x 2 image needs 16 bytes and only 4 are given.
    EXPECT_FALSE(image.createImage(servicesImage(2, 2, {1, 2, 3, 4}), 0, 0, false)); // pixels missing
    EXPECT_FALSE(image.createSystem(SystemCursorCount));

    // Cursors of a backend that has gone are stale, not dangling.
    EventLoop::shutdown();
    // After shutdown the cursor reports itself invalid, and initializing again does not bring it
    // back.
    EXPECT_FALSE(arrow.isValid());
    EXPECT_FALSE(arrow.isShown());
    ASSERT_TRUE(EventLoop::initialize(BackendHeadless));
    EXPECT_FALSE(arrow.isValid());
}

TEST(CursorImage, UnpremultiplyGivesStraightChannels)
{
    struct SCase
    {
        unsigned char myIn[4];
        unsigned char myOut[4];
    };
    // Each channel becomes value * 255 / alpha, rounded and clamped: 64 * 255 / 128 = 127.5 gives
    // 128, 10 * 255 / 100 = 25.5 gives 26, and 200 * 255 / 100 = 510 clamps to 255.
    const SCase aCases[] = {
        {{255, 128, 0, 255}, {255, 128, 0, 255}}, // opaque: unchanged
        {{64, 32, 0, 128}, {128, 64, 0, 128}},    // half alpha doubles, rounded
        {{1, 0, 0, 3}, {85, 0, 0, 3}},            // 255 / 3
        {{200, 10, 10, 100}, {255, 26, 26, 100}}, // inconsistent input clamps at 255
        {{9, 9, 9, 0}, {0, 0, 0, 0}},             // fully transparent
    };
    for(const SCase& rCase : aCases)
    {
        SImageRGBA image = servicesImage(1, 1, {rCase.myIn[0], rCase.myIn[1], rCase.myIn[2], rCase.myIn[3]});
        Cursor::unpremultiply(image);
        EXPECT_EQ(image.myPixels, (std::vector<unsigned char>{rCase.myOut[0], rCase.myOut[1], rCase.myOut[2], rCase.myOut[3]}))
            << int(rCase.myIn[0]) << "," << int(rCase.myIn[3]);
    }
}

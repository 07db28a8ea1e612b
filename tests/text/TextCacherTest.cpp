// The text cacher: what is queued, how textures are keyed, that a cached
// text gives the pixels of the same text drawn from glyphs, when textures are
// made and swept, and texts too large to cache.

#include "App/ActivityManager.h"
#include "App/Application.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"
#include "Text/TextCacher.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"

#include "text/TextTestSupport.h"

#include <GL/gl.h>

#include <memory>
#include <string>

using VeltoCore::SVector2D;
using VeltoUI::STextParams;
using VeltoUI::TextCacher;
using Color = VeltoCore::TColor<float, 1>;

namespace
{

STextParams textCacherParams(int iSize, const Color& rAlt = Color(1, 1, 1, 1))
{
    STextParams params;
    params.myFont = "ftMain";
    params.myFontSize = iSize;
    params.myAltColor = rAlt;
    return params;
}

void textCacherSetClock(long long iTick)
{
    VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iTick);
}

} // namespace

// Disabled, the cacher queues nothing, so the first call leaves the count at 0. Once enabled, the
// table shows which texts are queued. Texts of three characters or fewer are skipped, as are the
// seven-character "1234567" and "-12.5 ". "abcd" and "12345678" are queued. myAlways set to true
// queues a text whatever it is.
TEST(TextCacher, QueuesLongTextsOnlyWhileEnabled)
{
    VeltoTest::STextStack text;
    TextCacher* pCacher = text.myCache.getTextCacher();
    const STextParams params = textCacherParams(16);
    pCacher->queueForCreation("abcdef", params, false);
    EXPECT_EQ(pCacher->getQueuedCount(), 0) << "not ready: nothing is queued";

    pCacher->setIsEnabled(true);
    struct SCase
    {
        const char* myText;
        bool myAlways;
        bool myQueued;
    };
    const SCase aCases[] = {
        { "OK", false, false },      { "abc", false, false },      { "abcd", false, true },
        { "OK", true, true },        { "1234567", false, false },  { "-12.5 ", false, false },
        { "12345678", false, true }, { "1234567", true, true },
    };
    VeltoUI::ActivityManager* pActivity = VeltoUI::ActivityManager::getInstance();
    for(const SCase& rCase : aCases)
    {
        // The queue keeps growing across the cases, so each case is judged by the change in the
        // count rather than by the count itself.
        int iBefore = pCacher->getQueuedCount();
        // Resetting the extra-draw counter before each call isolates that case's request. A queued
        // text leaves it at 2, and a skipped one at 0.
        pActivity->myExtraDraws = 0;
        pCacher->queueForCreation(rCase.myText, params, rCase.myAlways);
        EXPECT_EQ(pCacher->getQueuedCount() - iBefore, rCase.myQueued ? 1 : 0) << rCase.myText;
        EXPECT_EQ(pActivity->myExtraDraws.load(), rCase.myQueued ? 2 : 0) << "a queued text asks for a frame";
    }
}

// Each test gets a 160 by 64 render target and a fresh text stack sized to it. The cacher is
// enabled and the universal clock starts at 2.
class TextCacherDrawTest : public VeltoTest::RenderTest
{
protected:
    TextCacherDrawTest() : RenderTest(160, 64) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        myText = std::make_unique<VeltoTest::STextStack>();
        myText->setSize(myWidth, myHeight);
        VeltoTest::setupWindowView(myText->myWindow, myWidth, myHeight);
        myCacher = myText->myCache.getTextCacher();
        myCacher->setIsEnabled(true);
        textCacherSetClock(2);
    }
    void TearDown() override
    {
        myText.reset();
        // The stack is destroyed first, then the clock is set back to 2, so a test that moved the
        // clock leaves no late value behind.
        textCacherSetClock(2);
    }

    void clearFrame()
    {
        // Every channel is cleared to zero, so a pixel whose lowest byte is nonzero was drawn in
        // this frame; the coverage counts rely on this.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // One queued text, flushed.
    void drawText(const char* pcsText, float fX, float fY, VeltoUI::HorAlignType eHor, VeltoUI::VertAlignType eVert,
                  const Color& rColor, float fWrap = 0.0f, const Color* pAlt = nullptr)
    {
        // The drawing cache looks the text up in the cacher, and on a miss queues it; the tests
        // read getQueuedCount right after. commit draws what was added before frame() reads the
        // window.
        myText->myCache.addText(pcsText, "ftMain", 16, fX, fY, rColor, eHor, eVert, 0.0f, nullptr, nullptr, nullptr, fWrap, 1.0f,
                                true, pAlt, VeltoUI::BlendModeNormal, false);
        myText->myCache.commit();
    }

    // Returns the largest difference between matching bytes over all four bytes of every pixel.
    // For example, 0x80FF0000 against 0x7FFF0000 gives 1. rCovered counts the pixels of rA whose
    // lowest byte is nonzero. The loops walk rA's size, so rB must be at least as large.
    static int largestDifference(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB, int& rCovered)
    {
        int iLargest = 0;
        rCovered = 0;
        for(int y = 0; y < rA.myHeight; y++)
            for(int x = 0; x < rA.myWidth; x++)
            {
                uint32_t iA = rA.getPixel(x, y);
                uint32_t iB = rB.getPixel(x, y);
                if((iA & 0xff) > 0)
                    rCovered++;
                // Shifts of 0, 8, 16 and 24 compare each of the four bytes separately.
                for(int iShift = 0; iShift < 32; iShift += 8)
                    iLargest = std::max(iLargest, std::abs(static_cast<int>((iA >> iShift) & 0xff) - static_cast<int>((iB >> iShift) & 0xff)));
            }
        return iLargest;
    }

    std::unique_ptr<VeltoTest::STextStack> myText;
    TextCacher* myCacher = nullptr;
};

// Each case runs three steps. A miss draws from glyphs and queues the text. createQueued builds
// its texture without changing the window. A second draw then hits the cache and must match the
// glyph frame.
TEST_F(TextCacherDrawTest, CachedTextGivesTheGlyphPixels)
{
    struct SCase
    {
        const char* myText;
        float myX;
        float myY;
        VeltoUI::HorAlignType myHor;
        VeltoUI::VertAlignType myVert;
        Color myColor;
        float myWrap;
    };
    // The cases cover every horizontal and vertical alignment, a non-plain colour, a '^' break, a
    // wrap width of 90 and a text starting far left of the window.
    const SCase aCases[] = {
        { "Quick brown", 3.0f, 4.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1), 0.0f },
        { "Centred jig", 80.0f, 32.0f, VeltoUI::HorAlignCenter, VeltoUI::VertAlignCenter, Color(1, 0.5f, 0, 1), 0.0f },
        { "Right, bottom", 150.0f, 60.0f, VeltoUI::HorAlignRight, VeltoUI::VertAlignBottom, Color(0, 1, 1, 1), 0.0f },
        { "Two lines^of text", 6.0f, 2.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1), 0.0f },
        { "Wrapped words here", 10.0f, 1.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1), 90.0f },
        // Wider than the window: the texture holds all of it, so its tail
        // shows as the glyphs did.
        { "The quick brown fox jumps over the lazy dog", -150.0f, 20.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop,
          Color(1, 1, 1, 1), 0.0f },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myText);
        clearFrame();
        drawText(rCase.myText, rCase.myX, rCase.myY, rCase.myHor, rCase.myVert, rCase.myColor, rCase.myWrap);
        // Every case has a different text, so each first draw is a miss. ASSERT stops the case
        // when it is not, because the later steps assume a queued text.
        ASSERT_EQ(myCacher->getQueuedCount(), 1) << "a miss queues the text";
        Platform::SImageRGBA imgGlyphs = frame();

        // The next frame's render-to-texture pass: the window's picture stays.
        myCacher->createQueued();
        EXPECT_EQ(myCacher->getQueuedCount(), 0);
        // The window is read again after createQueued, so an identical image shows that the
        // texture pass did not draw over it.
        Platform::SImageRGBA imgAfterCreation = frame();
        int iCovered = 0;
        EXPECT_EQ(largestDifference(imgGlyphs, imgAfterCreation, iCovered), 0);
        EXPECT_GT(iCovered, 20) << "the text was drawn";

        clearFrame();
        // The count taken before the hit shows that drawing a cached text makes no new texture.
        const int iTextures = myCacher->getTextureCount();
        drawText(rCase.myText, rCase.myX, rCase.myY, rCase.myHor, rCase.myVert, rCase.myColor, rCase.myWrap);
        EXPECT_EQ(myCacher->getQueuedCount(), 0) << "a hit queues nothing";
        EXPECT_EQ(myCacher->getTextureCount(), iTextures);
        Platform::SImageRGBA imgCached = frame();
        // A glyph drawn twice is rounded to 8 bits between the draws; the
        // cached text holds the white coverage once and is tinted after. With
        // channels of 0 or 1 the results agree within 1, with others within 2.
        const bool bPlain = rCase.myColor.g == 0.0f || rCase.myColor.g == 1.0f;
        EXPECT_LE(largestDifference(imgGlyphs, imgCached, iCovered), bPlain ? 1 : 2);
    }
    // Six cases with six distinct texts leave one texture each.
    EXPECT_EQ(myCacher->getTextureCount(), 6);
}

// Texts met for the first time inside a clip are drawn from their glyphs in
// that frame, confined by the clip; the textures made for them, several in
// one pass, give the same pixels in the frames after.
TEST_F(TextCacherDrawTest, TextsFirstDrawnInsideAClipGiveTheirCachedPixels)
{
    struct SText
    {
        const char* myText;
        float myX;
        float myY;
        Color myColor;
    };
    // Overlapping the clip's edges, and each other's neighbourhood.
    const SText aTexts[] = {
        { "Row 12.0", 2.0f, 3.0f, Color(1, 1, 1, 1) },
        { "Row 12.1", 62.0f, 3.0f, Color(1, 1, 1, 1) },
        { "Row 12.2", 122.0f, 3.0f, Color(0, 1, 1, 1) },
        { "Jumpy quartz glyphs", 5.0f, 24.0f, Color(1, 1, 1, 1) },
        { "Row 13.0", 2.0f, 46.0f, Color(1, 1, 0, 1) },
        { "Row 13.1", 62.0f, 46.0f, Color(1, 1, 1, 1) },
    };
    // Draws all six texts between beginStencilRectangle and endStencil, then reads the frame. The
    // same lambda gives the uncached first frame and the cached second frame.
    auto drawAll = [&]() {
        clearFrame();
        // The clip spans x from 10 to 140 and y from 8 to 54, that is 10 + 130 and 8 + 46. These
        // are the bounds the outside count checks below.
        VeltoUI::RenderUtils::beginStencilRectangle(&myText->myCache, 10.0f, 8.0f, 130.0f, 46.0f, false);
        for(const SText& rText : aTexts)
            myText->myCache.addText(rText.myText, "ftMain", 14, rText.myX, rText.myY, rText.myColor, VeltoUI::HorAlignLeft,
                                    VeltoUI::VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                                    VeltoUI::BlendModeNormal, false);
        VeltoUI::RenderUtils::endStencil(&myText->myCache);
        return frame();
    };
    // The baseline covers the whole test, so the final bound counts the glyph frame, the creation
    // pass and the cached frame together.
    const long long iCallsBefore = myText->myCache.getDrawCallCount();
    Platform::SImageRGBA imgGlyphs = drawAll();
    EXPECT_EQ(myCacher->getQueuedCount(), 6) << "each text met for the first time is queued";
    int iCovered = 0;
    int iOutside = 0;
    for(int y = 0; y < imgGlyphs.myHeight; y++)
        for(int x = 0; x < imgGlyphs.myWidth; x++)
            if((imgGlyphs.getPixel(x, y) & 0xff) > 0)
            {
                iCovered++;
                // A covered pixel outside the clip's bounds counts as outside; any such pixel
                // would mean the clip was not applied to the glyph draw.
                if(x < 10 || x >= 140 || y < 8 || y >= 54)
                    iOutside++;
            }
    EXPECT_GT(iCovered, 300) << "the texts are drawn in their first frame";
    EXPECT_EQ(iOutside, 0) << "and confined by the clip";

    const long long iCallsBeforeCreation = myText->myCache.getDrawCallCount();
    myCacher->createQueued();
    // All six queued texts are rendered into their textures with a single draw call.
    EXPECT_EQ(myText->myCache.getDrawCallCount() - iCallsBeforeCreation, 1) << "the six textures are drawn in one call";
    EXPECT_EQ(myCacher->getTextureCount(), 6);

    Platform::SImageRGBA imgCached = drawAll();
    EXPECT_EQ(myCacher->getQueuedCount(), 0) << "every text found its texture";
    // As in CachedTextGivesTheGlyphPixels: within 1 for channels of 0 or 1.
    EXPECT_LE(largestDifference(imgGlyphs, imgCached, iCovered), 1);
    EXPECT_LE(myText->myCache.getDrawCallCount() - iCallsBefore, 4) << "glyphs, the creation pass, cached texts";
}

// addTextureFor returns non-null only when it adds a record. Texts that differ only in size or in
// alternative colour get separate records.
TEST_F(TextCacherDrawTest, KeysTellTextsApart)
{
    SVector2D svTextSize;
    SVector2D svTextureSize;
    std::string strText = "Same words";
    // The text is passed as a writable string because addTextureFor may write into it; the wrapped
    // case below shows it inserting a line break.
    ASSERT_NE(myCacher->addTextureFor(strText, textCacherParams(16)), nullptr);
    EXPECT_EQ(myCacher->addTextureFor(strText, textCacherParams(16)), nullptr) << "equal parameters: one texture";
    ASSERT_NE(myCacher->addTextureFor(strText, textCacherParams(20)), nullptr);
    ASSERT_NE(myCacher->addTextureFor(strText, textCacherParams(16, Color(1, 0, 0, 1))), nullptr)
        << "another alternative colour is another texture";
    EXPECT_EQ(myCacher->getTextureCount(), 3);
    VeltoCore::SUVSet uvSmall;
    VeltoCore::SUVSet uvLarge;
    unsigned int iSmall = myCacher->getTextureFor(strText, textCacherParams(16), svTextSize, svTextureSize, false, nullptr, &uvSmall);
    int iMargin = 0;
    // Both lookups write into the same size outputs, so after this one they hold the size-20
    // record. The margin checks below rely on that.
    unsigned int iLarge = myCacher->getTextureFor(strText, textCacherParams(20), svTextSize, svTextureSize, false, &iMargin, &uvLarge);
    EXPECT_NE(iSmall, 0u);
    EXPECT_EQ(iSmall, iLarge) << "one atlas page";
    EXPECT_NE(uvSmall.left == uvLarge.left && uvSmall.top == uvLarge.top, true) << "two rectangles of it";
    // A margin of a quarter of the size plus one around the text, and a
    // rectangle just large enough for both.
    EXPECT_EQ(iMargin, 6);
    EXPECT_EQ(svTextureSize.x, std::ceil(svTextSize.x + 12.0f));
    EXPECT_EQ(svTextureSize.y, std::ceil(svTextSize.y + 12.0f));
    // Multiplying a UV span by the page size in pixels gives the rectangle's size in pixels.
    const float fPage = static_cast<float>(myCacher->getAtlas(true).getPageSize());
    EXPECT_FLOAT_EQ((uvLarge.right - uvLarge.left) * fPage, svTextureSize.x);
    EXPECT_FLOAT_EQ((uvLarge.bottom - uvLarge.top) * fPage, svTextureSize.y);

    // A wrapped text is found under its unwrapped text; its texture holds the
    // wrapped lines.
    STextParams paramsWrapped = textCacherParams(16);
    // A wrap width of 60 splits "Same words" into two lines. addTextureFor writes the break into
    // strWrapped.
    paramsWrapped.myWrapWidth = 60;
    std::string strWrapped = "Same words";
    myCacher->addTextureFor(strWrapped, paramsWrapped);
    EXPECT_EQ(strWrapped, "Same\nwords");
    // The lookup uses the original, unwrapped text with the wrapped parameters and still finds the
    // record.
    EXPECT_NE(myCacher->getTextureFor("Same words", paramsWrapped, svTextSize, svTextureSize, false), 0u);
    SVector2D svOneLine;
    VeltoUI::RenderUtils::measureText(&myText->myCache, "Same", "ftMain", 16, 0.0f, svOneLine);
    // The texture holds two lines, so its text height is twice the measured height of one line.
    EXPECT_FLOAT_EQ(svTextSize.y, 2.0f * svOneLine.y);

    // Clearing forgets everything.
    myCacher->cleanAll();
    EXPECT_EQ(myCacher->getTextureFor("Same words", textCacherParams(16), svTextSize, svTextureSize, false), 0u);
    EXPECT_EQ(myCacher->getRecordCount(), 0);
    // cleanAll returns every atlas rectangle, not just the records' entries.
    EXPECT_EQ(myCacher->getAtlas(true).getSlotCount(), 0) << "every rectangle given back";
}

// Lookups that follow the previous frame's order must give the same answers as lookups made in any
// other order, including orders with gaps, repeats and reversals.
TEST_F(TextCacherDrawTest, LookupsInAnotherOrderThanTheLastFrameFindTheSameRecords)
{
    // Texts under two sizes each: the same text with other parameters is
    // another record, so a lookup that matched on the text alone would show.
    const char* apcsTexts[] = { "First label", "Second label", "Third label", "Fourth label", "Fifth label" };
    struct SKey
    {
        std::string myText;
        int mySize;
    };
    // The keys are stored in pairs. Key 2i is text i at size 14 and key 2i + 1 is the same text at
    // size 18, so swapping neighbours swaps the sizes.
    std::vector<SKey> vecKeys;
    for(const char* pcsText : apcsTexts)
        for(int iSize : { 14, 18 })
        {
            std::string strText = pcsText;
            ASSERT_NE(myCacher->addTextureFor(strText, textCacherParams(iSize)), nullptr) << pcsText;
            vecKeys.push_back({ pcsText, iSize });
        }
    // Each key's rectangle, looked up alone.
    auto lookUp = [&](const SKey& rKey, VeltoCore::SUVSet& rCoords) {
        SVector2D svTextSize;
        SVector2D svTextureSize;
        return myCacher->getTextureFor(rKey.myText, textCacherParams(rKey.mySize), svTextSize, svTextureSize, false, nullptr, &rCoords);
    };
    // Each key's rectangle is first looked up outside any sequence, which gives the reference
    // every ordered lookup must equal.
    std::vector<VeltoCore::SUVSet> vecExpected(vecKeys.size());
    for(size_t k = 0; k < vecKeys.size(); k++)
        ASSERT_NE(lookUp(vecKeys[k], vecExpected[k]), 0u);
    // Frames that look the texts up in the order before, with one gone,
    // one new, a pair swapped, the sizes swapped, and in reverse.
    const std::vector<std::vector<int>> vecOrders = {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 0, 1, 3, 4, 5, 6, 7, 8, 9 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 },
        { 0, 2, 1, 3, 5, 4, 6, 7, 9, 8 },    { 1, 0, 3, 2, 5, 4, 7, 6, 9, 8 },    { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }, { 0, 0, 1, 1, 2, 2, 3, 3 },
    };
    for(size_t iOrder = 0; iOrder < vecOrders.size(); iOrder++)
    {
        // Each order starts a new lookup sequence, as a frame would.
        myCacher->startLookupSequence();
        for(int iKey : vecOrders[iOrder])
        {
            VeltoCore::SUVSet uvFound;
            ASSERT_NE(lookUp(vecKeys[static_cast<size_t>(iKey)], uvFound), 0u) << "order " << iOrder << ", key " << iKey;
            const VeltoCore::SUVSet& rExpected = vecExpected[static_cast<size_t>(iKey)];
            EXPECT_TRUE(uvFound.left == rExpected.left && uvFound.top == rExpected.top && uvFound.right == rExpected.right &&
                        uvFound.bottom == rExpected.bottom)
                << "order " << iOrder << ", key " << iKey;
        }
    }
    // Records swept between two frames are not found through the last
    // frame's lookups.
    textCacherSetClock(60 * 100);
    myCacher->startLookupSequence();
    myCacher->checkForCleaning();
    ASSERT_EQ(myCacher->getRecordCount(), 0);
    for(const SKey& rKey : vecKeys)
    {
        VeltoCore::SUVSet uvFound;
        EXPECT_EQ(lookUp(rKey, uvFound), 0u) << rKey.myText << " at " << rKey.mySize;
    }
}

// Each text's idle time runs from its last draw. Cleaning happens only on the ticks the test uses
// as sweep ticks.
TEST_F(TextCacherDrawTest, TexturesAreSweptAfterTheirIdleTime)
{
    textCacherSetClock(100);
    drawText("Kept alive", 10.0f, 10.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1));
    drawText("Seen once", 10.0f, 30.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1));
    // createQueued turns both queued texts into textures, which stamps them at tick 100.
    myCacher->createQueued();
    ASSERT_EQ(myCacher->getTextureCount(), 2);

    textCacherSetClock(180);
    drawText("Kept alive", 10.0f, 10.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1));
    // Setting the clock back to 179 makes "Seen once" last used one tick before "Kept alive". At
    // 420 that gives idle times of 241 and 240.
    textCacherSetClock(179);
    drawText("Seen once", 10.0f, 30.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1));

    // 420 is a sweep tick: 240 ticks idle stay, 241 go.
    textCacherSetClock(420);
    myCacher->checkForCleaning();
    EXPECT_EQ(myCacher->getTextureCount(), 1);
    EXPECT_EQ(myCacher->getRecordCount(), 1);

    // Not a sweep tick: nothing happens, however long the idle time.
    textCacherSetClock(1000001);
    // At tick 1000001 the remaining text has been idle for far more than 240 ticks, yet nothing is
    // swept. At 1000020 it goes.
    myCacher->checkForCleaning();
    EXPECT_EQ(myCacher->getTextureCount(), 1);
    textCacherSetClock(1000020);
    myCacher->checkForCleaning();
    EXPECT_EQ(myCacher->getTextureCount(), 0);
}

// A text wider than an atlas page is queued once. Creation refuses it with a "not cached" log
// line, and afterwards it is drawn from glyphs without queueing again.
TEST_F(TextCacherDrawTest, TextsLargerThanAnAtlasPageAreDrawnFromGlyphs)
{
    const int iLargest = myCacher->getAtlas(true).getPageSize();
    ASSERT_GT(iLargest, 0);
    SVector2D svWide;
    VeltoUI::RenderUtils::measureText(&myText->myCache, "WWWWWWWWWW", "ftMain", 16, 0.0f, svWide);
    // iLargest / svWide.x * 10 is how many 'W' fit across one page. Twenty more make the text
    // wider than the page.
    std::string strLong(static_cast<size_t>(iLargest / svWide.x * 10.0f) + 20, 'W');

    // The capture collects log output for the rest of the test, which lets the refusal message be
    // checked.
    VeltoCore::Logger::Capture capture;
    drawText(strLong.c_str(), 0.0f, 0.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, Color(1, 1, 1, 1));
    EXPECT_EQ(myCacher->getQueuedCount(), 1);
    myCacher->createQueued();
    EXPECT_EQ(myCacher->getTextureCount(), 0);
    EXPECT_TRUE(capture.contains("not cached"));

    // From now on it is drawn from glyphs and not queued again (so it does
    // not ask for a frame every frame).
    VeltoUI::ActivityManager::getInstance()->myExtraDraws = 0;
    myText->myCache.addText(strLong.c_str(), "ftMain", 16, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                            VeltoUI::VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                            VeltoUI::BlendModeNormal, false);
    myText->myCache.commit();
    // The refused text stays known to the cacher, so this miss queues nothing and requests no
    // extra frame.
    EXPECT_EQ(myCacher->getQueuedCount(), 0);
    EXPECT_EQ(VeltoUI::ActivityManager::getInstance()->myExtraDraws.load(), 0);
    Platform::SImageRGBA imgFrame = frame();
    int iCovered = 0;
    for(int x = 0; x < myWidth; x++)
        for(int y = 0; y < myHeight; y++)
            if((imgFrame.getPixel(x, y) & 0xff) != 0)
                iCovered++;
    EXPECT_GT(iCovered, 100) << "drawn from glyphs";
}

// A record swept by the timer gives its atlas rectangle back. A later text no larger than it
// reuses that place on the same page, so no second page is opened.
TEST_F(TextCacherDrawTest, SweptTextsGiveTheirPlaceToLaterTexts)
{
    SVector2D svTextSize;
    SVector2D svTextureSize;
    textCacherSetClock(100);
    std::string strGone = "Seen once";
    std::string strKept = "Kept alive";
    ASSERT_NE(myCacher->addTextureFor(strGone, textCacherParams(16)), nullptr);
    ASSERT_NE(myCacher->addTextureFor(strKept, textCacherParams(16)), nullptr);
    VeltoCore::SUVSet uvGone;
    const unsigned int iPage = myCacher->getTextureFor(strGone, textCacherParams(16), svTextSize, svTextureSize, false, nullptr, &uvGone);
    ASSERT_NE(iPage, 0u);

    // Swept by the timer: its rectangle goes back to the page.
    textCacherSetClock(300);
    // This lookup refreshes "Kept alive" at tick 300, while "Seen once" was last used at 100. At
    // 360 they have been idle for 60 and 260 ticks, so only "Seen once" is swept.
    myCacher->getTextureFor(strKept, textCacherParams(16), svTextSize, svTextureSize, false);
    textCacherSetClock(360);
    myCacher->checkForCleaning();
    ASSERT_EQ(myCacher->getRecordCount(), 1);
    // The one remaining slot belongs to "Kept alive".
    EXPECT_EQ(myCacher->getAtlas(true).getSlotCount(), 1);

    // A later text of no greater size takes that place on the same page.
    std::string strLater = "Seen one";
    // "Seen one" is one character shorter than the swept "Seen once", so its rectangle fits in the
    // freed place.
    ASSERT_NE(myCacher->addTextureFor(strLater, textCacherParams(16)), nullptr);
    VeltoCore::SUVSet uvLater;
    EXPECT_EQ(myCacher->getTextureFor(strLater, textCacherParams(16), svTextSize, svTextureSize, false, nullptr, &uvLater), iPage);
    EXPECT_EQ(uvLater.left, uvGone.left);
    EXPECT_EQ(uvLater.top, uvGone.top);
    EXPECT_EQ(myCacher->getAtlas(true).getPageCount(), 1);
}

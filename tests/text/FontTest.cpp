// Fonts: metrics and advances against FreeType, the manager's fallbacks, the
// shared FreeType library, glyph bitmap conversion, glyph texture ownership
// and layout, and glyphs drawn at their exact pixels.

#include "Rendering/GraphicsUtils.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "Text/SFontCharInfo.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/TResourceCollection.h"

#include "text/TextTestSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

using VeltoCore::SVector2D;
using VeltoUI::CachedFontInfo;
using VeltoUI::FontManager;
using VeltoUI::SFontCharInfo;

// SFontCharInfo must stay move-only: the ownership test below relies on moves leaving the source
// at texture 0, so a copied record would hold a second owner of the same texture name.
static_assert(!std::is_copy_constructible_v<SFontCharInfo> && !std::is_copy_assignable_v<SFontCharInfo>,
              "a copy of a glyph record would delete a live texture");

TEST(Fonts, MetricsFollowTheItemAndTheFace)
{
    FontManager fonts;
    // The shared fixture collection declares the three fonts used here; the expected spacing and
    // kerning values for ftSpaced and ftMain come from that collection's entries.
    fonts.initFromCollection(VeltoTest::useFontFixture());
    ASSERT_EQ(fonts.getFontCount(), 3);
    // FreetypeReference measures the same face directly with FreeType, so the expectations do not
    // go through the manager being tested.
    VeltoTest::FreetypeReference reference;
    const CachedFontInfo* pSpaced = fonts.getFontInfo("ftSpaced");
    ASSERT_NE(pSpaced, nullptr);

    // Sizes 0 and -5 both expect 16 times the ratio, so a non-positive size is replaced by 16
    // before scaling; a size of 30 is used as given.
    EXPECT_FLOAT_EQ(pSpaced->getLineHeight(0), 16.0f * reference.lineHeightRatio());
    EXPECT_FLOAT_EQ(pSpaced->getLineHeight(-5), 16.0f * reference.lineHeightRatio());
    EXPECT_FLOAT_EQ(pSpaced->getLineHeight(30), 30.0f * reference.lineHeightRatio());
    EXPECT_FLOAT_EQ(pSpaced->getExtraLineSpacing(0), 4.0f);
    EXPECT_FLOAT_EQ(pSpaced->getKerning(20), 2.0f);
    EXPECT_FLOAT_EQ(fonts.getFontInfo("ftMain")->getKerning(20), 0.0f);

    // Without a default size: upToScreen(22), truncated.
    const CachedFontInfo* pNoDefault = fonts.getFontInfo("ftNoDefault");
    // ensureValidFontSize rewrites the size in place: 0 becomes the screen-scaled default, while a
    // positive size such as 12 is left unchanged.
    int iSize = 0;
    pNoDefault->ensureValidFontSize(iSize);
    // The cast truncates, so a density that scaled 22 to, say, 33.6 would expect 33.
    EXPECT_EQ(iSize, static_cast<int>(VeltoCore::upToScreen(22.0f)));
    iSize = 12;
    pNoDefault->ensureValidFontSize(iSize);
    EXPECT_EQ(iSize, 12);
}

TEST(Fonts, AdvancesAreFreetypeAdvances)
{
    FontManager fonts;
    fonts.initFromCollection(VeltoTest::useFontFixture());
    VeltoTest::FreetypeReference reference;
    const CachedFontInfo* pFont = fonts.getFontInfo("ftMain");
    ASSERT_NE(pFont, nullptr);
    // Byte 200 is character code 200 (Latin-1 E grave), not 'H' or a
    // negative char.
    const unsigned char aChars[] = { 'H', 'i', 'W', ' ', '.', 200, 233 };
    // Iterating as unsigned char keeps codes 200 and 233 positive when they are passed to
    // getCharDims.
    for(unsigned char ucChar : aChars)
        for(int iSize : { 8, 16, 31 })
        {
            // Both components start at -1, so a call that leaves svDims untouched fails both
            // checks.
            SVector2D svDims(-1.0f, -1.0f);
            pFont->getCharDims(ucChar, iSize, svDims);
            // Exact equality rather than EXPECT_FLOAT_EQ: the advance must match FreeType's value
            // bit for bit at each of the three sizes.
            EXPECT_EQ(svDims.x, reference.advance(ucChar, iSize)) << "character " << int(ucChar) << " at " << iSize;
            // Only the horizontal advance is reported; y is expected to be zero for every
            // character and size.
            EXPECT_EQ(svDims.y, 0.0f);
        }
    SVector2D svDefault;
    // Size 0 falls back to 16 here, as in the metrics test.
    pFont->getCharDims('W', 0, svDefault);
    EXPECT_EQ(svDefault.x, reference.advance('W', 16));
    SVector2D svHigh;
    pFont->getCharDims(200, 16, svHigh);
    SVector2D svH;
    pFont->getCharDims('H', 16, svH);
    EXPECT_NE(svHigh.x, 0.0f);
    // Cast to char, 200 is negative where char is signed, and with its top bit dropped it would be
    // 72, the code of 'H'; the two cache entries must stay distinct.
    EXPECT_NE(pFont->getCharInfo(16, static_cast<char>(200)), pFont->getCharInfo(16, 'H'));
}

TEST(Fonts, LookupFallsBackToTheFirstBucket)
{
    FontManager fonts;
    // A manager with no fonts returns null rather than a fallback.
    EXPECT_EQ(fonts.getFontInfo("ftMain"), nullptr) << "no font at all";

    VeltoCore::TResourceCollection<int, int> collection;
    ASSERT_TRUE(collection.loadFromString(
        "<resources>"
        "<font id=\"ftOne\" PropertyFile=\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"/>"
        "<font id=\"ftTwo\" PropertyFile=\"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf\"/>"
        "</resources>"));
    fonts.initFromCollection(&collection);
    ASSERT_EQ(fonts.getFontCount(), 2);
    // The fallback is whichever id falls in the lower FontMap bucket, so the test computes it
    // instead of assuming declaration order; on a tie ftOne is expected.
    const char* pcsFirst = FontManager::FontMap::getBucketOf("ftOne") <= FontManager::FontMap::getBucketOf("ftTwo") ? "ftOne" : "ftTwo";
    EXPECT_NE(fonts.getFontInfo("ftOne"), fonts.getFontInfo("ftTwo"));
    // An unknown id and a null id both resolve to that same fallback font.
    EXPECT_EQ(fonts.getFontInfo("ftUnknown"), fonts.getFontInfo(pcsFirst));
    EXPECT_EQ(fonts.getFontInfo(nullptr), fonts.getFontInfo(pcsFirst));

    // A null collection empties the manager.
    fonts.initFromCollection(nullptr);
    EXPECT_EQ(fonts.getFontCount(), 0);
}

TEST(Fonts, FontThatCannotOpenIsLoggedAndLeftOut)
{
    VeltoCore::TResourceCollection<int, int> collection;
    // One entry names a path that does not exist and one names an XML file that is not a font, so
    // opening fails in two different ways.
    ASSERT_TRUE(collection.loadFromString(
        "<resources>"
        "<font id=\"ftMissing\" PropertyFile=\"no-such-font.ttf\"/>"
        "<font id=\"ftNotAFont\" PropertyFile=\"" VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml\"/>"
        "<font id=\"ftGood\" PropertyFile=\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\" PropertyDefaultSize=\"12\"/>"
        "</resources>"));
    FontManager fonts;
    VeltoCore::Logger::Capture capture;
    fonts.initFromCollection(&collection);
    // The log must carry the failure message, the missing path, and the id of the entry that is
    // not a font.
    EXPECT_TRUE(capture.contains("Could not open font"));
    EXPECT_TRUE(capture.contains("no-such-font.ttf"));
    EXPECT_TRUE(capture.contains("ftNotAFont"));
    // Only the font that opened is counted; failed entries are left out rather than kept without a
    // face.
    ASSERT_EQ(fonts.getFontCount(), 1);
    CachedFontInfo* pFallback = fonts.getFontInfo("ftMissing");
    ASSERT_NE(pFallback, nullptr);
    // With one font loaded, the lookup for the missing id falls back to ftGood itself.
    EXPECT_EQ(pFallback, fonts.getFontInfo("ftGood"));
    EXPECT_TRUE(pFallback->hasFace());
    SVector2D svDims;
    // Size 0 resolves through ftGood's PropertyDefaultSize of 12, and the positive advance shows
    // the fallback face really renders.
    pFallback->getCharDims('W', 0, svDims);
    EXPECT_GT(svDims.x, 0.0f);
}

TEST(Fonts, FreetypeLibraryOutlivesEveryManager)
{
    VeltoCore::TResourceCollection<int, int>* pFixture = VeltoTest::useFontFixture();
    auto pFirst = std::make_unique<FontManager>();
    // Constructing a manager is enough to initialise the shared library; no collection has been
    // loaded yet.
    EXPECT_TRUE(FontManager::isFreelibInited());
    auto pSecond = std::make_unique<FontManager>();
    pFirst->initFromCollection(pFixture);
    pSecond->initFromCollection(pFixture);

    // The application's teardown call and the first manager's end leave the
    // second one working.
    FontManager::destroyFreelib();
    pFirst.reset();
    ASSERT_NE(FontManager::getFreetypeLibrary(), nullptr);
    SVector2D svDims;
    pSecond->getFontInfo("ftMain")->getCharDims('Q', 19, svDims);
    EXPECT_GT(svDims.x, 0.0f);
    // pSecond can still reload its whole collection after the teardown call.
    pSecond->initFromCollection(pFixture);
    EXPECT_EQ(pSecond->getFontCount(), 3);

    pSecond.reset();
    // Once the last manager is destroyed, the library is released and its pointer reads null.
    EXPECT_FALSE(FontManager::isFreelibInited());
    EXPECT_EQ(FontManager::getFreetypeLibrary(), nullptr);

    // A later manager (a second application in the process) starts afresh.
    FontManager third;
    // A manager created after the release sets the library up again, and glyph metrics work as
    // before.
    third.initFromCollection(pFixture);
    ASSERT_EQ(third.getFontCount(), 3);
    third.getFontInfo("ftMain")->getCharDims('Q', 19, svDims);
    EXPECT_GT(svDims.x, 0.0f);
}

TEST(Fonts, GlyphBitmapsOfEveryPixelModeBecomeCoverage)
{
    // A 4 x 2 texture with the bitmap at pad (1, 0); every case writes the
    // coverage row by row.
    struct SCase
    {
        unsigned char myMode;
        int myWidth;
        int myPitch;
        std::vector<unsigned char> myBuffer;
        // Expected coverage for each pixel, with width values per row and the top row first.
        std::vector<int> myCoverage; // width x 2, top row first
    };
    // Positive pitches store rows top-down and may include padding bytes that must be skipped; a
    // negative pitch stores the rows bottom-up.
    const SCase aCases[] = {
        { FT_PIXEL_MODE_GRAY, 2, 2, { 0, 128, 255, 7 }, { 0, 128, 255, 7 } },
        // Down flow with padding bytes in the pitch.
        { FT_PIXEL_MODE_GRAY, 2, 4, { 10, 20, 99, 99, 30, 40, 99, 99 }, { 10, 20, 30, 40 } },
        // Up flow: the last row in memory is the top row.
        { FT_PIXEL_MODE_GRAY, 2, -2, { 30, 40, 10, 20 }, { 10, 20, 30, 40 } },
        { FT_PIXEL_MODE_MONO, 3, 1, { 0xA0, 0x40 }, { 255, 0, 255, 0, 255, 0 } },
        { FT_PIXEL_MODE_GRAY2, 3, 1, { 0x1B, 0xC0 }, { 0, 85, 170, 255, 0, 0 } },
        { FT_PIXEL_MODE_GRAY4, 2, 1, { 0x0F, 0x81 }, { 0, 255, 136, 17 } },
        // Colour glyphs (BGRA): their alpha is the coverage.
        { FT_PIXEL_MODE_BGRA, 1, 4, { 9, 9, 9, 200, 1, 2, 3, 60 }, { 200, 60 } },
    };
    for(const SCase& rCase : aCases)
    {
        std::vector<unsigned char> vecBuffer = rCase.myBuffer;
        FT_Bitmap bitmap{};
        bitmap.rows = 2;
        bitmap.width = static_cast<unsigned int>(rCase.myWidth);
        bitmap.pitch = rCase.myPitch;
        bitmap.pixel_mode = rCase.myMode;
        // Only GRAY gets num_grays; the other modes leave it 0, so those cases pass only if the
        // conversion goes by pixel_mode.
        bitmap.num_grays = rCase.myMode == FT_PIXEL_MODE_GRAY ? 256 : 0;
        // With an up flow too the buffer is the start of memory; the top row
        // is found from the pitch.
        bitmap.buffer = vecBuffer.data();
        const int iTextureWidth = 4;
        // The texture has 4 bytes per texel and starts zeroed, so any texel the copy does not
        // touch stays 0.
        std::vector<unsigned char> vecTexture(static_cast<size_t>(iTextureWidth * 2 * 4), 0);
        // Arguments after the destination are the texture width 4, then pad x 1 and pad y 0, so
        // each bitmap row starts one texel in.
        ASSERT_TRUE(CachedFontInfo::copyGlyphCoverage(bitmap, vecTexture.data(), iTextureWidth, 1, 0))
            << "mode " << int(rCase.myMode);
        for(int j = 0; j < 2; j++)
            for(int i = 0; i < rCase.myWidth; i++)
            {
                // Byte offset of texel (1 + i, j); for example, i = 1 and j = 1 gives ((1 + 1) + 1
                // * 4) * 4 = 24.
                const unsigned char* pPixel = &vecTexture[static_cast<size_t>(((1 + i) + j * iTextureWidth) * 4)];
                int iExpected = rCase.myCoverage[static_cast<size_t>(j * rCase.myWidth + i)];
                EXPECT_EQ(pPixel[0], iExpected) << "mode " << int(rCase.myMode) << " at " << i << ", " << j;
                // Coverage goes into both channel 0 and alpha; channels 1 and 2 are not checked.
                EXPECT_EQ(pPixel[3], iExpected);
            }
        // Byte 0 is texel (0, 0), which lies left of the pad column.
        EXPECT_EQ(vecTexture[0], 0) << "the pad stays empty";
    }

    // Subpixel bitmaps are not coverage: refused, nothing written.
    unsigned char aLcd[6] = { 255, 255, 255, 255, 255, 255 };
    FT_Bitmap bitmapLcd{};
    bitmapLcd.rows = 1;
    bitmapLcd.width = 6;
    bitmapLcd.pitch = 6;
    bitmapLcd.pixel_mode = FT_PIXEL_MODE_LCD;
    bitmapLcd.buffer = aLcd;
    std::vector<unsigned char> vecTexture(64, 0);
    EXPECT_FALSE(CachedFontInfo::copyGlyphCoverage(bitmapLcd, vecTexture.data(), 8, 1, 0));
    // All 64 bytes are still zero after the refusal.
    EXPECT_EQ(std::count(vecTexture.begin(), vecTexture.end(), 0), 64);
}

class GlyphTextureTest : public VeltoTest::RenderTest
{
protected:
    // Renders into a 96 x 64 target; SetUp sizes the text stack and window view to match before
    // taking ftMain.
    GlyphTextureTest() : RenderTest(96, 64) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        myText = std::make_unique<VeltoTest::STextStack>();
        myText->setSize(myWidth, myHeight);
        VeltoTest::setupWindowView(myText->myWindow, myWidth, myHeight);
        myFont = myText->myFonts.getFontInfo("ftMain");
        ASSERT_NE(myFont, nullptr);
    }
    // Releasing the text stack drops its font manager, cache and glyph records together.
    void TearDown() override { myText.reset(); }

    std::unique_ptr<VeltoTest::STextStack> myText;
    // Held as const, yet setCharInfo is called through it later, so the glyph cache can be updated
    // through a const font.
    const CachedFontInfo* myFont = nullptr;
};

TEST_F(GlyphTextureTest, RecordsOwnTheirTexture)
{
    const unsigned char aPixels[16] = { 0 };
    SFontCharInfo infoFirst;
    // The returned GL texture name is also stored in the record's myTexture.
    unsigned int iTexture = infoFirst.createAndBindTexture(2, 2, aPixels);
    ASSERT_NE(iTexture, 0u);
    SFontCharInfo infoMoved(std::move(infoFirst));
    // Moving clears the source's texture to 0, so only one record ever owns the name.
    EXPECT_EQ(infoFirst.myTexture, 0u);
    EXPECT_EQ(infoMoved.myTexture, iTexture);
    {
        // Destroying this record, built from the already-emptied infoFirst, must not delete
        // iTexture.
        SFontCharInfo infoGone(std::move(infoFirst));
    }
    EXPECT_TRUE(glIsTexture(iTexture)) << "a moved-from record deletes nothing";
    SFontCharInfo infoAssigned;
    infoAssigned = std::move(infoMoved);
    EXPECT_TRUE(glIsTexture(iTexture));

    // Replacing a stored record deletes the texture it held, and only it.
    const CachedFontInfo* pFont = myFont;
    // setCharInfo stores the record under size 77 and character 'x' and returns a pointer to the
    // stored copy.
    SFontCharInfo* pStored = pFont->setCharInfo(77, 'x', std::move(infoAssigned));
    ASSERT_NE(pStored, nullptr);
    EXPECT_EQ(pStored->myTexture, iTexture);
    SFontCharInfo infoOther;
    unsigned int iOther = infoOther.createAndBindTexture(2, 2, aPixels);
    pFont->setCharInfo(77, 'x', std::move(infoOther));
    // Storing a second record under the same key deletes the replaced texture and leaves the new
    // one alive.
    EXPECT_FALSE(glIsTexture(iTexture));
    EXPECT_TRUE(glIsTexture(iOther));
    EXPECT_EQ(pFont->getCharInfo(77, 'x')->myTexture, iOther);
}

TEST_F(GlyphTextureTest, GlyphTexturesAreCentredPowersOfTwo)
{
    VeltoTest::FreetypeReference reference;
    for(unsigned char ucChar : { 'g', 'M', '.' })
    {
        myFont->renderCharacterAt(&myText->myCache, ucChar, 0.0f, 0.0f, VeltoCore::TColor<float, 1>(1, 1, 1, 1), 20, 1.0f);
        const SFontCharInfo* pInfo = myFont->getCharInfo(20, static_cast<char>(ucChar));
        ASSERT_NE(pInfo, nullptr);
        VeltoTest::FreetypeReference::SGlyph glyph = reference.glyph(ucChar, 20);
        // Each side gets at least a one-pixel margin before rounding; for the space below, width 0
        // gives 0 + 2 = 2 and a pad of (2 - 0) / 2 = 1.
        EXPECT_EQ(pInfo->myTextureWidth, VeltoCore::forcePowerOfTwo(glyph.myWidth + 2));
        EXPECT_EQ(pInfo->myTextureHeight, VeltoCore::forcePowerOfTwo(glyph.myRows + 2));
        EXPECT_EQ(pInfo->myPadX, (pInfo->myTextureWidth - glyph.myWidth) / 2);
        EXPECT_EQ(pInfo->myPadY, (pInfo->myTextureHeight - glyph.myRows) / 2);
        EXPECT_EQ(pInfo->myBearingX, glyph.myLeft);
        EXPECT_EQ(pInfo->myBearingY, glyph.myTop);
        EXPECT_NE(pInfo->myTexture, 0u);
    }
    // Each render queues one letter in the cache until commit.
    EXPECT_EQ(myText->myCache.getQueuedLetterCount(), 3);

    // A space has an empty bitmap: a 2 x 2 transparent texture, still
    // queued; tab and carriage return are spaces.
    myFont->renderCharacterAt(&myText->myCache, ' ', 0.0f, 0.0f, VeltoCore::TColor<float, 1>(1, 1, 1, 1), 20, 1.0f);
    const SFontCharInfo* pSpace = myFont->getCharInfo(20, ' ');
    EXPECT_EQ(pSpace->myTextureWidth, 2);
    EXPECT_EQ(pSpace->myTextureHeight, 2);
    EXPECT_EQ(pSpace->myPadX, 1);
    EXPECT_EQ(pSpace->myPadY, 1);
    myFont->renderCharacterAt(&myText->myCache, '\t', 0.0f, 0.0f, VeltoCore::TColor<float, 1>(1, 1, 1, 1), 20, 1.0f);
    myFont->renderCharacterAt(&myText->myCache, '\r', 0.0f, 0.0f, VeltoCore::TColor<float, 1>(1, 1, 1, 1), 20, 1.0f);
    // Tab and carriage return get no record of their own, but each still queues a letter.
    EXPECT_EQ(myFont->getCharInfo(20, '\t'), nullptr);
    EXPECT_EQ(myText->myCache.getQueuedLetterCount(), 6);
    // Only g, M, '.' and the space own textures, so tab and carriage return reuse the space's
    // texture.
    EXPECT_EQ(myText->myFonts.getGlyphTextureCount(), 4);
    myText->myCache.commit();
    // commit drains the queue.
    EXPECT_EQ(myText->myCache.getQueuedLetterCount(), 0);
}

TEST_F(GlyphTextureTest, GlyphsLandOnTheirPixelsDrawnTwice)
{
    VeltoTest::FreetypeReference reference;
    const int iSize = 40;
    const unsigned char ucChar = 'R';
    VeltoTest::FreetypeReference::SGlyph glyph = reference.glyph(ucChar, iSize);
    // The baseline sits this many whole pixels below the pen's y, truncated.
    const int iAscent = static_cast<int>(reference.lineHeightRatio() * iSize - iSize * reference.descentRatio());

    // 10.97 and 10.01 both place the pen at 10.
    myFont->renderCharacterAt(&myText->myCache, ucChar, 10.97f, 5.01f, VeltoCore::TColor<float, 1>(1, 1, 1, 1), iSize, 1.0f);
    myText->myCache.commit();
    Platform::SImageRGBA imgFrame = frame();
    // Compares the frame against FreeType's own bitmap placed at pen (10, 5) with that baseline.
    EXPECT_EQ(VeltoTest::countGlyphMismatches(imgFrame, glyph, 10, 5, iAscent), 0);
}

TEST_F(GlyphTextureTest, QuadPlacementTruncatesAndScales)
{
    const VeltoCore::TColor<float, 1> colorWhite(1, 1, 1, 1);
    myFont->renderCharacterAt(&myText->myCache, 'A', 10.97f, 3.0f, colorWhite, 20, 1.0f);
    myFont->renderCharacterAt(&myText->myCache, 'A', 10.01f, 3.0f, colorWhite, 20, 1.0f);
    myFont->renderCharacterAt(&myText->myCache, 'A', -3.7f, 3.0f, colorWhite, 20, 1.0f);
    myFont->renderCharacterAt(&myText->myCache, 'A', -3.0f, 3.0f, colorWhite, 20, 1.0f);
    myFont->renderCharacterAt(&myText->myCache, 'A', 10.0f, 3.0f, colorWhite, 20, 2.0f);
    const auto& rLetters = myText->myCache.getQueuedLetters();
    ASSERT_EQ(rLetters.size(), 5u);
    // 10.97 and 10.01 both truncate to 10.
    EXPECT_EQ(rLetters[0].myPosition, rLetters[1].myPosition);
    // Truncation goes toward zero: -3.7 lands with -3.0 rather than at -4.
    EXPECT_EQ(rLetters[2].myPosition, rLetters[3].myPosition);
    // The pens are 10 and -3, so the quads sit 13 pixels apart.
    EXPECT_EQ(rLetters[0].myPosition.x - rLetters[3].myPosition.x, 13.0f);

    const SFontCharInfo* pInfo = myFont->getCharInfo(20, 'A');
    EXPECT_EQ(rLetters[4].mySize, rLetters[0].mySize * 2.0f);
    // Bearings scale, pads do not.
    EXPECT_EQ(rLetters[4].myPosition.x, 2.0f * pInfo->myBearingX + 10.0f - pInfo->myPadX);
    VeltoTest::FreetypeReference reference;
    // The ascent is scaled before truncation, so it is not twice the scale-1 value after
    // truncation.
    const int iAscent2 = static_cast<int>((reference.lineHeightRatio() * 20 - 20 * reference.descentRatio()) * 2.0f);
    // y adds the scaled ascent to the pen, subtracts the doubled top bearing, then the unscaled
    // pad.
    EXPECT_EQ(rLetters[4].myPosition.y, static_cast<float>(iAscent2) + (3.0f - 2.0f * pInfo->myBearingY) - pInfo->myPadY);
}

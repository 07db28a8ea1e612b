#pragma once
// What the text tests share: the "ResourceFonts" fixture (DejaVu Sans), a
// window's text stack (fonts, pool of text objects, drawing cache over a test
// window), and FreeType opened directly as the reference for metrics and
// glyph bitmaps.

#include "App/PropertyRegistry.h"
#include "Rendering/DrawingCache.h"
#include "Text/FontManager.h"
#include "VeltoCore/ResourceManager.h"

#include "rendering/RenderTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <vector>

namespace VeltoTest
{

inline constexpr const char* g_pcsDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Empties the resource manager's collections after the last test: the
// manager is never destroyed, and the leak check cannot follow the pointers
// that compact resource values keep unaligned.
class FontFixtureEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { VeltoCore::ResourceManager::getInstance()->resetAllContent(); }
};

inline ::testing::Environment* const g_pFontFixtureEnvironment =
    ::testing::AddGlobalTestEnvironment(new FontFixtureEnvironment());

// Points the fonts collection at the fixture (once per program).
inline VeltoCore::TResourceCollection<int, int>* useFontFixture()
{
    static const bool bPointed = [] {
        return VeltoCore::ResourceManager::getInstance()->setCollectionSource(
            VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath);
    }();
    EXPECT_TRUE(bPointed);
    VeltoCore::ResourceManager* pManager = VeltoCore::ResourceManager::getInstance();
    EXPECT_TRUE(pManager->ensureCollectionLoaded(VeltoUI::ResourceFonts));
    return pManager->getCollection(VeltoUI::ResourceFonts);
}

// The text stack of one window. Glyph textures are deleted when it goes, so
// it must go while the OpenGL context is current.
struct STextStack
{
    STextStack() { myFonts.initFromCollection(useFontFixture()); }

    void setSize(int iWidth, int iHeight) { myCache.setWindowSize(static_cast<float>(iWidth), static_cast<float>(iHeight)); }

    TestWindow myWindow;
    VeltoUI::FontManager myFonts;
    VeltoUI::DrawingCache::TextObjectPool myPool{ 64 };
    VeltoUI::DrawingCache myCache{ &myWindow, nullptr, &myFonts, &myPool };
};

// DejaVu Sans opened with FreeType itself.
class FreetypeReference
{
public:
    FreetypeReference()
    {
        EXPECT_EQ(FT_Init_FreeType(&myLibrary), 0);
        EXPECT_EQ(FT_New_Face(myLibrary, g_pcsDejaVuSansPath, 0, &myFace), 0);
    }
    ~FreetypeReference()
    {
        if(myFace)
            FT_Done_Face(myFace);
        if(myLibrary)
            FT_Done_FreeType(myLibrary);
    }
    FreetypeReference(const FreetypeReference&) = delete;
    FreetypeReference& operator=(const FreetypeReference&) = delete;

    // Whole-pixel horizontal advance.
    float advance(unsigned int iCode, int iSize)
    {
        FT_Set_Pixel_Sizes(myFace, 0, static_cast<FT_UInt>(iSize));
        EXPECT_EQ(FT_Load_Char(myFace, iCode, 0), 0);
        return static_cast<float>(myFace->glyph->advance.x >> 6);
    }
    // Sum of advances of a byte text.
    float advances(const char* pcsText, int iSize)
    {
        float fSum = 0.0f;
        for(const char* p = pcsText; *p; p++)
            fSum += advance(static_cast<unsigned char>(*p), iSize);
        return fSum;
    }
    float lineHeightRatio() const { return static_cast<float>(myFace->height) / static_cast<float>(myFace->units_per_EM); }
    float descentRatio() const
    {
        return std::fabs(static_cast<float>(myFace->descender) / static_cast<float>(myFace->units_per_EM));
    }

    // The rendered glyph: coverage rows from the top, bitmap left and top.
    struct SGlyph
    {
        int myWidth = 0;
        int myRows = 0;
        int myLeft = 0;
        int myTop = 0;
        std::vector<unsigned char> myCoverage;
        unsigned char at(int i, int j) const { return myCoverage[static_cast<size_t>(j * myWidth + i)]; }
    };
    SGlyph glyph(unsigned int iCode, int iSize)
    {
        SGlyph glyphOut;
        FT_Set_Pixel_Sizes(myFace, 0, static_cast<FT_UInt>(iSize));
        EXPECT_EQ(FT_Load_Char(myFace, iCode, FT_LOAD_RENDER), 0);
        const FT_Bitmap& rBitmap = myFace->glyph->bitmap;
        EXPECT_EQ(rBitmap.pixel_mode, FT_PIXEL_MODE_GRAY);
        glyphOut.myWidth = static_cast<int>(rBitmap.width);
        glyphOut.myRows = static_cast<int>(rBitmap.rows);
        glyphOut.myLeft = myFace->glyph->bitmap_left;
        glyphOut.myTop = myFace->glyph->bitmap_top;
        for(int j = 0; j < glyphOut.myRows; j++)
            for(int i = 0; i < glyphOut.myWidth; i++)
                glyphOut.myCoverage.push_back(rBitmap.buffer[j * rBitmap.pitch + i]);
        return glyphOut;
    }

    FT_Library myLibrary = nullptr;
    FT_Face myFace = nullptr;
};

// The colour byte of coverage c drawn twice in white over transparent black
// with premultiplied blending: 1 - (1 - c)^2.
inline int doubleDrawnCoverage(int iCoverage)
{
    double c = iCoverage / 255.0;
    return static_cast<int>(std::lround((1.0 - (1.0 - c) * (1.0 - c)) * 255.0));
}

// Pixels of the frame that differ by more than one level (in alpha or red)
// from the reference glyph drawn twice in white with its pen at (iPenX,
// iPenY + iAscent); piInked, when given, gets the count of inked reference
// pixels.
inline int countGlyphMismatches(const Platform::SImageRGBA& imgFrame, const FreetypeReference::SGlyph& glyph, int iPenX, int iPenY,
                                int iAscent, int* piInked = nullptr)
{
    int iMismatches = 0;
    int iInked = 0;
    for(int y = 0; y < imgFrame.myHeight; y++)
        for(int x = 0; x < imgFrame.myWidth; x++)
        {
            int i = x - (iPenX + glyph.myLeft);
            int j = y - (iPenY + iAscent - glyph.myTop);
            int iExpected = (i >= 0 && j >= 0 && i < glyph.myWidth && j < glyph.myRows) ? doubleDrawnCoverage(glyph.at(i, j)) : 0;
            uint32_t iPixel = imgFrame.getPixel(x, y);
            int iAlpha = static_cast<int>(iPixel & 0xff);
            int iRed = static_cast<int>(iPixel >> 24);
            if(std::abs(iAlpha - iExpected) > 1 || std::abs(iRed - iExpected) > 1)
                iMismatches++;
            if(iExpected > 0)
                iInked++;
        }
    if(piInked)
        *piInked = iInked;
    return iMismatches;
}

} // namespace VeltoTest

// Atlas pages: shelf packing without overlaps, a new page when one is full,
// released rectangles taken again, pixels uploaded where the slot says with
// a transparent edge around them.

#include "Text/TextAtlas.h"

#include "rendering/RenderTestSupport.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <vector>

using VeltoUI::SAtlasSlot;
using VeltoUI::TextAtlas;

namespace
{

// True when the rectangles, each with its free pixel to the right and below,
// share no pixel.
bool atlasSlotsOverlap(const SAtlasSlot& a, const SAtlasSlot& b)
{
    return a.myPage == b.myPage && a.myX < b.myX + b.myWidth + 1 && b.myX < a.myX + a.myWidth + 1 &&
           a.myY < b.myY + b.myHeight + 1 && b.myY < a.myY + a.myHeight + 1;
}

std::vector<unsigned char> atlasReadPage(unsigned int iTexture, int iSize)
{
    std::vector<unsigned char> vecPixels(static_cast<size_t>(iSize) * static_cast<size_t>(iSize) * 4, 0);
    glBindTexture(GL_TEXTURE_2D, iTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vecPixels.data());
    return vecPixels;
}

} // namespace

class TextAtlasTest : public VeltoTest::RenderTest
{
};

TEST_F(TextAtlasTest, PagesFillAndANewPageOpens)
{
    // 64-pixel pages: 10 x 10 rectangles take 11 x 12 with their free edge
    // and shelf rounding, five to a shelf and five shelves above the white
    // rows (the last one a row lower).
    TextAtlas atlas(false, 64);
    std::vector<SAtlasSlot> vecSlots;
    for(int i = 0; i < 26; i++)
    {
        SAtlasSlot slot;
        ASSERT_TRUE(atlas.allocate(10, 10, slot)) << "rectangle " << i;
        vecSlots.push_back(slot);
    }
    EXPECT_EQ(atlas.getPageCount(), 2);
    EXPECT_EQ(vecSlots[24].myPage, 0);
    EXPECT_EQ(vecSlots[25].myPage, 1);
    EXPECT_NE(vecSlots[25].myTexture, vecSlots[0].myTexture);
    for(size_t i = 0; i < vecSlots.size(); i++)
    {
        const SAtlasSlot& rSlot = vecSlots[i];
        EXPECT_GE(rSlot.myX, 1);
        EXPECT_GE(rSlot.myY, 1);
        EXPECT_LE(rSlot.myX + rSlot.myWidth + 1, 64);
        EXPECT_LE(rSlot.myY + rSlot.myHeight + 1, 60);
        for(size_t j = 0; j < i; j++)
            EXPECT_FALSE(atlasSlotsOverlap(rSlot, vecSlots[j])) << i << " and " << j;
    }
    EXPECT_EQ(atlas.getSlotCount(), 26);
    EXPECT_EQ(atlas.getUsedPixels(), 26 * 100);

    // What no page can hold is refused; empty sizes too.
    SAtlasSlot slotRefused;
    EXPECT_FALSE(atlas.allocate(63, 4, slotRefused));
    EXPECT_FALSE(atlas.allocate(0, 4, slotRefused));
    EXPECT_FALSE(slotRefused.isValid());

    // The second page goes when its last rectangle does; the first stays.
    const unsigned int iSecond = vecSlots[25].myTexture;
    atlas.release(vecSlots[25]);
    EXPECT_FALSE(vecSlots[25].isValid());
    EXPECT_EQ(atlas.getPageCount(), 1);
    EXPECT_FALSE(glIsTexture(iSecond));
    for(int i = 0; i < 25; i++)
        atlas.release(vecSlots[static_cast<size_t>(i)]);
    EXPECT_EQ(atlas.getPageCount(), 1);
    EXPECT_EQ(atlas.getSlotCount(), 0);
    EXPECT_EQ(atlas.getUsedPixels(), 0);
}

TEST_F(TextAtlasTest, ReleasedRectanglesAreTakenAgain)
{
    TextAtlas atlas(false, 64);
    std::vector<SAtlasSlot> vecSlots(25);
    for(SAtlasSlot& rSlot : vecSlots)
        ASSERT_TRUE(atlas.allocate(10, 10, rSlot));
    ASSERT_EQ(atlas.getPageCount(), 1);

    // One place freed: the next rectangle of its size takes it.
    const SAtlasSlot slotFreed = vecSlots[7];
    atlas.release(vecSlots[7]);
    SAtlasSlot slotAgain;
    ASSERT_TRUE(atlas.allocate(10, 10, slotAgain));
    EXPECT_EQ(slotAgain.myPage, 0);
    EXPECT_EQ(slotAgain.myX, slotFreed.myX);
    EXPECT_EQ(slotAgain.myY, slotFreed.myY);

    // Two neighbours freed join into one span wide enough for both.
    const SAtlasSlot slotLeft = vecSlots[11];
    atlas.release(vecSlots[11]);
    atlas.release(vecSlots[12]);
    SAtlasSlot slotWide;
    ASSERT_TRUE(atlas.allocate(21, 10, slotWide));
    EXPECT_EQ(slotWide.myPage, 0);
    EXPECT_EQ(slotWide.myX, slotLeft.myX);
    EXPECT_EQ(atlas.getPageCount(), 1);

    // A shorter rectangle does not take a shelf far taller than itself while
    // the page has rows left; an empty shelf takes any rectangle it holds.
    TextAtlas atlasTall(false, 64);
    SAtlasSlot slotTall;
    SAtlasSlot slotShort;
    ASSERT_TRUE(atlasTall.allocate(10, 30, slotTall));
    ASSERT_TRUE(atlasTall.allocate(10, 4, slotShort));
    EXPECT_NE(slotShort.myY, slotTall.myY);
    const SAtlasSlot slotTallWas = slotTall;
    atlasTall.release(slotTall);
    SAtlasSlot slotInEmptyShelf;
    ASSERT_TRUE(atlasTall.allocate(10, 4, slotInEmptyShelf));
    EXPECT_EQ(slotInEmptyShelf.myY, slotTallWas.myY);
}

TEST_F(TextAtlasTest, UploadsLandInTheirRectangleWithATransparentEdge)
{
    TextAtlas atlas(true, 32);
    SAtlasSlot slotFirst;
    ASSERT_TRUE(atlas.allocate(3, 2, slotFirst));
    std::vector<unsigned char> vecOpaque(3 * 2 * 4, 255);
    atlas.upload(slotFirst, vecOpaque.data());
    // Freed and taken by a smaller rectangle: the old pixels around it are
    // cleared with it.
    const SAtlasSlot slotFirstWas = slotFirst;
    atlas.release(slotFirst);
    SAtlasSlot slotSecond;
    ASSERT_TRUE(atlas.allocate(2, 1, slotSecond));
    ASSERT_EQ(slotSecond.myX, slotFirstWas.myX);
    ASSERT_EQ(slotSecond.myY, slotFirstWas.myY);
    const std::vector<unsigned char> vecPixels = atlasReadPage(slotSecond.myTexture, 32);
    int iLit = 0;
    for(size_t i = 3; i < vecPixels.size(); i += 4)
        if(vecPixels[i] != 0)
            iLit++;
    EXPECT_EQ(iLit, 16) << "the old rectangle's pixels were cleared with the new one's place; the white block stays";
    EXPECT_EQ(vecPixels[(31 * 32 + 31) * 4], 255) << "the white block in the bottom-right corner";

    std::vector<unsigned char> vecMarked = { 10, 20, 30, 40, 50, 60, 70, 80 };
    atlas.upload(slotSecond, vecMarked.data());
    const std::vector<unsigned char> vecAfter = atlasReadPage(slotSecond.myTexture, 32);
    const size_t iAt = (static_cast<size_t>(slotSecond.myY) * 32 + static_cast<size_t>(slotSecond.myX)) * 4;
    EXPECT_EQ(std::vector<unsigned char>(vecAfter.begin() + static_cast<std::ptrdiff_t>(iAt),
                                         vecAfter.begin() + static_cast<std::ptrdiff_t>(iAt + 8)),
              vecMarked);
    const VeltoCore::SUVSet uv = slotSecond.getCoords(32);
    EXPECT_FLOAT_EQ(uv.left, slotSecond.myX / 32.0f);
    EXPECT_FLOAT_EQ(uv.right, (slotSecond.myX + 2) / 32.0f);
    EXPECT_FLOAT_EQ(uv.bottom, (slotSecond.myY + 1) / 32.0f);
}

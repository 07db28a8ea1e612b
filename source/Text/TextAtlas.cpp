// Atlas pages: shelf packing, releasing, and the page textures.

#include "Text/TextAtlas.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"

#include <GL/gl.h>

#include <algorithm>

namespace VeltoUI
{

namespace
{

// Shelf heights are multiples of this, so that rectangles of close heights
// share shelves.
constexpr int g_iAtlasShelfStep = 4;
// The bottom rows of a page hold no rectangles: their right end is a white
// block whose centre solid shapes borrow, so that they join the page's runs.
constexpr int g_iAtlasWhiteRows = 4;
// Rows of a new page cleared by one upload.
constexpr int g_iAtlasClearRows = 64;

} // namespace

// A size of zero or less becomes DefaultPageSize; fitsOnPage may later lower it to the OpenGL
// limit.
TextAtlas::TextAtlas(bool bNearest, int iPageSize) : myIsNearest(bNearest)
{
    myPageSize = iPageSize > 0 ? iPageSize : DefaultPageSize;
}

TextAtlas::~TextAtlas()
{
    // Released pages are null entries; a live page's white texel is unregistered before its
    // texture is deleted.
    for(std::unique_ptr<SPage>& rPage : myPages)
        if(rPage && rPage->myTexture != 0)
        {
            DrawingCache::unregisterWhiteTexel(rPage->myTexture);
            GraphicsUtils::deleteTexture(rPage->myTexture);
        }
}

int TextAtlas::getPageCount() const
{
    int iCount = 0;
    for(const std::unique_ptr<SPage>& rPage : myPages)
        if(rPage)
            iCount++;
    return iCount;
}

unsigned int TextAtlas::makePageTexture() const
{
    const unsigned int iTexture = GraphicsUtils::createTextureFrom(myPageSize, myPageSize, nullptr, myIsNearest);
    if(iTexture != 0)
    {
        // Storage first, then cleared a band of rows at a time: a page of
        // zeros in memory would add its 4 MB to the process's peak for
        // nothing.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, myPageSize, myPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // A 2048 page clears in 32 uploads from one 512 KB buffer; the min calls keep the band and
        // the last rows inside smaller or uneven pages.
        const int iBand = std::min(myPageSize, g_iAtlasClearRows);
        const std::vector<unsigned char> vecClear(static_cast<size_t>(myPageSize) * static_cast<size_t>(iBand) * 4, 0);
        for(int y = 0; y < myPageSize; y += iBand)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, myPageSize, std::min(iBand, myPageSize - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            vecClear.data());
        // The white block fills the bottom-right 4 by 4 texels, which no rectangle reaches.
        const std::vector<unsigned char> vecWhite(static_cast<size_t>(g_iAtlasWhiteRows) * g_iAtlasWhiteRows * 4, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, myPageSize - g_iAtlasWhiteRows, myPageSize - g_iAtlasWhiteRows, g_iAtlasWhiteRows,
                        g_iAtlasWhiteRows, GL_RGBA, GL_UNSIGNED_BYTE, vecWhite.data());
        // Texture coordinate of the block's centre, for both u and v: with a 2048 page, 2046 /
        // 2048.
        const float fCentre = static_cast<float>(myPageSize - g_iAtlasWhiteRows / 2) / static_cast<float>(myPageSize);
        DrawingCache::registerWhiteTexel(iTexture, fCentre, fCentre);
    }
    return iTexture;
}

void TextAtlas::clearRect(unsigned int iTexture, int iX, int iY, int iWidth, int iHeight) const
{
    // Clipped to the page: 16 columns from x 2040 on a 2048 page become 8; an empty clip writes
    // nothing.
    iWidth = std::min(iWidth, myPageSize - iX);
    iHeight = std::min(iHeight, myPageSize - iY);
    if(iWidth <= 0 || iHeight <= 0)
        return;
    const std::vector<unsigned char> vecClear(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight) * 4, 0);
    GraphicsUtils::setDiffuseTexture(iTexture);
    GraphicsUtils::noteTextureChanged(iTexture, iX, iY, iWidth, iHeight, myPageSize, myPageSize);
    glTexSubImage2D(GL_TEXTURE_2D, 0, iX, iY, iWidth, iHeight, GL_RGBA, GL_UNSIGNED_BYTE, vecClear.data());
}

// First fit, cut from the left of the first span wide enough, which keeps spans sorted by x: a
// width of 11 from {1, 2047} gives x 1 and leaves {12, 2036}; a used-up span is erased.
bool TextAtlas::takeFromShelf(SShelf& rShelf, int iWidth, int32_t& rX)
{
    for(size_t i = 0; i < rShelf.myFree.size(); i++)
    {
        SSpan& rSpan = rShelf.myFree[i];
        if(rSpan.myWidth < iWidth)
            continue;
        rX = rSpan.myX;
        rSpan.myX += iWidth;
        rSpan.myWidth -= iWidth;
        if(rSpan.myWidth == 0)
            rShelf.myFree.erase(rShelf.myFree.begin() + static_cast<std::ptrdiff_t>(i));
        rShelf.myUsed++;
        return true;
    }
    return false;
}

bool TextAtlas::allocateOnPage(SPage& rPage, int iPage, int iWidth, int iHeight, SAtlasSlot& rSlot)
{
    // With the free pixel to the right and below.
    const int iNeedWidth = iWidth + 1;
    const int iNeedHeight = iHeight + 1;
    SShelf* pShelf = nullptr;
    int32_t iX = 0;
    for(SShelf& rShelf : rPage.myShelves)
    {
        // A used shelf takes the rectangle only if it is at most half again as tall plus 4: for a
        // needed height of 17, twice the shelf height may be at most 59, so 28 rows fit and 32 do
        // not. An empty shelf takes any rectangle that fits.
        const bool bFits = rShelf.myHeight >= iNeedHeight &&
                           (rShelf.myUsed == 0 || rShelf.myHeight * 2 <= iNeedHeight * 3 + g_iAtlasShelfStep * 2);
        if(bFits && takeFromShelf(rShelf, iNeedWidth, iX))
        {
            pShelf = &rShelf;
            break;
        }
    }
    if(!pShelf)
    {
        // Rounded up to a multiple of 4 (17 rows make 20) and clipped above the white rows; fewer
        // rows than needed means the page is full.
        const int iShelfHeight = std::min(((iNeedHeight + g_iAtlasShelfStep - 1) / g_iAtlasShelfStep) * g_iAtlasShelfStep,
                                          myPageSize - g_iAtlasWhiteRows - rPage.myNextY);
        if(iShelfHeight < iNeedHeight)
            return false;
        SShelf shelf;
        shelf.myY = rPage.myNextY;
        shelf.myHeight = iShelfHeight;
        // Column 0 is never handed out; fitsOnPage's +2 leaves room for it.
        shelf.myFree.push_back(SSpan{ 1, myPageSize - 1 });
        rPage.myNextY += iShelfHeight;
        rPage.myShelves.push_back(shelf);
        pShelf = &rPage.myShelves.back();
        if(!takeFromShelf(*pShelf, iNeedWidth, iX))
        {
            rPage.myShelves.pop_back();
            rPage.myNextY -= iShelfHeight;
            return false;
        }
    }
    // The slot keeps the requested size; release adds the gap column back when it frees the span.
    rSlot.myTexture = rPage.myTexture;
    rSlot.myPage = iPage;
    rSlot.myX = iX;
    rSlot.myY = pShelf->myY;
    rSlot.myWidth = iWidth;
    rSlot.myHeight = iHeight;
    rPage.mySlots++;
    // A reused place may hold an older rectangle's pixels.
    clearRect(rPage.myTexture, iX, pShelf->myY, iNeedWidth, iNeedHeight);
    return true;
}

bool TextAtlas::fitsOnPage(int iWidth, int iHeight)
{
    // Checked once, before the first page is made, so all pages and slot coordinates share one
    // size.
    if(!myIsPageSizeChecked)
    {
        // Asked of OpenGL only here, where a context is current.
        myIsPageSizeChecked = true;
        const int iMax = GraphicsUtils::getMaxTextureSize();
        if(iMax > 0)
            myPageSize = std::min(myPageSize, iMax);
    }
    // On a 2048 page the largest rectangle is 2046 by 2042.
    return iWidth > 0 && iHeight > 0 && iWidth + 2 <= myPageSize && iHeight + 2 + g_iAtlasWhiteRows <= myPageSize;
}

int TextAtlas::findPage(unsigned int iTexture) const
{
    if(iTexture == 0)
        return -1;
    for(size_t i = 0; i < myPages.size(); i++)
        if(myPages[i] && myPages[i]->myTexture == iTexture)
            return static_cast<int>(i);
    return -1;
}

bool TextAtlas::allocateIn(int iPage, int iWidth, int iHeight, SAtlasSlot& rSlot)
{
    // A bad or released page index fails, so allocate can try every entry of myPages.
    if(!fitsOnPage(iWidth, iHeight) || iPage < 0 || static_cast<size_t>(iPage) >= myPages.size() || !myPages[static_cast<size_t>(iPage)] ||
       !allocateOnPage(*myPages[static_cast<size_t>(iPage)], iPage, iWidth, iHeight, rSlot))
        return false;
    myUsedPixels += static_cast<int64_t>(iWidth) * iHeight;
    mySlotCount++;
    return true;
}

bool TextAtlas::allocate(int iWidth, int iHeight, SAtlasSlot& rSlot)
{
    if(!fitsOnPage(iWidth, iHeight))
        return false;
    // Pages are tried in index order; a new page is made only when all of them refuse.
    for(size_t i = 0; i < myPages.size(); i++)
        if(allocateIn(static_cast<int>(i), iWidth, iHeight, rSlot))
            return true;
    auto pPage = std::make_unique<SPage>();
    pPage->myTexture = makePageTexture();
    if(pPage->myTexture == 0)
        return false;
    // A deleted page's place is taken again first.
    size_t iIndex = 0;
    // Reusing a null entry keeps the indices of live pages, which slots hold as myPage.
    while(iIndex < myPages.size() && myPages[iIndex])
        iIndex++;
    if(iIndex == myPages.size())
        myPages.push_back(nullptr);
    myPages[iIndex] = std::move(pPage);
    return allocateIn(static_cast<int>(iIndex), iWidth, iHeight, rSlot);
}

void TextAtlas::release(SAtlasSlot& rSlot)
{
    if(!rSlot.isValid())
        return;
    const size_t iPage = static_cast<size_t>(rSlot.myPage);
    // A slot whose page was released, and whose index now holds another page, has a different
    // texture and is ignored.
    if(rSlot.myPage < 0 || iPage >= myPages.size() || !myPages[iPage] || myPages[iPage]->myTexture != rSlot.myTexture)
        return;
    SPage& rPage = *myPages[iPage];
    for(size_t s = 0; s < rPage.myShelves.size(); s++)
    {
        SShelf& rShelf = rPage.myShelves[s];
        // Shelves lie at distinct y, so a slot's y names its shelf.
        if(rShelf.myY != rSlot.myY)
            continue;
        // Freed with its gap column. With free {1, 10} and {21, 50}, releasing x 11 of width 9
        // inserts {11, 10}, joins {21, 50} into {11, 60}, then joins {1, 10} into {1, 70}.
        SSpan span{ rSlot.myX, rSlot.myWidth + 1 };
        auto it = std::lower_bound(rShelf.myFree.begin(), rShelf.myFree.end(), span,
                                   [](const SSpan& a, const SSpan& b) { return a.myX < b.myX; });
        it = rShelf.myFree.insert(it, span);
        // Joined with the free span after it, then with the one before.
        if(it + 1 != rShelf.myFree.end() && it->myX + it->myWidth == (it + 1)->myX)
        {
            it->myWidth += (it + 1)->myWidth;
            rShelf.myFree.erase(it + 1);
        }
        if(it != rShelf.myFree.begin() && (it - 1)->myX + (it - 1)->myWidth == it->myX)
        {
            (it - 1)->myWidth += it->myWidth;
            rShelf.myFree.erase(it);
        }
        rShelf.myUsed--;
        // An empty last shelf gives its rows back to the page.
        while(!rPage.myShelves.empty() && rPage.myShelves.back().myUsed == 0)
        {
            // Only trailing shelves go; an empty shelf lower down stays and takes any rectangle of
            // its height or less.
            rPage.myNextY = rPage.myShelves.back().myY;
            rPage.myShelves.pop_back();
        }
        break;
    }
    rPage.mySlots--;
    myUsedPixels -= static_cast<int64_t>(rSlot.myWidth) * rSlot.myHeight;
    mySlotCount--;
    // Page 0 stays even when empty; any other empty page frees its texture and leaves a null entry
    // for allocate to reuse.
    if(rPage.mySlots == 0 && iPage > 0)
    {
        DrawingCache::unregisterWhiteTexel(rPage.myTexture);
        GraphicsUtils::deleteTexture(rPage.myTexture);
        myPages[iPage].reset();
    }
    rSlot = SAtlasSlot();
}

void TextAtlas::upload(const SAtlasSlot& rSlot, const unsigned char* pRGBA) const
{
    // pRGBA must hold myWidth by myHeight RGBA pixels; the gap column and row keep the zeros
    // allocateOnPage cleared.
    if(!rSlot.isValid() || !pRGBA)
        return;
    GraphicsUtils::setDiffuseTexture(rSlot.myTexture);
    // Only what samples this slot sees new pixels: a free slot written
    // changes nothing drawn.
    GraphicsUtils::noteTextureChanged(rSlot.myTexture, rSlot.myX, rSlot.myY, rSlot.myWidth, rSlot.myHeight, myPageSize, myPageSize);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rSlot.myX, rSlot.myY, rSlot.myWidth, rSlot.myHeight, GL_RGBA, GL_UNSIGNED_BYTE, pRGBA);
}

} // namespace VeltoUI

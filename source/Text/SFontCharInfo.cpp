/*
 * Keeps one glyph's texture, which is either a standalone texture this object deletes or a
 * rectangle in a shared atlas page that it hands back to the atlas. Moving transfers either kind
 * and leaves the source with texture 0, no atlas and an empty slot, so only one object ever
 * releases it.
 */
#include "Text/SFontCharInfo.h"

#include "Rendering/GraphicsUtils.h"
#include "Text/TextAtlas.h"

#include <utility>

namespace VeltoUI
{

SFontCharInfo::~SFontCharInfo()
{
    releaseTexture();
}

SFontCharInfo::SFontCharInfo(SFontCharInfo&& rOther) noexcept
    : myAdvanceX(rOther.myAdvanceX), myAdvanceY(rOther.myAdvanceY), myTexture(std::exchange(rOther.myTexture, 0u)),
      myPadX(rOther.myPadX), myPadY(rOther.myPadY), myTextureWidth(rOther.myTextureWidth),
      myTextureHeight(rOther.myTextureHeight), myBearingX(rOther.myBearingX), myBearingY(rOther.myBearingY),
      myCoords(rOther.myCoords), myAtlas(std::exchange(rOther.myAtlas, nullptr)), mySlot(std::exchange(rOther.mySlot, SAtlasSlot()))
{
}

SFontCharInfo& SFontCharInfo::operator=(SFontCharInfo&& rOther) noexcept
{
    if(this != &rOther)
    {
        // The target's own texture or slot goes first; overwriting the fields without this would
        // leak it.
        releaseTexture();
        myAdvanceX = rOther.myAdvanceX;
        myAdvanceY = rOther.myAdvanceY;
        myTexture = std::exchange(rOther.myTexture, 0u);
        myPadX = rOther.myPadX;
        myPadY = rOther.myPadY;
        myTextureWidth = rOther.myTextureWidth;
        myTextureHeight = rOther.myTextureHeight;
        myBearingX = rOther.myBearingX;
        myBearingY = rOther.myBearingY;
        myCoords = rOther.myCoords;
        myAtlas = std::exchange(rOther.myAtlas, nullptr);
        mySlot = std::exchange(rOther.mySlot, SAtlasSlot());
    }
    return *this;
}

unsigned int SFontCharInfo::createAndBindTexture(int iWidth, int iHeight, const unsigned char* pRGBA)
{
    releaseTexture();
    myTexture = GraphicsUtils::createTextureFrom(iWidth, iHeight, pRGBA, false);
    return myTexture;
}

bool SFontCharInfo::placeInAtlas(TextAtlas* pAtlas, int iWidth, int iHeight, const unsigned char* pRGBA)
{
    // On failure the object is left with no texture and reset coordinates, since the old one is
    // already released.
    releaseTexture();
    if(!pAtlas || !pAtlas->allocate(iWidth, iHeight, mySlot))
        return false;
    pAtlas->upload(mySlot, pRGBA);
    myAtlas = pAtlas;
    // The page's texture is shared, not owned: releaseTexture tests myAtlas first, so this handle
    // is never deleted here.
    myTexture = mySlot.myTexture;
    myCoords = mySlot.getCoords(pAtlas->getPageSize());
    return true;
}

void SFontCharInfo::releaseTexture()
{
    if(myAtlas)
    {
        // The page is shared: only the rectangle goes back.
        myAtlas->release(mySlot);
        myAtlas = nullptr;
        myTexture = 0;
    }
    else if(myTexture != 0)
    {
        GraphicsUtils::deleteTexture(myTexture);
        myTexture = 0;
    }
    myCoords = VeltoCore::SUVSet();
}

} // namespace VeltoUI

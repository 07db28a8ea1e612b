#include "Text/SFontCharInfo.h"

#include "Rendering/GraphicsUtils.h"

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
      myTextureHeight(rOther.myTextureHeight), myBearingX(rOther.myBearingX), myBearingY(rOther.myBearingY)
{
}

SFontCharInfo& SFontCharInfo::operator=(SFontCharInfo&& rOther) noexcept
{
    if(this != &rOther)
    {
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
    }
    return *this;
}

unsigned int SFontCharInfo::createAndBindTexture(int iWidth, int iHeight, const unsigned char* pRGBA)
{
    releaseTexture();
    myTexture = GraphicsUtils::createTextureFrom(iWidth, iHeight, pRGBA, false);
    return myTexture;
}

void SFontCharInfo::releaseTexture()
{
    if(myTexture != 0)
    {
        GraphicsUtils::deleteTexture(myTexture);
        myTexture = 0;
    }
}

} // namespace VeltoUI

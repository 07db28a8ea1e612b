#pragma once
// The example's image types, which the framework leaves to the host: an
// RGBA picture in memory (what its thumbnail jobs render), and accelerated
// images whose tiles copy a region of such a picture into their textures.

#include "Rendering/AccelImage.h"
#include "Rendering/AccelImageChunk.h"
#include "Rendering/IBaseImage.h"

#include <cstdint>
#include <vector>

namespace VeltoExample
{

// Width x height RGBA bytes (premultiplied, as the window draws them), rows
// from the top.
class ExampleImage : public VeltoUI::IBaseImage
{
public:
    ExampleImage() = default;
    ExampleImage(int iWidth, int iHeight);

    bool getIsValid() const override { return myWidth > 0 && myHeight > 0; }
    void copyFrom(const VeltoUI::IBaseImage* pOther) override;
    void clear() override;
    int getWidth() const override { return myWidth; }
    int getHeight() const override { return myHeight; }

    unsigned char* row(int iY) { return myPixels.data() + static_cast<size_t>(iY) * myWidth * 4; }
    const unsigned char* row(int iY) const { return myPixels.data() + static_cast<size_t>(iY) * myWidth * 4; }

private:
    int myWidth = 0;
    int myHeight = 0;
    std::vector<unsigned char> myPixels;
};

// Copies its region of an ExampleImage (transparent beyond the picture) and
// makes or refreshes its texture unless the work is deferred.
class ExampleAccelImageChunk : public VeltoUI::AccelImageChunk
{
public:
    using AccelImageChunk::AccelImageChunk;
    void fillFromImage(const VeltoUI::IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, bool bIsUpdate, Buffer& rScratch,
                       bool bDeferred, int iPassThrough) override;
};

class ExampleAccelImage : public VeltoUI::AccelImage
{
public:
    VeltoUI::AccelImageChunk* allocateChunk(int iWidth, int iHeight) override { return new ExampleAccelImageChunk(iWidth, iHeight); }
};

} // namespace VeltoExample

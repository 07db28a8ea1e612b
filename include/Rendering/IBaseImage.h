#pragma once
// A CPU-side image of the host application (its pixel type and layout are
// the host's). The toolkit only asks for its size, copies one image into
// another and clears one; accelerated-image tiles read its pixels through
// the host's own AccelImageChunk subclass.

namespace VeltoUI
{

class IBaseImage
{
public:
    virtual ~IBaseImage() = default;

    virtual bool getIsValid() const = 0;
    // Becomes a copy of the other image.
    virtual void copyFrom(const IBaseImage* pOther) = 0;
    virtual void clear() = 0;
    // Pixels.
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
};

} // namespace VeltoUI

#pragma once
// Something that renders queued work into offscreen textures for one window
// (the text cacher is one). The subclass consults the ready flag before it
// queues work: the host sets it before each render-to-texture pass, and
// nothing is queued while it is off.

#include "VeltoCore/TRect2D.h"

#include <string>

namespace VeltoUI
{

class IWindowBase;

class IOffscreenCacher
{
public:
    // Both scratch strings empty, not ready.
    explicit IOffscreenCacher(IWindowBase* pOwner) : myOwner(pOwner) {}
    virtual ~IOffscreenCacher() = default;
    IOffscreenCacher(const IOffscreenCacher&) = delete;
    IOffscreenCacher& operator=(const IOffscreenCacher&) = delete;

    // Renders every queued item.
    virtual void createQueued() = 0;

    // The area a rendered item of fWidth x fHeight is copied from:
    // (0, 0, width, height).
    void getSrcScreenArea(float fWidth, float fHeight, VeltoCore::TRect2D<float>& rOut) const;

    void setIsEnabled(bool bEnabled) { myIsEnabled = bEnabled; }
    bool getIsEnabled() const { return myIsEnabled; }
    IWindowBase* getOwner() const { return myOwner; }

protected:
    // Scratch for the subclass (the text cacher keeps lookup keys in them).
    std::string myScratch1;
    std::string myScratch2;
    bool myIsEnabled = false;
    IWindowBase* myOwner = nullptr;
};

} // namespace VeltoUI

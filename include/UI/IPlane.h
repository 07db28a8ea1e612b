#pragma once
// The base of planes: the container of a window's element tree knows its
// window, and through it the drawing cache its elements draw into.

#include "VeltoCore/IBaseObject.h"

namespace VeltoUI
{

class DrawingCache;
class Window;

class IPlane : public VeltoCore::IBaseObject
{
public:
    explicit IPlane(Window* pWindow);
    ~IPlane() override;
    IPlane(const IPlane&) = delete;
    IPlane& operator=(const IPlane&) = delete;

    // The window the plane belongs to; null for a plane made without one.
    Window* getParentWindow() const { return myWindow; }
    // The window's drawing cache; null without a window.
    DrawingCache* getDrawingCache() const;

protected:
    Window* myWindow;
};

} // namespace VeltoUI

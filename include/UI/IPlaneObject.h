#pragma once
// The base of everything placed on a plane (UIElement). It makes the object
// a resource item keyed by property id, remembers its plane, and caches the
// values every element needs to lay out and draw: its box size
// (PropertyWidth, PropertyHeight), its box offset (PropertyBoxOffsetX/Y) and
// its image offset (PropertyObjAnimOffsetX/Y).
//
// The box size and offset are read on first use and kept until
// resetEvalCache; a negative width is never kept (it is read again on every
// call until it is not negative).

#include "Animation/AnimationOverCallback.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class DrawingCache;
class IPlane;
class TextureManager;
class Window;

class IPlaneObject : public VeltoCore::TResourceItem<int, int>, public AnimationOverCallback
{
public:
    using Item = VeltoCore::TResourceItem<int, int>;

    // Not on a plane yet (element pools make objects this way).
    IPlaneObject();
    explicit IPlaneObject(IPlane* pPlane);
    ~IPlaneObject() override;

    // ---- Virtual operations, in slot order after the resource item's
    // onAllocated(IBaseObject*) and postInit.
    using Item::onAllocated;
    // Remembers the plane and forgets the image offset.
    virtual void onAllocated(IPlane* pPlane);
    // An element pool took the object back. Does nothing here.
    virtual void onDeallocated();
    // Does nothing here; elements react to the end of their own animations.
    void animationOver(AnimatedValue* pValue, std::string* pCallbackData) override;
    // Forgets the box size and offset and re-reads the image offset; with
    // bRecursive the children that are plane objects do the same (through
    // their own override).
    virtual void resetEvalCache(bool bRecursive);

    // ---- Plane and window
    IPlane* getPlane() const { return myPlane; }
    // The plane's window; null without a plane (or a plane without window).
    Window* getParentWindow() const;
    // The window's texture manager and drawing cache; null without a window.
    TextureManager* getTextureManager() const;
    DrawingCache* getDrawingCache() const;

    // ---- Cached geometry
    // (PropertyWidth, PropertyHeight), 0 when absent; expressions evaluated.
    void getBoxSize(VeltoCore::SVector2D& rOut);
    // (PropertyBoxOffsetX, PropertyBoxOffsetY), 0 when absent.
    void getBoxOffset(VeltoCore::SVector2D& rOut);
    // (PropertyObjAnimOffsetX, PropertyObjAnimOffsetY) as of the last
    // resetEvalCache.
    const VeltoCore::SVector2D& getAnimOffset() const { return myAnimOffset; }

protected:
    IPlane* myPlane = nullptr;
    // x == FLT_MAX: not read yet.
    VeltoCore::SVector2D myBoxOffset;
    // x < 0: not read yet.
    VeltoCore::SVector2D myBoxSize;
    VeltoCore::SVector2D myAnimOffset;
};

} // namespace VeltoUI

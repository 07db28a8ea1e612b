#pragma once
// The base of everything placed on a plane (UIElement). It makes the object
// a resource item keyed by property id, remembers its plane, and caches the
// values every element needs to lay out and draw: its box size
// (PropertyWidth, PropertyHeight), its box offset (PropertyBoxOffsetX/Y), its
// main image (the sprite batch of PropertyImage, as the selected skin
// replaces it, with a fixed frame or none) and its image offset
// (PropertyObjAnimOffsetX/Y).
//
// The box size and offset are read on first use and kept until
// resetEvalCache; a negative width is never kept (it is read again on every
// call until it is not negative). The image and its offset are read by
// resetEvalCache and setTopAnim. The batch belongs to the window's drawing
// cache, which outlives every element of the window.

#include <string>

#include "Animation/AnimationOverCallback.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class CachedSequence;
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
    // Remembers the plane and forgets the image and the image offset (the
    // fixed frame stays until the next resetEvalCache).
    virtual void onAllocated(IPlane* pPlane);
    // An element pool took the object back. Does nothing here.
    virtual void onDeallocated();
    // Does nothing here; elements react to the end of their own animations.
    void animationOver(AnimatedValue* pValue, std::string* pCallbackData) override;
    // Forgets the box size and offset, reads the image (skinned) and the
    // image offset again; with bRecursive the children that are plane objects
    // do the same (through their own override).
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

    // ---- Main image
    // The batch named by the property's text, a frame suffix (":n") split off
    // into rFrame (0-based; -1 without one). Null, and rFrame -1, when the
    // text is empty or "__none__", without a drawing cache, or for a name the
    // cache cannot hold.
    CachedSequence* loadAnim(int iPropertyId, int& rFrame) const;
    // Writes the name into PropertyImage and draws it from now on (with the
    // frame its suffix fixes, and as the selected skin replaces it).
    void setTopAnim(const char* pcsName);
    // The selected skin's replacement of the current image, when it has one,
    // becomes the image; the fixed frame stays.
    void onTopAnimChanged();
    CachedSequence* getTopSequence() const { return myTopSequence; }
    // 0-based; -1 when the image animates.
    int getTopFrame() const { return myTopFrame; }
    // The image's name with ":" and the 1-based frame when a frame is fixed;
    // empty without an image.
    void getFullTopAnimName(std::string& rOut) const;
    // The image's name alone; empty without an image.
    void getTopAnimNameNoFrameNum(std::string& rOut) const;
    // The batch's name, with ":" and iFrame + 1 when iFrame is 0 or more;
    // empty for no batch.
    static void makeFullAnimName(const CachedSequence* pSequence, int iFrame, std::string& rOut);

protected:
    IPlane* myPlane = nullptr;
    // x == FLT_MAX: not read yet.
    VeltoCore::SVector2D myBoxOffset;
    // x < 0: not read yet.
    VeltoCore::SVector2D myBoxSize;
    CachedSequence* myTopSequence = nullptr;
    int myTopFrame = -1;
    VeltoCore::SVector2D myAnimOffset;
};

} // namespace VeltoUI

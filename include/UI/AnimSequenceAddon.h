#pragma once
// One more cached image for a control: a mix-in that keeps the sprite batch
// named by a property of the control's choice (the linear slider's track,
// the round slider's background), next to the element's own main image.
//
// The class that mixes it in must also be an IPlaneObject: the add-on reads
// the property from that object and draws through its window's drawing
// cache. The owner resets it from its own onAllocated (passing the property
// id again) and reloads it from its own resetEvalCache.
//
// Unlike the main image, this one is not replaced by skins.
//
// Under the global lock, like the element that owns it.

#include <string>

namespace VeltoUI
{

class CachedSequence;
class IPlaneObject;

class AnimSequenceAddon
{
public:
    // No image yet; the image is named by the property iPropertyId.
    explicit AnimSequenceAddon(int iPropertyId);
    virtual ~AnimSequenceAddon();
    AnimSequenceAddon(const AnimSequenceAddon&) = delete;
    AnimSequenceAddon& operator=(const AnimSequenceAddon&) = delete;

    // ---- Virtual operations, in slot order -----------------------------
    // The same reset as the constructor.
    virtual void onAllocated(int iPropertyId);
    // Reads the image from the owner's property again.
    virtual void resetEvalCache();

    // The batch named by the owner's property (see IPlaneObject::loadAnim);
    // null without an owning plane object.
    CachedSequence* loadAnim(int iPropertyId, int& rFrame);
    // Writes the name into the owner's property and draws it from now on,
    // with the frame its suffix fixes. Without an owning plane object there
    // is no property to write: the add-on is left without an image.
    void setBaseAnim(const char* pcsName);
    // The image's name with ":" and the 1-based frame when a frame is fixed;
    // empty without an image.
    void getFullBaseAnimName(std::string& rOut) const;

    CachedSequence* getBaseSequence() const { return mySequence; }
    // 0-based; -1 when the image animates.
    int getBaseFrame() const { return myFrame; }
    int getBasePropertyId() const { return myPropertyId; }

private:
    IPlaneObject* getOwnerObject();

    CachedSequence* mySequence = nullptr;
    int myFrame = -1;
    int myPropertyId;
};

} // namespace VeltoUI

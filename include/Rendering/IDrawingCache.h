#pragma once
// The window's drawing cache as the clipping operations and the sprite
// batches reach it. Clipping commits what was queued before it changes the
// clip, unless the cache keeps clips in its stream (getTakesClips); batches hand the cache every sprite they build, register with it
// when they receive their first sprite after a flush and ask it to unload
// their texture.
//
// The drawing cache of a window implements it; tests implement it with a
// small recorder.

namespace VeltoUI
{

class IWindowBase;
class TextureManager;
struct SVertexInfo;
class CachedSequence;
class CachedDeepSequence;

class IDrawingCache
{
public:
    virtual ~IDrawingCache() = default;

    // An ordering point: what was queued before it is drawn before what is
    // queued after it.
    virtual void flush() = 0;
    // Draws everything queued so far and empties the queues.
    virtual void commit() = 0;

    // The window drawn into, or null; its height in pixels (the scissor box
    // is converted to OpenGL's bottom-up coordinates with it).
    virtual IWindowBase* getWindow() const = 0;
    virtual float getWindowHeight() const = 0;
    // The window's texture manager, or null.
    virtual TextureManager* getTextureManager() const = 0;

    // A two-dimensional batch received its first sprite since the last
    // flush: it is drawn in its render stage at the next flush.
    virtual void addSequenceToRender(CachedSequence* pSequence) = 0;
    // The batch built one sprite: its six vertices, to be drawn in the order
    // the sprites were queued.
    virtual void onSpriteQueued(CachedSequence* pSequence, const SVertexInfo* pVertices) = 0;
    // One deep sprite (six vertices from iFirstVertex) enters the
    // depth-sorted pass with the sort key fKey + fDepthBias (plus the
    // perspective lift when bPerspective); pAfter, when not null, is a
    // two-dimensional batch drawn right after it.
    virtual void addDeepSequenceToRender(CachedDeepSequence* pSequence, bool bPerspective, float fKey, int iFirstVertex,
                                         float fDepthBias, CachedSequence* pAfter) = 0;
    // Unloads the texture of that name from every batch of the cache and
    // drops their cached frames.
    virtual void unloadTexture(const char* pcsName) = 0;

    // True when the cache records the clip in force with what it queues and
    // applies it itself when it draws: clipping then tells it of each change
    // (onClipChanged) instead of committing and changing OpenGL's state.
    virtual bool getTakesClips() const { return false; }
    virtual void onClipChanged() {}
};

} // namespace VeltoUI

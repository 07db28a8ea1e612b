#pragma once
// A window's textures by name. Every Window owns one: it turns the items of
// the texture and animation definitions (the collections of the Graphics
// role, such as "ResourceAnimations") into TextureAnimSequence objects,
// registers them by animation id (the item's "PropertyId") and by image file,
// and answers the drawing code's questions by name: which texture and
// coordinates a frame has, how large a texture is, its blend mode, render
// stage, real content size, corner size and alpha-test flags. It also loads,
// reloads and unloads textures on request.
//
// Unregistered names never fail: frame lookups give 16 x 16 pixels and
// texture 0 in blend mode 0, sizes 32, both alpha-test flags true, render
// stage 1 (see each query).
//
// An id that ends in ":<frame>" in its file text ("sheet:3") shares the
// sequence of that file when one is registered: one sequence, one reference
// per id. Registering an id again releases the sequence held under it before
// (destroyed with its last reference, textures included).
//
// Lookups by name go through a front cache of two slots per name length
// below 40 before the id map.
//
// Render thread only (or the host while it opens a window); collection
// registration takes the application's global lock per item.

#include "Rendering/BlendModeType.h"
#include "Rendering/TextureAnimSequence.h"

#include "VeltoCore/IResourceLoadProgress.h"
#include "VeltoCore/StringMapCacher.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TResourceCollection.h"

#include <map>
#include <string>
#include <string_view>

namespace VeltoUI
{

class IDrawingCache;
class IWindowBase;

class TextureManager
{
public:
    using Item = VeltoCore::TResourceItem<int, int>;
    using Collection = VeltoCore::TResourceCollection<int, int>;

    explicit TextureManager(IWindowBase* pWindow);
    // Releases each id's reference once (a sequence registered under n ids
    // goes with the n-th).
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The window the textures are drawn in (GraphicsUtils::drawImage takes
    // its blend mode).
    IWindowBase* getWindow() const { return myWindow; }
    // The window's drawing cache, whose batches drop their cached frames
    // when a texture is reloaded. Set by the window once the cache exists;
    // null before.
    void setDrawingCache(IDrawingCache* pCache) { myDrawingCache = pCache; }
    IDrawingCache* getDrawingCache() const { return myDrawingCache; }

    // ---- Frame lookups

    // The texture of the frame at the progress (0..1 over the frames), with
    // its blend mode, its size in whole pixels (frame size of an atlas, else
    // image size) and its coordinates. With a sequence given, no name lookup
    // is made. The sequence is loaded first. Unregistered: blend mode 0, 16 x
    // 16, coordinates untouched, texture 0.
    unsigned int getTextureIndexFromProgress(const char* pcsName, float fProgress, int& rWidth, int& rHeight,
                                             VeltoCore::SUVSet& rCoords, BlendModeType& rBlendMode,
                                             TextureAnimSequence* pSequence = nullptr);
    // The same for a frame index.
    unsigned int getTextureIndex(const char* pcsName, int iFrame, int& rWidth, int& rHeight,
                                 VeltoCore::SUVSet& rCoords, BlendModeType& rBlendMode,
                                 TextureAnimSequence* pSequence = nullptr);
    // The texture of frame 0, loading the sequence when needed; 0 when
    // unregistered.
    unsigned int getTextureIndex(const char* pcsName);

    // ---- Sizes and attributes

    // Load the sequence, then answer its frame or image size (32 when
    // unregistered).
    int getWidth(const char* pcsName);
    int getHeight(const char* pcsName);
    int getFileWidth(const char* pcsName);
    int getFileHeight(const char* pcsName);
    // The nine-slice corner size and the real content size (0, 0 when the
    // definition gives none). The outputs are untouched for an unregistered
    // name: callers initialise them.
    void getCornerSize(const char* pcsName, int& rWidth, int& rHeight);
    void getTextureRealDims(const char* pcsName, int& rWidth, int& rHeight) const;
    // The subtile map row by row; null (outputs untouched) when unregistered
    // or without one.
    const int* getSubtileMap(const char* pcsName, int& rWidth, int& rHeight) const;
    bool getIsTextureUnloadable(const char* pcsName) const;
    bool getForceAlphaTest(const char* pcsName) const;
    bool getDisableAlphaTest(const char* pcsName) const;
    int getTextureRenderStage(const char* pcsName) const;
    bool isTextureAnAtlas(const char* pcsName) const;
    // The frame file names of TextureAnimSequence::getName and
    // getNameFromProgress; empty when unregistered.
    void getTextureName(const char* pcsName, int iFrameOffset, std::string& rOut) const;
    void getTextureNameFromProgress(const char* pcsName, float fProgress, std::string& rOut) const;
    // The sequence registered under the id, or null (no front cache).
    TextureAnimSequence* getTexture(const char* pcsName);
    const TextureAnimSequence* getTexture(const char* pcsName) const;
    // The registered id nearest the name, for a hint after a misspelt one
    // (StringUtils::findNearestName); empty when none is near. One pass over
    // the ids: for reports, not for lookups.
    std::string findNearestId(std::string_view svName) const;

    // ---- Commands

    void setTextureBlendMode(const char* pcsName, BlendModeType eMode);
    // Loads the sequence and marks it used; nothing when unregistered.
    void ensureLoaded(const char* pcsName);

    // Registers every texture item of a collection, in its order: each item
    // with "PropertyFile" (its format "png" when "PropertyFormat" is empty or
    // "__none__"; any other format is non-png and gets "bmText" as its
    // "PropertyBlendingMode"), then lets every loaded skin register its
    // replacement (SkinManager::onTextureInit). The progress, when given,
    // hears about every item, with or without a file.
    void initFromCollection(Collection* pCollection, const char* pcsFolder, VeltoCore::IResourceLoadProgress* pProgress);
    // Registers one texture under the animation id (see the class comment
    // for frame suffixes and re-registration). Nothing for the file
    // "__none__"; an id or file name that the drawing cache cannot index
    // (characters outside '-'..'z') is refused with a log line, and a
    // definition whose last frame lies before its first is registered
    // without frames, with a log line. Definition values: first and last
    // frame and frame step below 1 become 1, a frame width or height below 1
    // means no atlas, a render stage below 1 becomes 2.
    void initAnimation(const char* pcsAnimId, const char* pcsFile, bool bNonPng, BlendModeType eBlendMode,
                       bool bUnloadable, const Item* pDefinition, const char* pcsFolder);
    // Registers the id from the file when it is not registered (unloadable,
    // blend mode 0), then reloads it.
    void loadFromFile(const char* pcsAnimId, const char* pcsFile);
    // Reads the image again: a loaded sequence is first dropped from the
    // drawing cache's batches and unloaded; then it is loaded and marked
    // used. Nothing for an unregistered id.
    void reload(const char* pcsAnimId);
    // Unloads and loads again every loaded sequence, in id order (once per
    // id it is registered under).
    void reloadAll();
    // Unloads every sequence that shouldDoEmergencyUnload.
    void unloadAll();

    // Grows whenever a registration adds an id or releases a sequence, so
    // that holders of sequence pointers and of what they answered (the
    // sprite batches, the sprite atlas) know to look them up again.
    unsigned int getRegistrationGeneration() const { return myGeneration; }
    // How many ids are registered.
    int getNumRegistered() const { return static_cast<int>(mySequencesById.size()); }

private:
    struct SAnimIdKey
    {
        static const char* get(const TextureAnimSequence& rSequence) noexcept { return rSequence.getAnimId().c_str(); }
    };
    using SequenceMap = std::map<std::string, TextureAnimSequence*, std::less<>>;

    // Through the front cache, then the id map.
    TextureAnimSequence* findCached(const char* pcsName);
    TextureAnimSequence* findById(const char* pcsName) const;
    // The given sequence, else the named one through the front cache,
    // loaded; null when unregistered.
    TextureAnimSequence* findLoaded(const char* pcsName, TextureAnimSequence* pSequence = nullptr);
    // findLoaded for a frame lookup: fills in the blend mode and size (the
    // unregistered fallbacks when null is returned).
    TextureAnimSequence* findForFrame(const char* pcsName, TextureAnimSequence* pSequence, int& rWidth, int& rHeight,
                                      BlendModeType& rBlendMode);
    // Drops one reference held by the id map; forgets the sequence
    // everywhere when that was its last.
    void releaseEntry(TextureAnimSequence* pSequence);

    SequenceMap mySequencesById;
    SequenceMap mySequencesByFile;
    VeltoCore::StringMapCacher<TextureAnimSequence, SAnimIdKey> myFrontCache;
    IWindowBase* myWindow = nullptr;
    IDrawingCache* myDrawingCache = nullptr;
    unsigned int myGeneration = 0;
};

} // namespace VeltoUI

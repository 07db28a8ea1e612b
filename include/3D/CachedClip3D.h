#pragma once
// One animation clip of a 3D object: a sequence of frames loaded on first
// use and dropped again after half a second unused (the object's timer).
//
// A base clip reads numbered OBJ files: the path followed by 0001.obj,
// 0002.obj, ... until one is missing. A clip-file clip reads "<path>.clp",
// whose frames take everything but positions and normals from the base
// clip's first frame (the template).
//
// A bad clip file (counts that are negative or do not fit in the data, a
// template without parts, a base clip without frames) leaves the clip
// unloaded, logged with the file, the byte offset and what was expected; it
// is not read again until the clip is cleared. A missing or empty file is
// tried again on every use.
//
// The thread that ticks and renders; clock 0 is read under the application
// mutex.

#include "3D/CachedFrame3D.h"

#include "VeltoCore/SBBox3D.h"
#include "VeltoCore/SVector3D.h"
#include "VeltoCore/TResourceItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VeltoUI
{

class Window;

class CachedClip3D
{
public:
    using Item = VeltoCore::TResourceItem<int, int>;

    CachedClip3D() = default;
    ~CachedClip3D();
    CachedClip3D(const CachedClip3D&) = delete;
    CachedClip3D& operator=(const CachedClip3D&) = delete;

    // Stores what a later load needs; answers the base clip.
    CachedClip3D* setLoadInfo(bool bIsClipFile, const char* pcsPath, Window* pWindow, bool bAutoCenter, bool bFlipU, bool bFlipV,
                              Item* pItem, VeltoCore::SVector3D& svScale, CachedClip3D* pBaseClip, bool bFlipAllTris);

    // Loads when not loaded; stamps the last use with clock 0 either way.
    void ensureIsLoaded();
    // Null outside the frames (none while the clip cannot load).
    CachedFrame3D* getFrame(int iIndex);
    // The frame at int((count - 1) * progress), the progress clamped into
    // 0..1; null without frames.
    CachedFrame3D* getFrameForProgress(float fProgress);
    int getNumFrames();

    // Reads the numbered OBJ files of the path. False for a null path.
    bool loadFromObjFile(const char* pcsPath, Window* pWindow, bool bAutoCenter, bool bFlipU, bool bFlipV, Item* pItem,
                         VeltoCore::SVector3D& svScale, bool bFlipAllTris);
    // Reads "<path>.clp". False (nothing loaded) for a missing or empty file
    // or a bad one.
    bool loadFromClipFile(const char* pcsPath, Window* pWindow, bool bAutoCenter, bool bFlipU, bool bFlipV, Item* pItem,
                          CachedClip3D* pBaseClip);
    // The same from clip data in memory; pcsSource names it in log lines.
    bool loadFromClipData(const char* pData, int iSize, const char* pcsSource, CachedClip3D* pBaseClip);

    // Seconds: "PropertyObj3dClipDuration" along the item's chain, read
    // once; 0 without an item or that property.
    float getDuration();
    // The name, taken from the item's id when empty (the base clip's is
    // empty).
    const std::string& getTypeName();

    // The first frame's box; empty without frames.
    void getBBox(VeltoCore::SBBox3D& rBox) const;
    void centerOnOrigin();
    int getDataMemUsage() const;

    // Deletes every frame; not loaded, last use 0.
    void unloadData();
    // unloadData, empty name, duration unknown.
    void clear();

    bool getIsLoaded() const { return myIsLoaded; }
    bool getIsBadFile() const { return myIsBadFile; }
    bool getIsClipFile() const { return myIsClipFile; }
    int64_t getLastUsed() const { return myLastUsed; }
    const std::string& getPath() const { return myPath; }
    Item* getItem() const { return myItem; }

private:
    static int64_t readClock0();

    std::vector<CachedFrame3D*> myFrames;
    float myDuration = -1.0f;
    std::string myName;
    std::string myPath;
    VeltoCore::SVector3D myScale { 1.0f, 1.0f, 1.0f };
    bool myAutoCenter = false;
    bool myFlipU = false;
    bool myFlipV = false;
    bool myFlipAllTris = false;
    bool myIsClipFile = false;
    Window* myWindow = nullptr;
    Item* myItem = nullptr;
    CachedClip3D* myBaseClip = nullptr;
    bool myIsLoaded = false;
    int64_t myLastUsed = 0;
    // A bad file is not read again until clear().
    bool myIsBadFile = false;
};

} // namespace VeltoUI

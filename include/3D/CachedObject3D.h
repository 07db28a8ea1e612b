#pragma once
// A 3D object declared by an item of the "ResourceClips3D" collection: its
// base clip (numbered OBJ files) and the clips of its clip list (binary clip
// files), its default scale, and material multipliers that override the
// materials of its parts. Nothing is read from files until a clip is used.
//
// The thread that ticks and renders (or holds the global lock).

#include "3D/CachedClip3D.h"

#include "VeltoCore/SVector3D.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TResourceItem.h"

#include <string>
#include <vector>

namespace VeltoUI
{

class CachedPart3D;
class Window;

class CachedObject3D
{
public:
    using Color = VeltoCore::TColor<float, 1>;
    using Item = VeltoCore::TResourceItem<int, int>;

    CachedObject3D() = default;
    ~CachedObject3D();
    CachedObject3D(const CachedObject3D&) = delete;
    CachedObject3D& operator=(const CachedObject3D&) = delete;

    // Reads the item's properties and sets up its clips (nothing is loaded).
    // A clip-list id that collection 202 does not hold adds no clip and is
    // logged. Always true; false only for a null item.
    bool loadFromItem(Item* pItem, Window* pWindow);
    // The first clip of that name (the base clip's is empty) and its index;
    // null and 0 when none.
    CachedClip3D* findClip(const char* pcsName, int* pIndexOut);
    // Null for a clip index outside the list or a clip without frames.
    CachedFrame3D* getFrameForProgress(float fProgress, int iClipIndex);

    // The object's multipliers when their red is 0 or more, else the part
    // material's colour (white without a part).
    void getDiffuseMults(const CachedPart3D* pPart, Color& rOut) const;
    void getAmbientMults(const CachedPart3D* pPart, Color& rOut) const;
    // The colour as above; the power is the object's when it is 1 or more,
    // else the material's.
    void getSpecularParms(const CachedPart3D* pPart, Color& rOut, float& rPower) const;

    // On ticks where clock 0 is a multiple of 8, clips unused for more than
    // 30 ticks are unloaded.
    void onTimerTick();
    void clear();

    int getNumClips() const { return static_cast<int>(myClips.size()); }
    CachedClip3D* getClip(int iIndex) const;
    const std::string& getName() const { return myName; }
    const VeltoCore::SVector3D& getScale() const { return myScale; }
    int getNormalMapTextureIndex() const { return myNormalMapTextureIndex; }
    int getSpecularMapTextureIndex() const { return mySpecularMapTextureIndex; }

private:
    std::vector<CachedClip3D*> myClips;
    VeltoCore::SVector3D myScale { 1.0f, 1.0f, 1.0f };
    Color myDiffuseMults { -1.0f, 1.0f, 1.0f, 1.0f };
    Color myAmbientMults { -1.0f, 1.0f, 1.0f, 1.0f };
    Color mySpecularMults { -1.0f, 1.0f, 1.0f, 1.0f };
    float mySpecularPower = -1.0f;
    std::string myName;
    int myNormalMapTextureIndex = 0;
    int mySpecularMapTextureIndex = 0;
};

} // namespace VeltoUI

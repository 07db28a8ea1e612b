#pragma once
// One group of triangles of a 3D frame: a flat array of 32-byte vertices
// (vertices 3k, 3k+1 and 3k+2 form triangle k), its name, the copy of its
// material and up to three textures of the window's texture manager (not
// owned: the part only points at them and refreshes them on demand).
//
// Parts come from OBJ faces (initFromFaces) or from a record of a binary
// clip file (loadFromClipFile), which replaces positions and normals of a
// part copied from the clip's template frame.
//
// The thread that renders (or holds the global lock); no locking.

#include "3D/SMaterialInfo.h"
#include "3D/SObjFaceInfo.h"
#include "3D/SVertex3D.h"
#include "Rendering/BlendModeType.h"

#include "VeltoCore/SBBox3D.h"
#include "VeltoCore/SVector3D.h"

#include <string>
#include <vector>

namespace VeltoUI
{

class TextureAnimSequence;
class TextureManager;
class Window;
struct SObjInfo3D;

class CachedPart3D
{
public:
    CachedPart3D() = default;
    ~CachedPart3D();
    CachedPart3D(const CachedPart3D&) = delete;
    CachedPart3D& operator=(const CachedPart3D&) = delete;

    // Builds the part from triangles read from an OBJ file: positions scaled,
    // normals mirrored with the sign of each scale component, u and v flipped
    // on request; a negative scale restores the winding of mirrored
    // triangles, flipAllTris reverses every triangle. With a material its
    // textures are looked up (loadTextureInto) and the material is copied;
    // without one the part has no textures. pWindow may be null (no textures).
    void initFromFaces(std::vector<SObjFaceInfo>& vecFaces, SMaterialInfo* pMaterial, Window* pWindow, bool bFlipU, bool bFlipV,
                       VeltoCore::SVector3D& svScale, bool bFlipAllTris);
    // Reads one part record of a clip file at rOffset (an int32 count V, then
    // V records of six floats: position and normal) and advances rOffset.
    // Positions and normals of the first V vertices are replaced; u and v
    // stay (vertices the part did not have read u = v = 0). A count that is
    // negative or does not fit in the iSize bytes of the data is refused
    // before anything changes: false, logged with pcsSource and the offset.
    bool loadFromClipFile(const char* pData, int iSize, int& rOffset, const char* pcsSource);
    // Vertices, name, textures (pointers, ids, indices, blend mode) and
    // material of the other part.
    void copyFrom(const CachedPart3D* pOther);

    // Room for iCount vertices: a smaller array is replaced; with bKeep the
    // existing vertices are copied and the rest zero-filled. The vertex count
    // is not changed.
    void ensureNumVertices(int iCount, bool bKeep);
    // Frees the vertices and forgets the textures; count and capacity 0.
    void clear();

    // Empty box without vertices.
    void getBBox(VeltoCore::SBBox3D& rBox) const;
    void translate(float fX, float fY, float fZ);
    // The mean vertex position; (0, 0, 0) without vertices.
    void computeCentroid(VeltoCore::SVector3D& rOut) const;
    int getDataMemUsage() const { return myNumVertices * static_cast<int>(sizeof(SVertex3D)) + 4; }

    // The sum of the areas of the triangles from vertex iFirst over iCount
    // vertices (all when iCount < 1), clamped to the vertex count.
    float getTotalArea(int iFirst, int iCount) const;
    // 2 when the triangle's winding agrees with its vertex normals, else 1.
    // The point is not read.
    static int getPolyOrientation(const SVertex3D* pTriangle, VeltoCore::SVector3D& svUnused);
    // Swaps the first and third vertex of every triangle whose orientation is 1.
    void ensureOrientation(VeltoCore::SVector3D& svUnused);

    // Looks the textures up again by id, loads them and marks them used.
    void ensureTexturesLoaded(TextureManager* pManager);
    // Copies vertices iFirst .. iFirst + iCount - 1 (clamped) into rOut, with
    // the window drawing cache's batch of the diffuse texture (none without
    // one, or without a window).
    void copyInto(Window* pWindow, SObjInfo3D& rOut, int iFirst, int iCount) const;

    // The texture of a material texture file: the file's base name (no
    // folder, no extension, no 4-character frame number, no leading
    // "<digits>_" prefix) is looked up as the "PropertyFile" of an item of
    // the animations collection; the texture is the manager's under that
    // item's id. Null (rOutId empty) for an empty file, a name no item
    // declares or a null manager.
    static TextureAnimSequence* loadTextureInto(TextureManager* pManager, const std::string& strFile, std::string& rOutId,
                                                unsigned int* pOutIndex, BlendModeType* pOutBlendMode);
    // The base-name steps of loadTextureInto alone.
    static std::string getTextureBaseName(const std::string& strFile);

    // Shader-pipeline hooks of the original design; they do nothing here.
    void computeTangetsAndBitangents() { }
    void createVBOOjbect() { }
    void destroyVBOObject() { }

    int getNumVertices() const { return myNumVertices; }
    int getCapacity() const { return myCapacity; }
    SVertex3D* getVertices() { return myVertices; }
    const SVertex3D* getVertices() const { return myVertices; }
    void setNumVertices(int iCount) { myNumVertices = iCount; }
    const std::string& getName() const { return myName; }
    void setName(const char* pcsName) { myName = pcsName ? pcsName : ""; }
    const SMaterialInfo& getMaterial() const { return myMaterial; }
    SMaterialInfo& getMaterial() { return myMaterial; }
    TextureAnimSequence* getDiffuseTexture() const { return myDiffuseTexture; }
    const std::string& getDiffuseTextureId() const { return myDiffuseTextureId; }
    unsigned int getDiffuseTextureIndex() const { return myDiffuseTextureIndex; }
    BlendModeType getDiffuseBlendMode() const { return myDiffuseBlendMode; }

private:
    int myNumVertices = 0;
    int myCapacity = 0;
    SVertex3D* myVertices = nullptr;
    std::string myName;
    TextureAnimSequence* myDiffuseTexture = nullptr;
    std::string myDiffuseTextureId;
    unsigned int myDiffuseTextureIndex = 0;
    BlendModeType myDiffuseBlendMode = BlendModeNormal;
    TextureAnimSequence* mySecondTexture = nullptr;
    std::string mySecondTextureId;
    unsigned int mySecondTextureIndex = 0;
    TextureAnimSequence* myThirdTexture = nullptr;
    std::string myThirdTextureId;
    unsigned int myThirdTextureIndex = 0;
    SMaterialInfo myMaterial;
};

} // namespace VeltoUI

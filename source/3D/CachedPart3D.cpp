// Parts of 3D frames: building from OBJ faces, reading clip records, copies,
// bounds, orientation and the texture lookup of material files.
//
// Sections: construction and copies; building from faces; clip records;
// geometry; textures.

#include "3D/CachedPart3D.h"

#include "ClipBytes.h"
#include "3D/GeometryUtils3D.h"
#include "3D/SObjInfo3D.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace VeltoUI
{

// --- Construction and copies --------------------------------------------------------------------

CachedPart3D::~CachedPart3D()
{
    clear();
}

// Frees the vertex array and drops the texture pointers without deleting them, since copies share
// them. The texture ids, indexes and material are kept.
void CachedPart3D::clear()
{
    delete[] myVertices;
    myVertices = nullptr;
    myNumVertices = 0;
    myCapacity = 0;
    myDiffuseTexture = nullptr;
    mySecondTexture = nullptr;
    myThirdTexture = nullptr;
}

// Only grows, so a smaller request keeps the larger array. myNumVertices is not changed; with
// bKeep, the first min(myNumVertices, iCount) vertices are carried over.
void CachedPart3D::ensureNumVertices(int iCount, bool bKeep)
{
    if(myCapacity >= iCount)
        return;
    SVertex3D* pNew = new SVertex3D[static_cast<size_t>(iCount)];
    if(bKeep && myVertices)
        std::copy(myVertices, myVertices + std::min(myNumVertices, iCount), pNew);
    delete[] myVertices;
    myVertices = pNew;
    myCapacity = iCount;
}

// Vertices are deep-copied, while texture pointers are shared with pOther. Null or self leaves the
// part as it is.
void CachedPart3D::copyFrom(const CachedPart3D* pOther)
{
    if(!pOther || pOther == this)
        return;
    ensureNumVertices(pOther->myNumVertices, false);
    if(pOther->myNumVertices > 0)
        std::copy(pOther->myVertices, pOther->myVertices + pOther->myNumVertices, myVertices);
    myNumVertices = pOther->myNumVertices;
    myName = pOther->myName;
    myDiffuseTexture = pOther->myDiffuseTexture;
    myDiffuseTextureId = pOther->myDiffuseTextureId;
    myDiffuseTextureIndex = pOther->myDiffuseTextureIndex;
    myDiffuseBlendMode = pOther->myDiffuseBlendMode;
    mySecondTexture = pOther->mySecondTexture;
    mySecondTextureId = pOther->mySecondTextureId;
    mySecondTextureIndex = pOther->mySecondTextureIndex;
    myThirdTexture = pOther->myThirdTexture;
    myThirdTextureId = pOther->myThirdTextureId;
    myThirdTextureIndex = pOther->myThirdTextureIndex;
    myMaterial = pOther->myMaterial;
}

// --- Building from faces ------------------------------------------------------------------------

void CachedPart3D::initFromFaces(std::vector<SObjFaceInfo>& vecFaces, SMaterialInfo* pMaterial, Window* pWindow, bool bFlipU,
                                 bool bFlipV, VeltoCore::SVector3D& svScale, bool bFlipAllTris)
{
    // Three vertices per face, in face order, so vertices 3k to 3k+2 belong to face k.
    int iCount = static_cast<int>(vecFaces.size()) * 3;
    ensureNumVertices(iCount, false);
    myMaterial.reset();
    // Normals take only the sign of each scale axis, so unit normals stay unit length. For
    // example, a scale of (-2, 1, 1) turns x into -2x but nx into -nx.
    float fSignX = svScale.x < 0.0f ? -1.0f : 1.0f;
    float fSignY = svScale.y < 0.0f ? -1.0f : 1.0f;
    float fSignZ = svScale.z < 0.0f ? -1.0f : 1.0f;
    SVertex3D* pOut = myVertices;
    for(const SObjFaceInfo& rFace : vecFaces)
    {
        for(int i = 0; i < 3; i++, pOut++)
        {
            pOut->x = rFace.myPositions[i].x * svScale.x;
            pOut->y = rFace.myPositions[i].y * svScale.y;
            pOut->z = rFace.myPositions[i].z * svScale.z;
            pOut->nx = rFace.myNormals[i].x * fSignX;
            pOut->ny = rFace.myNormals[i].y * fSignY;
            pOut->nz = rFace.myNormals[i].z * fSignZ;
            // With bFlipU, a u of 0.25 becomes 0.75.
            pOut->u = bFlipU ? 1.0f - rFace.myTexCoords[i].x : rFace.myTexCoords[i].x;
            pOut->v = bFlipV ? 1.0f - rFace.myTexCoords[i].y : rFace.myTexCoords[i].y;
        }
    }
    myNumVertices = iCount;

    // Mirroring reverses the winding; this restores it.
    if(svScale.x < 0.0f || svScale.y < 0.0f || svScale.z < 0.0f)
    {
        VeltoCore::SVector3D svUnused;
        ensureOrientation(svUnused);
    }
    // Runs after the orientation pass, so it reverses every triangle, including those just
    // reoriented.
    if(bFlipAllTris)
        for(int i = 0; i + 2 < myNumVertices; i += 3)
            std::swap(myVertices[i], myVertices[i + 2]);

    // Texture state is reset on every call, so a part built without a material keeps no texture.
    myDiffuseTextureIndex = 0;
    mySecondTextureIndex = 0;
    myThirdTextureIndex = 0;
    myDiffuseBlendMode = BlendModeNormal;
    myDiffuseTexture = nullptr;
    mySecondTexture = nullptr;
    myThirdTexture = nullptr;
    myDiffuseTextureId.clear();
    mySecondTextureId.clear();
    myThirdTextureId.clear();
    if(!pMaterial)
        return;
    TextureManager* pManager = pWindow ? pWindow->getTextureManager() : nullptr;
    // A null manager or an unknown texture leaves the pointer null and the id empty.
    myDiffuseTexture = loadTextureInto(pManager, pMaterial->myDiffuseTextureFile, myDiffuseTextureId, &myDiffuseTextureIndex,
                                       &myDiffuseBlendMode);
    mySecondTexture = loadTextureInto(pManager, pMaterial->mySecondTextureFile, mySecondTextureId, &mySecondTextureIndex, nullptr);
    myThirdTexture = loadTextureInto(pManager, pMaterial->myThirdTextureFile, myThirdTextureId, &myThirdTextureIndex, nullptr);
    // The material is copied, so the part does not depend on the frame's material map afterwards.
    myMaterial = *pMaterial;
}

// --- Clip records ---------------------------------------------------------------------------------


bool CachedPart3D::loadFromClipFile(const char* pData, int iSize, int& rOffset, const char* pcsSource)
{
    // A part record is a 32-bit vertex count, then 24 bytes per vertex: six floats for position
    // and normal. No uv values are stored, so existing vertices keep the ones copied from the
    // template.
    const char* pcsName = pcsSource ? pcsSource : "clip data";
    if(!pData || rOffset < 0 || static_cast<int64_t>(rOffset) + 4 > iSize)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: offset %d: expected a vertex count (4 bytes), the data ends at %d", pcsName,
                               rOffset, iSize);
        return false;
    }
    int32_t iCount = ClipBytes::readInt32(pData + rOffset);
    int64_t iRemaining = static_cast<int64_t>(iSize) - rOffset - 4;
    // With 100 bytes left after the count, at most 4 vertices pass. This check also bounds iCount
    // * 24 by iSize, so the int arithmetic below cannot overflow.
    if(iCount < 0 || static_cast<int64_t>(iCount) * 24 > iRemaining)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "%s: offset %d: expected a vertex count of 0 to %lld (24 bytes each in the %lld bytes left), read %d",
                               pcsName, rOffset, static_cast<long long>(iRemaining / 24), static_cast<long long>(iRemaining), iCount);
        return false;
    }
    rOffset += 4;
    // bKeep carries the template's vertices, uv included, into a grown array.
    ensureNumVertices(iCount, true);
    // Vertices the part did not have read zero, u and v included.
    for(int i = myNumVertices; i < iCount; i++)
        myVertices[i] = SVertex3D();
    const char* pRecord = pData + rOffset;
    for(int i = 0; i < iCount; i++, pRecord += 24)
    {
        SVertex3D& rVertex = myVertices[i];
        rVertex.x = ClipBytes::readFloat(pRecord);
        rVertex.y = ClipBytes::readFloat(pRecord + 4);
        rVertex.z = ClipBytes::readFloat(pRecord + 8);
        rVertex.nx = ClipBytes::readFloat(pRecord + 12);
        rVertex.ny = ClipBytes::readFloat(pRecord + 16);
        rVertex.nz = ClipBytes::readFloat(pRecord + 20);
    }
    // Moves the offset past the vertex records to the next part record.
    rOffset += iCount * 24;
    myNumVertices = iCount;
    return true;
}

// --- Geometry -------------------------------------------------------------------------------------

void CachedPart3D::getBBox(VeltoCore::SBBox3D& rBox) const
{
    // An empty part yields the reset box.
    rBox.reset();
    for(int i = 0; i < myNumVertices; i++)
        rBox.addPoint(VeltoCore::SVector3D(myVertices[i].x, myVertices[i].y, myVertices[i].z));
}

void CachedPart3D::translate(float fX, float fY, float fZ)
{
    for(int i = 0; i < myNumVertices; i++)
    {
        myVertices[i].x += fX;
        myVertices[i].y += fY;
        myVertices[i].z += fZ;
    }
}

void CachedPart3D::computeCentroid(VeltoCore::SVector3D& rOut) const
{
    GeometryUtils3D::computeCentroid(myVertices, myNumVertices, rOut);
}

float CachedPart3D::getTotalArea(int iFirst, int iCount) const
{
    // iStart is clamped to 0..myNumVertices, and an iCount below 1 means up to the end. With 12
    // vertices, first 3 and count 6 cover [3, 9), while first 20 gives an empty range.
    int iStart = std::clamp(iFirst, 0, myNumVertices);
    int iEnd = iCount < 1 ? myNumVertices : static_cast<int>(std::min<int64_t>(static_cast<int64_t>(iStart) + iCount, myNumVertices));
    return GeometryUtils3D::computeTotalArea(myVertices + iStart, iEnd - iStart);
}

int CachedPart3D::getPolyOrientation(const SVertex3D* pTriangle, VeltoCore::SVector3D& /*svUnused*/)
{
    VeltoCore::SVector3D svP[3];
    VeltoCore::SVector3D svMean;
    for(int i = 0; i < 3; i++)
    {
        svP[i].set(pTriangle[i].x, pTriangle[i].y, pTriangle[i].z);
        svMean += VeltoCore::SVector3D(pTriangle[i].nx, pTriangle[i].ny, pTriangle[i].nz);
    }
    svMean *= 1.0f / 3.0f;
    // The sum of the three cross products equals (p1 - p0) x (p2 - p0), the normal given by the
    // winding, whatever the origin.
    VeltoCore::SVector3D svN = svP[0].cross(svP[1]) + svP[1].cross(svP[2]) + svP[2].cross(svP[0]);
    // Returns 2 when that normal points along the mean vertex normal. It returns 1 otherwise,
    // which includes a degenerate triangle or one at right angles.
    return svN.dot(svMean) > 0.0f ? 2 : 1;
}

void CachedPart3D::ensureOrientation(VeltoCore::SVector3D& svUnused)
{
    // Swapping the first and third vertex reverses the winding. Trailing vertices short of a full
    // triangle are left alone.
    for(int i = 0; i + 2 < myNumVertices; i += 3)
        if(getPolyOrientation(myVertices + i, svUnused) == 1)
            std::swap(myVertices[i], myVertices[i + 2]);
}

// --- Textures ---------------------------------------------------------------------------------------

std::string CachedPart3D::getTextureBaseName(const std::string& strFile)
{
    // Reduces a texture file name to the base name used to find its animation. For example,
    // "maps/12_brick0001.png" loses its extension, then four frame-number characters, then its
    // folder, then the leading number and the character after it, giving "brick".
    std::string strName = strFile;
    size_t iDot = strName.rfind('.');
    if(iDot != std::string::npos)
        strName.resize(iDot);
    // The frame number.
    if(strName.size() >= 4)
        strName.resize(strName.size() - 4);
    size_t iSlash = strName.find_last_of("\\/");
    if(iSlash != std::string::npos)
        strName.erase(0, iSlash + 1);
    // A name made only of digits is kept as it is.
    if(!strName.empty() && std::isdigit(static_cast<unsigned char>(strName[0])))
    {
        size_t iDigits = 0;
        while(iDigits < strName.size() && std::isdigit(static_cast<unsigned char>(strName[iDigits])))
            iDigits++;
        if(iDigits < strName.size())
            strName.erase(0, iDigits + 1);
    }
    return strName;
}

TextureAnimSequence* CachedPart3D::loadTextureInto(TextureManager* pManager, const std::string& strFile, std::string& rOutId,
                                                   unsigned int* pOutIndex, BlendModeType* pOutBlendMode)
{
    // The id is cleared first, so on any failure it stays empty and ensureTexturesLoaded treats
    // the slot as having no texture.
    rOutId.clear();
    if(strFile.empty() || !pManager)
        return nullptr;
    std::string strBase = getTextureBaseName(strFile);
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(ResourceAnimations);
    VeltoCore::TResourceCollection<int, int>* pCollection = pResources->getCollection(ResourceAnimations);
    if(!pCollection)
        return nullptr;
    // The animation used is the one whose File property equals the base name.
    VeltoCore::TResourceItem<int, int>* pItem = pCollection->findItemWithPropValue(PropertyFile, strBase.c_str(), false);
    if(!pItem)
        return nullptr;
    rOutId = pItem->getId();
    int iWidth = 0;
    int iHeight = 0;
    VeltoCore::SUVSet uvCoords;
    BlendModeType eBlend = BlendModeNormal;
    // The index and blend mode come from the texture manager for the animation id that was found.
    unsigned int iIndex = pManager->getTextureIndex(rOutId.c_str(), 1, iWidth, iHeight, uvCoords, eBlend);
    if(pOutIndex)
        *pOutIndex = iIndex;
    if(pOutBlendMode)
        *pOutBlendMode = eBlend;
    return pManager->getTexture(rOutId.c_str());
}

void CachedPart3D::ensureTexturesLoaded(TextureManager* pManager)
{
    if(!pManager)
        return;
    // The slots hold references to the part's members, so the loop writes straight into them. Only
    // the diffuse slot carries a blend mode.
    struct STextureSlot
    {
        TextureAnimSequence*& myTexture;
        const std::string& myId;
        unsigned int& myIndex;
        BlendModeType* myBlendMode;
    };
    STextureSlot aSlots[] = { { myDiffuseTexture, myDiffuseTextureId, myDiffuseTextureIndex, &myDiffuseBlendMode },
                              { mySecondTexture, mySecondTextureId, mySecondTextureIndex, nullptr },
                              { myThirdTexture, myThirdTextureId, myThirdTextureIndex, nullptr } };
    for(STextureSlot& rSlot : aSlots)
    {
        if(rSlot.myId.empty())
        {
            rSlot.myTexture = nullptr;
            continue;
        }
        // A pointer that clear dropped is looked up again by its kept id.
        if(!rSlot.myTexture)
            rSlot.myTexture = pManager->getTexture(rSlot.myId.c_str());
        if(!rSlot.myTexture)
            continue;
        // On each call the texture is loaded if needed, marked used and its index refreshed.
        rSlot.myTexture->ensureLoaded();
        rSlot.myTexture->markUsed();
        int iWidth = 0;
        int iHeight = 0;
        VeltoCore::SUVSet uvCoords;
        BlendModeType eBlend = BlendModeNormal;
        rSlot.myIndex = pManager->getTextureIndex(rSlot.myTexture->getAnimId().c_str(), 1, iWidth, iHeight, uvCoords, eBlend);
        if(rSlot.myBlendMode)
            *rSlot.myBlendMode = eBlend;
    }
}

void CachedPart3D::copyInto(Window* pWindow, SObjInfo3D& rOut, int iFirst, int iCount) const
{
    int iStart = std::clamp(iFirst, 0, myNumVertices);
    // A negative count gives an empty range, and the 64-bit sum keeps a large count from
    // overflowing. For example, with 12 vertices, first 9 and count 6 copy [9, 12).
    int iEnd = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(iStart) + std::max(iCount, 0), iStart, myNumVertices));
    rOut.copyAndRetainFrom(myVertices + iStart, iEnd - iStart);
    rOut.mySequence = nullptr;
    // A sequence is attached only when the diffuse texture has both an id and a resolved pointer.
    if(pWindow && pWindow->getDrawingCache() && !myDiffuseTextureId.empty() && myDiffuseTexture)
        rOut.mySequence = pWindow->getDrawingCache()->getCachedSequence(myDiffuseTextureId.c_str(), nullptr);
}

} // namespace VeltoUI

// Frames of 3D clips and their readers: the OBJ and MTL subsets and the
// frame records of binary clip files.
//
// Sections: parts and copies; the OBJ reader; the MTL reader; clip frames;
// geometry.

#include "3D/CachedFrame3D.h"

#include "ClipBytes.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TokenizeUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VeltoUI
{

// --- Parts and copies -----------------------------------------------------------------------------

CachedFrame3D::~CachedFrame3D()
{
    // Deletes the parts; the materials and the kept OBJ and MTL text stay.
    clear();
}

void CachedFrame3D::clear()
{
    for(CachedPart3D* pPart : myParts)
        delete pPart;
    myParts.clear();
}

// The frame owns every part it adds and deletes them in clear. A null or empty name leaves the
// part's default name.
CachedPart3D* CachedFrame3D::addPart(const char* pcsName)
{
    CachedPart3D* pPart = new CachedPart3D();
    if(pcsName && *pcsName)
        pPart->setName(pcsName);
    myParts.push_back(pPart);
    return pPart;
}

CachedPart3D* CachedFrame3D::addPartFromFaces(const char* pcsName, std::vector<SObjFaceInfo>& vecFaces, SMaterialInfo* pMaterial,
                                              Window* pWindow, bool bFlipU, bool bFlipV, VeltoCore::SVector3D& svScale, bool bFlipAllTris)
{
    CachedPart3D* pPart = addPart(pcsName);
    pPart->initFromFaces(vecFaces, pMaterial, pWindow, bFlipU, bFlipV, svScale, bFlipAllTris);
    return pPart;
}

// Returns null for an index outside 0 to getNumParts() - 1.
CachedPart3D* CachedFrame3D::getPart(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumParts())
        return nullptr;
    return myParts[static_cast<size_t>(iIndex)];
}

// The returned pointer points into myMaterials, so it stays valid only until that map is cleared
// or reassigned, as loadFromObjText and copyFrom do. A null name is looked up as the empty name.
SMaterialInfo* CachedFrame3D::findMaterial(const char* pcsName)
{
    auto it = myMaterials.find(std::string_view(pcsName ? pcsName : ""));
    return it == myMaterials.end() ? nullptr : &it->second;
}

// Builds a deep copy: materials by value and each part through CachedPart3D::copyFrom, with part
// names kept. Copying from null or from itself changes nothing and keeps the frame's own parts.
void CachedFrame3D::copyFrom(const CachedFrame3D* pOther)
{
    if(!pOther || pOther == this)
        return;
    clear();
    myMaterials = pOther->myMaterials;
    for(const CachedPart3D* pPart : pOther->myParts)
        addPart(pPart->getName().c_str())->copyFrom(pPart);
}

// --- The OBJ reader -------------------------------------------------------------------------------

namespace
{

// The folder of a path, separator included; empty without one.
std::string folderOf(const char* pcsPath)
{
    // For example, "C:\\obj\\walk0001.obj" gives "C:\\obj\\" and "walk0001.obj" gives ""; both
    // kinds of separator count.
    std::string strPath = pcsPath ? pcsPath : "";
    size_t iSlash = strPath.find_last_of("\\/");
    return iSlash == std::string::npos ? std::string() : strPath.substr(0, iSlash + 1);
}

// Calls fnLine (line number from 1, the line without its end) for every
// line of the text, which is modified in place: line ends become '\0'.
// Lines end at '\n', '\r' or "\r\n": files saved on old Macs end their
// lines with a lone '\r'. "\r\n" counts as one end, so that line numbers
// in log lines match what an editor shows.
template<class F>
void forEachLine(std::string& rText, F&& fnLine)
{
    char* pCursor = rText.data();
    char* pEnd = pCursor + rText.size();
    int iLine = 0;
    while(pCursor < pEnd)
    {
        iLine++;
        char* pLineEnd = pCursor;
        while(pLineEnd < pEnd && *pLineEnd != '\n' && *pLineEnd != '\r')
            pLineEnd++;
        // For a last line without an end, pNext passes pEnd and ends the loop, so nothing is
        // written past the text.
        char* pNext = pLineEnd + 1;
        if(pLineEnd < pEnd && *pLineEnd == '\r' && pNext < pEnd && *pNext == '\n')
            pNext++;
        // "a\r\n\nb" gives three lines: "a", "" and "b". A final line end adds no empty line,
        // because the loop stops at pEnd.
        if(pLineEnd < pEnd)
            *pLineEnd = '\0';
        fnLine(iLine, pCursor);
        pCursor = pNext;
    }
}

float toFloat(const char* pcsText)
{
    // atof yields 0 for text that is not a number, so a malformed coordinate reads as 0 instead of
    // failing.
    return static_cast<float>(std::atof(pcsText));
}

} // namespace

bool CachedFrame3D::loadFromObjFile(const char* pcsPath, Window* pWindow, bool bFlipU, bool bFlipV, VeltoCore::SVector3D& svScale,
                                    bool bFlipAllTris)
{
    std::string strText;
    if(!pcsPath || !VeltoCore::FileUtils::loadFromFile(pcsPath, strText, VeltoCore::FileSourceFullPath))
        return false;
    return loadFromObjText(strText, pcsPath, pWindow, bFlipU, bFlipV, svScale, bFlipAllTris);
}

// Reads the OBJ subset v, vn, vt, g, usemtl, mtllib and triangle faces whose corners are p/t/n.
// The text is read in one pass, so a face can only use entries listed above it. Returns true for
// any non-empty text, even one without faces.
bool CachedFrame3D::loadFromObjText(const std::string& strText, const char* pcsPath, Window* pWindow, bool bFlipU, bool bFlipV,
                                    VeltoCore::SVector3D& svScale, bool bFlipAllTris)
{
    if(strText.empty())
        return false;
    // The text is copied and cut up in place. Token pointers point into myObjText, which the frame
    // keeps.
    myObjText = strText;
    const char* pcsSource = pcsPath ? pcsPath : "OBJ text";
    // The folder is kept so that mtllib names are read relative to the OBJ file.
    std::string strFolder = folderOf(pcsPath);
    // Materials come only from the mtllib lines of this text.
    myMaterials.clear();

    std::string strGroup;
    std::string strMaterial;
    std::vector<VeltoCore::SVector3D> vecPositions;
    std::vector<VeltoCore::SVector3D> vecTexCoords;
    std::vector<VeltoCore::SVector3D> vecNormals;
    std::vector<SObjFaceInfo> vecFaces;
    std::vector<char*> vecTokens;

    // Turns the run of faces read since the last non-face line into one part. The part gets the
    // material that is current when the run closes.
    auto closeFaces = [&]() {
        if(vecFaces.empty())
            return;
        addPartFromFaces(strGroup.c_str(), vecFaces, findMaterial(strMaterial.c_str()), pWindow, bFlipU, bFlipV, svScale, bFlipAllTris);
        vecFaces.clear();
    };

    forEachLine(myObjText, [&](int iLine, char* pcsLine) {
        // '/' is a separator, so "f 1/2/3 4/5/6 7/8/9" yields 10 tokens: the key and nine indices.
        int iCount = VeltoCore::TokenizeUtils::tokenizeStringToCharPtrsInPlace(pcsLine, " \t\r/", vecTokens);
        // Single-word lines, comments and blank lines are skipped without closing the face run.
        if(iCount < 2 || vecTokens[0][0] == '#')
            return;
        const char* pcsKey = vecTokens[0];
        bool bIsFace = std::strcmp(pcsKey, "f") == 0;
        // Any key other than f and s closes the run first. So a usemtl line gives the faces above
        // it the old material. A mtllib line after faces leaves those faces without a material,
        // because it is not known yet when they close.
        if(!bIsFace && std::strcmp(pcsKey, "s") != 0)
            closeFaces();
        if(bIsFace)
        {
            // Fewer than nine indices, as in "f 1 2 3", skip the face. Corners past the third, as
            // in a quad, are ignored.
            if(iCount < 10)
            {
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "%s:%d: expected a face of nine indices 'f p/t/n p/t/n p/t/n', found %d; the face is skipped",
                                       pcsSource, iLine, iCount - 1);
                return;
            }
            const std::vector<VeltoCore::SVector3D>* apLists[3] = { &vecPositions, &vecTexCoords, &vecNormals };
            static const char* const s_apcsListNames[3] = { "position", "texture coordinate", "normal" };
            SObjFaceInfo faceInfo;
            VeltoCore::SVector3D* apOut[3] = { faceInfo.myPositions, faceInfo.myTexCoords, faceInfo.myNormals };
            for(int iCorner = 0; iCorner < 3; iCorner++)
            {
                for(int iList = 0; iList < 3; iList++)
                {
                    const char* pcsIndex = vecTokens[static_cast<size_t>(1 + iCorner * 3 + iList)];
                    long iIndex = std::strtol(pcsIndex, nullptr, 10);
                    long iSize = static_cast<long>(apLists[iList]->size());
                    // Indices are 1-based, and only positive ones are taken. With 8 positions, an
                    // index of 9, 0 or -1 skips the whole face.
                    if(iIndex < 1 || iIndex > iSize)
                    {
                        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                               "%s:%d: expected a %s index from 1 to %ld, found '%s'; the face is skipped", pcsSource, iLine,
                                               s_apcsListNames[iList], iSize, pcsIndex);
                        return;
                    }
                    // The entry is copied, so later lines cannot change this face.
                    apOut[iList][iCorner] = (*apLists[iList])[static_cast<size_t>(iIndex - 1)];
                }
            }
            vecFaces.push_back(faceInfo);
        }
        else if(std::strcmp(pcsKey, "v") == 0 || std::strcmp(pcsKey, "vn") == 0)
        {
            // A missing y or z reads as 0. v and vn share this path and are told apart by the
            // key's second letter.
            VeltoCore::SVector3D svValue(toFloat(vecTokens[1]), iCount > 2 ? toFloat(vecTokens[2]) : 0.0f, iCount > 3 ? toFloat(vecTokens[3]) : 0.0f);
            (pcsKey[1] == 'n' ? vecNormals : vecPositions).push_back(svValue);
        }
        else if(std::strcmp(pcsKey, "vt") == 0)
            vecTexCoords.emplace_back(toFloat(vecTokens[1]), iCount > 2 ? toFloat(vecTokens[2]) : 0.0f, 0.0f);
        else if(std::strcmp(pcsKey, "g") == 0)
        {
            strMaterial.clear();
            // Only the first word names the group. The material is reset, so faces after a g line
            // need their own usemtl to get one.
            strGroup = vecTokens[1];
            vecFaces.clear();
        }
        else if(std::strcmp(pcsKey, "usemtl") == 0)
            strMaterial = vecTokens[1];
        else if(std::strcmp(pcsKey, "mtllib") == 0)
            loadMaterials((strFolder + vecTokens[1]).c_str());
    });
    // Closes the faces that follow the last non-face line.
    closeFaces();
    return true;
}

// --- The MTL reader -------------------------------------------------------------------------------

bool CachedFrame3D::loadMaterials(const char* pcsPath)
{
    // The path is stored even when the file cannot be read.
    myMtlPath = pcsPath ? pcsPath : "";
    std::string strText;
    if(!pcsPath || !VeltoCore::FileUtils::loadFromFile(pcsPath, strText, VeltoCore::FileSourceFullPath))
        return false;
    return loadMaterialsFromText(strText, pcsPath);
}

bool CachedFrame3D::loadMaterialsFromText(const std::string& strText, const char* pcsPath)
{
    myMtlPath = pcsPath ? pcsPath : "";
    if(strText.empty())
        return false;
    // Kept like myObjText, because the tokens point into it.
    myMtlText = strText;
    // Reused for every material, but only its name and diffuse file are ever set; its other fields
    // keep their default values.
    SMaterialInfo working;
    std::string strCurrent;
    std::vector<char*> vecTokens;
    // Words split at white space only: texture files keep their folders.
    forEachLine(myMtlText, [&](int /*iLine*/, char* pcsLine) {
        int iCount = VeltoCore::TokenizeUtils::tokenizeStringToCharPtrsInPlace(pcsLine, " \t\r", vecTokens);
        if(iCount < 2 || vecTokens[0][0] == '#')
            return;
        if(std::strcmp(vecTokens[0], "newmtl") == 0)
            strCurrent = vecTokens[1];
        else if(std::strcmp(vecTokens[0], "map_Kd") == 0)
        {
            working.myName = strCurrent;
            working.myDiffuseTextureFile = vecTokens[1];
            // A material enters the map only at its map_Kd line, with the first word after map_Kd.
            // A newmtl without map_Kd adds nothing, and a later map_Kd for the same name replaces
            // the entry. The map is not cleared here, so several mtllib files add up.
            myMaterials[strCurrent] = working;
        }
    });
    return true;
}

// --- Clip frames ----------------------------------------------------------------------------------

bool CachedFrame3D::loadFromClipFile(const char* pData, int iSize, int& rOffset, const CachedFrame3D* pTemplate, const char* pcsSource)
{
    // A frame record is a 32-bit part count, then that many part records read by
    // CachedPart3D::loadFromClipFile. rOffset moves past everything read; on failure it may stop
    // partway, and the caller then drops the frame.
    const char* pcsName = pcsSource ? pcsSource : "clip data";
    if(!pData || rOffset < 0 || static_cast<int64_t>(rOffset) + 4 > iSize)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: offset %d: expected a part count (4 bytes), the data ends at %d", pcsName,
                               rOffset, iSize);
        return false;
    }
    int32_t iParts = ClipBytes::readInt32(pData + rOffset);
    // Each part needs at least its 4-byte vertex count. With iSize 100 and rOffset 20, 76 bytes
    // remain, so at most 19 parts pass.
    int64_t iRemaining = static_cast<int64_t>(iSize) - rOffset - 4;
    // Every part record holds at least its vertex count.
    if(iParts < 0 || static_cast<int64_t>(iParts) * 4 > iRemaining)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "%s: offset %d: expected a part count of 0 to %lld (4 bytes at least each in the %lld bytes left), read %d",
                               pcsName, rOffset, static_cast<long long>(iRemaining / 4), static_cast<long long>(iRemaining), iParts);
        return false;
    }
    // Parts are built on the template's parts, so a nonzero count needs a template with at least
    // one part.
    if(iParts > 0 && (!pTemplate || pTemplate->getNumParts() == 0))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: offset %d: expected a template frame with parts for %d parts, it has none",
                               pcsName, rOffset, iParts);
        return false;
    }
    rOffset += 4;
    // The frame starts from the template's materials, parts, textures and uv values. The clip data
    // then replaces only positions and normals.
    copyFrom(pTemplate);
    // Parts beyond the template's count copy part 0. For example, a 2-part template read with a
    // count of 4 gains extraPart2 and extraPart3.
    while(getNumParts() < iParts)
    {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "extraPart%d", getNumParts());
        addPart(acName)->copyFrom(myParts[0]);
        // copyFrom takes the first part's name as well; the extra part keeps its own.
        myParts.back()->setName(acName);
    }
    // When the record has fewer parts than the template, the remaining parts keep the template's
    // geometry.
    for(int i = 0; i < iParts; i++)
        if(!myParts[static_cast<size_t>(i)]->loadFromClipFile(pData, iSize, rOffset, pcsSource))
            return false;
    return true;
}

// --- Geometry -------------------------------------------------------------------------------------

void CachedFrame3D::getBBox(VeltoCore::SBBox3D& rBox) const
{
    // The box is the union of every part's box.
    rBox.reset();
    for(const CachedPart3D* pPart : myParts)
    {
        VeltoCore::SBBox3D partBox;
        pPart->getBBox(partBox);
        rBox.addBox(partBox);
    }
}

// Centers this frame alone, whereas CachedClip3D::centerOnOrigin moves a whole clip by its first
// frame.
void CachedFrame3D::centerOnOrigin()
{
    VeltoCore::SBBox3D box;
    getBBox(box);
    VeltoCore::SVector3D svCenter = box.getCenter();
    translate(-svCenter.x, -svCenter.y, -svCenter.z);
}

void CachedFrame3D::translate(float fX, float fY, float fZ)
{
    for(CachedPart3D* pPart : myParts)
        pPart->translate(fX, fY, fZ);
}

// Averages vertices, not parts, so a part of 6 vertices weighs twice as much as one of 3. A frame
// with no vertices gives (0, 0, 0).
void CachedFrame3D::computeCentroid(VeltoCore::SVector3D& rOut) const
{
    rOut.set(0.0f, 0.0f, 0.0f);
    int iCount = 0;
    for(const CachedPart3D* pPart : myParts)
    {
        const SVertex3D* pVertices = pPart->getVertices();
        for(int i = 0; i < pPart->getNumVertices(); i++)
            rOut += VeltoCore::SVector3D(pVertices[i].x, pVertices[i].y, pVertices[i].z);
        iCount += pPart->getNumVertices();
    }
    if(iCount > 0)
        rOut *= 1.0f / static_cast<float>(iCount);
}

// Adds 4 bytes per part to each part's own figure.
int CachedFrame3D::getDataMemUsage() const
{
    int iUsage = 0;
    for(const CachedPart3D* pPart : myParts)
        iUsage += pPart->getDataMemUsage() + 4;
    return iUsage;
}

} // namespace VeltoUI

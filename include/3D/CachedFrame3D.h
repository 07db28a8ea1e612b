#pragma once
// One frame of a 3D clip: its parts (groups of triangles, in creation order)
// and the materials its MTL file declares, read from a Wavefront OBJ file
// (with its MTL file) or from a frame record of a binary clip file.
//
// The OBJ subset: "v", "vt", "vn", "g", "usemtl", "mtllib", "s" and
// triangular "f p/t/n p/t/n p/t/n" lines. Faces are gathered until a line of
// another keyword (but "s") closes them into a part named after the current
// group, with the current material. A polygon of more than three corners
// keeps its first triangle. A face line with fewer than nine indices, or an
// index that is 0, negative or past its list, is skipped and logged as
// "file:line: expected ..."; the rest of the file loads.
//
// The MTL subset: "newmtl" and "map_Kd"; only materials with a "map_Kd" line
// are entered, with the whole file argument (folders included).
//
// Folders in paths may be separated by '\' or '/'.
//
// Binary clip frames (".clp", little-endian): an int32 part count P, then P
// part records (see CachedPart3D::loadFromClipFile). The frame starts as a
// copy of the template; counts are checked against the data before anything
// is allocated.
//
// The thread that renders (or holds the global lock); no locking.

#include "3D/CachedPart3D.h"
#include "3D/SMaterialInfo.h"

#include "VeltoCore/SBBox3D.h"
#include "VeltoCore/SVector3D.h"

#include <map>
#include <string>
#include <vector>

namespace VeltoUI
{

class Window;

class CachedFrame3D
{
public:
    CachedFrame3D() = default;
    ~CachedFrame3D();
    CachedFrame3D(const CachedFrame3D&) = delete;
    CachedFrame3D& operator=(const CachedFrame3D&) = delete;

    // Reads an OBJ file into new parts. False when the file is missing or
    // empty. pWindow may be null (parts without textures).
    bool loadFromObjFile(const char* pcsPath, Window* pWindow, bool bFlipU, bool bFlipV, VeltoCore::SVector3D& svScale,
                         bool bFlipAllTris);
    // The same from an OBJ text; pcsPath names it in log lines and gives the
    // folder of its "mtllib" files. False for an empty text.
    bool loadFromObjText(const std::string& strText, const char* pcsPath, Window* pWindow, bool bFlipU, bool bFlipV,
                         VeltoCore::SVector3D& svScale, bool bFlipAllTris);
    // Reads an MTL file into the material map. False when it is missing or
    // empty.
    bool loadMaterials(const char* pcsPath);
    bool loadMaterialsFromText(const std::string& strText, const char* pcsPath);
    // Reads one frame record of a clip file of iSize bytes at rOffset and
    // advances it. The frame becomes a copy of the template, with parts
    // "extraPart<n>" (copies of the first part) added up to P. False, logged
    // with pcsSource, the offset and what was expected, for a negative P, a
    // P that does not fit in the data, a template without parts for P > 0,
    // or a bad part record.
    bool loadFromClipFile(const char* pData, int iSize, int& rOffset, const CachedFrame3D* pTemplate, const char* pcsSource);

    // A new empty part, named when the name is neither null nor empty.
    CachedPart3D* addPart(const char* pcsName);
    CachedPart3D* addPartFromFaces(const char* pcsName, std::vector<SObjFaceInfo>& vecFaces, SMaterialInfo* pMaterial,
                                   Window* pWindow, bool bFlipU, bool bFlipV, VeltoCore::SVector3D& svScale, bool bFlipAllTris);
    int getNumParts() const { return static_cast<int>(myParts.size()); }
    // Null outside the list.
    CachedPart3D* getPart(int iIndex) const;
    // Null when no material of that name was read.
    SMaterialInfo* findMaterial(const char* pcsName);
    int getNumMaterials() const { return static_cast<int>(myMaterials.size()); }

    // Deletes every part.
    void clear();
    // Clears, then copies the materials and, part by part, names and
    // contents of the other frame.
    void copyFrom(const CachedFrame3D* pOther);

    // The union of the parts' boxes (empty without parts).
    void getBBox(VeltoCore::SBBox3D& rBox) const;
    // Moves the frame so that the centre of its box is the origin.
    void centerOnOrigin();
    void translate(float fX, float fY, float fZ);
    // The mean position of every vertex of every part; (0, 0, 0) without
    // vertices.
    void computeCentroid(VeltoCore::SVector3D& rOut) const;
    int getDataMemUsage() const;

    const std::string& getMtlPath() const { return myMtlPath; }

private:
    std::vector<CachedPart3D*> myParts;
    std::map<std::string, SMaterialInfo, std::less<>> myMaterials;
    std::string myObjText;
    std::string myMtlText;
    std::string myMtlPath;
};

} // namespace VeltoUI

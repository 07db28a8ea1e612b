#pragma once
// Receives the triangles GeometryUtils3D::extrude makes: the count first, so
// that the receiver allocates once, then each triangle with its corners'
// positions, texture coordinates and normals.

#include "VeltoCore/SVector2D.h"
#include "VeltoCore/SVector3D.h"

namespace VeltoUI
{

class IGeoData
{
public:
    virtual ~IGeoData() = default;

    // Kept for receivers of the original interface; extrude never calls them.
    virtual void beginData() { }
    virtual void endData() { }
    virtual void clearData() { }

    virtual void beginTriangles(int iCount) = 0;
    virtual void addTriangle(const VeltoCore::SVector3D* pPositions, const VeltoCore::SVector2D* pTexCoords,
                             const VeltoCore::SVector3D* pNormals) = 0;
};

} // namespace VeltoUI

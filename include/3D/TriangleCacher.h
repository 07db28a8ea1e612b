#pragma once
// Finds the triangles that share a vertex: every corner of every triangle
// added is kept in an ordered multimap keyed by its x, so that a query scans
// only the corners with the same x. It only grows; ids count the triangles
// added from 0.

#include "3D/STriCacherElement.h"
#include "3D/SVertex3D.h"

#include <map>

namespace VeltoUI
{

class TriangleCacher
{
public:
    void addTriangle(const SVertex3D& rA, const SVertex3D& rB, const SVertex3D& rC);
    // rOut is emptied, then receives, under its id, each triangle with a
    // corner within 1e-6 of (x, y, z) in every component (once per triangle).
    // Only corners whose x equals fX exactly are looked at.
    void findTrianglesForVertex(float fX, float fY, float fZ, std::map<int, STriCacherElement>& rOut) const;

    int getNumTriangles() const { return myNextTriangleId; }

private:
    int myNextTriangleId = 0;
    std::multimap<float, STriCacherElement> myCorners;
};

} // namespace VeltoUI

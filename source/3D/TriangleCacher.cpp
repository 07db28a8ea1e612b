// Triangles by shared vertex.

#include "3D/TriangleCacher.h"

#include <cmath>

namespace VeltoUI
{

// Each triangle gets a new id and is stored three times, once under each corner, keyed by that
// corner's x.
void TriangleCacher::addTriangle(const SVertex3D& rA, const SVertex3D& rB, const SVertex3D& rC)
{
    int iId = myNextTriangleId++;
    const SVertex3D* apCorners[3] = { &rA, &rB, &rC };
    STriCacherElement element;
    for(int i = 0; i < 3; i++)
    {
        element.myPositions[i].set(apCorners[i]->x, apCorners[i]->y, apCorners[i]->z);
        element.myU[i] = apCorners[i]->u;
        element.myV[i] = apCorners[i]->v;
    }
    element.myTriangleId = iId;
    for(int i = 0; i < 3; i++)
    {
        element.myCorner = element.myPositions[i];
        myCorners.emplace(element.myCorner.x, element);
    }
}

void TriangleCacher::findTrianglesForVertex(float fX, float fY, float fZ, std::map<int, STriCacherElement>& rOut) const
{
    rOut.clear();
    // The multimap finds only corners whose x equals fX exactly, so the tolerance below loosens
    // only y and z in practice.
    auto range = myCorners.equal_range(fX);
    for(auto it = range.first; it != range.second; ++it)
    {
        const VeltoCore::SVector3D& svCorner = it->second.myCorner;
        if(std::fabs(svCorner.x - fX) <= 1e-6f && std::fabs(svCorner.y - fY) <= 1e-6f && std::fabs(svCorner.z - fZ) <= 1e-6f)
            rOut.emplace(it->second.myTriangleId, it->second);
    }
}

} // namespace VeltoUI

#pragma once
// A free-moving copy of a run of a part's triangles (a fragment flying off
// an object, say): position, direction and speed, rotation and spin, and the
// vertices it owns. onTimerTick moves it: it slows by 5 per cent a tick and
// spins at a constant rate.
//
// The caller's thread; no locking.

#include "3D/SVertex3D.h"

#include "VeltoCore/SVector3D.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

class CachedSequence;

struct SObjInfo3D
{
    using Color = VeltoCore::TColor<float, 1>;

    VeltoCore::SVector3D myPosition;
    // The direction of travel; its length scales the speed.
    VeltoCore::SVector3D myDirection;
    float mySpeed = 0.0f;
    int myNumVertices = 0;
    // The batch of the texture (not owned), or null.
    CachedSequence* mySequence = nullptr;
    Color myColor1 { 1.0f, 1.0f, 1.0f, 1.0f };
    Color myColor2 { 1.0f, 1.0f, 1.0f, 1.0f };
    float myScaleX = 1.0f;
    float myScaleY = 1.0f;
    // Degrees, kept within 0..360.
    VeltoCore::SVector3D myRotation;
    // Degrees per second.
    VeltoCore::SVector3D mySpin;
    SVertex3D* myVertices = nullptr;
    bool myOwnsVertices = false;

    SObjInfo3D() = default;
    ~SObjInfo3D() { reset(); }
    SObjInfo3D(const SObjInfo3D&) = delete;
    SObjInfo3D& operator=(const SObjInfo3D&) = delete;

    // Frees owned vertices; no vertices, speed 0, scale (1, 1), white
    // colours, no batch, position and spin zero. Direction and rotation stay.
    void reset();
    // reset, then an owned array of iCount vertices (contents undefined).
    void ensureNumVertsDestructive(int iCount);
    // reset, then an owned copy of the vertices (none for a count below 1).
    void copyAndRetainFrom(const SVertex3D* pVertices, int iCount);
    void translateBy(const VeltoCore::SVector3D& svOffset);
    // The sum of the areas of its triangles (every three vertices).
    float computeTotalArea() const;
    // The mean vertex position; (0, 0, 0) without vertices.
    void computeCentroid(VeltoCore::SVector3D& rOut) const;
    // One tick of motion and spin.
    void onTimerTick();
};

} // namespace VeltoUI

// Free-moving copies of mesh fragments: their vertices and their motion.

#include "3D/SObjInfo3D.h"

#include "3D/GeometryUtils3D.h"

#include <algorithm>

namespace VeltoUI
{

namespace
{

// One tick is taken as a sixtieth of a second.
constexpr float g_fTickSeconds = 0.016666668f;

float wrapDegrees(float fAngle)
{
    // 360 itself stays; anything else is brought into 0..360.
    if(!(fAngle > -1e9f && fAngle < 1e9f))
        return 0.0f;
    // -30 becomes 330 and 725 becomes 5; values outside ±1e9, NaN and infinities give 0 instead,
    // so these loops always end.
    while(fAngle < 0.0f)
        fAngle += 360.0f;
    while(fAngle > 360.0f)
        fAngle -= 360.0f;
    return fAngle;
}

} // namespace

void SObjInfo3D::reset()
{
    // Only vertices this object allocated are freed; borrowed ones are just let go. Direction and
    // rotation are not reset.
    if(myOwnsVertices)
        delete[] myVertices;
    myVertices = nullptr;
    myOwnsVertices = false;
    myScaleX = 1.0f;
    myScaleY = 1.0f;
    mySpeed = 0.0f;
    myNumVertices = 0;
    myColor1 = Color(1.0f, 1.0f, 1.0f, 1.0f);
    myColor2 = Color(1.0f, 1.0f, 1.0f, 1.0f);
    mySequence = nullptr;
    myPosition.set(0.0f, 0.0f, 0.0f);
    mySpin.set(0.0f, 0.0f, 0.0f);
}

void SObjInfo3D::ensureNumVertsDestructive(int iCount)
{
    // Old vertices and all settings are dropped even when the new count is the same; a count of 0
    // or less leaves the object empty.
    reset();
    if(iCount <= 0)
        return;
    myVertices = new SVertex3D[static_cast<size_t>(iCount)];
    myOwnsVertices = true;
    myNumVertices = iCount;
}

void SObjInfo3D::copyAndRetainFrom(const SVertex3D* pVertices, int iCount)
{
    // A null source is treated as zero vertices, so nothing is copied from it.
    ensureNumVertsDestructive(pVertices ? iCount : 0);
    if(myNumVertices > 0)
        std::copy(pVertices, pVertices + myNumVertices, myVertices);
}

void SObjInfo3D::translateBy(const VeltoCore::SVector3D& svOffset)
{
    for(int i = 0; i < myNumVertices; i++)
    {
        myVertices[i].x += svOffset.x;
        myVertices[i].y += svOffset.y;
        myVertices[i].z += svOffset.z;
    }
}

float SObjInfo3D::computeTotalArea() const
{
    return GeometryUtils3D::computeTotalArea(myVertices, myNumVertices);
}

void SObjInfo3D::computeCentroid(VeltoCore::SVector3D& rOut) const
{
    GeometryUtils3D::computeCentroid(myVertices, myNumVertices, rOut);
}

void SObjInfo3D::onTimerTick()
{
    // Speed falls by 5% each tick before the move: a speed of 100 becomes 95, and the position
    // moves 95 / 60, about 1.58, along the direction. Spin is in degrees per second.
    mySpeed = static_cast<float>(static_cast<double>(mySpeed) * 0.95);
    myPosition += myDirection * (mySpeed * g_fTickSeconds);
    myRotation.x = wrapDegrees(myRotation.x + mySpin.x * g_fTickSeconds);
    myRotation.y = wrapDegrees(myRotation.y + mySpin.y * g_fTickSeconds);
    myRotation.z = wrapDegrees(myRotation.z + mySpin.z * g_fTickSeconds);
}

} // namespace VeltoUI

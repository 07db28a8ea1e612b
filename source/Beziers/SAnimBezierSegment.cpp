/*
 * A Bézier segment that also carries start and end times. Copying extends the base copy with the
 * two times; saving writes nothing and loading always reports failure.
 */
#include "Beziers/SAnimBezierSegment.h"

namespace VeltoUI
{

// Zero times and no owner until set.
SAnimBezierSegment::SAnimBezierSegment() : myStartTime(0), myEndTime(0), myOwner(nullptr) { }

SAnimBezierSegment::~SAnimBezierSegment() = default;

SAnimBezierSegment* SAnimBezierSegment::cloneSelf(float fScale) const
{
    SAnimBezierSegment* pCopy = new SAnimBezierSegment();
    pCopy->copyFrom(*this, fScale);
    return pCopy;
}

// The base copy handles the points, kinds, edge id and scaling; the times are copied unscaled.
void SAnimBezierSegment::copyFrom(const SAnimBezierSegment& rOther, float fScale)
{
    SBezierSegment::copyFrom(rOther, fScale);
    myStartTime = rOther.myStartTime;
    myEndTime = rOther.myEndTime;
}

void SAnimBezierSegment::saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>&) const { }

bool SAnimBezierSegment::loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>&)
{
    return false;
}

} // namespace VeltoUI

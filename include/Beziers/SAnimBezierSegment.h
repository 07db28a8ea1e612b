#pragma once
// A segment of an animation path: a bezier segment with the two ticks at
// which the path reaches its start and its end (relative to the animation's
// start). Its curve records itself as the owner, not as the inherited parent,
// so moving a point or setting an edge id never notifies a curve. The saved
// form of animation segments is empty: paths are rebuilt from their
// definitions, not saved.

#include "Beziers/SBezierSegment.h"

#include <cstdint>

namespace VeltoUI
{

class SAnimBezierSegment : public SBezierSegment
{
public:
    // Both times 0, no owner.
    SAnimBezierSegment();
    ~SAnimBezierSegment() override;

    // The inherited copy plus both times; no owner.
    SAnimBezierSegment* cloneSelf(float fScale) const override;
    using SBezierSegment::copyFrom;
    // The inherited copy followed by both times.
    virtual void copyFrom(const SAnimBezierSegment& rOther, float fScale);
    // Animation segments save and load nothing: paths are rebuilt from
    // their definitions. The load answers false.
    void saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const override;
    bool loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) override;

    int64_t getStartTime() const { return myStartTime; }
    int64_t getEndTime() const { return myEndTime; }
    void setStartTime(int64_t iTick) { myStartTime = iTick; }
    void setEndTime(int64_t iTick) { myEndTime = iTick; }

    TBezierCurve<SAnimBezierSegment>* getOwner() const { return myOwner; }
    void setOwner(TBezierCurve<SAnimBezierSegment>* pOwner) { myOwner = pOwner; }

private:
    int64_t myStartTime;
    int64_t myEndTime;
    TBezierCurve<SAnimBezierSegment>* myOwner;
};

} // namespace VeltoUI

#pragma once
// Keeps, among candidates offered one by one, the one nearest to a point:
// a candidate must be strictly nearer than the best so far (and than the
// squared limit it starts with), so ties keep the earlier candidate.

#include "VeltoCore/SVector2D.h"

#include <cfloat>

namespace VeltoUI
{

template <class T>
class TNearestPick
{
public:
    // fLimitSquared: the squared distance a candidate must come under.
    explicit TNearestPick(float fLimitSquared = FLT_MAX) : myBest(fLimitSquared), myAnswer(nullptr) { }

    // True when the candidate (null is never taken) at svAt is the nearest
    // to svTarget so far; it then becomes the answer.
    bool offer(T* pCandidate, const VeltoCore::SVector2D& svAt, const VeltoCore::SVector2D& svTarget)
    {
        if(!pCandidate)
            return false;
        const float fDx = svAt.x - svTarget.x;
        const float fDy = svAt.y - svTarget.y;
        const float fDistance = fDx * fDx + fDy * fDy;
        if(!(fDistance < myBest))
            return false;
        myBest = fDistance;
        myAnswer = pCandidate;
        return true;
    }

    T* getAnswer() const { return myAnswer; }

private:
    float myBest;
    T* myAnswer;
};

} // namespace VeltoUI

#pragma once
// Jitters an element's position: every second tick of clock 2 a new offset is
// drawn, each axis a whole number of units between -a/2 and about +a/2, where
// a is the amplitude (parameter 1, or upToScreen(5) when it is not above 0).
// Done once its duration has passed; the opacity is left alone.

#include "Animation/IMotionEffect.h"

namespace VeltoUI
{

class ShakeMotionEffect : public IMotionEffect
{
public:
    ShakeMotionEffect(float fDurationSec, float fAmplitude);
    ~ShakeMotionEffect() override;

    MotionEffectType getType() const override { return metShake; }
    void evaluate(VeltoCore::SVector2D& rOffset) override;

private:
    float myOffsetX;
    float myOffsetY;
};

} // namespace VeltoUI

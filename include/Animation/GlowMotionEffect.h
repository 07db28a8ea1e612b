#pragma once
// Pulses an element's opacity between 0 and half its value, one way per
// duration, for as long as the effect lives. Its pulse holds a running
// animation count, so a window with a glowing element keeps drawing.

#include "Animation/AnimatedValue.h"
#include "Animation/IMotionEffect.h"

namespace VeltoUI
{

class GlowMotionEffect : public IMotionEffect
{
public:
    GlowMotionEffect(float fDurationSec, float fParameter1);
    ~GlowMotionEffect() override;

    MotionEffectType getType() const override { return metGlow; }
    // No displacement.
    void evaluate(VeltoCore::SVector2D& rOffset) override;
    // Multiplies the opacity by the pulse (0 to 0.5).
    void evaluateOpacity(float& rOpacity) override;
    // Never done.
    bool isDone() const override { return false; }

    const AnimatedValue& getPulse() const { return myPulse; }

private:
    AnimatedValue myPulse;
};

} // namespace VeltoUI

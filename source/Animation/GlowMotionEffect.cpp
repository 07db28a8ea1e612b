/*
 * A glow effect that leaves position alone and multiplies opacity by a pulse that runs on the UI
 * clock from 0 to 0.5 and back, ping-pong.
 */
#include "Animation/GlowMotionEffect.h"

#include "Animation/AnimOverActionType.h"

namespace VeltoUI
{

GlowMotionEffect::GlowMotionEffect(float fDurationSec, float fParameter1)
    : IMotionEffect(fDurationSec, fParameter1, 0.0f)
{
    myPulse.setAnimation(0.0f, 0.5f, fDurationSec, ClockUi, aoaPingPong, nullptr, 0.0f);
}

GlowMotionEffect::~GlowMotionEffect() = default;

void GlowMotionEffect::evaluate(VeltoCore::SVector2D&) { }

void GlowMotionEffect::evaluateOpacity(float& rOpacity)
{
    rOpacity *= myPulse.getValue();
}

} // namespace VeltoUI

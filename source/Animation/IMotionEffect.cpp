/*
 * Base class for timed motion effects. The constructor converts the duration from seconds to ticks
 * and takes its start tick from the UI clock. isDone compares the end of that window with the
 * clock, while restart and stop reset it. createEffect builds a shake or a glow effect from a
 * type, and getTypeFromName maps a name to a type.
 */
#include "Animation/IMotionEffect.h"

#include "Animation/AnimatedValue.h"
#include "Animation/GlowMotionEffect.h"
#include "Animation/ShakeMotionEffect.h"
#include "Animation/TickTime.h"
#include "VeltoCore/MapStringToType.h"

namespace VeltoUI
{

IMotionEffect::IMotionEffect(float fDurationSec, float fParameter1, float fParameter2)
    : myParameter1(fParameter1), myParameter2(fParameter2),
      myDuration(secondsToTicks(static_cast<double>(fDurationSec))), myStartTick(getTime()),
      myInitialDuration(myDuration)
{
}

IMotionEffect::~IMotionEffect() = default;

void IMotionEffect::evaluateOpacity(float&) { }

bool IMotionEffect::isDone() const
{
    // The comparison is strict, so an effect is still running on the tick where start plus
    // duration equals the clock. After stop, start and duration are both 0, so the effect is done
    // at any clock value above 0.
    return myStartTick + myDuration < getTime();
}

int64_t IMotionEffect::getTime()
{
    return AnimatedValue::readClock(ClockUi);
}

void IMotionEffect::restart()
{
    myStartTick = getTime();
    myDuration = myInitialDuration;
}

void IMotionEffect::stop()
{
    myStartTick = 0;
    myDuration = 0;
}

IMotionEffect* IMotionEffect::createEffect(MotionEffectType eType, float fDurationSec, float fParameter1, float)
{
    switch(eType)
    {
    case metShake:
        return new ShakeMotionEffect(fDurationSec, fParameter1);
    case metGlow:
        return new GlowMotionEffect(fDurationSec, fParameter1);
    }
    // A type with no case here gives null, so callers must check the result.
    return nullptr;
}

MotionEffectType IMotionEffect::getTypeFromName(const char* pcsName, MotionEffectType eDefault)
{
    return VeltoCore::mapStringToType<MotionEffectType>(pcsName, g_pcsMotionEffectTypes, eDefault);
}

} // namespace VeltoUI

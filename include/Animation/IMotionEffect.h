#pragma once
// A small decoration an element carries for a while: a position offset or an
// opacity factor asked for whenever the element draws. Effects run on clock 2,
// the clock elements are ticked with. The element owns its effect.

#include <cstdint>

#include "Animation/MotionEffectType.h"
#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class IMotionEffect
{
public:
    // Lasts trunc(fDurationSec * 60) ticks from now (clock 2).
    IMotionEffect(float fDurationSec, float fParameter1, float fParameter2);
    virtual ~IMotionEffect();

    IMotionEffect(const IMotionEffect&) = delete;
    IMotionEffect& operator=(const IMotionEffect&) = delete;

    virtual MotionEffectType getType() const = 0;
    // Adds the effect's displacement to rOffset.
    virtual void evaluate(VeltoCore::SVector2D& rOffset) = 0;
    // Scales the opacity; the default leaves it.
    virtual void evaluateOpacity(float& rOpacity);
    // By default done once its duration has passed: start + duration < now.
    virtual bool isDone() const;

    // Clock 2 now.
    static int64_t getTime();
    // From now, with the duration given at construction.
    void restart();
    // Done from now on.
    void stop();

    float getParameter1() const { return myParameter1; }
    float getParameter2() const { return myParameter2; }
    int64_t getDuration() const { return myDuration; }
    int64_t getStartTick() const { return myStartTick; }

    // A new effect owned by the caller: a shake or a glow lasting
    // fDurationSec with fParameter1 (the shake's amplitude); null for any
    // other type. fParameter2 is not used by either.
    static IMotionEffect* createEffect(MotionEffectType eType, float fDurationSec, float fParameter1,
                                       float fParameter2);
    // The type named by a "PropertyMotionEffect" text, or eDefault.
    static MotionEffectType getTypeFromName(const char* pcsName, MotionEffectType eDefault);

protected:
    float myParameter1;
    float myParameter2;
    int64_t myDuration;
    int64_t myStartTick;
    int64_t myInitialDuration;
};

} // namespace VeltoUI

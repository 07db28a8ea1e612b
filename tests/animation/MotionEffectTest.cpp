// Shake and glow effects on clock 2.

#include "AnimationTestUtils.h"

#include <cmath>
#include <memory>

#include "Animation/GlowMotionEffect.h"
#include "Animation/IMotionEffect.h"
#include "Animation/ShakeMotionEffect.h"
#include "VeltoCore/ScreenDensity.h"

using namespace VeltoUI;
using VeltoCore::SVector2D;
using VeltoUITest::AnimationTest;

TEST_F(AnimationTest, ShakeStepsInWholeUnitsEverySecondTick)
{
    // Density factor 2 holds for the offset checks and is reset before the timing checks.
    ASSERT_TRUE(VeltoCore::setScreenDensityFactor(2));
    setTick(100, ClockUi);
    // For a shake made with 0.5, the test expects whole-unit offsets within ±5 on each axis.
    std::unique_ptr<IMotionEffect> pShake(IMotionEffect::createEffect(metShake, 0.5f, 0, 0));
    ASSERT_NE(pShake, nullptr);
    EXPECT_EQ(pShake->getType(), metShake);
    SVector2D svPrevious;
    bool bSawDifferent = false;
    for(int64_t iTick = 100; iTick < 400; iTick++)
    {
        setTick(iTick, ClockUi);
        // evaluate adds the shake to the offset passed in. Starting from (1, 1) and subtracting it
        // again leaves the shake alone.
        SVector2D svOffset(1, 1);
        pShake->evaluate(svOffset);
        svOffset -= SVector2D(1, 1);
        for(float fAxis : { svOffset.x, svOffset.y })
        {
            EXPECT_EQ(fAxis, std::trunc(fAxis)) << iTick;
            EXPECT_GE(fAxis, -5.0f) << iTick;
            EXPECT_LE(fAxis, 5.0f) << iTick;
        }
        // Offsets change only on even ticks, and each odd tick repeats the one before. At least
        // one even tick after 100 must differ from its predecessor.
        if(iTick % 2 == 1)
            EXPECT_EQ(svOffset, svPrevious) << "odd ticks keep the offset of " << iTick - 1;
        else if(iTick > 100 && !(svOffset == svPrevious))
            bSawDifferent = true;
        float fOpacity = 0.7f;
        pShake->evaluateOpacity(fOpacity);
        // Shake leaves opacity untouched.
        EXPECT_EQ(fOpacity, 0.7f);
        svPrevious = svOffset;
    }
    EXPECT_TRUE(bSawDifferent) << "even ticks draw new offsets";
    VeltoCore::resetScreenDensityFactor();

    setTick(100, ClockUi);
    pShake->restart();
    // Restarted at 100, the shake is still running at 130 and done at 131, so it lasts 30 ticks.
    setTick(130, ClockUi);
    EXPECT_FALSE(pShake->isDone());
    setTick(131, ClockUi);
    EXPECT_TRUE(pShake->isDone());
    pShake->restart();
    EXPECT_FALSE(pShake->isDone());
    // stop ends it at once, whatever the clock says.
    pShake->stop();
    EXPECT_TRUE(pShake->isDone());
}

TEST_F(AnimationTest, GlowPulsesTheOpacityWhileItLives)
{
    setTick(100, ClockUi);
    std::unique_ptr<IMotionEffect> pGlow(IMotionEffect::createEffect(metGlow, 1, 0, 0));
    ASSERT_NE(pGlow, nullptr);
    EXPECT_EQ(pGlow->getType(), metGlow);
    // Creating a glow takes one running-animation count. Resetting pGlow at the end gives it back
    // before TearDown checks for zero.
    EXPECT_EQ(runningAnimations(), 1) << "a glowing element keeps the window drawing";
    for(int64_t iTick = 100; iTick <= 400; iTick++)
    {
        setTick(iTick, ClockUi);
        float fOpacity = 0.8f;
        pGlow->evaluateOpacity(fOpacity);
        // Opacity is scaled by a triangle wave with a period of 120 ticks that peaks at 0.5. At
        // tick 130 the phase is 30, so 0.8 × 0.25 = 0.2.
        double dPhase = std::fmod(static_cast<double>(iTick - 100), 120.0);
        double dPulse = dPhase <= 60 ? dPhase / 120.0 : (120.0 - dPhase) / 120.0;
        EXPECT_NEAR(fOpacity, 0.8 * dPulse, 1e-5) << iTick;
        SVector2D svOffset(2, 3);
        pGlow->evaluate(svOffset);
        // Glow leaves the offset untouched and never finishes on its own.
        EXPECT_EQ(svOffset, SVector2D(2, 3));
        EXPECT_FALSE(pGlow->isDone());
    }
    pGlow.reset();
}

TEST_F(AnimationTest, EffectTypesByName)
{
    struct SCase
    {
        const char* myName;
        MotionEffectType myType;
    };
    const MotionEffectType eDefault = static_cast<MotionEffectType>(7);
    const SCase aCases[] = {
        { "Shake", metShake }, { "Glow", metGlow }, { "shake", eDefault }, { "GLOW", eDefault }, { "", eDefault },
        { nullptr, eDefault },
    };
    // Names match only exactly: a different case, an empty string or null all give back the
    // fallback passed in.
    for(const SCase& rCase : aCases)
        EXPECT_EQ(IMotionEffect::getTypeFromName(rCase.myName, eDefault), rCase.myType)
            << (rCase.myName ? rCase.myName : "null");
    // createEffect returns null for this type value.
    EXPECT_EQ(IMotionEffect::createEffect(static_cast<MotionEffectType>(2), 1, 0, 0), nullptr);
}

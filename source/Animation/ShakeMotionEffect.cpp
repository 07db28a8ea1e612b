#include "Animation/ShakeMotionEffect.h"

#include <cmath>
#include <cstdlib>

#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{

// One axis of a shake: a whole number of units from -a/2 up to about +a/2.
float shakeMotionAxisOffset(float fAmplitude)
{
    float fRandom = static_cast<float>(::random()) / 2147483648.0f;
    double dStep = std::trunc(static_cast<double>(fRandom * fAmplitude) + 0.5);
    return static_cast<float>(dStep - static_cast<double>(fAmplitude) * 0.5);
}

} // namespace

ShakeMotionEffect::ShakeMotionEffect(float fDurationSec, float fAmplitude)
    : IMotionEffect(fDurationSec, fAmplitude, 0.0f), myOffsetX(0.0f), myOffsetY(0.0f)
{
}

ShakeMotionEffect::~ShakeMotionEffect() = default;

void ShakeMotionEffect::evaluate(VeltoCore::SVector2D& rOffset)
{
    int64_t iNow = getTime();
    if(iNow % 2 == 0)
    {
        float fAmplitude = myParameter1;
        // A non-finite amplitude would make NaN offsets; it reads as unset.
        if(!(fAmplitude > 0.0f) || !std::isfinite(fAmplitude))
            fAmplitude = VeltoCore::upToScreen(5.0f);
        myOffsetX = shakeMotionAxisOffset(fAmplitude);
        myOffsetY = shakeMotionAxisOffset(fAmplitude);
    }
    rOffset.x += myOffsetX;
    rOffset.y += myOffsetY;
}

} // namespace VeltoUI

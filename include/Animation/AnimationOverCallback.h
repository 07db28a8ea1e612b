#pragma once
// Receives the end of an animated value. Elements and planes implement it.

#include <string>

namespace VeltoUI
{

class AnimatedValue;

class AnimationOverCallback
{
public:
    virtual ~AnimationOverCallback() = default;
    // Called during a read of the value, at the first read at or after its
    // end, when the animation ends without a repeat action. pCallbackData is
    // the value's callback text, or null when it has none. The value may be
    // given a new animation from here, but must not be destroyed.
    virtual void animationOver(AnimatedValue* pValue, std::string* pCallbackData) = 0;
};

} // namespace VeltoUI

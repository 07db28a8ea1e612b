#pragma once
// What an animated value does when it reaches its end. The values are bits;
// bits other than these three mean nothing to the value itself and are passed
// through to the callbacks of elements, which give them their own meaning.

namespace VeltoUI
{

enum AnimOverActionType : int
{
    // Nothing: the animation ends and its callback is told.
    aoaNone = 0,
    // Run back to the start once, then end.
    aoaReverseOnce = 1,
    // Jump back to the start and run again, for ever.
    aoaLoop = 2,
    // Run back and forth for ever.
    aoaPingPong = 4,
};

// The bits an animated value acts on.
inline constexpr int g_iAnimOverRepeatMask = aoaReverseOnce | aoaLoop | aoaPingPong;

} // namespace VeltoUI

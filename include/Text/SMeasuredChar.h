#pragma once
// One measured character of a SMeasuredString: where it sits in the laid-out
// text and where it came from in the raw text. A virtual line break (one the
// wrapping inserted) has raw index -1, character '\n' and is not real.

#include <cstdint>

namespace VeltoUI
{

struct SMeasuredChar
{
    // Index in the raw text, -1 for a virtual line break.
    int32_t myRawIndex = -1;
    char myChar = 0;
    float myWidth = 0.0f;
    // From the left of the character's laid-out line.
    float myX = 0.0f;
    // From the top of the text: line index times the line height.
    float myY = 0.0f;
    // From the start of its raw line, before any wrapping.
    float myLineX = 0.0f;
    bool myIsReal = true;
};

} // namespace VeltoUI

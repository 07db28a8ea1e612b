#pragma once
// One measured character of a SMeasuredString: one code point of the UTF-8
// text (a byte that is not valid UTF-8 is a character of its own, U+FFFD),
// where it sits in the laid-out text and where its bytes are in the raw text.
// A virtual line break (one the wrapping inserted) has raw index -1, no
// bytes, character '\n' and is not real.

#include <cstdint>

namespace VeltoUI
{

struct SMeasuredChar
{
    // Byte offset of the code point's first byte in the raw text, -1 for a
    // virtual line break.
    int32_t myRawIndex = -1;
    // Bytes of the code point in the raw text (1 to 4; 0 for a virtual
    // break).
    int32_t myByteLength = 0;
    // The code point (U+FFFD for a bad byte).
    uint32_t myChar = 0;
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

#pragma once
// UTF-8 as the text code reads it: text is stored and passed on as bytes,
// unchanged, and drawn, measured, wrapped, shortened and hit-tested by code
// point.
//
// A well-formed sequence (shortest form, no surrogate, at most U+10FFFF) is
// one code point. Every other byte (a lone continuation byte, a byte that
// cannot begin a sequence, the first byte of an overlong, surrogate or
// truncated sequence) is a code point of its own that reads as U+FFFD, so a
// bad sequence of n bytes draws n replacement glyphs, and every byte offset
// the decoder stops at is a boundary that forward and backward walks agree
// on. Nothing here rewrites text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VeltoUI
{

// What a byte that is not valid UTF-8 reads as.
inline constexpr uint32_t g_iUtf8ReplacementChar = 0xFFFD;

class Utf8Text
{
public:
    // The code point that starts at rPos, moving rPos past it (by 1 for a
    // bad byte, which reads as U+FFFD). rPos must be below the text's size.
    static uint32_t decodeNext(std::string_view svText, size_t& rPos);

    // The bytes of the code point that starts at iPos: 1 to 4, 1 for a bad
    // byte; 0 at or past the end.
    static size_t sequenceLength(std::string_view svText, size_t iPos);

    // The start of the code point that ends at iPos (iPos itself when it is
    // 0; the text's size when iPos is past it).
    static size_t previousBoundary(std::string_view svText, size_t iPos);

    // The boundary at or after iPos: iPos when a code point starts there,
    // else the end of the code point that holds it; at most the text's size.
    static size_t boundaryAtOrAfter(std::string_view svText, size_t iPos);
    // The boundary at or before iPos: iPos when a code point starts there,
    // else the start of the code point that holds it; at most the text's
    // size. Cutting a text there never splits a sequence.
    static size_t boundaryAtOrBefore(std::string_view svText, size_t iPos);

    static size_t countCodePoints(std::string_view svText);
};

} // namespace VeltoUI

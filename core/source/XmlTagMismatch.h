#pragma once
// Which element was left open, when an XML parser stops at an end tag that
// does not match the element open there, or at the end of the text with
// elements still open. The parser reports only where it stopped; a second
// pass over the text, made only for such a text, finds the element, so that
// a load that parses costs nothing more.

#include <cstddef>
#include <string_view>

namespace VeltoCore
{

struct SXmlTagMismatch
{
    // Offsets count from the start of the text and point at a tag's '<'.
    // Whether the text ended with elements open; if not, the end tag the
    // parser stopped at.
    bool myTextEnded = false;
    std::string_view myEndName;
    size_t myEndOffset = 0;
    // The innermost element open there (none when an end tag comes with
    // nothing open).
    bool myAnyOpen = false;
    std::string_view myOpenName;
    size_t myOpenOffset = 0;
    // Names match by name only, so an element left open inside one of the
    // same name takes that one's end tag and the parser finds the outer one
    // open instead: the last element of the open one's name closed right
    // inside it, and where it was closed (when there is one).
    bool myHasInner = false;
    size_t myInnerOffset = 0;
    size_t myInnerEndOffset = 0;
};

// Reads svText (up to its first zero byte, where the parser stops too) as
// far as iErrorOffset, the parser's error offset for a tag mismatch, and
// says what was open there. False when the text does not show a mismatch
// there as the parser saw it (rOut is then unspecified). Linear in the text
// at any depth.
bool findXmlTagMismatch(std::string_view svText, size_t iErrorOffset, SXmlTagMismatch& rOut);

} // namespace VeltoCore

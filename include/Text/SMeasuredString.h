#pragma once
// A text whose every character has been measured: its place in the laid-out
// text, its width and its line. The text fields keep one for their text to
// place the caret, turn a click into a cursor index, move to the ends of a
// line and draw selections.
//
// The string wraps at its wrap width by inserting line breaks of its own
// (virtual breaks: raw index -1, not part of the text), and maps cursor
// indices between the raw text and the measured characters. It measures
// nothing itself: an IStringMeasurer gives the width of text and the height
// of a line. Measuring is lazy: the owner writes the text, font or wrap width
// and sets myIsDirty; the first query after that measures once.
//
// Measuring again after an edit keeps what the edit cannot have changed:
// when the font, size, wrap width, material and measure parameters are the
// ones of the last measurement, the characters before the first changed byte
// keep their widths, and the laid-out lines whose wrapping never looked at a
// changed character keep their places. Only the rest is measured and laid
// out again, so a key near the end of a long text costs the length of its
// line, not of the text. The result is the one a full measure gives.
//
// Indices. The text is UTF-8 and each code point is one measured character
// (a byte that is not valid UTF-8 is one character of its own). Raw indices
// are byte offsets into myText of code-point starts (myText.size() is the
// end): SMeasuredChar::myRawIndex, the argument of adjustCursorIndexFromRaw
// and the result of adjustCursorIndexToRaw. Measured indices (every other
// index here, myCursorIndex included) count measured characters, virtual
// breaks included. For ASCII text the two agree apart from virtual breaks.
//
// A character wider than the wrap width stays alone on its line (it is never
// preceded by a break when it already begins a line), so wrapping always ends.

#include "Text/SMeasuredChar.h"
#include "Text/SMeasuredLine.h"
#include "VeltoCore/SVector2D.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace VeltoUI
{

class IStringMeasurer;
class Material;
class DrawingCache;

struct SMeasuredString
{
    SMeasuredString(DrawingCache* pCache, IStringMeasurer* pMeasurer);
    // A null text gives an empty text.
    SMeasuredString(DrawingCache* pCache, IStringMeasurer* pMeasurer, const char* pcsText, const char* pcsFont, float fWrapWidth);

    // Cursor index -1, dirty, material key 0, both measure parameters 0, line
    // height 0, wrap width 0, font size 0, leading spaces kept.
    void initCommon();

    // Measures when dirty. An empty font id measures nothing and the string
    // stays dirty (the last measurement, if any, stays readable).
    void ensureFreshMeasurements(Material* pMaterial = nullptr);

    // The measured characters' bytes as they are in the text (invalid bytes
    // unchanged), virtual breaks included. A material
    // whose stroke is enabled keys the measurement by its thickness (as an
    // integer): a change of that key measures again.
    const char* getWrappedString(Material* pMaterial = nullptr);
    void getWrappedString(std::string& rOut, Material* pMaterial = nullptr);
    const std::vector<SMeasuredChar>& getCharInfos(Material* pMaterial = nullptr);
    float getMeasuredLineHeight(Material* pMaterial = nullptr);

    // The caret position before the measured character at iIndex. Past the
    // end: after the last character; when that is a line break and
    // bNewlineMovesDown is set, at the start of the next line. A negative
    // index or an empty string gives (0, 0).
    void getCursorPos(int iIndex, VeltoCore::SVector2D& rOut, bool bNewlineMovesDown);

    // The measured index for a point relative to the text's top-left corner.
    // Outside the text: -1, or with bClamp the nearest end (0 above or left,
    // the character count right or below). A point in a character's right
    // half (or anywhere in it with bAfter) gives the index after it. The
    // second flag has no effect.
    int getCursorPosForRelativePoint(bool bClamp, bool bUnused, bool bAfter, const VeltoCore::SVector2D& svPoint);
    int getCursorPosForRelativePointInternal(bool bClamp, bool bUnused, bool bAfter, const VeltoCore::SVector2D& svPoint);

    // Between raw byte offsets and measured indices: the code-point index
    // plus (from raw) or minus (to raw) the virtual breaks before it. A raw
    // offset inside a code point counts as the boundary after it. Both
    // measure when dirty; with no characters, and for a negative index, the
    // index is returned as it is.
    int adjustCursorIndexFromRaw(int iRawIndex);
    int adjustCursorIndexToRaw(int iMeasuredIndex);

    // These read the last measurement without measuring.
    // The line holding the measured index; an index past the last line gives
    // the last line; null when there are no lines or the index is negative.
    SMeasuredLine* getLineForPos(int iIndex);
    // The position of that line in the line list, or -1.
    int getLineIndexForPos(int iIndex);
    // Null outside 0 .. line count - 1.
    SMeasuredLine* getLineInfo(int iLineIndex);
    // Move the stored cursor index to the start of the line holding iIndex,
    // or to its end (before the break that ends it; after the final
    // character on the last line). Without a line, iIndex comes back and the
    // cursor index is left alone.
    int setToStartOfLine(int iIndex);
    int setToEndOfLine(int iIndex);

    IStringMeasurer* myMeasurer = nullptr;
    std::string myText;
    std::string myFont;
    // 0 or less: no wrapping.
    float myWrapWidth = 0.0f;
    // 0: the font's default size.
    float myFontSize = 0.0f;
    // A space that would begin any line but the first is left out.
    bool myDropLeadingSpaces = false;
    // Handed to the measurer with every request.
    float myMeasureParam1 = 0.0f;
    float myMeasureParam2 = 0.0f;
    int32_t myMaterialKey = 0;
    std::string myWrappedText;
    std::vector<SMeasuredChar> myChars;
    std::vector<SMeasuredLine> myLines;
    int32_t myCursorIndex = -1;
    bool myIsDirty = true;
    float myLineHeight = 0.0f;
    DrawingCache* myDrawingCache = nullptr;

private:
    // Where the layout of one laid-out line began, and the furthest input
    // character its wrapping looked at: a line whose reach ends before an
    // edit is laid out as it was.
    struct SLayoutLine
    {
        int32_t myOut = 0;
        int32_t myIn = 0;
        int32_t myReach = -1;
        int32_t myLine = 0;
        float myLineStart = 0.0f;
    };
    // A virtual break: its measured index and the raw index of the real
    // character before it (the caret conversions count breaks by these).
    struct SBreakRef
    {
        int32_t myOut = 0;
        int32_t myPrevRaw = -1;
    };

    void measure(Material* pMaterial);
    // Lays out the input characters from iFirstChanged on (0: all of them),
    // keeping the lines laid out before that reach no changed character.
    void wrapAndPlace(float fLineHeight, size_t iFirstChanged);
    // Breaks, wrapped text and lines from the measured index iFrom on.
    void rebuildFrom(size_t iFrom);
    int findLine(int iIndex) const;
    // The virtual breaks before the first character at or after a raw
    // offset, counted one by one.
    int countVirtualBeforeRaw(int iRawIndex) const;
    // One entry per code point of the measured text, before wrapping.
    const std::vector<SMeasuredChar>& codePoints() const { return myIsWrapped ? myUnwrapped : myChars; }

    // What the last measurement was made of, to tell what an edit kept.
    std::string myMeasuredText;
    std::string myMeasuredFont;
    float myMeasuredFontSize = 0.0f;
    float myMeasuredWrapWidth = 0.0f;
    float myMeasuredParam1 = 0.0f;
    float myMeasuredParam2 = 0.0f;
    float myMeasuredLineHeight = 0.0f;
    int32_t myMeasuredMaterialKey = 0;
    const Material* myMeasuredMaterial = nullptr;
    bool myMeasuredDropsSpaces = false;
    bool myHasMeasurement = false;
    // Wrapped (a wrap width or a line break): myUnwrapped holds the
    // characters before layout and myChars the laid-out ones; else myChars
    // is both.
    bool myIsWrapped = false;
    float mySpaceWidth = 0.0f;
    std::vector<SMeasuredChar> myUnwrapped;
    std::vector<SLayoutLine> myLayoutLines;
    std::vector<SBreakRef> myBreaks;
    std::vector<size_t> myLayoutSource;
    // Code point widths for an additive measurer, kept while the font is.
    std::unordered_map<uint32_t, float> myWidths;
};

} // namespace VeltoUI

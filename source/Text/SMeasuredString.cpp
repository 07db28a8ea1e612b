// Measured strings: per-character measurement, wrapping with virtual line
// breaks, and the index and position queries of the text fields.
//
// Sections: construction and measuring; wrapping and lines; caret and point
// queries; index mapping and lines.

#include "Text/SMeasuredString.h"

#include "Basic/Material.h"
#include "Text/IStringMeasurer.h"
#include "Text/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace VeltoUI
{

namespace
{

// int(v) for a material thickness, without undefined behaviour on values an
// int cannot hold.
int32_t measuredStringTruncateToInt(float fValue)
{
    if(!(fValue == fValue))
        return 0;
    if(fValue >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if(fValue <= static_cast<float>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(fValue);
}

// Raw offsets count bytes, the index arithmetic below counts code points:
// these convert between the two. An offset inside a code point counts that
// code point (the boundary after it); offsets and indices past the end keep
// their distance from it.
int measuredStringCodePointIndex(std::string_view svText, int iOffset)
{
    if(iOffset <= 0)
        return iOffset;
    int iIndex = 0;
    size_t iPos = 0;
    while(iPos < svText.size() && iPos < static_cast<size_t>(iOffset))
    {
        iPos += Utf8Text::sequenceLength(svText, iPos);
        iIndex++;
    }
    if(static_cast<size_t>(iOffset) > svText.size())
        iIndex += iOffset - static_cast<int>(svText.size());
    return iIndex;
}

int measuredStringByteOffset(std::string_view svText, int iIndex)
{
    if(iIndex <= 0)
        return iIndex;
    size_t iPos = 0;
    int iLeft = iIndex;
    while(iLeft > 0 && iPos < svText.size())
    {
        iPos += Utf8Text::sequenceLength(svText, iPos);
        iLeft--;
    }
    return static_cast<int>(iPos) + iLeft;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction and measuring
// ---------------------------------------------------------------------------

SMeasuredString::SMeasuredString(DrawingCache* pCache, IStringMeasurer* pMeasurer)
    : myMeasurer(pMeasurer), myDrawingCache(pCache)
{
    initCommon();
}

SMeasuredString::SMeasuredString(DrawingCache* pCache, IStringMeasurer* pMeasurer, const char* pcsText, const char* pcsFont,
                                 float fWrapWidth)
    : myMeasurer(pMeasurer), myDrawingCache(pCache)
{
    initCommon();
    myText = pcsText ? pcsText : "";
    myFont = pcsFont ? pcsFont : "";
    myWrapWidth = fWrapWidth;
}

void SMeasuredString::initCommon()
{
    myCursorIndex = -1;
    myIsDirty = true;
    myMaterialKey = 0;
    myMeasureParam1 = 0.0f;
    myMeasureParam2 = 0.0f;
    myLineHeight = 0.0f;
    myWrapWidth = 0.0f;
    myFontSize = 0.0f;
    myDropLeadingSpaces = false;
}

void SMeasuredString::ensureFreshMeasurements(Material* pMaterial)
{
    if(myIsDirty)
        measure(pMaterial);
}

const char* SMeasuredString::getWrappedString(Material* pMaterial)
{
    int32_t iKey = 0;
    if(pMaterial && pMaterial->myStrokeEnabled)
        iKey = measuredStringTruncateToInt(pMaterial->myStrokeThickness);
    if(iKey != myMaterialKey)
    {
        myMaterialKey = iKey;
        myIsDirty = true;
    }
    ensureFreshMeasurements(pMaterial);
    return myWrappedText.c_str();
}

void SMeasuredString::getWrappedString(std::string& rOut, Material* pMaterial)
{
    rOut = getWrappedString(pMaterial);
}

const std::vector<SMeasuredChar>& SMeasuredString::getCharInfos(Material* pMaterial)
{
    getWrappedString(pMaterial);
    return myChars;
}

float SMeasuredString::getMeasuredLineHeight(Material* pMaterial)
{
    getWrappedString(pMaterial);
    return myLineHeight;
}

void SMeasuredString::measure(Material* pMaterial)
{
    if(myFont.empty() || !myMeasurer)
        return;
    const char* pcsFont = myFont.c_str();
    const float fLineHeight = myMeasurer->getLineHeight(myDrawingCache, pcsFont, myFontSize, pMaterial, myMeasureParam1, myMeasureParam2);
    const bool bWrapped = myWrapWidth > 0.0f || myText.find('\n') != std::string::npos;
    const bool bAdditive = myMeasurer->getIsAdditive();

    // What the last measurement still says: everything before the first
    // byte that differs, when nothing else changed. Spaces dropped at line
    // starts would move the wrapped text away from the raw one, so such a
    // string is always measured whole.
    const bool bKeep = myHasMeasurement && !myDropLeadingSpaces && !myMeasuredDropsSpaces && bWrapped == myIsWrapped &&
                       myMeasuredFont == myFont && myMeasuredFontSize == myFontSize && myMeasuredWrapWidth == myWrapWidth &&
                       myMeasuredParam1 == myMeasureParam1 && myMeasuredParam2 == myMeasureParam2 && myMeasuredMaterialKey == myMaterialKey &&
                       myMeasuredMaterial == pMaterial && myMeasuredLineHeight == fLineHeight;
    std::vector<SMeasuredChar>& rOut = bWrapped ? myUnwrapped : myChars;
    size_t iFirst = 0;
    if(bKeep)
    {
        const size_t iCommon = static_cast<size_t>(
            std::mismatch(myText.begin(), myText.begin() + static_cast<std::ptrdiff_t>(std::min(myText.size(), myMeasuredText.size())), myMeasuredText.begin())
                .first -
            myText.begin());
        if(iCommon == myText.size() && iCommon == myMeasuredText.size())
        {
            myIsDirty = false;
            return;
        }
        // A code point is decoded from at most 4 bytes: one that starts 3
        // bytes or more before the change decodes as it did.
        iFirst = static_cast<size_t>(std::lower_bound(rOut.begin(), rOut.end(), iCommon,
                                                      [](const SMeasuredChar& rChar, size_t iByte) {
                                                          return static_cast<size_t>(rChar.myRawIndex) + 3 < iByte;
                                                      }) -
                                     rOut.begin());
        // The last character stays measured anew, so that the running x
        // starts from a position measured exactly.
        if(!rOut.empty())
            iFirst = std::min(iFirst, rOut.size() - 1);
        // Another measurer measures whole raw-line prefixes: from the line's
        // start then.
        if(!bAdditive)
            while(iFirst > 0 && rOut[iFirst - 1].myChar != '\n')
                iFirst--;
    }
    else
    {
        myWidths.clear();
        VeltoCore::SVector2D svSpace;
        myMeasurer->measureString(myDrawingCache, " ", pcsFont, myFontSize, pMaterial, myMeasureParam1, myMeasureParam2, svSpace);
        mySpaceWidth = svSpace.x;
        myLayoutLines.clear();
        myBreaks.clear();
    }
    const std::string& strText = myText;
    const float fSpaceWidth = mySpaceWidth;
    size_t iPos = iFirst < rOut.size() ? static_cast<size_t>(rOut[iFirst].myRawIndex) : 0;
    float fRunningX = iFirst < rOut.size() ? rOut[iFirst].myLineX : 0.0f;
    size_t iRawLineStart = iPos;
    rOut.resize(iFirst);
    // Room to grow: an exact reserve would move the whole list on every
    // typed key.
    if(rOut.capacity() < strText.size())
        rOut.reserve(strText.size() + strText.size() / 8);

    // An additive measurer measures each code point once; another one
    // measures every prefix of the raw line.
    VeltoCore::SVector2D svSize;
    std::string strPrefix;
    while(iPos < strText.size())
    {
        const size_t iStart = iPos;
        const uint32_t c = Utf8Text::decodeNext(strText, iPos);
        float fEnd;
        if(c == ' ')
            fEnd = fRunningX + fSpaceWidth;
        else if(bAdditive)
        {
            auto it = myWidths.find(c);
            if(it == myWidths.end())
            {
                strPrefix.assign(strText, iStart, iPos - iStart);
                myMeasurer->measureString(myDrawingCache, strPrefix.c_str(), pcsFont, myFontSize, pMaterial, myMeasureParam1,
                                          myMeasureParam2, svSize);
                it = myWidths.emplace(c, svSize.x).first;
            }
            fEnd = fRunningX + it->second;
        }
        else
        {
            // The whole prefix of the raw line, so that the positions match the
            // text as raw layout draws it (kerning and rounding included).
            strPrefix.assign(strText, iRawLineStart, iPos - iRawLineStart);
            myMeasurer->measureString(myDrawingCache, strPrefix.c_str(), pcsFont, myFontSize, pMaterial, myMeasureParam1,
                                      myMeasureParam2, svSize);
            fEnd = svSize.x;
        }
        SMeasuredChar rec;
        rec.myRawIndex = static_cast<int32_t>(iStart);
        rec.myByteLength = static_cast<int32_t>(iPos - iStart);
        rec.myChar = c;
        rec.myWidth = fEnd - fRunningX;
        rec.myX = fRunningX;
        rec.myY = 0.0f;
        rec.myLineX = fRunningX;
        rec.myIsReal = true;
        if(c == '\n')
        {
            iRawLineStart = iPos;
            fRunningX = 0.0f;
        }
        else
            fRunningX = fEnd;
        rOut.push_back(rec);
    }

    if(bWrapped)
        wrapAndPlace(fLineHeight, bKeep ? iFirst : 0);
    else
        rebuildFrom(bKeep ? iFirst : 0);

    myMeasuredText.assign(myText);
    myMeasuredFont.assign(myFont);
    myMeasuredFontSize = myFontSize;
    myMeasuredWrapWidth = myWrapWidth;
    myMeasuredParam1 = myMeasureParam1;
    myMeasuredParam2 = myMeasureParam2;
    myMeasuredMaterialKey = myMaterialKey;
    myMeasuredMaterial = pMaterial;
    myMeasuredLineHeight = fLineHeight;
    myMeasuredDropsSpaces = myDropLeadingSpaces;
    myIsWrapped = bWrapped;
    myHasMeasurement = true;
    myLineHeight = fLineHeight;
    myIsDirty = false;
}

// ---------------------------------------------------------------------------
// [SECTION] Wrapping and lines
// ---------------------------------------------------------------------------

void SMeasuredString::wrapAndPlace(float fLineHeight, size_t iFirstChanged)
{
    // The characters are laid out from the measured list into the laid-out
    // one, so that a break costs the length of its line rather than of the
    // text: the characters after a break point (all on the current line) are
    // taken back and laid out again after the break.
    const std::vector<SMeasuredChar>& vecIn = myUnwrapped;
    // The first line whose wrapping looked at a changed character is laid
    // out again, with every line after it.
    size_t iKept = 0;
    while(iFirstChanged > 0 && iKept < myLayoutLines.size() && myLayoutLines[iKept].myReach >= 0 &&
          static_cast<size_t>(myLayoutLines[iKept].myReach) < iFirstChanged)
        iKept++;
    SLayoutLine start;
    if(iKept < myLayoutLines.size())
        start = myLayoutLines[iKept];
    else
        iKept = 0;
    start.myReach = -1;
    myLayoutLines.resize(iKept);
    myLayoutLines.push_back(start);
    myChars.resize(static_cast<size_t>(start.myOut));
    if(myChars.capacity() < vecIn.size() + vecIn.size() / 16 + 1)
        myChars.reserve(vecIn.size() + vecIn.size() / 8 + 1);
    // The input index of each laid-out character (-1 for a break); only the
    // current line's entries are read.
    std::vector<size_t>& vecSource = myLayoutSource;
    vecSource.resize(static_cast<size_t>(start.myOut));
    float fLineStart = start.myLineStart;
    int iLine = start.myLine;
    int iLastSpace = -1;
    // The first character of the line being laid out: a break is never put
    // before it, so a character wider than the wrap width stands alone on its
    // line instead of being pushed down forever.
    int iLineFirst = start.myOut;
    size_t i = static_cast<size_t>(start.myIn);
    auto beginLine = [&](size_t iIn) {
        SLayoutLine line;
        line.myOut = static_cast<int32_t>(myChars.size());
        line.myIn = static_cast<int32_t>(iIn);
        line.myLine = iLine;
        line.myLineStart = fLineStart;
        myLayoutLines.push_back(line);
    };
    while(i < vecIn.size())
    {
        SLayoutLine& rCurrent = myLayoutLines.back();
        rCurrent.myReach = std::max(rCurrent.myReach, static_cast<int32_t>(i));
        SMeasuredChar rChar = vecIn[i];
        rChar.myX = rChar.myLineX - fLineStart;
        rChar.myY = static_cast<float>(iLine) * fLineHeight;
        const int iOut = static_cast<int>(myChars.size());

        if(myDropLeadingSpaces && iLine > 0 && rChar.myX <= 0.0f && rChar.myChar == ' ')
        {
            fLineStart = rChar.myLineX + rChar.myWidth;
            i++;
            continue;
        }
        if(rChar.myChar == ' ')
            iLastSpace = iOut;

        if(myWrapWidth > 0.0f && rChar.myX + rChar.myWidth > myWrapWidth)
        {
            if(rChar.myChar == '\n')
            {
                myChars.push_back(rChar);
                vecSource.push_back(i);
                iLine++;
                iLastSpace = -1;
                fLineStart = 0.0f;
                i++;
                iLineFirst = static_cast<int>(myChars.size());
                beginLine(i);
                continue;
            }
            int iBreak = iLastSpace >= 0 ? iLastSpace + 1 : iOut;
            if(iBreak > iLineFirst)
            {
                // A space that overflows itself stays before its break.
                size_t iNext = i;
                if(iBreak > iOut)
                {
                    myChars.push_back(rChar);
                    vecSource.push_back(i);
                    iNext = i + 1;
                }
                const SMeasuredChar& rBefore = myChars[static_cast<size_t>(iBreak - 1)];
                SMeasuredChar brk;
                brk.myRawIndex = -1;
                brk.myByteLength = 0;
                brk.myChar = '\n';
                brk.myWidth = 0.0f;
                brk.myX = rBefore.myX + rBefore.myWidth;
                brk.myY = rBefore.myY;
                brk.myLineX = rBefore.myLineX;
                brk.myIsReal = false;
                // Where the layout goes on: the first character after the
                // break point, in the input.
                const size_t iRestart = iBreak < iOut ? vecSource[static_cast<size_t>(iBreak)] : iNext;
                myChars.resize(static_cast<size_t>(iBreak));
                vecSource.resize(static_cast<size_t>(iBreak));
                myChars.push_back(brk);
                vecSource.push_back(static_cast<size_t>(-1));
                iLine++;
                iLastSpace = -1;
                fLineStart = iRestart < vecIn.size() ? vecIn[iRestart].myLineX : brk.myLineX;
                i = iRestart;
                iLineFirst = static_cast<int>(myChars.size());
                beginLine(i);
                continue;
            }
            // The overflowing character begins its line: it stays there.
        }
        myChars.push_back(rChar);
        vecSource.push_back(i);
        i++;
        if(rChar.myChar == '\n')
        {
            iLine++;
            iLastSpace = -1;
            fLineStart = 0.0f;
            iLineFirst = iOut + 1;
            beginLine(i);
        }
    }
    rebuildFrom(static_cast<size_t>(start.myOut));
}

void SMeasuredString::rebuildFrom(size_t iFrom)
{
    iFrom = std::min(iFrom, myChars.size());
    // The virtual breaks.
    while(!myBreaks.empty() && static_cast<size_t>(myBreaks.back().myOut) >= iFrom)
        myBreaks.pop_back();
    int32_t iPrevRaw = -1;
    int32_t iPrevEnd = 0;
    for(size_t k = iFrom; k > 0; k--)
        if(myChars[k - 1].myIsReal)
        {
            iPrevRaw = myChars[k - 1].myRawIndex;
            iPrevEnd = iPrevRaw + myChars[k - 1].myByteLength;
            break;
        }
    // The wrapped text: the real bytes before iFrom and one byte per break
    // (no space is dropped when a measurement is kept).
    myWrappedText.resize(iFrom == 0 ? 0 : static_cast<size_t>(iPrevEnd) + myBreaks.size());
    for(size_t k = iFrom; k < myChars.size(); k++)
    {
        const SMeasuredChar& rChar = myChars[k];
        if(rChar.myIsReal)
        {
            myWrappedText.append(myText, static_cast<size_t>(rChar.myRawIndex), static_cast<size_t>(rChar.myByteLength));
            iPrevRaw = rChar.myRawIndex;
        }
        else
        {
            myWrappedText.push_back('\n');
            SBreakRef ref;
            ref.myOut = static_cast<int32_t>(k);
            ref.myPrevRaw = iPrevRaw;
            myBreaks.push_back(ref);
        }
    }
    // The lines: the one holding iFrom - 1 ends there, unless iFrom goes on
    // at the same height.
    while(!myLines.empty() && static_cast<size_t>(myLines.back().myFirst) >= iFrom)
        myLines.pop_back();
    if(!myLines.empty() && iFrom > 0)
        myLines.back().myLast = static_cast<int32_t>(iFrom) - 1;
    for(size_t k = iFrom; k < myChars.size(); k++)
    {
        int32_t iK = static_cast<int32_t>(k);
        if(k == 0 || myChars[k].myY != myChars[k - 1].myY)
        {
            SMeasuredLine line;
            line.myFirst = iK;
            line.myLast = iK;
            line.myLineIndex = static_cast<int32_t>(myLines.size());
            myLines.push_back(line);
        }
        else
            myLines.back().myLast = iK;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Caret and point queries
// ---------------------------------------------------------------------------

void SMeasuredString::getCursorPos(int iIndex, VeltoCore::SVector2D& rOut, bool bNewlineMovesDown)
{
    rOut.set(0.0f, 0.0f);
    if(iIndex < 0)
        return;
    getWrappedString(nullptr);
    if(myChars.empty())
        return;
    int iCount = static_cast<int>(myChars.size());
    const SMeasuredChar& rChar = myChars[static_cast<size_t>(std::min(iIndex, iCount - 1))];
    rOut.set(rChar.myX, rChar.myY);
    if(iIndex < iCount)
        return;
    rOut.x = rChar.myX + rChar.myWidth;
    if(rChar.myChar == '\n' && bNewlineMovesDown)
        rOut.set(0.0f, rChar.myY + myLineHeight);
}

int SMeasuredString::getCursorPosForRelativePoint(bool bClamp, bool, bool bAfter, const VeltoCore::SVector2D& svPoint)
{
    return getCursorPosForRelativePointInternal(bClamp, false, bAfter, svPoint);
}

int SMeasuredString::getCursorPosForRelativePointInternal(bool bClamp, bool, bool bAfter, const VeltoCore::SVector2D& svPoint)
{
    getWrappedString(nullptr);
    int iCount = static_cast<int>(myChars.size());
    if(iCount == 0 || svPoint.y < myChars[0].myY)
        return bClamp ? 0 : -1;

    int iLastOnRow = -1;
    for(int k = 0; k < iCount; k++)
    {
        const SMeasuredChar& rChar = myChars[static_cast<size_t>(k)];
        if(!(rChar.myY <= svPoint.y && svPoint.y < rChar.myY + myLineHeight))
            continue;
        if(rChar.myX <= svPoint.x && svPoint.x < rChar.myX + rChar.myWidth)
        {
            if(bAfter || svPoint.x >= rChar.myX + rChar.myWidth * 0.5f)
                return k + 1;
            return k;
        }
        iLastOnRow = k;
    }
    if(iLastOnRow < 0)
    {
        if(!bClamp)
            return -1;
        return svPoint.x < myChars[0].myX ? 0 : iCount;
    }

    // Beside a line but on no character: left of the line, the caret goes
    // before its first character; right of it, before the break that ends the
    // line, or at the end of the text after the last line.
    int k = iLastOnRow;
    const SMeasuredLine* pLine = getLineForPos(k);
    int iFirst = pLine ? pLine->myFirst : k;
    if(svPoint.x < myChars[static_cast<size_t>(iFirst)].myX)
        return iFirst;
    if(k + 1 < iCount)
        return myChars[static_cast<size_t>(k + 1)].myY == myChars[static_cast<size_t>(k)].myY ? k + 1 : k;
    const SMeasuredChar& rLast = myChars[static_cast<size_t>(k)];
    if(svPoint.x >= rLast.myX + rLast.myWidth && rLast.myWidth > 0.0f)
        return iCount;
    return k;
}

// ---------------------------------------------------------------------------
// [SECTION] Index mapping and lines
// ---------------------------------------------------------------------------

int SMeasuredString::adjustCursorIndexFromRaw(int iRawIndex)
{
    getWrappedString(nullptr);
    if(myChars.empty())
        return iRawIndex;
    if(myIsDirty)
        return measuredStringCodePointIndex(myText, iRawIndex) + countVirtualBeforeRaw(iRawIndex);
    if(iRawIndex <= 0)
        return iRawIndex;
    // From the measurement: the code points that start before the offset
    // (past the end, the distance from it), and the breaks that come before
    // the first character at or after it.
    const std::vector<SMeasuredChar>& rPoints = codePoints();
    const auto it = std::lower_bound(rPoints.begin(), rPoints.end(), iRawIndex,
                                     [](const SMeasuredChar& rChar, int iRaw) { return rChar.myRawIndex < iRaw; });
    int iIndex = static_cast<int>(it - rPoints.begin());
    if(iRawIndex > static_cast<int>(myText.size()))
        iIndex += iRawIndex - static_cast<int>(myText.size());
    const auto itBreak = std::lower_bound(myBreaks.begin(), myBreaks.end(), iRawIndex,
                                          [](const SBreakRef& rBreak, int iRaw) { return rBreak.myPrevRaw < iRaw; });
    return iIndex + static_cast<int>(itBreak - myBreaks.begin());
}

int SMeasuredString::countVirtualBeforeRaw(int iRawIndex) const
{
    int iVirtual = 0;
    for(const SMeasuredChar& rChar : myChars)
    {
        if(rChar.myRawIndex >= iRawIndex)
            break;
        if(rChar.myRawIndex == -1)
            iVirtual++;
    }
    return iVirtual;
}

int SMeasuredString::adjustCursorIndexToRaw(int iMeasuredIndex)
{
    getWrappedString(nullptr);
    if(myChars.empty())
        return iMeasuredIndex;
    int iLast = std::min(iMeasuredIndex, static_cast<int>(myChars.size()) - 1);
    if(myIsDirty)
    {
        // Measuring failed (no font): the last measurement against the
        // current text, character by character.
        int iVirtual = 0;
        for(int k = 0; k <= iLast; k++)
            if(myChars[static_cast<size_t>(k)].myRawIndex == -1)
                iVirtual++;
        return measuredStringByteOffset(myText, iMeasuredIndex - iVirtual);
    }
    const auto itBreak = std::upper_bound(myBreaks.begin(), myBreaks.end(), iLast,
                                          [](int iOut, const SBreakRef& rBreak) { return iOut < rBreak.myOut; });
    const int iCodePoint = iMeasuredIndex - static_cast<int>(itBreak - myBreaks.begin());
    if(iCodePoint <= 0)
        return iCodePoint;
    const std::vector<SMeasuredChar>& rPoints = codePoints();
    if(iCodePoint < static_cast<int>(rPoints.size()))
        return rPoints[static_cast<size_t>(iCodePoint)].myRawIndex;
    return static_cast<int>(myText.size()) + iCodePoint - static_cast<int>(rPoints.size());
}

int SMeasuredString::findLine(int iIndex) const
{
    for(size_t l = 0; l < myLines.size(); l++)
        if(myLines[l].myFirst <= iIndex && iIndex <= myLines[l].myLast)
            return static_cast<int>(l);
    if(!myLines.empty() && iIndex >= myLines.back().myLast)
        return static_cast<int>(myLines.size()) - 1;
    return -1;
}

SMeasuredLine* SMeasuredString::getLineForPos(int iIndex)
{
    int iLine = findLine(iIndex);
    return iLine < 0 ? nullptr : &myLines[static_cast<size_t>(iLine)];
}

int SMeasuredString::getLineIndexForPos(int iIndex)
{
    return findLine(iIndex);
}

SMeasuredLine* SMeasuredString::getLineInfo(int iLineIndex)
{
    if(iLineIndex < 0 || iLineIndex >= static_cast<int>(myLines.size()))
        return nullptr;
    return &myLines[static_cast<size_t>(iLineIndex)];
}

int SMeasuredString::setToStartOfLine(int iIndex)
{
    SMeasuredLine* pLine = getLineForPos(iIndex);
    if(!pLine)
        return iIndex;
    myCursorIndex = pLine->myFirst;
    return myCursorIndex;
}

int SMeasuredString::setToEndOfLine(int iIndex)
{
    SMeasuredLine* pLine = getLineForPos(iIndex);
    if(!pLine)
        return iIndex;
    int iEnd = pLine->myLast + 1;
    if(pLine->myLast + 1 < static_cast<int>(myChars.size()))
        iEnd = pLine->myLast;
    myCursorIndex = iEnd;
    return iEnd;
}

} // namespace VeltoUI

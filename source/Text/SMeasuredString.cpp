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
    float fLineHeight = myMeasurer->getLineHeight(myDrawingCache, pcsFont, myFontSize, pMaterial, myMeasureParam1, myMeasureParam2);

    myChars.clear();
    myLines.clear();
    // Measuring works on a copy: the measurer may be handed any prefix of it.
    const std::string strText = myText;

    VeltoCore::SVector2D svSize;
    myMeasurer->measureString(myDrawingCache, " ", pcsFont, myFontSize, pMaterial, myMeasureParam1, myMeasureParam2, svSize);
    const float fSpaceWidth = svSize.x;

    myChars.reserve(strText.size());
    // An additive measurer measures each code point once; another one
    // measures every prefix of the raw line.
    const bool bAdditive = myMeasurer->getIsAdditive();
    std::unordered_map<uint32_t, float> mapWidths;
    std::string strPrefix;
    float fRunningX = 0.0f;
    size_t iRawLineStart = 0;
    bool bHasLineBreak = false;
    for(size_t iPos = 0; iPos < strText.size();)
    {
        const size_t iStart = iPos;
        const uint32_t c = Utf8Text::decodeNext(strText, iPos);
        float fEnd;
        if(c == ' ')
            fEnd = fRunningX + fSpaceWidth;
        else if(bAdditive)
        {
            auto it = mapWidths.find(c);
            if(it == mapWidths.end())
            {
                strPrefix.assign(strText, iStart, iPos - iStart);
                myMeasurer->measureString(myDrawingCache, strPrefix.c_str(), pcsFont, myFontSize, pMaterial, myMeasureParam1,
                                          myMeasureParam2, svSize);
                it = mapWidths.emplace(c, svSize.x).first;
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
            bHasLineBreak = true;
        }
        else
            fRunningX = fEnd;
        myChars.push_back(rec);
    }

    if((bHasLineBreak || myWrapWidth > 0.0f) && !myChars.empty())
        wrapAndPlace(fLineHeight);

    myWrappedText.clear();
    myWrappedText.reserve(strText.size() + myChars.size());
    for(const SMeasuredChar& rChar : myChars)
    {
        if(rChar.myIsReal)
            myWrappedText.append(strText, static_cast<size_t>(rChar.myRawIndex), static_cast<size_t>(rChar.myByteLength));
        else
            myWrappedText.push_back('\n');
    }
    buildLines();
    myLineHeight = fLineHeight;
    myIsDirty = false;
}

// ---------------------------------------------------------------------------
// [SECTION] Wrapping and lines
// ---------------------------------------------------------------------------

void SMeasuredString::wrapAndPlace(float fLineHeight)
{
    // The characters are laid out from the measured list into a new one, so
    // that a break costs the length of its line rather than of the text:
    // the characters after a break point (all on the current line) are taken
    // back and laid out again after the break.
    std::vector<SMeasuredChar> vecIn;
    vecIn.swap(myChars);
    myChars.reserve(vecIn.size() + vecIn.size() / 8 + 1);
    // The input index of each laid-out character (-1 for a break).
    std::vector<size_t> vecSource;
    vecSource.reserve(myChars.capacity());
    float fLineStart = 0.0f;
    int iLine = 0;
    int iLastSpace = -1;
    // The first character of the line being laid out: a break is never put
    // before it, so a character wider than the wrap width stands alone on its
    // line instead of being pushed down forever.
    int iLineFirst = 0;
    size_t i = 0;
    while(i < vecIn.size())
    {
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
                continue;
            }
            // The overflowing character begins its line: it stays there.
        }
        if(rChar.myChar == '\n')
        {
            iLine++;
            iLastSpace = -1;
            fLineStart = 0.0f;
            iLineFirst = iOut + 1;
        }
        myChars.push_back(rChar);
        vecSource.push_back(i);
        i++;
    }
}

void SMeasuredString::buildLines()
{
    myLines.clear();
    for(size_t k = 0; k < myChars.size(); k++)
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
    int iVirtual = 0;
    for(const SMeasuredChar& rChar : myChars)
    {
        if(rChar.myRawIndex >= iRawIndex)
            break;
        if(rChar.myRawIndex == -1)
            iVirtual++;
    }
    return measuredStringCodePointIndex(myText, iRawIndex) + iVirtual;
}

int SMeasuredString::adjustCursorIndexToRaw(int iMeasuredIndex)
{
    getWrappedString(nullptr);
    if(myChars.empty())
        return iMeasuredIndex;
    int iLast = std::min(iMeasuredIndex, static_cast<int>(myChars.size()) - 1);
    int iVirtual = 0;
    for(int k = 0; k <= iLast; k++)
        if(myChars[static_cast<size_t>(k)].myRawIndex == -1)
            iVirtual++;
    return measuredStringByteOffset(myText, iMeasuredIndex - iVirtual);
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

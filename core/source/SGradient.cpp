/*
 * Models a gradient as two stop lists kept in position order: colour stops, which hold opaque RGB
 * and may be split into a left and a right colour, and opacity stops, which keep their opacity in
 * myColor.a. One id counter serves both lists and findStopById searches both, so ids are kept
 * distinct across them. Each edit that can change a position re-sorts with a stable sort, and
 * getColorAndOpacityFor relies on that order to binary-search each list and interpolate colour and
 * opacity separately. mirror, getSingleStopsArray and the "grad1" text form all work from these
 * two lists.
 */
#include "VeltoCore/SGradient.h"

#include "NumberText.h"
#include "VeltoCore/Logger.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace VeltoCore
{

namespace
{
// Clamps into [0,1]; a NaN input becomes 0 because the first test fails for it.
float gradClampUnit(float fValue)
{
    if(!(fValue > 0.0f))
        return 0.0f;
    return fValue < 1.0f ? fValue : 1.0f;
}

bool gradByPosition(const SGradientStop& rA, const SGradientStop& rB)
{
    return rA.myPosition < rB.myPosition;
}

// Index of the last stop at or before the position, -1 when none.
int gradLastStopAtOrBefore(const std::vector<SGradientStop>& vecStops, float fPosition)
{
    // upper_bound with a probe stop returns the first stop strictly after fPosition, so among
    // stops that share the position the last one is chosen. Example: positions {0, 0.5, 0.5, 1}
    // with 0.5 give index 2.
    SGradientStop rProbe;
    rProbe.myPosition = fPosition;
    auto iter = std::upper_bound(vecStops.begin(), vecStops.end(), rProbe, gradByPosition);
    return static_cast<int>(iter - vecStops.begin()) - 1;
}

// The stop seen from the other direction: mirrored position, split colours
// exchanged (what was right of it is now left of it).
SGradientStop gradReflected(const SGradientStop& rStop, float fPosition)
{
    SGradientStop rResult = rStop;
    rResult.myPosition = fPosition;
    if(rStop.myIsSplit)
        std::swap(rResult.myColor, rResult.mySecondaryColor);
    return rResult;
}

// Format name that saveToString writes and loadFromString requires as field 0.
constexpr std::string_view g_svGradientFormatTag = "grad1";
} // namespace

void SGradient::clear()
{
    // myNextId is left alone, so ids are not reused after clearing.
    myColorStops.clear();
    myOpacityStops.clear();
}

void SGradient::sortStops()
{
    // A stable sort keeps stops at the same position in their current order, which decides the
    // stop that gradLastStopAtOrBefore lands on.
    std::stable_sort(myColorStops.begin(), myColorStops.end(), gradByPosition);
    std::stable_sort(myOpacityStops.begin(), myOpacityStops.end(), gradByPosition);
}

const SGradientStop* SGradient::findStopById(long long llId) const
{
    // Colour stops are searched first. The returned pointer points into a list and is only
    // meaningful until that list next changes.
    for(const SGradientStop& rStop : myColorStops)
        if(rStop.myId == llId)
            return &rStop;
    for(const SGradientStop& rStop : myOpacityStops)
        if(rStop.myId == llId)
            return &rStop;
    return nullptr;
}

SGradientStop* SGradient::findMutableStop(long long llId)
{
    return const_cast<SGradientStop*>(findStopById(llId));
}

long long SGradient::takeNewId()
{
    if(myNextId < 0x7FFFFFFFFFFFFFFFLL)
        return myNextId++;
    // The counter is exhausted (a loaded text used the largest id): take the
    // smallest free id instead.
    long long llId = 0;
    // Each candidate id is checked by a linear search of both lists. Example: with ids {0,1,3} in
    // use, the scan gives 2.
    while(findStopById(llId))
        llId++;
    return llId;
}

long long SGradient::setColorStop(float fPosition, float fRed, float fGreen, float fBlue)
{
    // Always appends a new stop, even when one already sits at that position; the stable sort
    // places it after the stops already there. Alpha is forced to 1 and both colours start equal.
    SGradientStop rStop;
    rStop.myPosition = gradClampUnit(fPosition);
    rStop.myColor = Color(fRed, fGreen, fBlue, 1.0f);
    rStop.mySecondaryColor = rStop.myColor;
    rStop.myId = takeNewId();
    myColorStops.push_back(rStop);
    sortStops();
    return rStop.myId;
}

long long SGradient::setOpacityStop(float fPosition, float fOpacity)
{
    // The opacity is held in the alpha of a black colour. Both position and opacity are clamped to
    // [0,1].
    SGradientStop rStop;
    rStop.myIsOpacity = true;
    rStop.myPosition = gradClampUnit(fPosition);
    rStop.myColor = Color(0.0f, 0.0f, 0.0f, gradClampUnit(fOpacity));
    rStop.mySecondaryColor = rStop.myColor;
    rStop.myId = takeNewId();
    myOpacityStops.push_back(rStop);
    sortStops();
    return rStop.myId;
}

bool SGradient::removeStop(long long llId)
{
    // Ids are distinct across both lists, so the first match is the only one. Returning right
    // after the erase means the invalidated iterator is never used again.
    for(std::vector<SGradientStop>* pList : { &myColorStops, &myOpacityStops })
        for(auto iter = pList->begin(); iter != pList->end(); ++iter)
            if(iter->myId == llId)
            {
                pList->erase(iter);
                return true;
            }
    return false;
}

bool SGradient::moveStopTo(long long llId, float fPosition)
{
    SGradientStop* pStop = findMutableStop(llId);
    if(!pStop)
        return false;
    // Re-sorting can move the stop within its list, so pStop must not be used after this call.
    pStop->myPosition = gradClampUnit(fPosition);
    sortStops();
    return true;
}

bool SGradient::changeStopOpacityTo(long long llId, float fOpacity)
{
    SGradientStop* pStop = findMutableStop(llId);
    // Only opacity stops hold an opacity; colour stops are refused.
    if(!pStop || !pStop->myIsOpacity)
        return false;
    pStop->myColor.a = gradClampUnit(fOpacity);
    return true;
}

bool SGradient::changeStopColorTo(long long llId, const Color& colColor)
{
    SGradientStop* pStop = findMutableStop(llId);
    if(!pStop || pStop->myIsOpacity)
        return false;
    // Colour stops stay opaque. An unsplit stop also gets its secondary set to the same colour, so
    // both colours match.
    pStop->myColor = Color(colColor.r, colColor.g, colColor.b, 1.0f);
    if(!pStop->myIsSplit)
        pStop->mySecondaryColor = pStop->myColor;
    return true;
}

bool SGradient::changeSecondaryStopColorTo(long long llId, const Color& colColor)
{
    SGradientStop* pStop = findMutableStop(llId);
    if(!pStop || pStop->myIsOpacity)
        return false;
    pStop->mySecondaryColor = Color(colColor.r, colColor.g, colColor.b, 1.0f);
    return true;
}

bool SGradient::setIsStopSplit(long long llId, bool bSplit)
{
    SGradientStop* pStop = findMutableStop(llId);
    if(!pStop || pStop->myIsOpacity)
        return false;
    // Turning the split on starts the right-hand colour as a copy of the left, so both sides begin
    // equal. Turning it off keeps the stored secondary colour.
    if(bSplit && !pStop->myIsSplit)
        pStop->mySecondaryColor = pStop->myColor;
    pStop->myIsSplit = bSplit;
    return true;
}

bool SGradient::swapKeyColors(long long llId)
{
    SGradientStop* pStop = findMutableStop(llId);
    if(!pStop || pStop->myIsOpacity || !pStop->myIsSplit)
        return false;
    std::swap(pStop->myColor, pStop->mySecondaryColor);
    return true;
}

bool SGradient::mirror(int iSide, bool bSqueeze)
{
    // iSide 0 keeps the right half and reflects it onto the left, 1 keeps the left half and
    // reflects it onto the right, 2 reverses only the opacity stops, 3 only the colour stops and 4
    // both. Any other value returns false without changing anything. Reversal keeps every stop and
    // its id, mirroring the position and swapping a split stop's sides.
    auto reverse = [](std::vector<SGradientStop>& rList) {
        for(SGradientStop& rStop : rList)
            rStop = gradReflected(rStop, 1.0f - rStop.myPosition);
    };
    // Reflects the gradient onto one half; bToRight says which half gets the
    // reflection.
    auto reflectOntoHalf = [this, bSqueeze](std::vector<SGradientStop>& rList, bool bToRight) {
        std::vector<SGradientStop> vecResult;
        std::vector<SGradientStop> vecImages;
        for(const SGradientStop& rStop : rList)
        {
            float fKept;
            // With bSqueeze the whole gradient is compressed into the kept half; without it, stops
            // in the other half are dropped. Example with bToRight and squeeze: a stop at 0.4 is
            // kept at 0.2 and gains an image at 0.8, while a stop at 1 lands on 0.5 and gets no
            // image.
            if(bSqueeze)
                fKept = bToRight ? rStop.myPosition * 0.5f : 0.5f + rStop.myPosition * 0.5f;
            else
            {
                bool bInKeptHalf = bToRight ? rStop.myPosition <= 0.5f : rStop.myPosition >= 0.5f;
                if(!bInKeptHalf)
                    continue;
                fKept = rStop.myPosition;
            }
            SGradientStop rKept = rStop;
            rKept.myPosition = fKept;
            vecResult.push_back(rKept);
            // A stop on the axis is its own mirror image.
            if(fKept != 0.5f)
            {
                SGradientStop rImage = gradReflected(rStop, 1.0f - fKept);
                // Images are new stops and take fresh ids; kept stops keep theirs.
                rImage.myId = takeNewId();
                vecImages.push_back(rImage);
            }
        }
        // Images are appended after all kept stops; sortStops below restores position order.
        vecResult.insert(vecResult.end(), vecImages.begin(), vecImages.end());
        rList = std::move(vecResult);
    };
    switch(iSide)
    {
    case 0:
        reflectOntoHalf(myColorStops, false);
        reflectOntoHalf(myOpacityStops, false);
        break;
    case 1:
        reflectOntoHalf(myColorStops, true);
        reflectOntoHalf(myOpacityStops, true);
        break;
    case 2: reverse(myOpacityStops); break;
    case 3: reverse(myColorStops); break;
    case 4:
        reverse(myColorStops);
        reverse(myOpacityStops);
        break;
    default: return false;
    }
    sortStops();
    return true;
}

SGradient::Color SGradient::getColorAndOpacityFor(float fPosition) const
{
    // A gradient without any stop (every stop deleted) is transparent.
    if(isEmpty())
        return Color(0.0f, 0.0f, 0.0f, 0.0f);
    // A NaN position evaluates as 0. Positions outside [0,1] simply fall before the first stop or
    // after the last.
    float fPos = std::isnan(fPosition) ? 0.0f : fPosition;
    Color colResult(0.0f, 0.0f, 0.0f, 1.0f);
    if(!myColorStops.empty())
    {
        // Before the first colour stop its left colour holds, and after the last stop that stop's
        // right colour holds. Between two stops, the left stop's right colour blends into the
        // right stop's left colour.
        int i = gradLastStopAtOrBefore(myColorStops, fPos);
        if(i < 0)
            colResult = myColorStops.front().myColor;
        else if(i + 1 >= static_cast<int>(myColorStops.size()))
            colResult = myColorStops.back().getRightColor();
        else
        {
            const SGradientStop& rLeft = myColorStops[static_cast<size_t>(i)];
            const SGradientStop& rRight = myColorStops[static_cast<size_t>(i) + 1];
            // rLeft is the last stop at or before fPos, so rRight lies strictly after it and the
            // divisor stays positive even with stacked stops. Example: stops at 0.2 and 0.6 with
            // fPos 0.3 give fT 0.25.
            float fT = (fPos - rLeft.myPosition) / (rRight.myPosition - rLeft.myPosition);
            colResult = rLeft.getRightColor().lerp(rRight.myColor, fT);
        }
    }
    // Alpha comes only from opacity stops and stays 1 when there are none; with no colour stops
    // the colour is black.
    colResult.a = 1.0f;
    if(!myOpacityStops.empty())
    {
        int i = gradLastStopAtOrBefore(myOpacityStops, fPos);
        if(i < 0)
            colResult.a = myOpacityStops.front().getOpacity();
        else if(i + 1 >= static_cast<int>(myOpacityStops.size()))
            colResult.a = myOpacityStops.back().getOpacity();
        else
        {
            const SGradientStop& rLeft = myOpacityStops[static_cast<size_t>(i)];
            const SGradientStop& rRight = myOpacityStops[static_cast<size_t>(i) + 1];
            float fT = (fPos - rLeft.myPosition) / (rRight.myPosition - rLeft.myPosition);
            colResult.a = rLeft.getOpacity() + (rRight.getOpacity() - rLeft.getOpacity()) * fT;
        }
    }
    return colResult;
}

void SGradient::getSingleStopsArray(StopSet& rOut) const
{
    // Flattens both lists into one set of stops carrying alpha. Each colour stop gives one entry,
    // or two for a split stop (left colour, then right, with the same position and id), with the
    // opacity evaluated at its position. Each opacity stop that is not at a colour stop's position
    // adds an entry with the colour evaluated there and its own opacity.
    rOut.clear();
    constexpr int iLastKey = 9999;
    int iKey = 1;
    // Order keys count up from 1 in insertion order and stop at 9999, after which later entries
    // share that key.
    auto nextKey = [&iKey]() { return iKey < iLastKey ? iKey++ : iLastKey; };
    for(const SGradientStop& rStop : myColorStops)
    {
        float fOpacity = getColorAndOpacityFor(rStop.myPosition).a;
        SGradientStop rMerged;
        rMerged.myPosition = rStop.myPosition;
        rMerged.myId = rStop.myId;
        rMerged.myColor = rStop.myColor;
        rMerged.myColor.a = fOpacity;
        rMerged.mySecondaryColor = rMerged.myColor;
        rMerged.myOrderKey = nextKey();
        rOut.insert(rMerged);
        if(rStop.myIsSplit)
        {
            rMerged.myColor = rStop.mySecondaryColor;
            rMerged.myColor.a = fOpacity;
            rMerged.mySecondaryColor = rMerged.myColor;
            rMerged.myOrderKey = nextKey();
            rOut.insert(rMerged);
        }
    }
    for(const SGradientStop& rStop : myOpacityStops)
    {
        // An opacity stop at a colour stop's exact position is skipped, because that entry already
        // took the opacity evaluated there.
        bool bCovered = std::any_of(myColorStops.begin(), myColorStops.end(), [&rStop](const SGradientStop& rColor) {
            return rColor.myPosition == rStop.myPosition;
        });
        if(bCovered)
            continue;
        SGradientStop rMerged;
        rMerged.myPosition = rStop.myPosition;
        rMerged.myId = rStop.myId;
        rMerged.myColor = getColorAndOpacityFor(rStop.myPosition);
        rMerged.myColor.a = rStop.getOpacity();
        rMerged.mySecondaryColor = rMerged.myColor;
        rMerged.myOrderKey = nextKey();
        rOut.insert(rMerged);
    }
}

void SGradient::saveToString(std::string& rOut) const
{
    // Writes stops in sorted order. Colour stops come first as c:id,position,r,g,b, with ",s" and
    // the right colour appended when split; opacity stops follow as o:id,position,opacity.
    rOut.assign(g_svGradientFormatTag);
    for(const SGradientStop& rStop : myColorStops)
    {
        rOut += "|c:";
        NumberText::appendInt64(rOut, rStop.myId);
        for(float fValue : { rStop.myPosition, rStop.myColor.r, rStop.myColor.g, rStop.myColor.b })
        {
            rOut += ',';
            NumberText::appendFloat(rOut, fValue);
        }
        if(rStop.myIsSplit)
        {
            rOut += ",s";
            for(float fValue : { rStop.mySecondaryColor.r, rStop.mySecondaryColor.g, rStop.mySecondaryColor.b })
            {
                rOut += ',';
                NumberText::appendFloat(rOut, fValue);
            }
        }
    }
    for(const SGradientStop& rStop : myOpacityStops)
    {
        rOut += "|o:";
        NumberText::appendInt64(rOut, rStop.myId);
        rOut += ',';
        NumberText::appendFloat(rOut, rStop.myPosition);
        rOut += ',';
        NumberText::appendFloat(rOut, rStop.getOpacity());
    }
}

bool SGradient::loadFromString(const char* pcsText)
{
    // Both lists are built in locals before the gradient is replaced, so a refused text leaves it
    // unchanged. Null or blank text returns false without logging.
    if(!pcsText)
        return false;
    std::string_view svText = NumberText::trim(pcsText);
    if(svText.empty())
        return false;

    std::vector<std::string_view> vecFields = NumberText::split(svText, '|');
    auto refuse = [&](size_t iField, const char* pcsExpected) {
        std::string strField = NumberText::excerpt(vecFields[iField]);
        Logger::log(LogLevelError,
                    "gradient text \"%s\": field %zu (\"%s\") is malformed, expected %s; the gradient is left unchanged",
                    NumberText::excerpt(svText).c_str(), iField, strField.c_str(), pcsExpected);
        return false;
    };
    if(vecFields[0] != g_svGradientFormatTag)
        return refuse(0, "the format name \"grad1\"");

    std::vector<SGradientStop> vecColor, vecOpacity;
    std::vector<long long> vecIds;
    for(size_t iField = 1; iField < vecFields.size(); iField++)
    {
        std::string_view svField = vecFields[iField];
        bool bColor = svField.substr(0, 2) == "c:";
        if(!bColor && svField.substr(0, 2) != "o:")
            return refuse(iField, "a colour stop \"c:...\" or an opacity stop \"o:...\"");
        std::vector<std::string_view> vecParts = NumberText::split(svField.substr(2), ',');
        SGradientStop rStop;
        rStop.myIsOpacity = !bColor;
        long long llId = -1;
        // Ids must be non-negative and distinct across colour and opacity stops together, matching
        // findStopById's search of both lists.
        if(!NumberText::parseInt64(vecParts[0], llId) || llId < 0)
            return refuse(iField, "a stop id of 0 or more first");
        if(std::find(vecIds.begin(), vecIds.end(), llId) != vecIds.end())
            return refuse(iField, "an id not used by an earlier stop");
        rStop.myId = llId;
        auto readNumbers = [&](size_t iFirst, size_t iCount, float* pfOut) {
            for(size_t i = 0; i < iCount; i++)
                if(!NumberText::parseFiniteFloat(vecParts[iFirst + i], pfOut[i]))
                    return false;
            return true;
        };
        if(bColor)
        {
            // Exactly 5 parts is a plain stop. 9 parts with "s" as the sixth is a split stop whose
            // right colour is in parts 6 to 8.
            bool bSplit = vecParts.size() == 9 && vecParts[5] == "s";
            if(vecParts.size() != 5 && !bSplit)
                return refuse(iField, "id, position, red, green, blue and optionally \"s\" with a second colour");
            float afValues[4], afSecond[3] = { 0, 0, 0 };
            if(!readNumbers(1, 4, afValues) || (bSplit && !readNumbers(6, 3, afSecond)))
                return refuse(iField, "finite numbers for the position and colours");
            // Positions and opacities are clamped to [0,1]; colour channels are kept as given,
            // with alpha forced to 1.
            rStop.myPosition = gradClampUnit(afValues[0]);
            rStop.myColor = Color(afValues[1], afValues[2], afValues[3], 1.0f);
            rStop.myIsSplit = bSplit;
            rStop.mySecondaryColor = bSplit ? Color(afSecond[0], afSecond[1], afSecond[2], 1.0f) : rStop.myColor;
            vecColor.push_back(rStop);
        }
        else
        {
            if(vecParts.size() != 3)
                return refuse(iField, "id, position and opacity");
            float afValues[2];
            if(!readNumbers(1, 2, afValues))
                return refuse(iField, "finite numbers for the position and opacity");
            rStop.myPosition = gradClampUnit(afValues[0]);
            rStop.myColor = Color(0.0f, 0.0f, 0.0f, gradClampUnit(afValues[1]));
            rStop.mySecondaryColor = rStop.myColor;
            vecOpacity.push_back(rStop);
        }
        vecIds.push_back(llId);
    }

    myColorStops = std::move(vecColor);
    myOpacityStops = std::move(vecOpacity);
    long long llMaxId = 0;
    for(long long llId : vecIds)
        llMaxId = std::max(llMaxId, llId);
    // The counter resumes after the largest id, or at 1 when the text has no stops. At the largest
    // long long it stays there, and takeNewId falls back to scanning.
    myNextId = llMaxId < 0x7FFFFFFFFFFFFFFFLL ? llMaxId + 1 : llMaxId;
    // Text order is arbitrary; the stable sort keeps text order among stops at equal positions.
    sortStops();
    return true;
}

} // namespace VeltoCore

// The index of texture changes a kept frame's triangles are tested against:
// grouping by texture, the grids, and the test of one triangle.

#include "Rendering/TextureChangeIndex.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdint>
#include <limits>

namespace VeltoUI
{

namespace
{
bool textureChangeIsInverted(float fLeft, float fTop, float fRight, float fBottom)
{
    return fLeft > fRight || fTop > fBottom;
}
} // namespace

int TextureChangeIndex::cellOf(float fValue, int iSide)
{
    // Scaling by a positive number never turns an order round, nor does
    // dropping the fraction of a number from 1 on: a larger coordinate never
    // lands in a smaller cell.
    const float fCell = fValue * static_cast<float>(iSide);
    if(!(fCell >= 1.0f))
        return 0;
    if(fCell >= static_cast<float>(iSide - 1))
        return iSide - 1;
    return static_cast<int>(fCell);
}

bool TextureChangeIndex::build(const std::vector<GraphicsUtils::STextureChange>& rChanges)
{
    myTextures.clear();
    myBoxes.clear();
    myCellStarts.clear();
    myCellBoxes.clear();
    mySums.clear();
    mySorted.clear();
    myEntryCounts.clear();
    myLastTexture = 0;
    myWork = static_cast<long long>(rChanges.size());
    const float fInfinity = std::numeric_limits<float>::infinity();
    for(const GraphicsUtils::STextureChange& rChange : rChanges)
    {
        if(rChange.myTexture == 0)
            return false;
        SBox box{ rChange.myLeft, rChange.myTop, rChange.myRight, rChange.myBottom };
        // Coordinates that are not numbers place the change nowhere: it is
        // taken to reach all of the texture.
        if(std::isnan(box.myLeft) || std::isnan(box.myTop) || std::isnan(box.myRight) || std::isnan(box.myBottom))
            box = SBox{ -fInfinity, -fInfinity, fInfinity, fInfinity };
        mySorted.emplace_back(rChange.myTexture, box);
    }
    // By texture, the inverted changes of each last.
    auto key = [](const std::pair<unsigned int, SBox>& rEntry) {
        const SBox& rBox = rEntry.second;
        return (static_cast<uint64_t>(rEntry.first) << 1) | (textureChangeIsInverted(rBox.myLeft, rBox.myTop, rBox.myRight, rBox.myBottom) ? 1 : 0);
    };
    std::sort(mySorted.begin(), mySorted.end(), [&key](const auto& rA, const auto& rB) { return key(rA) < key(rB); });
    size_t iEntries = 0;
    for(size_t i = 0; i < mySorted.size();)
    {
        STexture& rTexture = myTextures.emplace_back();
        rTexture.myTexture = mySorted[i].first;
        rTexture.myFirstBox = myBoxes.size();
        for(; i < mySorted.size() && mySorted[i].first == rTexture.myTexture; i++)
        {
            const SBox& rBox = mySorted[i].second;
            rTexture.myIsWhole = rTexture.myIsWhole || (rBox.myLeft == -fInfinity && rBox.myTop == -fInfinity &&
                                                        rBox.myRight == fInfinity && rBox.myBottom == fInfinity);
            rTexture.myInvertedCount += textureChangeIsInverted(rBox.myLeft, rBox.myTop, rBox.myRight, rBox.myBottom) ? 1 : 0;
            myBoxes.push_back(rBox);
        }
        rTexture.myBoxCount = myBoxes.size() - rTexture.myFirstBox;
        const size_t iPlaced = rTexture.myBoxCount - rTexture.myInvertedCount;
        if(rTexture.myIsWhole || iPlaced <= static_cast<size_t>(MaxListedChanges))
            continue;
        // About four cells a change: the cells stay small beside the
        // changes, and the grid costs no more to build than the changes.
        rTexture.mySide = std::min(MaxGridSide, static_cast<int>(std::ceil(2.0 * std::sqrt(static_cast<double>(iPlaced)))));
        size_t iTextureEntries = 0;
        for(size_t b = rTexture.myFirstBox; b < rTexture.myFirstBox + iPlaced; b++)
        {
            const SBox& rBox = myBoxes[b];
            const size_t iWide = static_cast<size_t>(cellOf(rBox.myRight, rTexture.mySide) - cellOf(rBox.myLeft, rTexture.mySide) + 1);
            const size_t iHigh = static_cast<size_t>(cellOf(rBox.myBottom, rTexture.mySide) - cellOf(rBox.myTop, rTexture.mySide) + 1);
            iTextureEntries += iWide * iHigh;
        }
        iEntries += iTextureEntries;
        myEntryCounts.emplace_back(iTextureEntries, myTextures.size() - 1);
    }
    if(iEntries > MaxCellEntries)
    {
        // Many large changes: the textures whose changes would take the
        // most places are taken as changed all over, until the rest fit.
        std::sort(myEntryCounts.begin(), myEntryCounts.end(), std::greater<>());
        for(const auto& [iTextureEntries, iTexture] : myEntryCounts)
        {
            if(iEntries <= MaxCellEntries)
                break;
            myTextures[iTexture].myIsWhole = true;
            myTextures[iTexture].mySide = 0;
            iEntries -= iTextureEntries;
        }
    }
    for(STexture& rTexture : myTextures)
        if(rTexture.mySide > 0)
            buildGrid(rTexture);
    return true;
}

void TextureChangeIndex::buildGrid(STexture& rTexture)
{
    const int iSide = rTexture.mySide;
    const size_t iCells = static_cast<size_t>(iSide) * static_cast<size_t>(iSide);
    rTexture.myFirstCell = myCellStarts.size();
    rTexture.myFirstSum = mySums.size();
    myCellStarts.resize(rTexture.myFirstCell + iCells + 1, 0);
    int* pStarts = myCellStarts.data() + rTexture.myFirstCell;
    const size_t iPlacedEnd = rTexture.myFirstBox + rTexture.myBoxCount - rTexture.myInvertedCount;
    // Counted per cell, the counts summed into where each cell's changes
    // start, then filled in.
    auto forEachCell = [&](const SBox& rBox, auto&& fnCell) {
        const int iLeft = cellOf(rBox.myLeft, iSide);
        const int iRight = cellOf(rBox.myRight, iSide);
        const int iTop = cellOf(rBox.myTop, iSide);
        const int iBottom = cellOf(rBox.myBottom, iSide);
        for(int y = iTop; y <= iBottom; y++)
            for(int x = iLeft; x <= iRight; x++)
                fnCell(static_cast<size_t>(y) * static_cast<size_t>(iSide) + static_cast<size_t>(x));
    };
    for(size_t b = rTexture.myFirstBox; b < iPlacedEnd; b++)
        forEachCell(myBoxes[b], [&](size_t iCell) { pStarts[iCell + 1]++; });
    for(size_t c = 0; c < iCells; c++)
        pStarts[c + 1] += pStarts[c];
    const size_t iFirstEntry = myCellBoxes.size();
    myCellBoxes.resize(iFirstEntry + static_cast<size_t>(pStarts[iCells]));
    myWork += pStarts[iCells];
    // Each cell's fill level, kept in the summed-area table's place until
    // the table is made.
    mySums.resize(rTexture.myFirstSum + static_cast<size_t>(iSide + 1) * static_cast<size_t>(iSide + 1), 0);
    int* pSums = mySums.data() + rTexture.myFirstSum;
    for(size_t b = rTexture.myFirstBox; b < iPlacedEnd; b++)
        forEachCell(myBoxes[b], [&](size_t iCell) {
            myCellBoxes[iFirstEntry + static_cast<size_t>(pStarts[iCell]) + static_cast<size_t>(pSums[iCell])] = static_cast<int>(b);
            pSums[iCell]++;
        });
    std::fill(pSums, pSums + static_cast<size_t>(iSide + 1) * static_cast<size_t>(iSide + 1), 0);
    // Starts are relative to the texture's first entry.
    for(size_t c = 0; c <= iCells; c++)
        pStarts[c] += static_cast<int>(iFirstEntry);
    // Sums[(y + 1) * (side + 1) + x + 1]: the places in cells [0, x] x [0, y].
    const size_t iStride = static_cast<size_t>(iSide + 1);
    for(int y = 0; y < iSide; y++)
        for(int x = 0; x < iSide; x++)
        {
            const size_t iCell = static_cast<size_t>(y) * static_cast<size_t>(iSide) + static_cast<size_t>(x);
            const size_t iAt = static_cast<size_t>(y + 1) * iStride + static_cast<size_t>(x + 1);
            pSums[iAt] = pStarts[iCell + 1] - pStarts[iCell] + pSums[iAt - 1] + pSums[iAt - iStride] - pSums[iAt - iStride - 1];
        }
}

int TextureChangeIndex::countIn(const STexture& rTexture, int iLeft, int iTop, int iRight, int iBottom) const
{
    const int* pSums = mySums.data() + rTexture.myFirstSum;
    const size_t iStride = static_cast<size_t>(rTexture.mySide + 1);
    auto at = [&](int x, int y) { return pSums[static_cast<size_t>(y) * iStride + static_cast<size_t>(x)]; };
    return at(iRight + 1, iBottom + 1) - at(iLeft, iBottom + 1) - at(iRight + 1, iTop) + at(iLeft, iTop);
}

bool TextureChangeIndex::cellReaches(const STexture& rTexture, int iX, int iY, float fLeft, float fTop, float fRight, float fBottom)
{
    const size_t iCell = rTexture.myFirstCell + static_cast<size_t>(iY) * static_cast<size_t>(rTexture.mySide) + static_cast<size_t>(iX);
    myWork++;
    for(int e = myCellStarts[iCell]; e < myCellStarts[iCell + 1]; e++)
    {
        myWork++;
        if(overlaps(myBoxes[static_cast<size_t>(myCellBoxes[static_cast<size_t>(e)])], fLeft, fTop, fRight, fBottom))
            return true;
    }
    return false;
}

int TextureChangeIndex::findTextureFromScratch(unsigned int iTexture)
{
    myWork++;
    auto it = std::lower_bound(myTextures.begin(), myTextures.end(), iTexture,
                               [](const STexture& rTexture, unsigned int iValue) { return rTexture.myTexture < iValue; });
    if(it == myTextures.end() || it->myTexture != iTexture)
        return -1;
    myLastTexture = static_cast<size_t>(it - myTextures.begin());
    return static_cast<int>(myLastTexture);
}

bool TextureChangeIndex::reachesInGrid(const STexture& rTexture, float fLeft, float fTop, float fRight, float fBottom)
{
    myWork++;
    // Coordinates that are not finite reach anything.
    if(rTexture.myIsWhole || !std::isfinite(fLeft) || !std::isfinite(fTop) || !std::isfinite(fRight) || !std::isfinite(fBottom))
        return rTexture.myBoxCount > 0;
    const size_t iEnd = rTexture.myFirstBox + rTexture.myBoxCount;
    // The changes no grid places, and all of them without a grid.
    const size_t iFirst = rTexture.mySide > 0 ? iEnd - rTexture.myInvertedCount : rTexture.myFirstBox;
    for(size_t b = iFirst; b < iEnd; b++)
        if(overlaps(myBoxes[b], fLeft, fTop, fRight, fBottom))
        {
            myWork += static_cast<long long>(b - iFirst + 1);
            return true;
        }
    myWork += static_cast<long long>(iEnd - iFirst);
    if(rTexture.mySide == 0)
        return false;
    const int iSide = rTexture.mySide;
    const int iLeft = cellOf(fLeft, iSide);
    const int iRight = cellOf(fRight, iSide);
    const int iTop = cellOf(fTop, iSide);
    const int iBottom = cellOf(fBottom, iSide);
    if(countIn(rTexture, iLeft, iTop, iRight, iBottom) == 0)
        return false;
    // A change held in a cell inside the triangle's cells on both axes
    // reaches from a cell at or before it to one at or after it, and the
    // triangle from one before it to one after it: they overlap.
    myWork++;
    if(iRight - iLeft >= 2 && iBottom - iTop >= 2 && countIn(rTexture, iLeft + 1, iTop + 1, iRight - 1, iBottom - 1) > 0)
        return true;
    // The rest lie in the ring of cells at the box's edges.
    for(int x = iLeft; x <= iRight; x++)
    {
        if(cellReaches(rTexture, x, iTop, fLeft, fTop, fRight, fBottom))
            return true;
        if(iBottom != iTop && cellReaches(rTexture, x, iBottom, fLeft, fTop, fRight, fBottom))
            return true;
    }
    for(int y = iTop + 1; y < iBottom; y++)
    {
        if(cellReaches(rTexture, iLeft, y, fLeft, fTop, fRight, fBottom))
            return true;
        if(iRight != iLeft && cellReaches(rTexture, iRight, y, fLeft, fTop, fRight, fBottom))
            return true;
    }
    return false;
}

} // namespace VeltoUI

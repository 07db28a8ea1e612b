// The grid of a hit index: building from the items' boxes, the checks that
// tell whether it is still current, and the query for the candidates under
// a point.

#include "UI/UIHitIndex.h"

#include <algorithm>
#include <cmath>

#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

namespace
{
// Relative widening of boxes and points: far above float rounding (about
// 1e-7 per operation), far below anything that matters for filtering.
constexpr float g_fHitIndexRelativeMargin = 1e-4f;
constexpr float g_fHitIndexAbsoluteMargin = 1e-3f;
// Columns and rows of the grid at most.
constexpr int g_iHitIndexMaxSide = 256;
// A box over more cells than this (and than an eighth of the grid) is a
// candidate everywhere rather than listed in each cell.
constexpr int g_iHitIndexMaxCellsPerBox = 16;

int hitIndexClampCell(float fCell, int iCount)
{
    if(!(fCell > 0.0f))
        return 0;
    if(fCell >= static_cast<float>(iCount - 1))
        return iCount - 1;
    return static_cast<int>(fCell);
}
} // namespace

bool UIHitIndex::getIsCurrent(int iItemCount, float fKeyA, float fKeyB) const
{
    return myIsBuilt && myItemCount == iItemCount && myKeyA == fKeyA && myKeyB == fKeyB && myGeneration == getGeneration() &&
           myTreeChanges == VeltoCore::TResourceItem<int, int>::getTreeChangeCount();
}

void UIHitIndex::beginBuild(int iItemCount, float fKeyA, float fKeyB)
{
    myIsBuilt = false;
    myItemCount = iItemCount;
    myKeyA = fKeyA;
    myKeyB = fKeyB;
    myGeneration = getGeneration();
    myTreeChanges = VeltoCore::TResourceItem<int, int>::getTreeChangeCount();
    myBoxes.clear();
    myAlwaysTested.clear();
    myCellStarts.clear();
    myCellItems.clear();
    myColumns = 0;
    myRows = 0;
}

float UIHitIndex::marginFor(float fLeft, float fTop, float fRight, float fBottom)
{
    float fMagnitude = std::max(std::max(std::fabs(fLeft), std::fabs(fRight)), std::max(std::fabs(fTop), std::fabs(fBottom)));
    return toleranceAt(fMagnitude);
}

float UIHitIndex::toleranceAt(float fMagnitude)
{
    return g_fHitIndexRelativeMargin * fMagnitude + g_fHitIndexAbsoluteMargin;
}

void UIHitIndex::addBox(int iItem, float fLeft, float fTop, float fRight, float fBottom)
{
    if(!std::isfinite(fLeft) || !std::isfinite(fTop) || !std::isfinite(fRight) || !std::isfinite(fBottom))
    {
        addAlwaysTested(iItem);
        return;
    }
    if(fRight < fLeft)
        std::swap(fLeft, fRight);
    if(fBottom < fTop)
        std::swap(fTop, fBottom);
    float fMargin = marginFor(fLeft, fTop, fRight, fBottom);
    myBoxes.push_back(SBox{ iItem, fLeft - fMargin, fTop - fMargin, fRight + fMargin, fBottom + fMargin });
}

void UIHitIndex::addAlwaysTested(int iItem)
{
    myAlwaysTested.push_back(iItem);
}

int UIHitIndex::cellColumn(float fX) const
{
    return hitIndexClampCell((fX - myMinX) * myColumnsPerUnit, myColumns);
}

int UIHitIndex::cellRow(float fY) const
{
    return hitIndexClampCell((fY - myMinY) * myRowsPerUnit, myRows);
}

void UIHitIndex::finishBuild()
{
    myIsBuilt = true;
    if(myBoxes.empty())
        return;
    myMinX = myBoxes[0].myLeft;
    myMinY = myBoxes[0].myTop;
    myMaxX = myBoxes[0].myRight;
    myMaxY = myBoxes[0].myBottom;
    for(const SBox& rBox : myBoxes)
    {
        myMinX = std::min(myMinX, rBox.myLeft);
        myMinY = std::min(myMinY, rBox.myTop);
        myMaxX = std::max(myMaxX, rBox.myRight);
        myMaxY = std::max(myMaxY, rBox.myBottom);
    }
    // About two cells per box, shaped like the bounds.
    const float fWidth = myMaxX - myMinX;
    const float fHeight = myMaxY - myMinY;
    const float fCount = 2.0f * static_cast<float>(myBoxes.size());
    float fColumns = fHeight > 0.0f ? std::sqrt(fCount * fWidth / fHeight) : fCount;
    if(!(fWidth > 0.0f))
        fColumns = 1.0f;
    myColumns = std::clamp(static_cast<int>(std::lround(std::min(fColumns, static_cast<float>(g_iHitIndexMaxSide)))), 1, g_iHitIndexMaxSide);
    float fRows = fHeight > 0.0f ? fCount / static_cast<float>(myColumns) : 1.0f;
    myRows = std::clamp(static_cast<int>(std::lround(std::min(fRows, static_cast<float>(g_iHitIndexMaxSide)))), 1, g_iHitIndexMaxSide);
    myColumnsPerUnit = fWidth > 0.0f ? static_cast<float>(myColumns) / fWidth : 0.0f;
    myRowsPerUnit = fHeight > 0.0f ? static_cast<float>(myRows) / fHeight : 0.0f;

    const int iCells = myColumns * myRows;
    const int iMaxCellsPerBox = std::max(g_iHitIndexMaxCellsPerBox, iCells / 8);
    myCellStarts.assign(static_cast<size_t>(iCells) + 1, 0);
    // Two passes over the boxes: count per cell, then fill. A box kept out
    // of the grid is tested everywhere.
    std::vector<SBox> vecGridBoxes;
    vecGridBoxes.reserve(myBoxes.size());
    for(const SBox& rBox : myBoxes)
    {
        int iSpan = (cellColumn(rBox.myRight) - cellColumn(rBox.myLeft) + 1) * (cellRow(rBox.myBottom) - cellRow(rBox.myTop) + 1);
        if(iSpan > iMaxCellsPerBox)
        {
            myAlwaysTested.push_back(rBox.myItem);
            continue;
        }
        vecGridBoxes.push_back(rBox);
        for(int iRow = cellRow(rBox.myTop); iRow <= cellRow(rBox.myBottom); iRow++)
            for(int iColumn = cellColumn(rBox.myLeft); iColumn <= cellColumn(rBox.myRight); iColumn++)
                myCellStarts[static_cast<size_t>(iRow * myColumns + iColumn) + 1]++;
    }
    for(int i = 0; i < iCells; i++)
        myCellStarts[static_cast<size_t>(i) + 1] += myCellStarts[static_cast<size_t>(i)];
    myCellItems.assign(static_cast<size_t>(myCellStarts[static_cast<size_t>(iCells)]), 0);
    std::vector<int> vecFill(myCellStarts.begin(), myCellStarts.end() - 1);
    // Boxes come in ascending item order, so every cell's list is ascending.
    for(const SBox& rBox : vecGridBoxes)
        for(int iRow = cellRow(rBox.myTop); iRow <= cellRow(rBox.myBottom); iRow++)
            for(int iColumn = cellColumn(rBox.myLeft); iColumn <= cellColumn(rBox.myRight); iColumn++)
                myCellItems[static_cast<size_t>(vecFill[static_cast<size_t>(iRow * myColumns + iColumn)]++)] = rBox.myItem;
    std::sort(myAlwaysTested.begin(), myAlwaysTested.end());
    // Kept with its capacity for the next build.
    myBoxes.clear();
}

bool UIHitIndex::appendCell(int iCell, SCandidates& rOut) const
{
    const int iBegin = myCellStarts[static_cast<size_t>(iCell)];
    const int iEnd = myCellStarts[static_cast<size_t>(iCell) + 1];
    if(rOut.myCount + (iEnd - iBegin) > MaxCandidates)
        return false;
    for(int i = iBegin; i < iEnd; i++)
        rOut.myItems[rOut.myCount++] = myCellItems[static_cast<size_t>(i)];
    return true;
}

bool UIHitIndex::query(float fX, float fY, float fTolerance, SCandidates& rOut) const
{
    rOut.myCount = 0;
    if(!std::isfinite(fX) || !std::isfinite(fY) || !std::isfinite(fTolerance))
        return false;
    if(myAlwaysTested.size() > static_cast<size_t>(MaxCandidates))
        return false;
    for(int iItem : myAlwaysTested)
        rOut.myItems[rOut.myCount++] = iItem;
    int iSources = rOut.myCount > 0 ? 1 : 0;
    if(myColumns > 0 && fX + fTolerance >= myMinX && fX - fTolerance <= myMaxX && fY + fTolerance >= myMinY && fY - fTolerance <= myMaxY)
    {
        const int iFirstRow = cellRow(fY - fTolerance);
        const int iLastRow = cellRow(fY + fTolerance);
        const int iFirstColumn = cellColumn(fX - fTolerance);
        const int iLastColumn = cellColumn(fX + fTolerance);
        // A tolerance wider than a few cells: the grid no longer narrows much.
        if((iLastRow - iFirstRow + 1) * (iLastColumn - iFirstColumn + 1) > 4)
            return false;
        for(int iRow = iFirstRow; iRow <= iLastRow; iRow++)
            for(int iColumn = iFirstColumn; iColumn <= iLastColumn; iColumn++)
            {
                if(!appendCell(iRow * myColumns + iColumn, rOut))
                    return false;
                iSources++;
            }
    }
    if(iSources > 1)
    {
        std::sort(rOut.myItems, rOut.myItems + rOut.myCount);
        rOut.myCount = static_cast<int>(std::unique(rOut.myItems, rOut.myItems + rOut.myCount) - rOut.myItems);
    }
    theAnsweredQueries.fetch_add(1, std::memory_order_relaxed);
    return true;
}

} // namespace VeltoUI

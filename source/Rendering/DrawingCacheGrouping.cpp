// The drawing cache's grouping: runs of one state brought next to each
// other where nothing drawn between them shares a pixel with them, so that
// they take fewer draw calls with the same pixels.

#include "Rendering/DrawingCache.h"

#include "DrawingCacheParts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace VeltoUI
{

void DrawingCache::groupDisjointRuns(SVertexInfo* pVertices)
{
    // Whole runs first: cheap, and enough where runs of one state are
    // interrupted by others drawn elsewhere. A long run spans much of the
    // window, though, so that anything drawn after it seems to overlap it;
    // when that leaves many calls, its quads are placed one by one.
    myPieces = myDrawRuns;
    if(placeRuns(myPieces, pVertices) <= PieceGroupingThreshold)
    {
        myDrawRuns.swap(myPieces);
        takeWhiteTexels(pVertices);
        return;
    }
    myPieces.clear();
    for(const SDrawRun& rRun : myDrawRuns)
    {
        // Quads (or triangles) of a run, each a piece of the run's state.
        const int iStep = rRun.myIsDeepPass || rRun.myCount <= 6 ? 0 : rRun.myCount % 6 == 0 ? 6 : rRun.myCount % 3 == 0 ? 3 : 0;
        if(iStep == 0)
        {
            myPieces.push_back(rRun);
            continue;
        }
        for(int iAt = 0; iAt < rRun.myCount; iAt += iStep)
        {
            SDrawRun& rPiece = myPieces.emplace_back(rRun);
            rPiece.myFirst = rRun.myFirst + iAt;
            rPiece.myCount = iStep;
        }
    }
    placeRuns(myPieces, pVertices);
    myDrawRuns.swap(myPieces);
    takeWhiteTexels(pVertices);
}

void DrawingCache::takeWhiteTexels(SVertexInfo* pVertices)
{
    const auto& rTexels = drawingCacheWhiteTexels();
    for(SDrawRun& rRun : myDrawRuns)
    {
        if(!rRun.myIsMoved)
            continue;
        rRun.myIsMoved = false;
        float fU = 0.5f;
        float fV = 0.5f;
        if(rRun.myTexture != SolidTexture)
        {
            auto it = rTexels.find(rRun.myTexture);
            if(it == rTexels.end())
                continue;
            fU = it->second.first;
            fV = it->second.second;
        }
        for(int v = rRun.myFirst; v < rRun.myFirst + rRun.myCount; v++)
        {
            pVertices[v].u = fU;
            pVertices[v].v = fV;
        }
    }
}

int DrawingCache::placeRuns(std::vector<SDrawRun>& rRuns, const SVertexInfo* pVertices)
{
    // Runs that share no pixel may be drawn in either order. Each run goes
    // into the earliest group of its state (texture, blend mode) that lies
    // at or after every group already holding something the run overlaps;
    // without one it opens a group of its own at the end. A grid over the
    // area keeps, per cell, the latest group place that touches it, so the
    // bound is the largest place among the run's cells. A run marks every
    // cell from the one holding its box's left (top) edge to the one
    // holding its right (bottom) edge: a triangle lights only pixels whose
    // centre it covers, and those all lie in these cells, so that runs
    // meeting at an edge count as overlapping while runs a pixel apart do
    // not (cells start at whole pixels). Deep passes are fences: nothing
    // moves across them. Returns the number of groups; the runs end up
    // sorted by group, in submission order within one.
    const size_t iRuns = rRuns.size();
    myRunBoxes.resize(iRuns);
    float fMinX = 0.0f;
    float fMinY = 0.0f;
    float fMaxX = 0.0f;
    float fMaxY = 0.0f;
    bool bAny = false;
    double dArea = 0.0;
    for(size_t i = 0; i < iRuns; i++)
    {
        const SDrawRun& rRun = rRuns[i];
        SRunBox& rBox = myRunBoxes[i];
        rBox = SRunBox{};
        for(int v = rRun.myFirst; v < rRun.myFirst + rRun.myCount; v++)
        {
            // NaN positions draw nothing, wherever they are ordered; infinite
            // or huge ones are held to a range that still spans the window,
            // so that the grid's cells stay finite.
            if(!(pVertices[v].x == pVertices[v].x) || !(pVertices[v].y == pVertices[v].y))
                continue;
            const float fX = std::clamp(pVertices[v].x, -1.0e6f, 1.0e6f);
            const float fY = std::clamp(pVertices[v].y, -1.0e6f, 1.0e6f);
            rBox.myLeft = std::min(rBox.myLeft, fX);
            rBox.myTop = std::min(rBox.myTop, fY);
            rBox.myRight = std::max(rBox.myRight, fX);
            rBox.myBottom = std::max(rBox.myBottom, fY);
        }
        if(rBox.myLeft > rBox.myRight)
            continue;
        dArea += (static_cast<double>(rBox.myRight) - rBox.myLeft + 1.0) * (static_cast<double>(rBox.myBottom) - rBox.myTop + 1.0);
        fMinX = bAny ? std::min(fMinX, rBox.myLeft) : rBox.myLeft;
        fMinY = bAny ? std::min(fMinY, rBox.myTop) : rBox.myTop;
        fMaxX = bAny ? std::max(fMaxX, rBox.myRight) : rBox.myRight;
        fMaxY = bAny ? std::max(fMaxY, rBox.myBottom) : rBox.myBottom;
        bAny = true;
    }
    if(!bAny)
        return static_cast<int>(iRuns);
    // Cells of a pixel or more, at most 1024 in each direction: fine enough
    // to tell apart buttons a pixel or two apart. Where the runs cover much
    // area (many large, overlapping runs) the cells grow, so that the runs
    // touch about a million cells in all.
    constexpr int iMaxCells = 1024;
    fMinX = std::floor(fMinX);
    fMinY = std::floor(fMinY);
    const float fByArea = static_cast<float>(std::sqrt(dArea / 1048576.0));
    const float fCellW = std::max({ 1.0f, fByArea, (fMaxX - fMinX + 1.0f) / static_cast<float>(iMaxCells) });
    const float fCellH = std::max({ 1.0f, fByArea, (fMaxY - fMinY + 1.0f) / static_cast<float>(iMaxCells) });
    const int iColumns = std::min(iMaxCells, static_cast<int>((fMaxX - fMinX + 1.0f) / fCellW) + 1);
    const int iRows = std::min(iMaxCells, static_cast<int>((fMaxY - fMinY + 1.0f) / fCellH) + 1);
    myGroupGrid.assign(static_cast<size_t>(iColumns) * static_cast<size_t>(iRows), -1);
    auto cellOf = [](float fValue, float fOrigin, float fCell, int iCount) {
        const float fIndex = (fValue - fOrigin) / fCell;
        return fIndex <= 0.0f ? 0 : std::min(iCount - 1, static_cast<int>(fIndex));
    };

    // The places of each state's groups, in increasing order.
    std::unordered_map<uint64_t, std::vector<int>>& rGroups = myGroups;
    // Entries stay between frames (their vectors keep their room) unless
    // textures come and go in such numbers that they pile up.
    if(rGroups.size() > 256)
        rGroups.clear();
    for(auto& rEntry : rGroups)
        rEntry.second.clear();
    mySolidStates.clear();
    const auto& rTexels = drawingCacheWhiteTexels();
    // A state: clip, texture and blend mode in one number (runs under
    // different clips never share a call).
    auto stateOf = [](unsigned int iTexture, BlendModeType eBlendMode, int iClip) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(iClip) & 0xffffffu) << 40) | (static_cast<uint64_t>(iTexture) << 8) |
               static_cast<uint64_t>(eBlendMode & 0xff);
    };
    constexpr uint64_t iTextureBits = 0xffffffffull << 8;
    auto canHoldSolids = [&](unsigned int iTexture) { return iTexture == SolidTexture || rTexels.count(iTexture) > 0; };
    // A solid run may join the earliest fitting group of any state that has
    // a white texel (its vertices take that texel later).
    auto moveSolid = [](SDrawRun& rRun, uint64_t iState) {
        rRun.myTexture = static_cast<unsigned int>((iState & iTextureBits) >> 8);
        rRun.myIsMoved = true;
    };
    int iNextPlace = 0;
    int iFence = 0;
    int iLastPlace = -1;
    bool bMoved = false;
    for(size_t i = 0; i < iRuns; i++)
    {
        SDrawRun& rRun = rRuns[i];
        if(rRun.myIsDeepPass)
        {
            // Everything before the pass stays before it.
            rRun.myPlace = iNextPlace++;
            iFence = iNextPlace;
            iLastPlace = rRun.myPlace;
            for(auto& rEntry : rGroups)
                rEntry.second.clear();
            mySolidStates.clear();
            continue;
        }
        const SRunBox& rBox = myRunBoxes[i];
        int iC0 = 0;
        int iC1 = -1;
        int iR0 = 0;
        int iR1 = -1;
        int iLatest = iFence - 1;
        if(rBox.myLeft <= rBox.myRight)
        {
            iC0 = cellOf(rBox.myLeft, fMinX, fCellW, iColumns);
            iC1 = cellOf(rBox.myRight, fMinX, fCellW, iColumns);
            iR0 = cellOf(rBox.myTop, fMinY, fCellH, iRows);
            iR1 = cellOf(rBox.myBottom, fMinY, fCellH, iRows);
            for(int r = iR0; r <= iR1; r++)
                for(int c = iC0; c <= iC1; c++)
                    iLatest = std::max(iLatest, myGroupGrid[static_cast<size_t>(r * iColumns + c)]);
        }
        // The earliest group of the run's state at or after that place (of
        // any state with a white texel for a solid run).
        const uint64_t iState = stateOf(rRun.myTexture, rRun.myBlendMode, rRun.myClip);
        int iFound = -1;
        uint64_t iFoundState = iState;
        auto earliest = [&](uint64_t iCandidate) {
            auto itGroups = rGroups.find(iCandidate);
            if(itGroups == rGroups.end())
                return;
            auto itPlace = std::lower_bound(itGroups->second.begin(), itGroups->second.end(), iLatest);
            if(itPlace != itGroups->second.end() && (iFound < 0 || *itPlace < iFound))
            {
                iFound = *itPlace;
                iFoundState = iCandidate;
            }
        };
        earliest(iState);
        if(rRun.myIsSolid)
            for(uint64_t iCandidate : mySolidStates)
                if(((iCandidate ^ iState) & ~iTextureBits) == 0)
                    earliest(iCandidate);
        if(iFound >= 0)
        {
            rRun.myPlace = iFound;
            if(iFoundState != iState)
                moveSolid(rRun, iFoundState);
        }
        else
        {
            rRun.myPlace = iNextPlace++;
            std::vector<int>& rPlaces = rGroups[iState];
            if(rPlaces.empty() && canHoldSolids(rRun.myTexture))
                mySolidStates.push_back(iState);
            rPlaces.push_back(rRun.myPlace);
        }
        bMoved = bMoved || rRun.myPlace < iLastPlace;
        iLastPlace = std::max(iLastPlace, rRun.myPlace);
        for(int r = iR0; r <= iR1; r++)
            for(int c = iC0; c <= iC1; c++)
            {
                int& rCell = myGroupGrid[static_cast<size_t>(r * iColumns + c)];
                rCell = std::max(rCell, rRun.myPlace);
            }
    }
    if(bMoved)
        std::stable_sort(rRuns.begin(), rRuns.end(), [](const SDrawRun& rA, const SDrawRun& rB) { return rA.myPlace < rB.myPlace; });
    return iNextPlace;
}

} // namespace VeltoUI

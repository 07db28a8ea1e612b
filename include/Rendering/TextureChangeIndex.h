#pragma once
// The texture changes since a kept frame, grouped by texture and placed in a
// grid over each texture's coordinates, so that telling whether a triangle
// samples a changed texel costs about as much with thousands of changes as
// with a few: a window not drawn while many texts were cached into free
// slots of its atlas pages would otherwise test each of its triangles
// against each change.
//
// The answer is exactly that of testing the triangle against every change
// of its texture: the coordinate boxes overlap, edges included; a triangle
// whose coordinates are not all finite reaches every change of its texture,
// and a change whose coordinates are not numbers reaches every triangle of
// its texture. The grid only passes over changes that cannot overlap: a
// change is held in every cell its box reaches, and cells are found by one
// monotone function of the coordinate, so a change and a triangle that
// overlap share a cell. Only a flood of large changes (MaxCellEntries) is
// answered with more: their texture counts as changed all over.
//
// Render thread; the retained frame keeps one as scratch.

#include "Rendering/GraphicsUtils.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace VeltoUI
{

class TextureChangeIndex
{
public:
    // A texture with more changes than this gets a grid; fewer are tested
    // one by one.
    static constexpr int MaxListedChanges = 8;
    // The most cells a side of a texture's grid has.
    static constexpr int MaxGridSide = 64;
    // The most places the changes may take in the grids, all textures
    // together. Beyond, the textures whose changes would take the most
    // (many large changes) are taken as changed all over: more is redrawn,
    // never less.
    static constexpr size_t MaxCellEntries = size_t{ 1 } << 19;

    // Indexes the changes; false when one cannot be placed (a change of a
    // texture not named, 0, which may be any).
    bool build(const std::vector<GraphicsUtils::STextureChange>& rChanges);
    // The texture's changes, for reaches(); -1 when none changed.
    int findTexture(unsigned int iTexture)
    {
        if(myLastTexture < myTextures.size() && myTextures[myLastTexture].myTexture == iTexture)
            return static_cast<int>(myLastTexture);
        return findTextureFromScratch(iTexture);
    }
    // Whether a triangle drawn with the texture (findTexture), whose texture
    // coordinates reach the box, samples a texel changed.
    bool reaches(int iTexture, float fLeft, float fTop, float fRight, float fBottom)
    {
        const STexture& rTexture = myTextures[static_cast<size_t>(iTexture)];
        if(rTexture.mySide > 0 || rTexture.myIsWhole || !(std::isfinite(fLeft) && std::isfinite(fTop) && std::isfinite(fRight) &&
                                                          std::isfinite(fBottom)))
            return reachesInGrid(rTexture, fLeft, fTop, fRight, fBottom);
        // A few changes, tested one by one.
        const SBox* pBoxes = myBoxes.data() + rTexture.myFirstBox;
        for(size_t b = 0; b < rTexture.myBoxCount; b++)
            if(overlaps(pBoxes[b], fLeft, fTop, fRight, fBottom))
            {
                myWork += static_cast<long long>(b + 2);
                return true;
            }
        myWork += static_cast<long long>(rTexture.myBoxCount + 1);
        return false;
    }
    // The steps taken since build(), building included: places the changes
    // took in the grids, changes tested against a triangle, cells and
    // textures looked into.
    long long getWork() const { return myWork; }

private:
    struct SBox
    {
        float myLeft = 0.0f;
        float myTop = 0.0f;
        float myRight = 0.0f;
        float myBottom = 0.0f;
    };

    struct STexture
    {
        unsigned int myTexture = 0;
        // A change reaches every coordinate.
        bool myIsWhole = false;
        // Its changes in myBoxes; those with a left above the right (or a
        // top below the bottom), which no grid can place, come last and are
        // tested one by one.
        size_t myFirstBox = 0;
        size_t myBoxCount = 0;
        size_t myInvertedCount = 0;
        // Cells a side of its grid; 0: no grid, the changes are tested one
        // by one.
        int mySide = 0;
        // Its cells' first entries in myCellStarts (mySide^2 + 1 of them)
        // and its summed-area table in mySums ((mySide + 1)^2).
        size_t myFirstCell = 0;
        size_t myFirstSum = 0;
    };

    // The cell of a coordinate on a side of iSide cells: monotone, the
    // cells at the ends taking everything beyond them.
    static int cellOf(float fValue, int iSide);
    static bool overlaps(const SBox& rBox, float fLeft, float fTop, float fRight, float fBottom)
    {
        return fLeft <= rBox.myRight && rBox.myLeft <= fRight && fTop <= rBox.myBottom && rBox.myTop <= fBottom;
    }
    // reaches() for a texture with a grid or a change of all of it, or a
    // triangle whose coordinates are not all finite.
    bool reachesInGrid(const STexture& rTexture, float fLeft, float fTop, float fRight, float fBottom);
    // How many places the texture's changes hold in cells [iLeft, iRight] x
    // [iTop, iBottom] (inclusive).
    int countIn(const STexture& rTexture, int iLeft, int iTop, int iRight, int iBottom) const;
    // Whether a change held in the cell overlaps the box.
    bool cellReaches(const STexture& rTexture, int iX, int iY, float fLeft, float fTop, float fRight, float fBottom);
    void buildGrid(STexture& rTexture);
    int findTextureFromScratch(unsigned int iTexture);

    std::vector<STexture> myTextures;
    std::vector<SBox> myBoxes;
    std::vector<int> myCellStarts;
    std::vector<int> myCellBoxes;
    std::vector<int> mySums;
    // Scratch of build(): the changes by texture, and the places each
    // texture's grid would take.
    std::vector<std::pair<unsigned int, SBox>> mySorted;
    std::vector<std::pair<size_t, size_t>> myEntryCounts;
    // The texture findTexture() found last, an index into myTextures;
    // triangles come in runs of one texture.
    size_t myLastTexture = 0;
    long long myWork = 0;
};

} // namespace VeltoUI

#pragma once
// A filter for hit tests over many items (the children of an element, the
// elements of a plane's stage): a uniform grid of the items' boxes that
// answers, for a point, the items whose box may hold it. It never decides a
// hit: the caller runs its usual per-item test over the candidates, in its
// usual order, so every answer is the one the plain scan over all items
// gives.
//
// Exactness rests on three rules:
// - an item goes into the grid only while its box cannot change without
//   something this index hears of (see UIElement::getSettledPlacement);
//   every other item (animating, shaking, not placed yet, or a type whose
//   hit area is not its box) is a candidate for every point;
// - boxes are widened by a margin, and the point by a tolerance, that cover
//   the rounding of the plain test's own arithmetic;
// - the index is current only while nothing it was built from changed:
//   noteGeometryChanged is called wherever an element's cached position,
//   scale, box, show progress or visibility is reset or set, and the index
//   also compares the resource tree's change count (children added,
//   removed, moved) and the item count. Anything else the owner depends on
//   it passes as two keys (the window size of a plane's stage).
//
// Threads: used under the application's global lock, like the elements.

#include <atomic>
#include <vector>

namespace VeltoUI
{

class UIHitIndex
{
public:
    // Candidates of one query, ascending item order. More than this many and
    // the query gives up: the caller scans all items.
    static constexpr int MaxCandidates = 128;
    struct SCandidates
    {
        int myCount = 0;
        int myItems[MaxCandidates];
    };

    // Something that may move, resize or show an element, or reorder a
    // child list, changed somewhere: every index builds again before its
    // next answer.
    static void noteGeometryChanged() { theGeneration.fetch_add(1, std::memory_order_relaxed); }
    static unsigned getGeneration() { return theGeneration.load(std::memory_order_relaxed); }

    // Hit tests scan every item, as before indexes existed (differential
    // tests and the benchmark compare both ways).
    static void setIsPlainScanForced(bool bForced) { theIsPlainScanForced = bForced; }
    static bool getIsPlainScanForced() { return theIsPlainScanForced; }
    // Item lists shorter than this are scanned plainly (scanning a few items
    // costs less than keeping an index). Tests lower it to index everything.
    static void setMinIndexedItems(int iCount) { theMinIndexedItems = iCount < 1 ? 1 : iCount; }
    static int getMinIndexedItems() { return theMinIndexedItems; }
    static constexpr int DefaultMinIndexedItems = 32;

    // Queries answered from an index since the program started (tests and
    // benchmarks check that the indexed path ran).
    static unsigned getAnsweredQueryCount() { return theAnsweredQueries.load(std::memory_order_relaxed); }

    // Built from the current state of everything the index depends on, for
    // iItemCount items and the owner's two keys.
    bool getIsCurrent(int iItemCount, float fKeyA, float fKeyB) const;

    // Building: begin, then each item once in ascending order (a box or a
    // mark that it is always a candidate; items given neither are never
    // candidates), then finish.
    void beginBuild(int iItemCount, float fKeyA, float fKeyB);
    void addBox(int iItem, float fLeft, float fTop, float fRight, float fBottom);
    void addAlwaysTested(int iItem);
    void finishBuild();

    // The items that may be hit at (fX, fY) give or take fTolerance. False
    // when the point is not a number or there are more candidates than
    // SCandidates holds: the caller then scans all items.
    bool query(float fX, float fY, float fTolerance, SCandidates& rOut) const;

    // The margin added around a box with these edges (rounding of the plain
    // test's arithmetic at that magnitude).
    static float marginFor(float fLeft, float fTop, float fRight, float fBottom);
    // What rounding may move a box edge or a query point computed from
    // values of this magnitude: a share of it, plus a little. Boxes get it as
    // their margin, queries as their tolerance.
    static float toleranceAt(float fMagnitude);

private:
    struct SBox
    {
        int myItem;
        float myLeft;
        float myTop;
        float myRight;
        float myBottom;
    };

    int cellColumn(float fX) const;
    int cellRow(float fY) const;
    bool appendCell(int iCell, SCandidates& rOut) const;

    unsigned myGeneration = 0;
    unsigned myTreeChanges = 0;
    int myItemCount = -1;
    float myKeyA = 0.0f;
    float myKeyB = 0.0f;
    bool myIsBuilt = false;

    std::vector<SBox> myBoxes;
    // Ascending.
    std::vector<int> myAlwaysTested;
    // The grid over the boxes' bounds: myCellStarts[c] to myCellStarts[c + 1]
    // index myCellItems, ascending items within a cell.
    float myMinX = 0.0f;
    float myMinY = 0.0f;
    float myMaxX = 0.0f;
    float myMaxY = 0.0f;
    float myColumnsPerUnit = 0.0f;
    float myRowsPerUnit = 0.0f;
    int myColumns = 0;
    int myRows = 0;
    std::vector<int> myCellStarts;
    std::vector<int> myCellItems;

    static inline std::atomic<unsigned> theGeneration{ 0 };
    static inline std::atomic<unsigned> theAnsweredQueries{ 0 };
    static inline bool theIsPlainScanForced = false;
    static inline int theMinIndexedItems = DefaultMinIndexedItems;
};

} // namespace VeltoUI

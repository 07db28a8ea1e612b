#pragma once
// A grid of recently used colours, newest first (element type
// "recentColorsPalette"). Cells are 9 units square with 1 unit between
// them, filled row by row; the palette holds as many whole cells as fit its
// box (at least one row and one column). Each cell shows its colour, and
// every cell, filled or not, gets the PropertyObjThirdAnim image as a
// nine-slice frame. A click on a filled cell makes its colour the clicked
// colour and sends "uiaColorSwatchClicked" up the parent chain; a click on
// an empty cell sends nothing. Colours beyond the cell count are kept but
// not drawn.

#include <vector>

#include "StandardUI/SIndexedColor.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

struct SColorList;

class UIRecentColorsPalette : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIRecentColorsPalette)
    UIRecentColorsPalette() = default;
    explicit UIRecentColorsPalette(UIPlane* pPlane);
    ~UIRecentColorsPalette() override;

    // The constructor the allocator registers for "recentColorsPalette".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    int getElemType() const override;
    void onPreRenderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void updateOwnData(SUpdateInfo& rInfo) override;
    void onSizeChanged() override;

    // Replaces the colours with those of the set, largest index first; a
    // null set leaves none.
    void setRecentColors(const IndexedColorSet* pColors);
    // The list's colours in its order (the first entry is the newest); a null
    // list leaves none.
    void setRecentColors(const SColorList* pList);
    void recomputeNumMaxColors();
    // The cell's rectangle inside an area laid out from its top-left corner.
    void getColorScreenPosition(int iIndex, const VeltoCore::TRect2D<float>& rArea, VeltoCore::TRect2D<float>& rOut) const;
    // The first cell whose rectangle holds the window point (edges
    // included), -1 for none.
    int getIndexFromScreenPosition(const VeltoCore::SVector2D& svPoint);
    // The sort order of setRecentColors: true when a is newer than b.
    static bool compareIndexedColors(const SIndexedColor& rA, const SIndexedColor& rB);

    int getNumMaxColors() const { return myNumMaxColors; }
    const std::vector<Color>& getColors() const { return myColors; }
    const Color& getClickedColor() const { return myClickedColor; }

private:
    static int getNumColumnsFor(float fWidth);

    std::vector<Color> myColors;
    int myNumMaxColors = 0;
    Color myClickedColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace VeltoUI

/*
 * Shows recent colors as a grid of swatches. The colors come either from an indexed set, ordered
 * by descending index, or from a color list in its own order. The number of cells that fit the
 * global rectangle is recomputed on each update and size change. Drawing and hit tests share the
 * cell layout from getColorScreenPosition. Releasing a touch on a filled cell stores that color
 * and sends the action "uiaColorSwatchClicked" up the parent chain.
 */
#include "StandardUI/UIRecentColorsPalette.h"

#include <algorithm>
#include <string>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Basic/SColorList.h"
#include "Rendering/DrawingCache.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
float recentCellSize()
{
    // Cell size is 9 units and the gap 1 unit, both converted to pixels by screen density.
    return VeltoCore::upToScreen(9);
}
float recentCellGap()
{
    return VeltoCore::upToScreen(1);
}
} // namespace

UIRecentColorsPalette::UIRecentColorsPalette(UIPlane* pPlane) : UIElement(pPlane)
{
    UIRecentColorsPalette::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIRecentColorsPalette::~UIRecentColorsPalette() = default;

UIElement* UIRecentColorsPalette::allocateSelf(UIPlane* pPlane)
{
    return new UIRecentColorsPalette(pPlane);
}

void UIRecentColorsPalette::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myColors.clear();
    myNumMaxColors = 0;
    // The clicked color is opaque black until a swatch is released on.
    myClickedColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
}

int UIRecentColorsPalette::getElemType() const
{
    return UiElemRecentColorsPalette;
}

bool UIRecentColorsPalette::compareIndexedColors(const SIndexedColor& rA, const SIndexedColor& rB)
{
    // Sorts by descending index; stable_sort keeps the set's order for entries with equal indices.
    return rA.myIndex > rB.myIndex;
}

void UIRecentColorsPalette::setRecentColors(const IndexedColorSet* pColors)
{
    myColors.clear();
    if(!pColors)
        return;
    // The entries are copied into a vector so they can be sorted by index.
    std::vector<SIndexedColor> vecSorted(pColors->begin(), pColors->end());
    std::stable_sort(vecSorted.begin(), vecSorted.end(), &UIRecentColorsPalette::compareIndexedColors);
    for(const SIndexedColor& rEntry : vecSorted)
        myColors.push_back(rEntry.myColor);
}

void UIRecentColorsPalette::setRecentColors(const SColorList* pList)
{
    myColors.clear();
    if(!pList)
        return;
    for(const SColorListEntry& rEntry : pList->myEntries)
        myColors.push_back(rEntry.myColor);
}

// --- Layout -----------------------------------------------------------------------------

int UIRecentColorsPalette::getNumColumnsFor(float fWidth)
{
    // Columns are the whole number of cell-plus-gap pitches that fit, at least 1. Example: a 10 px
    // pitch and a 95 px width give 9 columns.
    return std::max(1, static_cast<int>(fWidth / (recentCellSize() + recentCellGap())));
}

void UIRecentColorsPalette::recomputeNumMaxColors()
{
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    int iColumns = getNumColumnsFor(rcGlobal.width);
    // The row pitch is a whole number of pixels.
    int iRowPitch = static_cast<int>(recentCellSize() + recentCellGap());
    // Rows are at least 1, and exactly 1 if the truncated pitch is 0. Example: height 35 with
    // pitch 10 gives 3 rows, so 9 columns make 27 cells.
    int iRows = iRowPitch > 0 ? std::max(1, static_cast<int>(rcGlobal.height / static_cast<float>(iRowPitch))) : 1;
    // This cell count bounds both drawing and hit tests and may exceed the number of colors. The
    // extra cells get only the frame.
    myNumMaxColors = iColumns * iRows;
}

void UIRecentColorsPalette::getColorScreenPosition(int iIndex, const VeltoCore::TRect2D<float>& rArea, VeltoCore::TRect2D<float>& rOut) const
{
    int iColumns = getNumColumnsFor(rArea.width);
    float fPitch = recentCellGap() + recentCellSize();
    // Cells fill each row left to right. Example: with 9 columns, index 11 is at column 2, row 1.
    // Placement uses the unrounded pitch, while the row count uses the truncated one.
    rOut = VeltoCore::TRect2D<float>(rArea.x + static_cast<float>(iIndex % iColumns) * fPitch,
                                     rArea.y + static_cast<float>(iIndex / iColumns) * fPitch, recentCellSize(), recentCellSize());
}

int UIRecentColorsPalette::getIndexFromScreenPosition(const VeltoCore::SVector2D& svPoint)
{
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    // A linear scan with inclusive edges; points in a gap or outside every cell give -1.
    for(int i = 0; i < myNumMaxColors; i++)
    {
        VeltoCore::TRect2D<float> rcCell;
        getColorScreenPosition(i, rcGlobal, rcCell);
        if(svPoint.x >= rcCell.x && svPoint.x <= rcCell.x + rcCell.width && svPoint.y >= rcCell.y && svPoint.y <= rcCell.y + rcCell.height)
            return i;
    }
    return -1;
}

void UIRecentColorsPalette::updateOwnData(SUpdateInfo& rInfo)
{
    UIElement::updateOwnData(rInfo);
    recomputeNumMaxColors();
}

void UIRecentColorsPalette::onSizeChanged()
{
    UIElement::onSizeChanged();
    recomputeNumMaxColors();
}

// --- Drawing and clicks -----------------------------------------------------------------

void UIRecentColorsPalette::onPreRenderChildren(const VeltoCore::SVector2D& /*svOrigin*/, float fOpacity, float /*fScale*/)
{
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    // With no third-anim property the frame name is empty and no frames are drawn.
    const char* pcsFrame = doesPropertyExist(PropertyObjThirdAnim) ? getStringProp(PropertyObjThirdAnim) : "";
    // Each swatch is inset half a unit on every side, so it sits inside its frame.
    float fInset = VeltoCore::upToScreen(0.5f);
    for(int i = 0; i < myNumMaxColors; i++)
    {
        VeltoCore::TRect2D<float> rcCell;
        getColorScreenPosition(i, rcGlobal, rcCell);
        if(i < static_cast<int>(myColors.size()))
        {
            const Color& rColor = myColors[static_cast<size_t>(i)];
            // The stored color's alpha is replaced by the current opacity.
            pCache->addRectangle(rcCell.x + fInset, rcCell.y + fInset, rcCell.width - 2.0f * fInset, rcCell.height - 2.0f * fInset,
                                 Color(rColor.r, rColor.g, rColor.b, fOpacity), -1.0f);
        }
        if(pcsFrame[0])
            pCache->addScalableButton(pcsFrame, rcCell, fOpacity, nullptr);
    }
}

void UIRecentColorsPalette::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    // Releases that end a drag and drop are ignored, and only the first touch is tested.
    if(!bEndedDragDrop && !vecTouches.empty())
    {
        int iIndex = getIndexFromScreenPosition(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y));
        // Cells past the number of stored colors give no click.
        if(iIndex >= 0 && iIndex < static_cast<int>(myColors.size()))
        {
            myClickedColor = myColors[static_cast<size_t>(iIndex)];
            std::string strAction("uiaColorSwatchClicked");
            handleActionUpParentChain(strAction, false, nullptr);
        }
    }
    // The base handler runs in every case, whether or not a swatch was hit.
    UIElement::onReleased(vecTouches, bEndedDragDrop);
}

} // namespace VeltoUI

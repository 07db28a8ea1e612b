// Where an element sits and how big it is: filling its parent less a padding,
// aligning against its parent (or the window) from its definition's values,
// the row layout a parent hands its children and the column layout that
// stacks them, popup placement next to an element or a point, the window
// rectangle and centre setters, the children's bounding box and the scroll
// range that follows from it.
//
// Every run of adjustToScreen starts again from the definition's values, so
// laying out twice for the same window size gives the same result; a row
// reads its children's widths from their definitions for the same reason
// (their own PropertyWidth holds the width the row gave them last time).
//
// Sections: adjusting to the screen; row and column layout; popups; window
// rectangle, centre and bounding box; scrolling; refreshing everything.

#include <algorithm>
#include "UI/UIElement.h"

#include <cfloat>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "StandardUI/UISliderElement.h"
#include "UI/AlignmentWords.h"
#include "UI/LinkedToSelfElemIterator.h"
#include "UI/UIPlane.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// The value of a property of the definition (the element itself when it has
// none), 0 when absent.
float layoutDefinitionValue(const VeltoCore::TResourceItem<int, int>* pDefinition, int iPropertyId)
{
    return pDefinition ? pDefinition->getNumProp(iPropertyId) : 0.0f;
}

// The width a row child asks for: PropertyLayoutWidth when present and not 0,
// else its definition's PropertyWidth (its own when it has no definition).
float layoutRowChildWidth(UIElement* pChild)
{
    // A layout width of 0 counts as unset and falls through to the definition.
    if(pChild->doesPropertyExist(PropertyLayoutWidth) && pChild->getNumProp(PropertyLayoutWidth) != 0.0f)
        return pChild->getNumProp(PropertyLayoutWidth);
    const VeltoCore::TResourceItem<int, int>* pDefinition = pChild->getHasNoDefinition() ? nullptr : pChild->getOwnDefinition();
    if(pDefinition && pDefinition->doesPropertyExist(PropertyWidth))
        return pDefinition->getNumProp(PropertyWidth);
    return pChild->getNumProp(PropertyWidth);
}

// Moves a slide position property with the alignment: the definition's value
// plus the shift. A position only the element has (set by code) stays.
void layoutShiftSlidePosition(UIElement* pElement, const VeltoCore::TResourceItem<int, int>* pDefinition, int iPropertyId, float fShift)
{
    // Both the element and the definition must carry the property; otherwise nothing is written.
    if(!pElement->doesPropertyExist(iPropertyId) || !pDefinition || !pDefinition->doesPropertyExist(iPropertyId))
        return;
    pElement->setNumProp(iPropertyId, pDefinition->getNumProp(iPropertyId) + fShift);
}
} // namespace

// --- Adjusting to the screen --------------------------------------------------------------

void UIElement::adjustToScreen()
{
    Window* pWindow = getParentWindow();
    // Without a window the reference size is 0 by 0.
    VeltoCore::SVector2D svWindow(pWindow ? pWindow->getWidth() : 0.0f, pWindow ? pWindow->getHeight() : 0.0f);
    // An element marked as having no definition is not laid out, and its children are not adjusted
    // from here either.
    if(myHasNoDefinition)
        return;

    // Without a definition item the element's own values stand for it.
    Item* pOwnDefinition = getOwnDefinition();
    const Item* pDefinition = pOwnDefinition ? pOwnDefinition : this;
    float fDefW = layoutDefinitionValue(pDefinition, PropertyWidth);
    float fDefH = layoutDefinitionValue(pDefinition, PropertyHeight);
    float fDefX = layoutDefinitionValue(pDefinition, PropertyX);
    float fDefY = layoutDefinitionValue(pDefinition, PropertyY);
    UIElement* pParent = getParentElement();
    VeltoCore::SVector2D svReference = svWindow;
    // Fill and alignment are measured against the parent's box, or the window for a top-level
    // element.
    if(pParent)
        pParent->getBoxSize(svReference);

    bool bWritten = false;
    bool bSizeChanged = false;
    bool bTopFillX = false;
    bool bTopFillY = false;
    const float fFillXLess = getFillParentXLessPadding();
    const float fFillYLess = getFillParentYLessPadding();
    // A negative padding means no fill; example: a parent 300 wide with padding 10 gives a width
    // of 280.
    if(fFillXLess >= 0.0f)
    {
        setNumProp(PropertyWidth, svReference.x - 2.0f * fFillXLess);
        bWritten = bSizeChanged = true;
        // Fill on a top-level element turns alignment on for that axis even without PropertyAlign.
        bTopFillX = !pParent;
    }
    if(fFillYLess >= 0.0f)
    {
        setNumProp(PropertyHeight, svReference.y - 2.0f * fFillYLess);
        bWritten = bSizeChanged = true;
        bTopFillY = !pParent;
    }

    bool bHasAlign = doesPropertyExist(PropertyAlign);
    bool bIsCell = getElemType() == UiElemTableCell;
    // Table cells are never aligned here.
    if(!bIsCell && (bTopFillX || bTopFillY || bHasAlign))
    {
        HorAlignType eHor = HorAlignCenter;
        VertAlignType eVer = VertAlignCenter;
        bool bActiveX = bTopFillX;
        bool bActiveY = bTopFillY;
        if(bHasAlign)
        {
            // A missing word counts as one that is not in the table: centre.
            std::string strHor(getEnumPropCount(PropertyAlign) > 0 ? getEnumPropValue(PropertyAlign, 0) : "");
            std::string strVer(getEnumPropCount(PropertyAlign) > 1 ? getEnumPropValue(PropertyAlign, 1) : "");
            // The word __none__ turns alignment off on that axis unless top-level fill forces it
            // on.
            bActiveX = strHor != "__none__" || bTopFillX;
            bActiveY = strVer != "__none__" || bTopFillY;
            eHor = VeltoCore::mapStringToType(strHor.c_str(), g_pcsHorAlignWords, HorAlignCenter);
            eVer = VeltoCore::mapStringToType(strVer.c_str(), g_pcsVertAlignWords, VertAlignCenter);
        }
        // Positions fixed by column layout, setWindowRect or setCenter are left alone.
        if(bActiveX && !myIsPositionFixed)
        {
            float fX = fDefX;
            if(eHor == HorAlignLeft)
                fX = fDefX - svReference.x * 0.5f + fDefW * 0.5f;
            else if(eHor == HorAlignRight)
                fX = fDefX + svReference.x * 0.5f - fDefW * 0.5f;
            // The slide positions move by the same shift as the position, from their definition
            // values.
            float fShift = fX - fDefX;
            setNumProp(PropertyX, fX);
            layoutShiftSlidePosition(this, pDefinition, PropertyOffPosX, fShift);
            layoutShiftSlidePosition(this, pDefinition, PropertyOffOutPosX, fShift);
            bWritten = true;
        }
        if(bActiveY && !myIsPositionFixed)
        {
            float fY = fDefY;
            if(eVer == VertAlignTop)
                fY = fDefY - svReference.y * 0.5f + fDefH * 0.5f;
            else if(eVer == VertAlignBottom)
                fY = fDefY + svReference.y * 0.5f - fDefH * 0.5f;
            float fShift = fY - fDefY;
            setNumProp(PropertyY, fY);
            layoutShiftSlidePosition(this, pDefinition, PropertyOffPosY, fShift);
            layoutShiftSlidePosition(this, pDefinition, PropertyOffOutPosY, fShift);
            bWritten = true;
        }
    }

    SChildSizingInfo rowInfo;
    // A row child takes its width and centre from the parent's sizing info; a hidden child keeps
    // its values.
    if(pParent && pParent->myAutolayoutType == AutolayoutRow && pParent->getChildSpacingInfo(this, rowInfo) && !rowInfo.myIsHidden)
    {
        // Example: offset -200 and width 100 give a centre of -150, written to the position and
        // both slide positions.
        float fCenter = rowInfo.myOffset + rowInfo.myWidth * 0.5f;
        setNumProp(PropertyWidth, rowInfo.myWidth);
        setNumProp(PropertyX, fCenter);
        setNumProp(PropertyOffPosX, fCenter);
        setNumProp(PropertyOffOutPosX, fCenter);
        bWritten = bSizeChanged = true;
    }
    if(bWritten)
        resetEvalCache(true);

    ensureFlexibleWidthValid();
    myIsTextOffsetDirty = true;
    myIsImageOffsetDirty = true;
    // For a column, autoLayoutChildren adjusts the children itself, and the next line adjusts them
    // again.
    autoLayoutChildren();
    adjustChildrenToScreen();

    // The size callbacks run only when fill or row layout wrote a size, and after the children are
    // laid out, so the scroll range uses their current boxes.
    if(bSizeChanged)
    {
        onSizeChangedInternal();
        onSizeChanged();
    }

    // A popup anchors to its source again on each layout, by the stored id, with the stored side
    // and offset.
    if(doesPropertyExist(PropertyPopupSourceUiElement))
    {
        UIPlane* pPlane = getUIPlane();
        std::string strSource(getStringProp(PropertyPopupSourceUiElement));
        UIElement* pSource = pPlane ? pPlane->getElementByIdInternal(strSource.c_str(), true, false) : nullptr;
        if(pSource)
        {
            // An unknown side word maps to SideTop.
            SideType eSide = VeltoCore::mapStringToType(getStringProp(PropertyPopupPosition), g_pcsSideStrings, SideTop);
            positionAsPopupRelativeTo(pSource, eSide, getNumProp(PropertyPopupOffset), false);
        }
    }
}

void UIElement::adjustChildrenToScreen()
{
    // Row sizes are recomputed before each child reads them in its own adjustToScreen.
    if(myAutolayoutType == AutolayoutRow)
        recomputeChildSizes();
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->adjustToScreen();
}

// --- Row and column layout ------------------------------------------------------------------

void UIElement::invalidateSizingInfos()
{
    // Dropping the cache makes the next getChildSpacingInfo recompute it.
    if(myAutolayoutType == AutolayoutRow && myRare)
        myRare->myChildSizingInfos.reset();
}

void UIElement::recomputeChildSizes()
{
    std::unique_ptr<std::vector<SChildSizingInfo>>& pInfos = ensureRare().myChildSizingInfos;
    if(!pInfos)
        pInfos = std::make_unique<std::vector<SChildSizingInfo>>();
    std::vector<SChildSizingInfo>& rInfos = *pInfos;
    rInfos.clear();
    VeltoCore::SVector2D svGlobal;
    float fScale = 1.0f;
    // The row width is the box width times the global scale.
    getGlobalPosition(svGlobal, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fRowWidth = svBox.x * fScale;

    float fFixed = 0.0f;
    for(int i = 0; i < getNumChildren(); i++)
    {
        SChildSizingInfo info;
        UIElement* pChild = getChildElement(i);
        if(!pChild || !pChild->myIsVisible)
            info.myIsHidden = true;
        else
        {
            info.myWidth = layoutRowChildWidth(pChild);
            info.myMarginLeft = pChild->getNumProp(PropertyMarginLeft);
            info.myMarginRight = pChild->getNumProp(PropertyMarginRight);
            // Widths above 1 are fixed sizes; 1 or less are fractions of the space the fixed
            // children leave. Margins of fractional children are not part of the fixed total.
            if(info.myWidth > 1.0f)
                fFixed += info.myWidth + info.myMarginLeft + info.myMarginRight;
        }
        rInfos.push_back(info);
    }
    // Children are placed left to right starting at the row's left edge, in centred coordinates.
    float fCursor = -fRowWidth * 0.5f;
    for(SChildSizingInfo& rInfo : rInfos)
    {
        if(rInfo.myIsHidden)
            continue;
        if(rInfo.myWidth <= 1.0f)
            rInfo.myWidth *= fRowWidth - fFixed;
        rInfo.myOffset = fCursor + rInfo.myMarginLeft;
        fCursor += rInfo.myWidth + rInfo.myMarginLeft + rInfo.myMarginRight;
    }
}

bool UIElement::getChildSpacingInfo(UIElement* pChild, SChildSizingInfo& rOut)
{
    // The infos are computed lazily on first use.
    if(!myRare || !myRare->myChildSizingInfos)
        recomputeChildSizes();
    const std::vector<SChildSizingInfo>& rInfos = *myRare->myChildSizingInfos;
    // Info i belongs to child i, since recomputeChildSizes pushes one entry per child, hidden ones
    // included.
    for(int i = 0; i < getNumChildren() && i < static_cast<int>(rInfos.size()); i++)
    {
        if(getChild(i) != pChild)
            continue;
        rOut = rInfos[static_cast<size_t>(i)];
        return true;
    }
    return false;
}

void UIElement::autoLayoutChildren()
{
    // Only column layouts act here.
    if(myAutolayoutType != AutolayoutColumn)
        return;
    // Children are adjusted first so their box sizes are current when stacked.
    adjustChildrenToScreen();
    float fSpacing = getNumProp(PropertyLayoutVerticalSpacing);

    // Fit-to-children sums, for each visible child, its top margin, twice its margin, its height
    // and the spacing, so the spacing is also counted after the last child; the title bar height
    // is added.
    if(getBoolProp(PropertyFitHeightToChildren))
    {
        float fHeight = 0.0f;
        for(int i = 0; i < getNumChildren(); i++)
        {
            UIElement* pChild = getChildElement(i);
            if(!pChild || !pChild->myIsVisible)
                continue;
            // Nested columns are laid out first so their fitted heights are included.
            pChild->autoLayoutChildrenRecursive();
            VeltoCore::SVector2D svChild;
            pChild->getBoxSize(svChild);
            fHeight += pChild->getNumProp(PropertyMarginTop) + 2.0f * pChild->getNumProp(PropertyMargin) + svChild.y + fSpacing;
        }
        fHeight += static_cast<float>(getTitleBarHeight());
        // A total of 0 or less leaves the height unchanged.
        if(fHeight > 0.0f)
        {
            setNumProp(PropertyHeight, fHeight);
            resetEvalCache(true);
        }
    }

    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // Stacking starts one unit below the top edge.
    float fCursor = -svBox.y * 0.5f + VeltoCore::upToScreen(1.0f);
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild || !pChild->myIsVisible)
            continue;
        VeltoCore::SVector2D svChild;
        pChild->getBoxSize(svChild);
        // A child with neither a positive width nor a positive height takes no space and keeps its
        // position.
        if(svChild.x <= 0.0f && svChild.y <= 0.0f)
            continue;
        float fMargin = pChild->getNumProp(PropertyMargin);
        float fMarginTop = pChild->getNumProp(PropertyMarginTop);
        // Marking the child fixed stops its own alignment from moving it on later adjustToScreen
        // runs.
        pChild->myIsPositionFixed = true;
        // Example: a box 200 high starts the cursor at -100 plus one unit; a child 40 high with
        // margin 5 and top margin 0 is centred at cursor + 25, and the cursor then moves by 50
        // plus the spacing.
        float fCenterY = fCursor + fMargin + fMarginTop + svChild.y * 0.5f;
        if(fCenterY != FLT_MAX)
            pChild->setNumProp(PropertyY, fCenterY);
        pChild->resetEvalCache(true);
        fCursor += 2.0f * fMargin + svChild.y + fSpacing + fMarginTop;
    }
}

void UIElement::autoLayoutChildrenRecursive()
{
    // Children go first, so a column stacks children whose own columns are already laid out.
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->autoLayoutChildrenRecursive();
    autoLayoutChildren();
}

void UIElement::getChildrenMinDims(VeltoCore::SVector2D& rOut) const
{
    rOut = VeltoCore::SVector2D(0.0f, 0.0f);
    // The result is the largest minimum on each axis over all non-null children, hidden ones
    // included.
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        VeltoCore::SVector2D svMin;
        pChild->getMinDims(svMin);
        rOut.x = std::max(rOut.x, svMin.x);
        rOut.y = std::max(rOut.y, svMin.y);
    }
}

void UIElement::getChildrenMaxDims(VeltoCore::SVector2D& rOut) const
{
    rOut = VeltoCore::SVector2D(0.0f, 0.0f);
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        VeltoCore::SVector2D svMax;
        pChild->getMaxDims(svMax);
        // A maximum of 0 or less means no limit; the result is the smallest positive maximum on
        // each axis, or 0 when there is none.
        if(svMax.x > 0.0f && (rOut.x <= 0.0f || svMax.x < rOut.x))
            rOut.x = svMax.x;
        if(svMax.y > 0.0f && (rOut.y <= 0.0f || svMax.y < rOut.y))
            rOut.y = svMax.y;
    }
}

void UIElement::getMinDims(VeltoCore::SVector2D& rOut) const
{
    rOut = VeltoCore::SVector2D(getNumProp(PropertyMinWidth), getNumProp(PropertyMinHeight));
}

void UIElement::getMaxDims(VeltoCore::SVector2D& rOut) const
{
    rOut = VeltoCore::SVector2D(getNumProp(PropertyMaxWidth), getNumProp(PropertyMaxHeight));
}

// --- Popups ------------------------------------------------------------------------------------

void UIElement::positionAsPopupRelativeTo(UIElement* pSource, SideType eSide, float fOffset, bool bUpdateData)
{
    if(!pSource)
        return;
    VeltoCore::SVector2D svAnchor;
    pSource->getGlobalPosition(svAnchor, nullptr, nullptr);
    VeltoCore::SVector2D svAnchorSize;
    pSource->getBoxSize(svAnchorSize);
    std::string strSourceId(pSource->getId());
    // The source id and side word are stored so adjustToScreen can anchor the popup again.
    setStringProp(PropertyPopupSourceUiElement, strSourceId.c_str());
    // Only the stored word is mapped; the side itself goes to placement unchanged.
    setStringProp(PropertyPopupPosition, g_pcsSideStrings[eSide >= SideLeft && eSide <= SideCenter ? eSide : SideTop]);
    positionAsPopupRelativeToInternal(svAnchor, svAnchorSize, eSide, fOffset, false, bUpdateData);
}

void UIElement::positionAsPopupRelativeTo(const VeltoCore::SVector2D& svPoint, SideType eSide, float fOffset, bool bForceRight, bool bUpdateData)
{
    positionAsPopupRelativeToInternal(svPoint, VeltoCore::SVector2D(0.0f, 0.0f), eSide, fOffset, bForceRight, bUpdateData);
}

void UIElement::positionAsPopupRelativeToInternal(const VeltoCore::SVector2D& svAnchor, const VeltoCore::SVector2D& svAnchorSize, SideType eSide,
                                                  float fOffset, bool bForceRight, bool bUpdateData)
{
    // The default gap is 5 units, converted to pixels once.
    if(fOffset < 0.0f)
        fOffset = VeltoCore::upToScreen(5.0f);
    // The offset actually used is stored, so a later re-anchor in adjustToScreen repeats it.
    setNumProp(PropertyPopupOffset, fOffset);
    // Updating the data first lets the box size reflect the new content before placement.
    if(bUpdateData)
    {
        SUpdateInfo info;
        updateOwnData(info);
        updateChildDataRecursive(info);
        onPostUpdateChildData();
    }

    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fHalfW = svBox.x * 0.5f;
    float fHalfH = svBox.y * 0.5f;
    // The right-side x is computed up front because bForceRight uses it for every side.
    float fRightX = svAnchor.x + svAnchorSize.x * 0.5f + fHalfW + fOffset;
    float fX = 0.0f;
    float fY = 0.0f;
    switch(eSide)
    {
    case SideLeft:
        fX = svAnchor.x - svAnchorSize.x * 0.5f - fHalfW - fOffset;
        fY = svAnchor.y;
        break;
    case SideRight:
        fX = fRightX;
        fY = svAnchor.y;
        break;
    case SideTop:
        fX = svAnchor.x;
        fY = svAnchor.y - svAnchorSize.y * 0.5f - fHalfH - fOffset;
        break;
    case SideBottom:
        fX = svAnchor.x;
        fY = svAnchor.y + svAnchorSize.y * 0.5f + fHalfH + fOffset;
        break;
    // SideCenter and any other side leave x and y at 0 before clamping, unless bForceRight sets x.
    default:
        break;
    }
    if(bForceRight)
        fX = fRightX;

    // The popup may stand out 5 units past each edge of the window.
    Window* pWindow = getParentWindow();
    float fWinW = pWindow ? pWindow->getWidth() : 0.0f;
    float fWinH = pWindow ? pWindow->getHeight() : 0.0f;
    float fMargin = VeltoCore::upToScreen(-5.0f);
    // Example: if the margin converts to -5, a popup 100 wide at x 20 has its left edge at -30 <
    // -5, so x becomes 45.
    if(fX - fHalfW < fMargin)
        fX = fHalfW + fMargin;
    else if(fX + fHalfW >= fWinW - fMargin)
        fX = fWinW - fMargin - fHalfW;
    if(fY - fHalfH < fMargin)
        fY = fHalfH + fMargin;
    else if(fY + fHalfH >= fWinH - fMargin)
        fY = fWinH - fMargin - fHalfH;

    VeltoCore::SVector2D svGlobal;
    getGlobalPosition(svGlobal, nullptr, nullptr);
    // The global target becomes a property value by adding the difference between the current
    // property and the current global position.
    float fPropX = fX + getNumProp(PropertyX) - svGlobal.x;
    float fPropY = fY + getNumProp(PropertyY) - svGlobal.y;
    // A popup with a parent moves only along the axis of its side; a top-level one moves on both
    // axes.
    if(getParentElement())
    {
        if(eSide == SideTop || eSide == SideBottom)
            setNumProp(PropertyY, fPropY);
        else
            setNumProp(PropertyX, fPropX);
    }
    else
    {
        setNumProp(PropertyY, fPropY);
        setNumProp(PropertyX, fPropX);
    }
    resetEvalCache(true);
}

// --- Window rectangle, centre and bounding box -------------------------------------------------------

void UIElement::getWindowRect(VeltoCore::TRect2D<float>& rOut)
{
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    VeltoCore::SVector2D svLocal;
    getLocalPosition(svLocal, nullptr, nullptr);
    VeltoCore::SVector2D svParentBox;
    VeltoCore::SVector2D svParentScroll;
    if(UIElement* pParent = getParentElement())
    {
        pParent->getBoxSize(svParentBox);
        svParentScroll = pParent->myExtraScrollOffset;
    }
    // Turns the centred local position into a top-left rectangle in the parent's box, less the
    // parent's scroll offset; without a parent both are 0.
    rOut.x = svLocal.x - svParentScroll.x - svBox.x * 0.5f + svParentBox.x * 0.5f;
    rOut.y = svLocal.y - svParentScroll.y - svBox.y * 0.5f + svParentBox.y * 0.5f;
    rOut.width = svBox.x;
    rOut.height = svBox.y;
}

void UIElement::setWindowRect(const VeltoCore::TRect2D<float>& rRect)
{
    // Fixing the position keeps alignment in adjustToScreen from overriding the rectangle.
    myIsPositionFixed = true;
    VeltoCore::SVector2D svParentBox;
    if(IPlaneObject* pParent = dynamic_cast<IPlaneObject*>(getParent()))
        pParent->getBoxSize(svParentBox);
    VeltoCore::SVector2D svOldBox;
    getBoxSize(svOldBox);
    // Example: parent 400 wide, rectangle x 50 and width 100: centre 100 - 200 = -100.
    setNumProp(PropertyX, rRect.x + rRect.width * 0.5f - svParentBox.x * 0.5f);
    setNumProp(PropertyY, rRect.y + rRect.height * 0.5f - svParentBox.y * 0.5f);
    setNumProp(PropertyWidth, rRect.width);
    setNumProp(PropertyHeight, rRect.height);
    resetEvalCache(false);
    using VeltoCore::CheckedNumber;
    using VeltoCore::g_limScreenPixels;
    // Sizes are compared as whole screen pixels, so a sub-pixel change skips the children's
    // relayout; the size callbacks run either way.
    bool bWidthChanged = CheckedNumber::toInt(svOldBox.x, g_limScreenPixels) != CheckedNumber::toInt(rRect.width, g_limScreenPixels);
    bool bHeightChanged = CheckedNumber::toInt(svOldBox.y, g_limScreenPixels) != CheckedNumber::toInt(rRect.height, g_limScreenPixels);
    if(bWidthChanged || bHeightChanged)
    {
        autoLayoutChildren();
        adjustChildrenToScreen();
    }
    onSizeChangedInternal();
    onSizeChanged();
}

void UIElement::setCenter(float fX, float fY)
{
    myIsPositionFixed = true;
    // FLT_MAX leaves that axis unchanged.
    if(fX != FLT_MAX)
        setNumProp(PropertyX, fX);
    if(fY != FLT_MAX)
        setNumProp(PropertyY, fY);
    resetEvalCache(true);
}

void UIElement::getChildrenBBox(VeltoCore::TRect2D<float>& rOut)
{
    rOut = VeltoCore::TRect2D<float>(0.0f, 0.0f, 0.0f, 0.0f);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild || !pChild->myIsVisible)
            continue;
        VeltoCore::SVector2D svLocal;
        pChild->getLocalPosition(svLocal, nullptr, nullptr);
        VeltoCore::SVector2D svChildBox;
        pChild->getBoxSize(svChildBox);
        // Child centres are moved into top-left box coordinates and shifted by this element's
        // scroll offset.
        float fCenterX = svBox.x * 0.5f + svLocal.x - myExtraScrollOffset.x;
        float fCenterY = svBox.y * 0.5f + svLocal.y - myExtraScrollOffset.y;
        VeltoCore::TRect2D<float> rectChild(fCenterX - svChildBox.x * 0.5f, fCenterY - svChildBox.y * 0.5f, svChildBox.x, svChildBox.y);
        // The first visible child starts the box and later ones are merged in; since the test is
        // on width, a result still 0 wide is replaced by the next child.
        if(rOut.width == 0.0f)
            rOut = rectChild;
        else
            rOut.includeRect(rectChild);
    }
}

// --- Scrolling ------------------------------------------------------------------------------------------

float UIElement::getScrollPixelTolerance()
{
    return VeltoCore::upToScreen(6.0f);
}

UIElement* UIElement::getRelatedSlider(UIElement* pRoot)
{
    // Without a root, the search starts at the grandparent, or at the parent when there is no
    // grandparent.
    if(!pRoot)
    {
        UIElement* pParent = getParentElement();
        if(!pParent)
            return nullptr;
        UIElement* pGrandparent = pParent->getParentElement();
        pRoot = pGrandparent ? pGrandparent : pParent;
    }
    for(LinkedToSelfElemIterator it(pRoot, this); it.getItem(); it.next())
        if(it.getItem()->getElemType() == UiElemSlider)
            return it.getItem();
    return nullptr;
}

void UIElement::onSizeChangedInternal()
{
    if(!mySupportsAutoScrolling)
        return;
    auto* pSlider = dynamic_cast<UISliderElement*>(getRelatedSlider(nullptr));
    if(!pSlider)
        return;
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    VeltoCore::TRect2D<float> rectChildren;
    getChildrenBBox(rectChildren);
    // Example: a box 200 high with children spanning 350 enables the slider with a range of 0 to
    // 150.
    if(rectChildren.height > svBox.y)
    {
        pSlider->setIsEnabled(true);
        pSlider->setMinValue(0.0f);
        pSlider->setMaxValue(rectChildren.height - svBox.y);
    }
    else
    {
        // The minimum stays as it was.
        pSlider->setMaxValue(0.01f);
        pSlider->setIsEnabled(false);
    }
}

void UIElement::setExtraScrollOffset(float fX, float fY, bool bUpdateSlider)
{
    // Only vertical offsets of 0 or below are kept, and a positive y becomes 0; x is stored as
    // given.
    myExtraScrollOffset = VeltoCore::SVector2D(fX, fY < 0.0f ? fY : 0.0f);
    if(!bUpdateSlider)
        return;
    auto* pSlider = dynamic_cast<UISliderElement*>(getRelatedSlider(nullptr));
    if(!pSlider)
        return;
    const float fMax = pSlider->getMaxValue();
    // With a slider, y is also held at -max or above; example: max 150 and y -200 give -150, and
    // the slider shows 150.
    if(myExtraScrollOffset.y < -fMax)
        myExtraScrollOffset.y = -fMax;
    pSlider->setValue(-myExtraScrollOffset.y);
}

void UIElement::shiftAllChildrenRelativeToDefinition(float fDx, float fDy)
{
    // Positions are set from each child's definition plus the delta, not from its current place;
    // children without a definition are skipped, and a zero delta leaves that axis as it is.
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        Item* pDefinition = pChild ? pChild->getOwnDefinition() : nullptr;
        if(!pDefinition)
            continue;
        if(fDx != 0.0f)
            pChild->setNumProp(PropertyX, pDefinition->getNumProp(PropertyX) + fDx);
        if(fDy != 0.0f)
            pChild->setNumProp(PropertyY, pDefinition->getNumProp(PropertyY) + fDy);
    }
}

void UIElement::parentExistingElement(UIElement* pChild, int iIndex)
{
    if(!pChild)
        return;
    parentExistingNode(pChild, iIndex);
    // The row cache is dropped before layout so it is rebuilt with the new child included.
    invalidateSizingInfos();
    autoLayoutChildrenRecursive();
}

UISplitterElement* UIElement::split(DirectionType eDirection, int iIndex)
{
    UIPlane* pPlane = getUIPlane();
    return pPlane ? pPlane->splitElement(this, eDirection, iIndex) : nullptr;
}

// --- Refreshing everything ------------------------------------------------------------------------------

void UIElement::updateEverything()
{
    // Caches are cleared before layout so adjustToScreen reads fresh values; the data updates then
    // run on the new layout.
    resetUiElemCachedVars(true);
    resetPosCache(true);
    resetEvalCache(true);
    adjustToScreen();
    SUpdateInfo info;
    updateOwnData(info);
    updateChildDataRecursive(info);
    onPostUpdateChildData();
}

} // namespace VeltoUI

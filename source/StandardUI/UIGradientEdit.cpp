/*
 * Edits a gradient held in myGradient, with each colour stop and opacity stop shown as a marker
 * along a strip. The marker objects keep only a stop id and whether they are opacity stops; every
 * position, colour and opacity is read from the gradient by that id. After init, the panel's child
 * controls are targeted at this editor. refreshStopRelatedUI fills those controls from the
 * selected stop, and onRefreshStoredValueFromUICallback writes their edits back into the gradient
 * and then updates the target element. The mirror, swap and thumbnail actions each change the
 * gradient inside an undo block and rebuild or refresh what depends on it.
 */
#include "StandardUI/UIGradientEdit.h"

#include <cmath>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/UICheckboxElement.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/SideType.h"
#include "Undo/AutoUndoBlock.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// These are the ids of the panel's child elements. The position and opacity groups share the same
// inner number-box id, and the colour and secondary groups share the same inner swatch id.
const char* const g_pcsGradPosition = "defGradPosition";
const char* const g_pcsGradColor = "defGradColor";
const char* const g_pcsGradOpacity = "defGradOpacity";
const char* const g_pcsGradSecondary = "defGradSecondaryColor";
const char* const g_pcsGradSplitKey = "defGradSplitKey";
const char* const g_pcsGradSwapButton = "defGradSwapKeySidesButton";
const char* const g_pcsGradMessage = "defGradMultSelMessage";
const char* const g_pcsGradNumBox = "defNumBox";
const char* const g_pcsGradSwatch = "defColor";

// True when an ancestor with this id is found through getParentById. This is how the two shared
// number boxes are told apart.
bool gradientIsInside(UIElement* pElement, const char* pcsId)
{
    return pElement && pElement->getParentById(pcsId, true) != nullptr;
}

// Whether the element's own id or old id is the text.
bool gradientHasOldId(UIElement* pElement, const char* pcsId)
{
    // Checks the old-id property before the current id, so a match on either one counts.
    if(!pElement)
        return false;
    if(pElement->doesPropertyExist(PropertyOldId) && std::strcmp(pElement->getStringProp(PropertyOldId), pcsId) == 0)
        return true;
    return std::strcmp(pElement->getId(), pcsId) == 0;
}
} // namespace

UIGradientEdit::UIGradientEdit(UIPlane* pPlane) : UISlidingStopsEdit(pPlane)
{
    UIGradientEdit::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIGradientEdit::~UIGradientEdit() = default;

UIElement* UIGradientEdit::allocateSelf(UIPlane* pPlane)
{
    return new UIGradientEdit(pPlane);
}

void UIGradientEdit::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UISlidingStopsEdit::onAllocated(pOwner);
    // Clears the gradient, the cached strip and every marker, so a fresh editor shows nothing
    // until setGradient is called.
    myGradient.clear();
    myStripRect = VeltoCore::TRect2D<float>(0.0f, 0.0f, 0.0f, 0.0f);
    deleteAllStops();
}

int UIGradientEdit::getElemType() const
{
    return UiElemGradientEdit;
}

void UIGradientEdit::postInit()
{
    UISlidingStopsEdit::postInit();
    setChildTargetIdentifiers();
}

void UIGradientEdit::setChildTargetIdentifiers()
{
    // Inside each group it is the inner control (swatch or number box) that is targeted, not the
    // group itself.
    const char* const apcsPairs[][2] = {
        {g_pcsGradColor, g_pcsGradSwatch},
        {g_pcsGradPosition, g_pcsGradNumBox},
        {g_pcsGradOpacity, g_pcsGradNumBox},
        {g_pcsGradSecondary, g_pcsGradSwatch},
    };
    for(const auto& rPair : apcsPairs)
        if(UIElement* pChild = getChildAndSubchild(rPair[0], rPair[1]))
            pChild->setTargetUiElem(this);
    // The split checkbox and the swap button are looked up directly and targeted themselves.
    for(const char* pcsId : {g_pcsGradSplitKey, g_pcsGradSwapButton})
        if(UIElement* pChild = getChildById(pcsId, true, true))
            pChild->setTargetUiElem(this);
}

// --- The gradient and its markers -------------------------------------------------------

void UIGradientEdit::setGradient(const VeltoCore::SGradient& rGradient)
{
    myGradient = rGradient;
    // The markers are rebuilt from the new data, so any earlier marker ids no longer apply.
    recreateAllStops();
}

void UIGradientEdit::recreateAllStops()
{
    recreateAllFromGradient(myGradient);
}

void UIGradientEdit::recreateAllFromGradient(const VeltoCore::SGradient& rGradient)
{
    // The gradient may be this editor's own: read it before anything else.
    std::vector<std::pair<long long, bool>> vecIds;
    // Colour stops are added before opacity stops, and the marker list follows that order.
    for(const VeltoCore::SGradientStop& rStop : rGradient.getColorStops())
        vecIds.emplace_back(rStop.myId, false);
    for(const VeltoCore::SGradientStop& rStop : rGradient.getOpacityStops())
        vecIds.emplace_back(rStop.myId, true);
    deleteAllStops();
    for(const auto& rEntry : vecIds)
        myStops.push_back(new UIGradientSliderStop(rEntry.first, rEntry.second));
    // The panel is refreshed so it matches the rebuilt marker set.
    refreshSelectedStopRelatedUI(false);
}

const VeltoCore::SGradientStop* UIGradientEdit::findDataStop(UISliderStop* pStop) const
{
    // Returns null for a null marker, or when its id is no longer in the gradient.
    return pStop ? myGradient.findStopById(pStop->myDataStopId) : nullptr;
}

UIGradientSliderStop* UIGradientEdit::getSingleSelectedStop()
{
    int iIndex = -1;
    if(getSelectionType(iIndex) != SlidingStopsSelectionOne)
        return nullptr;
    // The static cast relies on every marker in myStops being a UIGradientSliderStop, which is the
    // only kind this editor creates.
    return static_cast<UIGradientSliderStop*>(myStops[static_cast<size_t>(iIndex)]);
}

int UIGradientEdit::getGradientSelectionTypeFromGenericSelection(UISliderStop* pStop, SlidingStopsSelectionType eSelection)
{
    if(eSelection == SlidingStopsSelectionNone)
        return GradSelectionNone;
    if(eSelection == SlidingStopsSelectionMany)
        return GradSelectionSeveral;
    // A single selection given with a null marker counts as no selection.
    auto* pGradStop = static_cast<UIGradientSliderStop*>(pStop);
    if(!pGradStop)
        return GradSelectionNone;
    return pGradStop->myIsOpacity ? GradSelectionOpacityStop : GradSelectionColorStop;
}

// --- Geometry ---------------------------------------------------------------------------

void UIGradientEdit::computeStripRect(VeltoCore::TRect2D<float>& rOut)
{
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    // For example, with one screen unit per pixel, a box at (0, 0) sized 300 × 400 gives a strip
    // at (12, 20) sized 276 × (400 − 40 − 130) = 230. The extra 130 units are kept free below the
    // strip.
    float fSide = VeltoCore::upToScreen(12);
    float fTop = VeltoCore::upToScreen(20);
    // Every edge is rounded to whole pixels. A box that is too small produces a negative width or
    // height.
    rOut = VeltoCore::TRect2D<float>(std::round(rcGlobal.x + fSide), std::round(rcGlobal.y + fTop), std::round(rcGlobal.width - 2.0f * fSide),
                                     std::round(rcGlobal.height - 2.0f * fTop - VeltoCore::upToScreen(130)));
}

VeltoCore::TRect2D<float> UIGradientEdit::getStripRect()
{
    // Recomputed on every call from the current global rectangle, so the cached copy is never
    // stale.
    computeStripRect(myStripRect);
    return myStripRect;
}

float UIGradientEdit::getGradAreaStartX()
{
    return getStripRect().x;
}

float UIGradientEdit::getGradAreaWidth()
{
    // A strip of no height is no strip either.
    VeltoCore::TRect2D<float> rcStrip = getStripRect();
    // Zero width makes stop positions collapse to the strip's left edge.
    return rcStrip.height > 0.0f && rcStrip.width > 0.0f ? rcStrip.width : 0.0f;
}

void UIGradientEdit::getInnerTextOffset(VeltoCore::SVector2D& rOut)
{
    rOut = VeltoCore::SVector2D(0.0f, -VeltoCore::upToScreen(2));
}

void UIGradientEdit::getStopCenter(UISliderStop* pStop, const VeltoCore::SVector2D& svSize, VeltoCore::SVector2D& rCenter)
{
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    if(!pData)
    {
        rCenter = VeltoCore::SVector2D(0.0f, 0.0f);
        return;
    }
    VeltoCore::TRect2D<float> rcStrip = getStripRect();
    // The stop's position is a fraction of the strip width. For example, a strip at x 12 with
    // width 276 and position 0.5 puts the centre at 150.
    rCenter.x = rcStrip.x + rcStrip.width * pData->myPosition;
    // Opacity markers sit just above the strip and colour markers just below it, each offset by
    // half the marker's height.
    rCenter.y = pData->myIsOpacity ? rcStrip.y - svSize.y * 0.5f : rcStrip.y + rcStrip.height + svSize.y * 0.5f;
}

bool UIGradientEdit::getIsPointInAdditionRegion(const VeltoCore::SVector2D& svPoint)
{
    VeltoCore::TRect2D<float> rcStrip = getStripRect();
    // Everything above the strip's bottom edge plus 20 units counts, including the whole area
    // above the strip.
    return svPoint.y < rcStrip.y + rcStrip.height + VeltoCore::upToScreen(20);
}

bool UIGradientEdit::getAllowStopAddition()
{
    return true;
}

bool UIGradientEdit::getAllowStopDeletion()
{
    return true;
}

// --- Stop data --------------------------------------------------------------------------

void UIGradientEdit::addNewStop(float fPosition, VeltoCore::SVector2D svPoint)
{
    VeltoCore::TRect2D<float> rcStrip = getStripRect();
    // The new stop takes the gradient's current values at that spot, so adding it does not change
    // how the gradient looks.
    Color colThere = myGradient.getColorAndOpacityFor(fPosition);
    // A point in the upper half of the strip, or above it, adds an opacity stop. Any other point
    // adds a colour stop.
    bool bOpacity = svPoint.y < rcStrip.y + rcStrip.height * 0.5f;
    long long llId = bOpacity ? myGradient.setOpacityStop(fPosition, colThere.a)
                              : myGradient.setColorStop(fPosition, colThere.r, colThere.g, colThere.b);
    auto* pStop = new UIGradientSliderStop(llId, bOpacity);
    // The new marker starts out selected.
    pStop->myIsSelected = true;
    myStops.push_back(pStop);
}

void UIGradientEdit::removeStopCallback(UISliderStop* pStop)
{
    myGradient.removeStop(pStop->myDataStopId);
}

void UIGradientEdit::moveStopTo(UISliderStop* pStop, float fPosition)
{
    myGradient.moveStopTo(pStop->myDataStopId, fPosition);
}

float UIGradientEdit::getStopPos(UISliderStop* pStop)
{
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    return pData ? pData->myPosition : 0.0f;
}

bool UIGradientEdit::nudgeStopValue(UISliderStop* pStop, float fDelta)
{
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    // Only opacity stops can be nudged. The result is whatever the gradient reports for the
    // change.
    if(!pData || !pData->myIsOpacity)
        return false;
    return myGradient.changeStopOpacityTo(pStop->myDataStopId, pData->getOpacity() + fDelta);
}

bool UIGradientEdit::getStopText(UISliderStop* pStop, std::string& strOut)
{
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    if(!pData || !pData->myIsOpacity)
        return false;
    // Only opacity stops have text, shown as a percentage. For example, an opacity of 0.5 is
    // formatted from 50 and followed by "%".
    strOut = VeltoCore::StringUtils::numberToNiceString(pData->getOpacity() * 100.0f) + "%";
    return true;
}

// --- Drawing ----------------------------------------------------------------------------

void UIGradientEdit::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    VeltoCore::TRect2D<float> rcStrip = getStripRect();
    DrawingCache* pCache = getDrawingCache();
    // A strip of no size draws nothing; an empty gradient is transparent.
    if(pCache && rcStrip.width > 0.0f && rcStrip.height > 0.0f)
    {
        // The "emptyBack" fill goes down first and the gradient is drawn over it. The base class
        // then draws the markers on top of both.
        pCache->fillArea("emptyBack", rcStrip, fOpacity, 1.0f, fScale);
        if(!myGradient.isEmpty())
            pCache->addGradientRectangle(rcStrip, myGradient);
    }
    UISlidingStopsEdit::postRender(svOrigin, fOpacity, fScale);
}

void UIGradientEdit::drawCustomStopInnerContents(UISliderStop* pStop, const VeltoCore::SVector2D& svCenter, float fOpacity)
{
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    DrawingCache* pCache = getDrawingCache();
    if(!pData || !pCache)
        return;
    // The swatch is an 8-unit square, centred across the marker and with its top 2 units above the
    // marker's centre.
    float fLeft = svCenter.x - VeltoCore::upToScreen(4);
    float fTop = svCenter.y - VeltoCore::upToScreen(2);
    float fSize = VeltoCore::upToScreen(8);
    // The stop's colour alpha is ignored. Both swatch halves use the opacity passed in for
    // drawing.
    Color colMain(pData->myColor.r, pData->myColor.g, pData->myColor.b, fOpacity);
    if(!pData->myIsSplit)
    {
        pCache->addRectangle(fLeft, fTop, fSize, fSize, colMain, -1.0f);
        return;
    }
    Color colSecond(pData->mySecondaryColor.r, pData->mySecondaryColor.g, pData->mySecondaryColor.b, fOpacity);
    // A split stop shows its main colour on the left half and its secondary colour on the right
    // half.
    pCache->addRectangle(fLeft, fTop, fSize * 0.5f, fSize, colMain, -1.0f);
    pCache->addRectangle(fLeft + fSize * 0.5f, fTop, fSize * 0.5f, fSize, colSecond, -1.0f);
}

// --- The panel --------------------------------------------------------------------------

void UIGradientEdit::refreshStopRelatedUI(UISliderStop* pStop, SlidingStopsSelectionType eSelection, bool bFlag)
{
    int iType = getGradientSelectionTypeFromGenericSelection(pStop, eSelection);
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    // A single stop enables the position box. Only a colour stop shows the colour group, and only
    // an opacity stop shows the opacity group.
    bool bOneStop = iType == GradSelectionOpacityStop || iType == GradSelectionColorStop;
    bool bColorStop = iType == GradSelectionColorStop;
    bool bSplit = pData && pData->myIsSplit;

    if(UIElement* pPosition = getChildById(g_pcsGradPosition, true, true))
    {
        pPosition->setIsEnabledRecursive(bOneStop);
        if(auto* pBox = pPosition->getChildById<UITextFieldElement>(g_pcsGradNumBox, true, true))
        {
            // The number boxes and swatches are written only when a stop's data exists; otherwise
            // they keep their previous values.
            if(pData)
                pBox->setNumericValue(pData->myPosition * 100.0f, VeltoCore::UnitPercent, bFlag);
            pBox->updateLinkedElement(false, bFlag);
        }
    }
    if(UIElement* pColor = getChildById(g_pcsGradColor, true, true))
    {
        pColor->setIsVisible(bColorStop);
        if(auto* pSwatch = pColor->getChildById<UIColorSwatch>(g_pcsGradSwatch, true, true); pSwatch && pData)
            pSwatch->setColor(pData->myColor);
    }
    if(UIElement* pOpacity = getChildById(g_pcsGradOpacity, true, true))
    {
        pOpacity->setIsVisible(iType == GradSelectionOpacityStop);
        if(auto* pBox = pOpacity->getChildById<UITextFieldElement>(g_pcsGradNumBox, true, true))
        {
            if(pData)
                pBox->setNumericValue(pData->getOpacity() * 100.0f, VeltoCore::UnitPercent, bFlag);
            pBox->updateLinkedElement(false, bFlag);
        }
    }
    if(UIElement* pMessage = getChildById(g_pcsGradMessage, true, true))
    {
        bool bShow = iType == GradSelectionNone || iType == GradSelectionSeveral;
        pMessage->setIsVisible(bShow);
        if(bShow)
            pMessage->setText(iType == GradSelectionNone ? "No stops selected." : "Multiple stops selected.");
    }
    if(UIElement* pSplit = getChildById(g_pcsGradSplitKey, true, true))
    {
        pSplit->setIsEnabledRecursive(bColorStop);
        if(auto* pCheckbox = dynamic_cast<UIButtonElement*>(pSplit))
            pCheckbox->setIsPushed(bSplit, true);
    }
    if(UIElement* pSecondary = getChildById(g_pcsGradSecondary, true, true))
    {
        // The secondary colour and the swap button apply only to a colour stop that is split.
        pSecondary->setIsEnabledRecursive(bColorStop && bSplit);
        if(auto* pSwatch = pSecondary->getChildById<UIColorSwatch>(g_pcsGradSwatch, true, true); pSwatch && pData)
            pSwatch->setColor(pData->mySecondaryColor);
    }
    if(UIElement* pSwap = getChildById(g_pcsGradSwapButton, true, true))
        pSwap->setIsEnabledRecursive(bColorStop && bSplit);
}

bool UIGradientEdit::getIsChildIdentifierEnabled(UIElement* pChild)
{
    int iIndex = -1;
    SlidingStopsSelectionType eSelection = getSelectionType(iIndex);
    // For this check, a stop counts only when the selection reports an index.
    UISliderStop* pStop = iIndex >= 0 ? myStops[static_cast<size_t>(iIndex)] : nullptr;
    int iType = getGradientSelectionTypeFromGenericSelection(pStop, eSelection);
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    bool bSplitColor = iType == GradSelectionColorStop && pData && pData->myIsSplit;
    if(gradientHasOldId(pChild, g_pcsGradSplitKey))
        return iType == GradSelectionColorStop;
    // The secondary swatch is recognised by its parent group, because its own id is the shared
    // swatch id.
    if(gradientHasOldId(pChild ? pChild->getParentElement() : nullptr, g_pcsGradSecondary) || gradientHasOldId(pChild, g_pcsGradSwapButton))
        return bSplitColor;
    // Any child not matched above is always enabled.
    return true;
}

void UIGradientEdit::onRefreshStoredValueFromUICallback(UIElement* pSource, bool bFlag)
{
    // Changes that arrive while the panel is being refreshed are ignored, so refilling the
    // controls does not write back into the gradient.
    if(myIsRefreshing || !pSource)
        return;
    // Edits apply only when exactly one stop is selected.
    UIGradientSliderStop* pStop = getSingleSelectedStop();
    if(!pStop)
        return;
    long long llId = pStop->myDataStopId;
    if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pSource))
    {
        // The swatch's parent group decides whether the main colour or the secondary colour
        // changes.
        if(gradientHasOldId(pSwatch->getParentElement(), g_pcsGradSecondary))
            myGradient.changeSecondaryStopColorTo(llId, pSwatch->getColor());
        else
            myGradient.changeStopColorTo(llId, pSwatch->getColor());
    }
    else if(auto* pField = dynamic_cast<UITextFieldElement*>(pSource))
    {
        float fValue = pField->getNumericValue(VeltoCore::UnitNone, UITextFieldElement::NoValue);
        // A field that holds no number changes nothing.
        if(fValue == UITextFieldElement::NoValue || !std::isfinite(fValue))
            return;
        // The field shows a percentage and the gradient stores a fraction. For example, 75 becomes
        // 0.75.
        fValue /= 100.0f;
        // A box inside the position group moves the stop. Any other number box sets the stop's
        // opacity.
        if(gradientIsInside(pField, g_pcsGradPosition))
            myGradient.moveStopTo(llId, fValue);
        else
            myGradient.changeStopOpacityTo(llId, fValue);
    }
    else if(auto* pCheckbox = dynamic_cast<UICheckboxElement*>(pSource))
    {
        myGradient.setIsStopSplit(llId, pCheckbox->getIsPushed());
        // The second colour and the swap button follow the split.
        refreshSelectedStopRelatedUI(false);
    }
    else
        return;
    // Runs after every accepted edit, so the linked element sees the new gradient.
    handleTargetElementUpdate(bFlag, true);
}

void UIGradientEdit::onStopDoubleClicked(UISliderStop* pStop, std::vector<STouchInfo>& vecTouches)
{
    const VeltoCore::SGradientStop* pData = findDataStop(pStop);
    // Only colour stops react to a double click, and only when there is a touch to read.
    if(!pData || pData->myIsOpacity || vecTouches.empty())
        return;
    VeltoCore::TRect2D<float> rcStop;
    getStopRectangle(pStop, rcStop);
    // On a split stop, a touch on the right half of the marker opens the secondary swatch.
    // Anywhere else opens the main swatch.
    bool bSecond = pData->myIsSplit && vecTouches[0].x >= rcStop.x + rcStop.width * 0.5f;
    if(auto* pSwatch = getChildAndSubchild<UIColorSwatch>(bSecond ? g_pcsGradSecondary : g_pcsGradColor, g_pcsGradSwatch))
        pSwatch->simulateClick();
}

IUndoItem* UIGradientEdit::provideUndoItemForTargetIdentifier()
{
    return new UndoItemUIValueChange(this);
}

// --- Actions ----------------------------------------------------------------------------

VeltoCore::TResourceItem<const char*, VeltoCore::SString>* UIGradientEdit::getGradientItemById(const char* /*pcsId*/)
{
    return nullptr;
}

int64_t UIGradientEdit::beginActionUndo()
{
    UIElement* pLinked = getLinkedToElementWithValidTarget();
    // Returns -1 when there is no linked element or the undo manager cannot accept an item now.
    // The -1 is passed to AutoUndoBlock in the same way as a real id.
    if(!pLinked || !UndoManager::canAcceptNewUndoNow(nullptr, pLinked->getParentWindow()))
        return -1;
    return pLinked->addUndoItemForSelfChange();
}

bool UIGradientEdit::handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* /*pData*/)
{
    if(strAction == "uiaMirrorGradient")
    {
        AutoUndoBlock undoBlock(beginActionUndo(), getParentWindow());
        const char* pcsSide = pSource && pSource->doesPropertyExist(PropertyActionValue) ? pSource->getStringProp(PropertyActionValue) : "";
        // The side comes from the source's action value and defaults to bottom when the value is
        // absent.
        auto eSide = VeltoCore::mapStringToType(pcsSide, g_pcsSideStrings, SideBottom);
        // Squeezing happens only when the source sets the second action value to true.
        bool bSqueeze = pSource && pSource->doesPropertyExist(PropertyActionValue2) && pSource->getBoolProp(PropertyActionValue2);
        myGradient.mirror(static_cast<int>(eSide), bSqueeze);
        // The markers are rebuilt from the mirrored data before the target is updated.
        recreateAllStops();
        handleTargetElementUpdate(false, true);
        return true;
    }
    if(strAction == "uiaSwapGradStopColors")
    {
        AutoUndoBlock undoBlock(beginActionUndo(), getParentWindow());
        if(UIGradientSliderStop* pStop = getSingleSelectedStop())
        {
            myGradient.swapKeyColors(pStop->myDataStopId);
            handleTargetElementUpdate(false, true);
            refreshSelectedStopRelatedUI(false);
        }
        // The action is reported as handled even when no single stop is selected.
        return true;
    }
    if(strAction == "uiaChangeThumbnailSelection")
    {
        AutoUndoBlock undoBlock(beginActionUndo(), getParentWindow());
        UIElement* pCell = pSource;
        // Walks up from the pressed control to its table cell. That cell's data source names the
        // gradient item to load.
        while(pCell && pCell->getElemType() != UiElemTableCell)
            pCell = pCell->getParentElement();
        const char* pcsId = pCell && pCell->doesPropertyExist(PropertyTargetDataSource) ? pCell->getStringProp(PropertyTargetDataSource) : "";
        VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem = getGradientItemById(pcsId);
        if(pItem)
        {
            const char* pcsKey = VeltoCore::PropertyMapper::getInstance().getPropertyString(PropertyFile);
            // A text that does not load (logged by the gradient) changes
            // nothing.
            if(pcsKey && myGradient.loadFromString(pItem->getStringProp(pcsKey)))
            {
                recreateAllStops();
                handleTargetElementUpdate(false, true);
            }
        }
        return true;
    }
    // Returns false for any other action name, so the action stays unhandled here.
    return false;
}

} // namespace VeltoUI

// The dropdown: its items, the selection, opening and closing the list, and
// the closed state. Sections: life; items; selection; the list.

#include "StandardUI/UIDropdown.h"

#include <algorithm>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIDropdownMenu.h"
#include "StandardUI/UISliderElement.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

// Shared by every dropdown. Each toggle clears it and refills it with the list and, when present,
// the overlay text part before handing it to hideAllWithTag, so it holds only the last toggling
// dropdown's parts.
std::vector<UIElement*> UIDropdown::theUiVElems;

namespace
{
using VeltoCore::upToScreen;

// These are the ids of the list and scrollbar children. handleAction will not open the list
// without both of them.
constexpr const char* g_pcsDropdownList = "__dropdownTemplate__";
constexpr const char* g_pcsDropdownScrollbar = "__dropdownTemplateScrollbar__";

// "Far" 0, "Center" 1, "Near" 2.
enum DropdownAlignType : int
{
    DropdownAlignFar = 0,
    DropdownAlignCenter = 1,
    DropdownAlignNear = 2,
};
// openList reads this for the PopupAlign property. The word order matches the enum values and the
// list ends with nullptr; an absent property gives Near.
const char* const g_pcsDropdownAlignWords[] = {"Far", "Center", "Near", nullptr};

// A list counts as open while its show animation runs or once it is fully shown; a null element
// counts as closed.
bool dropdownIsShownOrShowing(const UIElement* pElement)
{
    return pElement && (pElement->getIsBeingShown() || pElement->getIsFullyShown());
}

// Strips only spaces, not tabs; null or all-space input gives an empty string. Example: "  Red "
// has iStart 2 and iEnd 4, so substr(2, 3) gives "Red".
std::string dropdownTrim(const char* pcsText)
{
    std::string strText(pcsText ? pcsText : "");
    const size_t iStart = strText.find_first_not_of(' ');
    if(iStart == std::string::npos)
        return std::string();
    const size_t iEnd = strText.find_last_not_of(' ');
    return strText.substr(iStart, iEnd - iStart + 1);
}
} // namespace

// --- Life ------------------------------------------------------------------------------------

UIDropdown::UIDropdown(UIPlane* pPlane) : UIElement(pPlane)
{
    // The qualified call runs this class's onAllocated with the plane as owner, so the selection,
    // the flag and the provider are set up from construction on.
    UIDropdown::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIDropdown::~UIDropdown() = default;

UIElement* UIDropdown::allocateSelf(UIPlane* pPlane)
{
    return new UIDropdown(pPlane);
}

void UIDropdown::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    // Index 0 means the first added item, because entry 0 of each menu list is the placeholder
    // that clearContents writes.
    mySelectedIndex = 0;
    myIsUpdating = false;
    // The provider feeds the menu's items from this dropdown; openList binds it again before each
    // build.
    myOwnProvider.setItem(this);
}

void UIDropdown::postInit()
{
    UIElement::postInit();
    updateSelectionText();
    // Saved before any open, because openList overwrites PropertyHeight with the list height and
    // onDropdownHidden restores this value.
    myCollapsedHeight = getNumProp(PropertyHeight);
    resetCallbackName();
}

void UIDropdown::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    UIElement::render(svOrigin, fOpacity, fScale);
}

int UIDropdown::getElemType() const
{
    return UiElemDropdown;
}

void UIDropdown::onIdChanged()
{
    UIElement::onIdChanged();
    // The list's state-animation callback data carries this dropdown's id, so a rename must be
    // copied to it.
    resetCallbackName();
}

void UIDropdown::updateOwnData(SUpdateInfo& rInfo)
{
    UIElement::updateOwnData(rInfo);
    // Raised while the target identifier pushes its stored value into this dropdown, so a
    // selectItem miss during that refresh does not start another updateOwnData.
    myIsUpdating = true;
    if(getHaveValidTargetElement() && getTargetIdentifier())
        getTargetIdentifier()->refreshUIFromStoredValue(this);
    myIsUpdating = false;
}

UIElement* UIDropdown::findPart(const char* pcsId, bool bRequired) const
{
    // Searches children by id. A missing required part is logged on each lookup, and the caller
    // then gives up opening.
    UIElement* pPart = getChildById(pcsId, true, true);
    if(!pPart && bRequired)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIDropdown '%s': no '%s' part; the dropdown does not open\n", getId(), pcsId);
    return pPart;
}

void UIDropdown::resetCallbackName()
{
    if(UIElement* pList = getChildById(g_pcsDropdownList, true, true))
        pList->setStateAnimCallbackData(getId());
}

// --- Items -----------------------------------------------------------------------------------

int UIDropdown::getNumChoices() const
{
    // Counts the placeholder at entry 0 too, so a dropdown with three added items reports 4.
    return getEnumPropCount(PropertyMenuIds);
}

void UIDropdown::clearContents()
{
    // Entry i of the id, label and checkmark lists describes one item; after clearing, each list
    // holds only the placeholder at index 0.
    for(int iProperty : {static_cast<int>(PropertyMenuIds), static_cast<int>(PropertyMenuLabels), static_cast<int>(PropertyMenuIsCheckmark)})
    {
        // The own value replaces an inherited list, which would otherwise
        // show through: a list of the placeholder alone.
        removeProperty(iProperty);
        setStringProp(iProperty, "__none__");
    }
}

void UIDropdown::addItem(const char* pcsId, const char* pcsLabel, bool bIsCheckmark)
{
    // Appends to all three lists together so they stay parallel. Null texts become empty, and the
    // checkmark flag is stored as the text True or False.
    addToEnumProp(PropertyMenuIds, pcsId ? pcsId : "");
    addToEnumProp(PropertyMenuLabels, pcsLabel ? pcsLabel : "");
    addToEnumProp(PropertyMenuIsCheckmark, bIsCheckmark ? "True" : "False");
}

void UIDropdown::setFromVectors(const std::vector<std::string>& vecIds, const std::vector<std::string>& vecLabels)
{
    clearContents();
    // Labels pair with ids by position; missing labels become empty and surplus ones are dropped.
    // Example: ids a, b, c with labels A give A, empty, empty.
    for(size_t k = 0; k < vecIds.size(); k++)
        addItem(vecIds[k].c_str(), k < vecLabels.size() ? vecLabels[k].c_str() : "", false);
}

void UIDropdown::initFromItemChildren(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem, const char* pcsLabelKey,
                                      const char* pcsIdKey)
{
    // Clears even for a null item, leaving only the placeholder.
    clearContents();
    if(!pItem)
        return;
    for(int i = 0; i < pItem->getNumChildren(); i++)
    {
        auto* pChild = pItem->getChild(i);
        if(!pChild)
            continue;
        // A null key yields an empty id or label; both are trimmed of edge spaces before being
        // added.
        std::string strId = dropdownTrim(pcsIdKey ? pChild->getStringProp(pcsIdKey) : "");
        std::string strLabel = dropdownTrim(pcsLabelKey ? pChild->getStringProp(pcsLabelKey) : "");
        addItem(strId.c_str(), strLabel.c_str(), false);
    }
}

const char* UIDropdown::findIdByLabel(const char* pcsText)
{
    if(!pcsText)
        return "";
    // Searches only as far as both lists reach, starting at entry 0 with the placeholder included.
    const int iCount = std::min(getEnumPropCount(PropertyMenuLabels), getEnumPropCount(PropertyMenuIds));
    // This is a substring match, and the first label containing the text wins. Example: labels
    // __none__, Red, Dark Red and the text Red return the id at entry 1.
    for(int i = 0; i < iCount; i++)
        if(std::strstr(getEnumPropValue(PropertyMenuLabels, i), pcsText))
            return getEnumPropValue(PropertyMenuIds, i);
    return "";
}

// --- Selection ---------------------------------------------------------------------------------

const char* UIDropdown::getSelectedId()
{
    // The stored index is one below the entry index, so index 1 reads entry 2. Index -1 reads the
    // placeholder at entry 0; anything lower, or past the end, gives an empty string.
    const int iValue = mySelectedIndex + 1;
    if(mySelectedIndex < -1 || iValue >= getEnumPropCount(PropertyMenuIds))
        return "";
    return getEnumPropValue(PropertyMenuIds, iValue);
}

const char* UIDropdown::getSelectedLabel()
{
    const int iValue = mySelectedIndex + 1;
    if(mySelectedIndex < -1 || iValue >= getEnumPropCount(PropertyMenuLabels))
        return "";
    return getEnumPropValue(PropertyMenuLabels, iValue);
}

void UIDropdown::sendSelectionAction(const char* pcsAction)
{
    // Copied into a std::string because the action is passed up the parent chain by reference,
    // starting from this dropdown.
    std::string strAction(pcsAction);
    handleActionUpParentChain(strAction, false, this);
}

void UIDropdown::selectItem(const char* pcsId, bool bFireActions)
{
    std::string strId(pcsId ? pcsId : "");
    // Example: ids __none__, a, b and the id b give 2, so mySelectedIndex becomes 1.
    int iValue = findStringInEnumProp(PropertyMenuIds, strId.c_str());
    // On a miss the dropdown first refreshes from its target, which may rebuild the items, then
    // looks again. This is skipped while that refresh is already running.
    if(iValue < 0 && !myIsUpdating)
    {
        SUpdateInfo info;
        updateOwnData(info);
        iValue = findStringInEnumProp(PropertyMenuIds, strId.c_str());
    }
    // Only a match past the placeholder changes the selection. A miss or the placeholder leaves it
    // as it was, but the text is still refreshed below.
    if(iValue > 0)
        mySelectedIndex = iValue - 1;
    if(!bFireActions)
    {
        updateSelectionText();
        return;
    }
    // Handlers of the first action still see the old label in the text part; handlers of the
    // second see the new one.
    sendSelectionAction("uiaDropdownItemSelectedBeforeTextUpdate");
    updateSelectionText();
    sendSelectionAction("uiaDropdownItemSelected");
}

void UIDropdown::updateSelectionText()
{
    // The closed dropdown shows the selected label in its defTextPart child, if there is one.
    if(UIElement* pText = getChildById("defTextPart", true, true))
        pText->setText(getSelectedLabel());
}

bool UIDropdown::getIsImageDropDown()
{
    // Returns false here, so openList takes the text-list layout and never calls
    // selectItemSubclass.
    return false;
}

void UIDropdown::selectItemSubclass(UIElement* /*pList*/, const char* /*pcsId*/, bool /*bScrollOnly*/)
{
}

IThumbnailProvider* UIDropdown::getThumbnailProvider(const char* /*pcsDataSource*/)
{
    return nullptr;
}

void UIDropdown::adjustSelection(int iDelta)
{
    // A disabled dropdown ignores stepping.
    if(!getIsEnabled())
        return;
    const int iCount = getNumChoices();
    mySelectedIndex += iDelta;
    // Wraps over the iCount - 1 real items. Example: with 4 entries, index 2 plus 1 reaches 3 and
    // wraps to 0, and index 0 minus 1 wraps to 2. A larger step lands on an end, not on a modular
    // position.
    if(mySelectedIndex < 0)
        mySelectedIndex = iCount - 2;
    else if(mySelectedIndex >= iCount - 1)
        mySelectedIndex = 0;
    updateSelectionText();
    // Only the after-update action is sent here, not the one selectItem sends before the text
    // changes.
    sendSelectionAction("uiaDropdownItemSelected");
}

// --- The list ------------------------------------------------------------------------------------

bool UIDropdown::getIsListOpen() const
{
    return dropdownIsShownOrShowing(getChildById(g_pcsDropdownList, true, true));
}

void UIDropdown::adjustToScreen()
{
    // An open list is closed and the box restored to its collapsed size before the base class
    // re-lays out the element.
    if(UIElement* pList = getChildById(g_pcsDropdownList, true, true))
        if(dropdownIsShownOrShowing(pList))
        {
            pList->hide(false, nullptr, 0, 0.0f);
            onDropdownHidden();
        }
    UIElement::adjustToScreen();
}

bool UIDropdown::handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* /*pData*/)
{
    // Other actions are left unhandled. This one is always reported handled, even when parts are
    // missing.
    if(strAction != "uiaToggleDropdown")
        return false;
    if(Window* pWindow = getParentWindow())
        pWindow->setFocusElement(nullptr, false);
    UIElement* pList = findPart(g_pcsDropdownList, true);
    UIElement* pButton = findPart("defButton", true);
    UIElement* pScroll = findPart(g_pcsDropdownScrollbar, true);
    // Each missing part has already logged a warning.
    if(!pList || !pButton || !pScroll)
        return true;
    UIPlane* pPlane = getUIPlane();
    theUiVElems.clear();
    theUiVElems.push_back(pList);
    if(UIElement* pText = findPart("__defDDText__", false))
        theUiVElems.push_back(pText);
    if(pPlane)
    {
        // Submenus are hidden by tag, with this dropdown's list and text part passed along in
        // theUiVElems.
        pPlane->hideAllWithTag("submenu", &theUiVElems, true, pPlane, g_iPlaneHideSubmenusAction, false);
        pPlane->setHideSubmenusOnRelease(false);
    }
    // A second toggle while the list is shown or showing closes it and restores the collapsed box.
    if(dropdownIsShownOrShowing(pList))
    {
        pList->hide(false, nullptr, 0, 0.0f);
        onDropdownHidden();
        return true;
    }
    openList(pList, pSource);
    return true;
}

void UIDropdown::openList(UIElement* pList, UIElement* pSource)
{
    UIElement* pText = findPart("__defDDText__", false);
    auto* pButton = dynamic_cast<UIButtonElement*>(findPart("defButton", false));
    UIElement* pButtonBack = findPart("defImageButtonBack", false);
    UIElement* pScroll = findPart(g_pcsDropdownScrollbar, false);

    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    const float fW = svBox.x;
    const float fH = svBox.y;
    // svPos starts at the dropdown box's top-left corner relative to its centre and is then moved
    // to where the list's centre should go.
    VeltoCore::SVector2D svPos(-fW / 2.0f, -fH / 2.0f);
    // Without these properties the list opens below the box, Near-aligned.
    const SideType eSide = doesPropertyExist(PropertyPopupPosition)
                               ? VeltoCore::mapStringToType(getStringProp(PropertyPopupPosition), g_pcsSideStrings, SideBottom)
                               : SideBottom;
    const int iAlign = doesPropertyExist(PropertyPopupAlign)
                           ? VeltoCore::mapStringToType(getStringProp(PropertyPopupAlign), g_pcsDropdownAlignWords, DropdownAlignNear)
                           : DropdownAlignNear;
    const bool bImage = getIsImageDropDown();
    myOwnProvider.setItem(this);
    if(pText)
        pText->setText(getSelectedLabel());

    // A missing or non-positive max height falls back to 200 units scaled by upToScreen.
    const float fAllowed = (doesPropertyExist(PropertyMaxDropdownHeight) && getNumProp(PropertyMaxDropdownHeight) > 0.0f)
                               ? getNumProp(PropertyMaxDropdownHeight)
                               : upToScreen(200.0f);
    auto* pMenu = dynamic_cast<UIDropdownMenu*>(pList);
    float fContent = 0.0f;
    bool bScroll = false;
    if(pMenu)
    {
        // Builds the entries from myOwnProvider at the dropdown's width and returns their full
        // height. More than the allowed height turns on clipping and scrolling. Example: content
        // 300 with 200 allowed scrolls over a range of 100.
        fContent = pMenu->initMenuFrom(&myOwnProvider, fW, fAllowed, fW - upToScreen(18.0f));
        bScroll = fContent > fAllowed;
        pMenu->setDoScissor(bScroll);
        pMenu->refreshMenuItemEnabledStatus(true);
    }

    VeltoCore::SVector2D svList;
    pList->getBoxSize(svList);
    const float fLw = svList.x;
    const float fLh = svList.y;
    // Near adds half the list width to x, Far subtracts it, and Center leaves x unchanged.
    // Example: box width 100 and list width 160 under Near give x = -50 + 80 = 30.
    if(iAlign == DropdownAlignNear)
        svPos.x += fLw / 2.0f;
    else if(iAlign == DropdownAlignFar)
        svPos.x -= fLw / 2.0f;
    // The list sits 1.5 scaled units plus half its height from the box edge: above for SideTop,
    // below for every other side.
    const float fDrop = upToScreen(1.5f) + fLh / 2.0f;
    svPos.y += eSide == SideTop ? -fDrop : fDrop;

    // Image dropdowns also set the list's X and Y properties. The list's near or far edge lines up
    // with the box's, and its centre lies half the box plus half the list from the box centre.
    if(bImage)
    {
        float fX = 0.0f;
        if(iAlign == DropdownAlignNear)
            fX = fLw / 2.0f - fW / 2.0f;
        else if(iAlign == DropdownAlignFar)
            fX = fW / 2.0f - fLw / 2.0f;
        pList->setNumProp(PropertyX, fX);
        pList->setNumProp(PropertyY, eSide == SideTop ? -(fH / 2.0f + fLh / 2.0f) : fH / 2.0f + fLh / 2.0f);
    }

    if(pButton)
    {
        pButton->setDoPostponeRendering(true);
        // A click on defButton itself is left to push that button; any other source, or none,
        // pushes it here.
        if(!pSource || std::strcmp(pSource->getId(), "defButton") != 0)
            pButton->setIsPushed(true, false);
    }
    if(pButtonBack)
        pButtonBack->setDoPostponeRendering(true);

    if(pMenu)
        pMenu->setMenuPosition(svPos);
    pList->setIsVisible(true);
    pList->show(false, nullptr, 0, true);
    if(pText)
        pText->setIsVisible(true);

    float fScrollMax = 0.0f;
    if(pScroll)
    {
        VeltoCore::SVector2D svScroll;
        pScroll->getBoxSize(svScroll);
        // In the image layout the scrollbar hugs the list's right side. Otherwise it is placed
        // from svPos against the list's right side and made 24 scaled units shorter than the list.
        if(bImage)
        {
            pScroll->setNumProp(PropertyX, fLw / 2.0f - svScroll.x / 2.0f - upToScreen(1.0f));
            pScroll->setNumProp(PropertyY, upToScreen(0.5f));
            pScroll->setNumProp(PropertyHeight, fLh - upToScreen(1.5f));
        }
        else
        {
            pScroll->setNumProp(PropertyX, svPos.x + fLw / 2.0f - svScroll.x / 2.0f - upToScreen(2.0f));
            pScroll->setNumProp(PropertyY, svPos.y + upToScreen(24.0f) / 2.0f - upToScreen(1.0f));
            pScroll->setNumProp(PropertyHeight, fLh - upToScreen(24.0f));
        }
        pScroll->resetEvalCache(false);
        // Shown for image dropdowns, and for text lists only when the content overflows.
        pScroll->setIsVisible(bImage || bScroll);
        pScroll->setIsEnabled(true);
        // The scroll range is the overflow, which is 0 when everything fits.
        fScrollMax = bScroll ? fContent - fAllowed : 0.0f;
        // The scrollbar's range and its value at the top. A slider keeps its
        // range in members read once at building, so it is told directly;
        // any other part gets the range as properties.
        if(auto* pSlider = dynamic_cast<UISliderElement*>(pScroll))
        {
            pSlider->setMinValue(0.0f);
            pSlider->setMaxValue(fScrollMax);
            pSlider->setValue(0.0f);
        }
        else
        {
            pScroll->setNumProp(PropertyMin, 0.0f);
            pScroll->setNumProp(PropertyMax, fScrollMax);
            pScroll->setNumericValue(0.0f, VeltoCore::UnitNone, false);
        }
    }

    if(pMenu)
        pMenu->setSelectedIndex(pMenu->getEntryById(getSelectedId()));
    pList->setExtraScrollOffset(0.0f, 0.0f, false);

    // While open, the dropdown's own box takes the list height and an offset. Example: list 200
    // and collapsed 24 give an offset of 88.
    setNumProp(PropertyBoxOffsetY, fLh / 2.0f - myCollapsedHeight / 2.0f);
    setNumProp(PropertyHeight, fLh);

    if(bImage)
    {
        // The image branch either calls selectItem without an id and without actions, or lets the
        // subclass hook scroll to the selected id.
        if(getBoolProp(PropertyDeselectItemOnOpen))
            selectItem(nullptr, false);
        else
            selectItemSubclass(pList, getSelectedId(), true);
    }
    else if(pMenu && pMenu->getSelectedIndex() >= 0 && pMenu->getNumEntries() > 0)
    {
        const SMenuEntry* pFirst = pMenu->getEntry(0);
        const SMenuEntry* pSelected = pMenu->getEntry(pMenu->getSelectedIndex());
        // Example: a first entry of height 20 at y 0, the selected entry at y 200 and a list of
        // 200 give 20 + 200 - 100 = 120. That offset is used only when the scroll range exceeds
        // 120.
        const float fOffset = pFirst->myHeight + (pSelected->myY - pFirst->myY) - fLh / 2.0f;
        if(fOffset > 0.0f && fScrollMax > fOffset)
        {
            // The list gets the negated offset and the scrollbar the offset itself, so the two
            // agree.
            pList->setExtraScrollOffset(0.0f, -fOffset, false);
            if(pScroll)
                pScroll->setNumericValue(fOffset, VeltoCore::UnitNone, false);
        }
    }
    resetEvalCache(true);
}

void UIDropdown::onDropdownHidden()
{
    // Undoes openList's box growth, using offset 0 and the height saved in postInit.
    setNumProp(PropertyBoxOffsetY, 0.0f);
    setNumProp(PropertyHeight, myCollapsedHeight);
    resetEvalCache(true);
    // Either button, when pushed, is released.
    for(const char* pcsButton : {"defButton", "defImageButton"})
        if(auto* pButton = dynamic_cast<UIButtonElement*>(getChildById(pcsButton, true, true)))
            if(pButton->getIsPushed())
                pButton->setIsPushed(false, false);
    if(UIElement* pText = getChildById("__defDDText__", true, true))
        pText->setIsVisible(false);
    for(const char* pcsPart : {"defButton", "defImageButtonBack"})
        if(UIElement* pPart = getChildById(pcsPart, true, true))
            pPart->setDoPostponeRendering(false);
    // The scrollbar is hidden on every close, whatever openList made it.
    setIsVisibleForChild(g_pcsDropdownScrollbar, false);
}

} // namespace VeltoUI

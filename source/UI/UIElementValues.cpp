// The element side of value binding: owning and replacing the target
// identifier, pushing a changed value to the target and announcing it, the
// undo item and undo text of a change, enabling and showing controls from
// their target, value propagation along PropertyLinkTo links, radio groups,
// parameter receptors and the setters that address a child by id.

#include <cfloat>
#include <cstring>
#include <string>

#include "App/PropertyRegistry.h"
#include "App/SkinManager.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/IGenericIdentifier.h"
#include "UI/LinkedToSelfElemIterator.h"
#include "UI/TResourceItemIdentifier.h"
#include "UI/UIElement.h"
#include "UI/UIElementIdentifier.h"
#include "UI/UIPlane.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/PropertyMapper.h"

namespace VeltoUI
{

namespace
{
// Accepts an id only when it is non-null, non-empty and not the "__none__" marker. Of the child
// setters, only setIsVisibleForChild applies this check.
bool valuesIsUsableId(const char* pcsId)
{
    return pcsId && pcsId[0] && std::strcmp(pcsId, "__none__") != 0;
}

// The first ancestor with PropertyIsLogicalElemsContainer true; null when none.
UIElement* valuesLogicalContainerAbove(UIElement* pElement)
{
    // The walk starts at the parent, so the element itself never counts, even when it carries
    // PropertyIsLogicalElemsContainer.
    for(UIElement* pUp = pElement->getParentElement(); pUp; pUp = pUp->getParentElement())
        if(pUp->getBoolProp(PropertyIsLogicalElemsContainer))
            return pUp;
    return nullptr;
}

// Tolerates null so that callers can pass the result of valuesLogicalContainerAbove straight in.
void valuesSetVisible(UIElement* pElement, bool bVisible)
{
    if(pElement)
        pElement->setIsVisible(bVisible);
}

// For every receptor below pRoot, the parameter name: the property found on
// the receptor or, else, on its nearest ancestor that has it.
template<class TItem>
void valuesCopyParms(UIElement* pRoot, TItem* pItem, int iPropertyId)
{
    // The whole subtree is collected into a flat list first. The root is skipped below if the list
    // contains it.
    std::vector<UIElement*> vecAll;
    pRoot->getAllElementsRecursive(vecAll);
    for(UIElement* pElement : vecAll)
    {
        // Only elements flagged PropertyIsParmReceptor are rebound; all other elements keep their
        // targets.
        if(pElement == pRoot || !pElement->getBoolProp(PropertyIsParmReceptor))
            continue;
        const char* pcsName = nullptr;
        // The search starts at the receptor itself and climbs without stopping at pRoot, ending at
        // the first element that has the property. Example: a receptor without it, under a group
        // whose property reads "gain", is bound to "gain".
        for(UIElement* pUp = pElement; pUp && !pcsName; pUp = pUp->getParentElement())
            if(pUp->doesPropertyExist(iPropertyId))
                pcsName = pUp->getStringProp(iPropertyId);
        // A receptor with no name anywhere above it keeps its current target.
        if(!pcsName)
            continue;
        // The name is copied into a string the loop owns before it is handed to
        // setTargetResourceItemParm.
        std::string strName(pcsName);
        pElement->setTargetResourceItemParm(pItem, strName.c_str());
        // Right after rebinding, the control is refreshed from the item, so it shows the
        // parameter's stored value.
        if(IGenericIdentifier* pIdentifier = pElement->getTargetIdentifier())
            pIdentifier->refreshUIFromStoredValue(pElement);
    }
}
} // namespace

// --- Targets ----------------------------------------------------------------------------

void UIElement::setTargetUiElem(UIElement* pTarget)
{
    // The element owns its identifier. reset destroys the previous one, and a null target leaves
    // the element unbound.
    myTargetIdentifier.reset(pTarget ? new UIElementIdentifier(pTarget) : nullptr);
}

// Takes ownership of pIdentifier. Passing null unbinds the element.
void UIElement::setTargetIdentifier(IGenericIdentifier* pIdentifier)
{
    // Resetting to the pointer already held would destroy the object being kept, so that case is a
    // no-op.
    if(pIdentifier != myTargetIdentifier.get())
        myTargetIdentifier.reset(pIdentifier);
}

void UIElement::clearTargetUpdateIdentifier()
{
    myTargetIdentifier.reset();
}

void UIElement::setTargetResourceItemParm(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem, const char* pcsName)
{
    // The old binding is dropped first, so a null item or name leaves the element unbound rather
    // than still bound to the old target.
    myTargetIdentifier.reset();
    if(pItem && pcsName)
        myTargetIdentifier.reset(new NamedItemIdentifier(pItem, VeltoCore::SString(pcsName)));
}

// Same as the text-item overload, except that the parameter name is turned into an int key through
// PropertyMapper.
void UIElement::setTargetResourceItemParm(VeltoCore::TResourceItem<int, int>* pItem, const char* pcsName)
{
    myTargetIdentifier.reset();
    if(pItem && pcsName)
        myTargetIdentifier.reset(new IntItemIdentifier(pItem, VeltoCore::PropertyMapper::getInstance().mapProperty(pcsName)));
}

// True only when an identifier exists and that identifier reports itself valid.
bool UIElement::getHaveValidTargetElement() const
{
    return myTargetIdentifier && myTargetIdentifier->isValid();
}

void UIElement::handleTargetElementUpdate(bool bFlag, bool bSendEvent)
{
    // The stored value is written only when target updates are not suppressed. The event at 122 is
    // sent whether or not anything was written.
    if(!mySuppressTargetUpdates && myTargetIdentifier)
        myTargetIdentifier->refreshStoredValueFromUI(this, bFlag);
    if(bSendEvent)
        EventManager::getInstance()->sendEvent(evTargetElementUpdated, this);
}

// Propagates a value change along the link chain, then to this element's own target. The cached
// text is marked stale before the re-entry guard, so even a re-entrant call invalidates it.
void UIElement::changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag)
{
    myIsCachedTextValid = false;
    // Breaks link cycles. If A links to B and B links back to A, the call that returns to A stops
    // here.
    if(myIsChangingValue)
        return;
    myIsChangingValue = true;
    bool bSavedSuppress = mySuppressTargetUpdates;
    if(pSource)
        mySuppressTargetUpdates = pSource->mySuppressTargetUpdates;
    UIElement* pLinked = getLinkedToElement();
    // The linked element is updated first, with this element as its source, so it inherits this
    // element's suppression state.
    if(pLinked)
        pLinked->changeValueTo(fValue, this, bFlag, bRefreshFlag);
    if(getAllowValuePropagation(fValue, bRefreshFlag, pSource, pLinked))
        handleTargetElementUpdate(bRefreshFlag, true);
    mySuppressTargetUpdates = bSavedSuppress;
    myIsChangingValue = false;
}

// --- Undo -------------------------------------------------------------------------------

IUndoItem* UIElement::createUndoItemForSelfChange()
{
    // The target's own undo item comes first. Without a target, a generic UI value item is made
    // only when the window has an override undo manager. Otherwise null is returned, and no undo
    // is recorded.
    if(myTargetIdentifier)
        return myTargetIdentifier->createUndoItemForSelfChange(this);
    Window* pWindow = getParentWindow();
    if(pWindow && pWindow->getLastOverrideUndoManager())
        return new UndoItemUIValueChange(this);
    return nullptr;
}

const char* UIElement::getUndoStringForSelfChange()
{
    // The text lives in the element's rare data, so the returned pointer stays valid until the
    // next call on this element.
    std::string& strUndoText = ensureRare().myUndoText;
    if(myTargetIdentifier)
        strUndoText = myTargetIdentifier->getUndoStringForSelfChange();
    else
        strUndoText = std::string("Change ") + "UI" + " value";
    return strUndoText.c_str();
}

IUndoItem* UIElement::provideUndoItemForTargetIdentifierRecursive()
{
    // Walks from this element up through its ancestors; the first non-null item wins.
    for(UIElement* pElement = this; pElement; pElement = pElement->getParentElement())
        if(IUndoItem* pItem = pElement->provideUndoItemForTargetIdentifier())
            return pItem;
    return nullptr;
}

// Returns -1 when no undo can be accepted now or no item can be made; otherwise it returns the
// value of addUndoItemToCurrentManager.
int64_t UIElement::addUndoItemForSelfChange(bool bMayJoin)
{
    Window* pWindow = getParentWindow();
    if(!UndoManager::canAcceptNewUndoNow(nullptr, pWindow))
        return -1;
    // The text is copied first: the item is made after it and must not be
    // made at all when nothing takes it.
    std::string strText(getUndoStringForSelfChange());
    IUndoItem* pItem = createUndoItemForSelfChange();
    if(!pItem)
        return -1;
    return UndoManager::addUndoItemToCurrentManager(strText.c_str(), pItem, bMayJoin, pWindow, nullptr);
}

// --- Status from the target ---------------------------------------------------------------

void UIElement::setIsEnabledRecursive(bool bEnabled)
{
    // Every element visited also has its raw positions and evaluation cache invalidated, not only
    // its enabled flag.
    setIsEnabled(bEnabled);
    myAreRawPositionsValid = false;
    resetEvalCache(false);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setIsEnabledRecursive(bEnabled);
}

// With a valid target, the target decides for this subtree, for the logical container above and
// for the elements linked to this one. Example: the target is enabled but getDisableLinkedControls
// is true, so this subtree is enabled and the linked elements are disabled.
void UIElement::updateEnableStatusRecursive()
{
    if(myTargetIdentifier && myTargetIdentifier->isValid())
    {
        bool bEnabled = myTargetIdentifier->getIsEnabled(this);
        setIsEnabledRecursive(bEnabled);
        bool bLinkedEnabled = bEnabled && !myTargetIdentifier->getDisableLinkedControls(this);
        // The whole container subtree is set, including this element and its siblings, to the
        // target's state.
        if(UIElement* pContainer = valuesLogicalContainerAbove(this))
            pContainer->setIsEnabledRecursive(bEnabled);
        for(LinkedToSelfElemIterator it = linkedToSelfElemIteratorFirst(nullptr); it.getItem(); it.next())
            it.getItem()->setIsEnabledRecursive(bLinkedEnabled);
        // A disabled subtree was already disabled by setIsEnabledRecursive, so the children's own
        // targets are not consulted. When enabled, each child's target can still disable that
        // child.
        if(!bEnabled)
            return;
    }
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->updateEnableStatusRecursive();
}

// Unlike the enable pass, only single elements are set here: this one, the linked ones and the
// container above. A hidden element returns before its children are visited.
void UIElement::updateVisibleStatusRecursive()
{
    if(myTargetIdentifier && myTargetIdentifier->isValid())
    {
        bool bVisible = myTargetIdentifier->getIsVisible();
        valuesSetVisible(this, bVisible);
        for(LinkedToSelfElemIterator it = linkedToSelfElemIteratorFirst(nullptr); it.getItem(); it.next())
            valuesSetVisible(it.getItem(), bVisible);
        // A container does not hide its own enclosing container.
        if(!getBoolProp(PropertyIsLogicalElemsContainer))
            valuesSetVisible(valuesLogicalContainerAbove(this), bVisible);
        if(!bVisible)
            return;
    }
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->updateVisibleStatusRecursive();
}

// --- Radio groups ---------------------------------------------------------------------------

const char* UIElement::getRadioGroupName()
{
    // When the level is above zero, the id of the ancestor that many levels up is appended to the
    // group name once. Example: group "sizes", level 2, grandparent id "bar" gives "sizesbar", and
    // the level is reset to 0. If there are too few ancestors, nothing changes and the level
    // stays, so a later call tries again.
    int iLevel = VeltoCore::CheckedNumber::readInt(this, PropertyAutoGenerateRadioGroupNameFromParentAtLevel, VeltoCore::g_limSmallIndex);
    if(iLevel > 0)
    {
        UIElement* pAncestor = this;
        for(int i = 0; i < iLevel && pAncestor; i++)
            pAncestor = pAncestor->getParentElement();
        if(pAncestor)
        {
            std::string strName = std::string(getStringProp(PropertyRadioGroup)) + pAncestor->getId();
            setStringProp(PropertyRadioGroup, strName.c_str());
            setNumProp(PropertyAutoGenerateRadioGroupNameFromParentAtLevel, 0.0f);
        }
    }
    return getStringProp(PropertyRadioGroup);
}

void UIElement::setPushedForRadioGroup(const char* pcsGroup, UIButtonElement* pExcept, bool bImmediate)
{
    auto* pButton = dynamic_cast<UIButtonElement*>(this);
    // Only buttons that have a radio-group property take part. pExcept, the button being pushed,
    // is left as it is.
    if(!pButton || pButton == pExcept || !doesPropertyExist(PropertyRadioGroup) || !pcsGroup)
        return;
    if(std::strcmp(getRadioGroupName(), pcsGroup) != 0)
        return;
    // Each other member is released and, unless suppressed, its target is updated with bFlag
    // false.
    pButton->setIsPushed(false, bImmediate);
    if(!mySuppressTargetUpdates && myTargetIdentifier)
        myTargetIdentifier->refreshStoredValueFromUI(this, false);
    // A "showLayer" button also hides the layer named in its action value, and does so only while
    // that layer is shown.
    if(std::strcmp(getStringProp(PropertyAction), "showLayer") != 0)
        return;
    std::string strLayer(getStringProp(PropertyActionValue));
    UIPlane* pPlane = getUIPlane();
    if(pPlane && pPlane->getIsLayerShown(strLayer.c_str()))
        pPlane->hideUI(strLayer.c_str(), false, 0.0f);
}

void UIElement::setPushedForRadioGroupRecursive(const char* pcsGroup, UIButtonElement* pExcept, bool bImmediate)
{
    // Pre-order: the element itself is handled before its children.
    setPushedForRadioGroup(pcsGroup, pExcept, bImmediate);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setPushedForRadioGroupRecursive(pcsGroup, pExcept, bImmediate);
}

// --- Parameter receptors -------------------------------------------------------------------------

void UIElement::copyParmValuesFrom(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem, int iPropertyId)
{
    valuesCopyParms(this, pItem, iPropertyId);
}

void UIElement::copyParmValuesFrom(VeltoCore::TResourceItem<int, int>* pItem, int iPropertyId)
{
    valuesCopyParms(this, pItem, iPropertyId);
}

// --- Text as values ------------------------------------------------------------------------------

void UIElement::getTextAsStringOrExpression(std::string& strOut, const char* pcsFormat)
{
    // When the text is bound to an expression, the raw expression with its prefix is returned
    // instead of the evaluated text.
    const Property* pText = findProperty(PropertyText);
    if(pText && pText->getExpression())
    {
        strOut = pText->getExpression()->getRawExpressionWithPrefix();
        return;
    }
    getTextAsString(strOut, pcsFormat);
}

void UIElement::releaseParmReceptors()
{
    std::vector<UIElement*> vecAll;
    getAllElementsRecursive(vecAll);
    for(UIElement* pElement : vecAll)
    {
        // Skips this element and any element not flagged as a receptor.
        if(pElement == this || !pElement->getBoolProp(PropertyIsParmReceptor))
            continue;
        IGenericIdentifier* pIdentifier = pElement->getTargetIdentifier();
        // Only the two identifier kinds that setTargetResourceItemParm creates are dropped.
        // Receptors bound any other way keep their target.
        if(dynamic_cast<NamedItemIdentifier*>(pIdentifier) || dynamic_cast<IntItemIdentifier*>(pIdentifier))
            pElement->setTargetIdentifier(nullptr);
    }
}

// --- Child setters -----------------------------------------------------------------------------

void UIElement::setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor, float fMaxWidth)
{
    UIElement* pChild = getChildById(pcsChildId, true, true);
    if(!pChild)
        return;
    // "__none__" means empty text. The caller's string is cleared as well, since it is passed by
    // non-const reference.
    if(strText == "__none__")
        strText.clear();
    std::string strShown(strText);
    // Shortening applies only for a positive width, and only to the shown copy; the caller's
    // string keeps the full text.
    if(fMaxWidth > 0.0f)
    {
        // The child's font name is used when it is non-empty; otherwise the child's font property
        // is used. The font size is truncated to int.
        const char* pcsFont = !*pChild->myFontName ? pChild->getStringProp(PropertyFont) : pChild->myFontName;
        RenderUtils::shortenStringFromTheEnd(getDrawingCache(), strShown, pcsFont, static_cast<int>(pChild->myFontSize), fMaxWidth, "...",
                                             false, 1.0f);
    }
    pChild->setText(strShown.c_str());
    if(pColor)
        pChild->setAsColor(PropertyTextColor, *pColor);
}

void UIElement::setTextForChild(const char* pcsChildId, const char* pcsSubchildId, std::string& strText, Color* pColor)
{
    // Both levels must resolve, or nothing is set.
    UIElement* pChild = getChildById(pcsChildId, true, true);
    UIElement* pSubchild = pChild ? pChild->getChildById(pcsSubchildId, true, true) : nullptr;
    if(!pSubchild)
        return;
    if(strText == "__none__")
        strText.clear();
    pSubchild->setText(strText.c_str());
    if(pColor)
        pSubchild->setAsColor(PropertyTextColor, *pColor);
}

void UIElement::setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor)
{
    UIElement* pChild = getChildById(pcsChildId, true, true);
    if(!pChild)
        return;
    if(strText == "__none__")
        strText.clear();
    pChild->setText(strText.c_str());
    if(pColor)
        pChild->setAsColor(PropertyTextColor, *pColor);
}

void UIElement::setIsVisibleForChild(const char* pcsChildId, bool bVisible)
{
    // Unusable ids, including "__none__", change nothing.
    if(!valuesIsUsableId(pcsChildId))
        return;
    if(UIElement* pChild = getChildById(pcsChildId, true, true))
        pChild->setIsVisible(bVisible);
}

void UIElement::setIsEnabledForChild(const char* pcsChildId, bool bEnabled)
{
    if(UIElement* pChild = getChildById(pcsChildId, true, true))
        pChild->setIsEnabledRecursive(bEnabled);
}

void UIElement::setTopAnimForChild(const char* pcsChildId, const char* pcsAnimName)
{
    // A null animation name changes nothing.
    if(!pcsAnimName)
        return;
    if(UIElement* pChild = getChildById(pcsChildId, true, true))
        pChild->setTopAnim(pcsAnimName);
}

void UIElement::setNumericValueForChild(const char* pcsChildId, const char* pcsSubchildId, float fValue, VeltoCore::UnitType eUnits)
{
    UIElement* pChild = getChildById(pcsChildId, true, true);
    // A null sub-child id addresses the child itself.
    if(pChild && pcsSubchildId)
        pChild = pChild->getChildById(pcsSubchildId, true, true);
    if(pChild)
        pChild->setNumericValue(fValue, eUnits, false);
}

float UIElement::getNumericValueForChild(const char* pcsChildId, const char* pcsSubchildId, VeltoCore::UnitType eUnits)
{
    UIElement* pChild = getChildById(pcsChildId, true, true);
    if(pChild && pcsSubchildId)
        pChild = pChild->getChildById(pcsSubchildId, true, true);
    // Returns 0 when the child or sub-child is not found.
    return pChild ? pChild->getNumericValue(eUnits, FLT_MAX) : 0.0f;
}

// --- Overlay and rotation -------------------------------------------------------------------------

void UIElement::setOverlayColor(const Color& rColor)
{
    // The look keeps the color after SkinManager maps it for the top animation's name with the
    // frame number stripped. The property at 417 gets the unmapped rColor.
    Color& rOverlay = ensureLook().myOverlayColor;
    rOverlay = rColor;
    std::string strBaseName;
    getTopAnimNameNoFrameNum(strBaseName);
    SkinManager::getInstance()->mapOverlayColor(strBaseName.c_str(), rOverlay);
    // A red component of FLT_MAX removes the overlay property instead of setting it.
    if(rColor.r != FLT_MAX)
        setAsColor(PropertyOverlayColor, rColor);
    else
        removeProperty(PropertyOverlayColor);
}

void UIElement::setRotation(float fRotation)
{
    // The rotation is kept both in the look data and as a property.
    ensureLook().myRotation = fRotation;
    setNumProp(PropertyRotation, fRotation);
}

} // namespace VeltoUI

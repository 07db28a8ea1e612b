// How elements find each other: by id and old id, tag, element type, path
// and link, and how the element under a point is found. Also the small tree
// utilities that assign layers and unique ids.
//
// Sections: searches; paths and links; tree utilities; hit tests.

#include "UI/UIElement.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "UI/LinkedToSelfElemIterator.h"
#include "StandardUI/UITableElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceValue.h"
#include "VeltoCore/ResourceValueText.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TokenizeUtils.h"

namespace VeltoUI
{

namespace
{
bool queriesIsUnsetLayer(const char* pcsLayer)
{
    return !pcsLayer[0] || std::strcmp(pcsLayer, "__none__") == 0;
}

// Gives the text layer value to every element of the subtree (depth 0 being
// pElement itself, left alone) whose layer is unset; each copy shares the
// value's text.
void queriesShareLayer(UIElement* pElement, const VeltoCore::ResourceValue& rLayer, int iDepth)
{
    if(iDepth > 0 && queriesIsUnsetLayer(pElement->getStringProp(PropertyLayer)))
        pElement->setProperty(PropertyLayer, rLayer);
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pChild = pElement->getChildElement(i))
            queriesShareLayer(pChild, rLayer, iDepth + 1);
}

// The elements under pParent's children that link to pTarget and have the
// property, and below each such match the same again; keeps the extreme
// value (strictly better wins, so the first one found keeps ties).
void queriesFindLinkedExtreme(UIElement* pParent, UIElement* pTarget, int iPropertyId, bool bLargest, float& rBest, UIElement*& rFound)
{
    for(int i = 0; i < pParent->getNumChildren(); i++)
    {
        UIElement* pChild = pParent->getChildElement(i);
        if(!pChild || !pChild->doesPropertyExist(iPropertyId) || pChild->getLinkedToElement() != pTarget)
            continue;
        float fValue = pChild->getNumProp(iPropertyId);
        if(bLargest ? fValue > rBest : fValue < rBest)
        {
            rBest = fValue;
            rFound = pChild;
        }
        queriesFindLinkedExtreme(pChild, pTarget, iPropertyId, bLargest, rBest, rFound);
    }
}

void queriesFindNextByValue(UIElement* pElement, int iPropertyId, float fAbove, float fBelow, float& rBest, UIElement*& rFound)
{
    if(pElement->doesPropertyExist(iPropertyId))
    {
        float fValue = pElement->getNumProp(iPropertyId);
        if(fValue > fAbove && fValue < fBelow && (!rFound || fValue < rBest))
        {
            rBest = fValue;
            rFound = pElement;
        }
    }
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pChild = pElement->getChildElement(i))
            queriesFindNextByValue(pChild, iPropertyId, fAbove, fBelow, rBest, rFound);
}
} // namespace

// --- Searches ---------------------------------------------------------------

UIElement* UIElement::getChildById(const char* pcsId, bool bRecursive, bool bAlsoOldId) const
{
    if(!pcsId)
        return nullptr;
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        if(std::strcmp(pChild->getId(), pcsId) == 0)
            return pChild;
        if(bAlsoOldId && pChild->doesPropertyExist(PropertyOldId) && std::strcmp(pChild->getStringProp(PropertyOldId), pcsId) == 0)
            return pChild;
        if(bRecursive)
            if(UIElement* pFound = pChild->getChildById(pcsId, true, bAlsoOldId))
                return pFound;
    }
    return nullptr;
}

UIElement* UIElement::getChildAndSubchild(const char* pcsChildId, const char* pcsSubchildId) const
{
    UIElement* pChild = getChildById(pcsChildId, true, true);
    return pChild ? pChild->getChildById(pcsSubchildId, true, true) : nullptr;
}

UIElement* UIElement::getChildByElemType(const char* pcsTypeName, bool bRecursive) const
{
    if(!pcsTypeName)
        return nullptr;
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        if(std::strcmp(pChild->getStringProp(PropertyElemType), pcsTypeName) == 0)
            return pChild;
        if(bRecursive)
            if(UIElement* pFound = pChild->getChildByElemType(pcsTypeName, true))
                return pFound;
    }
    return nullptr;
}

UIElement* UIElement::findChildWithTag(const char* pcsTag, bool bIncludeSelf) const
{
    if(!pcsTag)
        return nullptr;
    if(bIncludeSelf && hasTag(pcsTag))
        return const_cast<UIElement*>(this);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            if(UIElement* pFound = pChild->findChildWithTag(pcsTag, true))
                return pFound;
    return nullptr;
}

UIElement* UIElement::findChildByPropertyValue(int iPropertyId, bool bValue)
{
    if(doesPropertyExist(iPropertyId) && getBoolProp(iPropertyId) == bValue)
        return this;
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            if(UIElement* pFound = pChild->findChildByPropertyValue(iPropertyId, bValue))
                return pFound;
    return nullptr;
}

UIElement* UIElement::getParentById(const char* pcsId, bool bAlsoOldId) const
{
    if(!pcsId)
        return nullptr;
    for(UIElement* pUp = getParentElement(); pUp; pUp = pUp->getParentElement())
    {
        if(std::strcmp(pUp->getId(), pcsId) == 0)
            return pUp;
        if(bAlsoOldId && pUp->doesPropertyExist(PropertyOldId) && std::strcmp(pUp->getStringProp(PropertyOldId), pcsId) == 0)
            return pUp;
    }
    return nullptr;
}

UIElement* UIElement::findNextChildByPropertyValue(int iPropertyId, float fAbove, float fBelow)
{
    float fBest = FLT_MAX;
    UIElement* pFound = nullptr;
    queriesFindNextByValue(this, iPropertyId, fAbove, fBelow, fBest, pFound);
    return pFound;
}

void UIElement::getAllElementsRecursive(std::vector<UIElement*>& rOut)
{
    rOut.push_back(this);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->getAllElementsRecursive(rOut);
}

void UIElement::resetUiTablesRecursive()
{
    if(auto* pTable = dynamic_cast<UITableElement*>(this))
        pTable->resetCellDefinitionCache();
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->resetUiTablesRecursive();
}

// --- Paths and links -------------------------------------------------------------

UIElement* UIElement::getElementAtPath(const char* pcsPath)
{
    if(!pcsPath)
        return nullptr;
    // Tokenized in place: a copy of the path.
    std::string strPath(pcsPath);
    int iCount = VeltoCore::TokenizeUtils::tokenizeStringToCharPtrsInPlace(strPath.data(), "/", thePathVector);
    if(iCount <= 0)
        return nullptr;
    UIElement* pCurrent = this;
    for(int i = 0; i < iCount && pCurrent; i++)
    {
        const char* pcsStep = thePathVector[static_cast<size_t>(i)];
        if(std::strcmp(pcsStep, "..") == 0)
            pCurrent = pCurrent->getParentElement();
        else if(std::strcmp(pcsStep, ".") == 0)
            continue;
        else if(pcsStep[0] == '$' && pcsStep[1])
            pCurrent = pCurrent->getChildElement(std::atoi(pcsStep + 1));
        else
            pCurrent = pCurrent->getChildById(pcsStep, false, true);
    }
    return pCurrent;
}

void UIElement::getFullPath(std::string& strOut) const
{
    std::vector<const UIElement*> vecChain;
    for(const UIElement* pUp = this; pUp; pUp = pUp->getParentElement())
        vecChain.push_back(pUp);
    strOut.clear();
    for(size_t i = vecChain.size(); i-- > 0;)
    {
        strOut += vecChain[i]->getId();
        if(i > 0)
            strOut += '/';
    }
}

UIElement* UIElement::getLinkedToElement()
{
    if(!doesPropertyExist(PropertyLinkTo))
        return nullptr;
    // The path is copied: resolving it reads ids as text.
    std::string strPath(getStringProp(PropertyLinkTo));
    UIElement* pLinked = getElementAtPath(strPath.c_str());
    if(!pLinked && !myIsBrokenLinkLogged && !strPath.empty())
    {
        // The usual slip is a bare id, which looks among the element's own
        // children; said once, since links are resolved on every use.
        myIsBrokenLinkLogged = true;
        const VeltoCore::TResourceItem<int, int>* pDefinition = getFallbackItem();
        std::string strWhere = pDefinition ? pDefinition->getSourceLocation() : std::string();
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "%s%selement '%s': PropertyLinkTo \"%s\" leads to no element, so nothing is linked (a path "
                               "starts at the element itself: \"../id\" is a sibling, \"../../id\" a sibling of the parent)",
                               strWhere.c_str(), strWhere.empty() ? "" : ": ", getId(), strPath.c_str());
    }
    return pLinked;
}

float UIElement::readNumberWithVariables(int iPropertyId, std::string& rText)
{
    getAsString(iPropertyId, rText);
    const std::string strGiven = rText;
    if(Window* pWindow = getParentWindow())
        pWindow->substituteVariables(rText);
    const float fValue = VeltoCore::StringUtils::convertStringToNumber(rText.c_str());
    if(fValue != FLT_MAX)
        return fValue;
    const float fFallback = getNumProp(iPropertyId);
    // Expressions and numbers with units ("12px") read as numbers; a word
    // reads as 0, which nobody means as a bound.
    double dLeading = 0.0;
    if(getPropertyDataType(iPropertyId) == VeltoCore::PropertyDataString &&
       !VeltoCore::ResourceValueText::parseLeadingNumber(rText, dLeading))
    {
        std::string strWhere = getSourceLocationOf(iPropertyId);
        const char* pcsName = VeltoCore::PropertyMapper::getInstance().getPropertyString(iPropertyId);
        std::string strAfter = rText == strGiven ? std::string() : " (\"" + rText + "\" with the window's variables)";
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s%sitem '%s': property '%s' = \"%s\"%s: expected a number; it reads as %g",
                               strWhere.c_str(), strWhere.empty() ? "" : ": ", getId(), pcsName ? pcsName : "?", strGiven.c_str(),
                               strAfter.c_str(), static_cast<double>(fFallback));
    }
    return fFallback;
}

std::string UIElement::getSourceLocationOf(int iPropertyId) const
{
    const VeltoCore::TResourceItem<int, int>* pDefinition = getFallbackItem();
    for(const VeltoCore::TResourceItem<int, int>* pItem = pDefinition; pItem; pItem = pItem->getFallbackItem())
    {
        if(!pItem->doesOwnPropertyExist(iPropertyId))
            continue;
        std::string strWhere = pItem->getSourceLocation();
        if(!strWhere.empty())
            return strWhere;
    }
    return pDefinition ? pDefinition->getSourceLocation() : std::string();
}

UIElement* UIElement::getLinkedToElementWithValidTarget()
{
    if(getHaveValidTargetElement())
        return this;
    // Links may form a cycle: an element met again on the way ends the
    // search with null.
    if(myIsResolvingLink)
        return nullptr;
    myIsResolvingLink = true;
    UIElement* pLinked = getLinkedToElement();
    UIElement* pResult = pLinked ? pLinked->getLinkedToElementWithValidTarget() : nullptr;
    myIsResolvingLink = false;
    return pResult;
}

UIElement* UIElement::getElementLinkedToSelfWithMaxPropValue(int iPropertyId)
{
    UIElement* pParent = getParentElement();
    if(!pParent)
        return nullptr;
    float fBest = -FLT_MAX;
    UIElement* pFound = nullptr;
    queriesFindLinkedExtreme(pParent, this, iPropertyId, true, fBest, pFound);
    return pFound;
}

UIElement* UIElement::getElementLinkedToSelfWithMinPropValue(int iPropertyId)
{
    UIElement* pParent = getParentElement();
    if(!pParent)
        return nullptr;
    float fBest = FLT_MAX;
    UIElement* pFound = nullptr;
    queriesFindLinkedExtreme(pParent, this, iPropertyId, false, fBest, pFound);
    return pFound;
}

LinkedToSelfElemIterator UIElement::linkedToSelfElemIteratorFirst(UIElement* pRoot)
{
    if(!pRoot)
    {
        // The first ancestor called "parmHost", else the top of the tree.
        pRoot = this;
        for(UIElement* pUp = getParentElement(); pUp; pUp = pUp->getParentElement())
        {
            pRoot = pUp;
            if(std::strcmp(pUp->getId(), "parmHost") == 0)
                break;
        }
    }
    return LinkedToSelfElemIterator(pRoot, this);
}

// --- Tree utilities -----------------------------------------------------------------

void UIElement::defineLayersOnChildren(const char* pcsLayer, int iDepth)
{
    if(!pcsLayer)
        return;
    if(iDepth > 0 && queriesIsUnsetLayer(getStringProp(PropertyLayer)))
        setStringProp(PropertyLayer, pcsLayer);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->defineLayersOnChildren(pcsLayer, iDepth + 1);
}

void UIElement::defineLayersOnChildren(const UIElement& rLayerSource, int iDepth)
{
    // Every element of a table row is given its layer: a text layer is
    // shared, not copied, so the rows keep no text of it. Any other kind is
    // written as the text it reads as, as the text form above does.
    const Property* pLayer = rLayerSource.findProperty(PropertyLayer);
    if(!pLayer || pLayer->getPropertyDataType() != VeltoCore::PropertyDataString)
    {
        const std::string strLayer(rLayerSource.getStringProp(PropertyLayer));
        defineLayersOnChildren(strLayer.c_str(), iDepth);
        return;
    }
    queriesShareLayer(this, *pLayer, iDepth);
}

void UIElement::setUniqueName(UIPlane* pPlane, bool bRecursive)
{
    if(!pPlane)
        return;
    UIElement* pHolder = pPlane->getElementByIdInternal(getId(), true, false);
    if(pHolder && pHolder != this)
    {
        std::string strNewId;
        pPlane->generateUniqueName(this, strNewId);
        if(!doesPropertyExist(PropertyOldId))
        {
            // A text id (the definition's, for a copy of one) is shared by
            // the old id rather than copied: the same text either way.
            const Property* pId = findProperty(PropertyId);
            if(pId && pId->getPropertyDataType() == VeltoCore::PropertyDataString)
                setProperty(PropertyOldId, *pId);
            else
                setStringProp(PropertyOldId, std::string(getId()).c_str());
        }
        setId(strNewId.c_str());
        onIdChanged();
    }
    if(!bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setUniqueName(pPlane, true);
}

// --- Hit tests ---------------------------------------------------------------------------

void UIElement::getGlobalRectangle(VeltoCore::TRect2D<float>& rOut)
{
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fScale);
    VeltoCore::SVector2D svSize;
    getBoxSize(svSize);
    float fWidth = svSize.x * fScale;
    float fHeight = svSize.y * fScale;
    rOut = VeltoCore::TRect2D<float>(svCenter.x - fWidth * 0.5f, svCenter.y - fHeight * 0.5f, fWidth, fHeight);
}

bool UIElement::isInsideLocal(float fX, float fY, bool bSkipStatic)
{
    if(bSkipStatic && getElemType() == UiElemStatic)
        return false;
    VeltoCore::TRect2D<float> rect;
    getGlobalRectangle(rect);
    return fX >= rect.x && fX <= rect.x + rect.width && fY >= rect.y && fY <= rect.y + rect.height;
}

UIElement* UIElement::getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells)
{
    VeltoCore::SVector2D svPoint(fX, fY);
    // The search starts from the parent's centre and cumulative scale, the
    // same ones drawing and getGlobalPosition use.
    VeltoCore::SVector2D svOrigin;
    float fParentScale = 1.0f;
    if(UIElement* pParent = getParentElement())
        pParent->getGlobalPosition(svOrigin, nullptr, &fParentScale);
    else if(Window* pWindow = getParentWindow())
        svOrigin = VeltoCore::SVector2D(pWindow->getWidth() * 0.5f, pWindow->getHeight() * 0.5f);

    // An open dropdown list takes the pointer before anything under it.
    if(UIPlane* pPlane = getUIPlane())
        if(UIElement* pDropdown = pPlane->testShownDropdownsRecursive(svPoint, bChildrenOnly, bIntoCells))
            return pDropdown;
    return getChildAtRecursiveInternal(svPoint, svOrigin, fParentScale, bChildrenOnly, false, bIntoCells);
}

UIElement* UIElement::getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                  float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells)
{
    if(!myIsVisible)
        return nullptr;
    // One rule with drawing and getGlobalPosition: the local position is
    // scaled by the parent's cumulative scale, the box (and its offset) by
    // this element's cumulative scale.
    VeltoCore::SVector2D svLocal;
    float fOwnScale = 1.0f;
    getLocalPosition(svLocal, nullptr, &fOwnScale);
    float fPositionScale = getParent() ? fParentScale : 1.0f;
    float fScale = fParentScale * fOwnScale;
    VeltoCore::SVector2D svCenter(svParentCenter.x + svLocal.x * fPositionScale, svParentCenter.y + svLocal.y * fPositionScale);
    VeltoCore::SVector2D svSize;
    getBoxSize(svSize);
    VeltoCore::SVector2D svOffset;
    getBoxOffset(svOffset);
    float fWidth = svSize.x * fScale;
    float fHeight = svSize.y * fScale;
    float fLeft = svCenter.x + svOffset.x * fScale - fWidth * 0.5f;
    float fTop = svCenter.y + svOffset.y * fScale - fHeight * 0.5f;
    if(svPoint.x < fLeft || svPoint.x > fLeft + fWidth || svPoint.y < fTop || svPoint.y > fTop + fHeight)
        return nullptr;
    bool bPassthrough = myIsPassthrough;
    if(bNoDescent)
        return bPassthrough ? nullptr : this;
    // The last child is drawn on top, so it is asked first. Over many
    // children the index names the few whose box may hold the point; they
    // are asked exactly as the scan would ask them, in the same order.
    auto childHitAt = [&](int iChild) -> UIElement* {
        UIElement* pChild = getChildElement(iChild);
        if(!pChild || !pChild->myIsVisible || pChild->getStateAnimProgress() < MinShowProgress)
            return nullptr;
        return pChild->getChildAtRecursiveInternal(svPoint, svCenter, fScale, false, bChildrenOnly, bIntoCells);
    };
    UIHitIndex::SCandidates candidates;
    if(getChildHitCandidates(svPoint, svCenter, fScale, candidates))
    {
        for(int k = candidates.myCount - 1; k >= 0; k--)
            if(UIElement* pHit = childHitAt(candidates.myItems[k]))
                return pHit;
    }
    else
    {
        for(int i = getNumChildren() - 1; i >= 0; i--)
            if(UIElement* pHit = childHitAt(i))
                return pHit;
    }
    return bPassthrough ? nullptr : this;
}

bool UIElement::getSettledPlacement(VeltoCore::SVector2D& rLocal, float& rScale, VeltoCore::SVector2D& rSize, VeltoCore::SVector2D* pOffset) const
{
    // getLocalPosition answers from its cache, whatever the tick, while the
    // progress equals the one blended, the raw positions are valid and no
    // shake moves them; getBoxSize and getBoxOffset while they are read.
    if(getMotionEffect() || !myAreRawPositionsValid || myCachedTick == 0 || myBoxSize.x < 0.0f || (pOffset && myBoxOffset.x == FLT_MAX))
        return false;
    float fProgress = 0.0f;
    if(!myStateAnim.getSettledValue(fProgress) || fProgress != myCachedProgress)
        return false;
    rLocal = myCachedLocalPos;
    rScale = myCachedScale;
    rSize = myBoxSize;
    if(pOffset)
        *pOffset = myBoxOffset;
    return true;
}

bool UIElement::getChildHitCandidates(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svCenter, float fScale,
                                      UIHitIndex::SCandidates& rOut)
{
    const int iCount = getNumChildren();
    if(UIHitIndex::getIsPlainScanForced() || iCount < UIHitIndex::getMinIndexedItems())
        return false;
    // No frame to divide into: a scale of zero or less cannot be inverted.
    if(!(fScale > FLT_MIN) || !std::isfinite(fScale))
        return false;
    if(!myChildHitIndex)
        myChildHitIndex = std::make_unique<UIHitIndex>();
    UIHitIndex& rIndex = *myChildHitIndex;
    if(!rIndex.getIsCurrent(iCount, 0.0f, 0.0f))
    {
        // The boxes in this element's own frame: relative to its centre,
        // unscaled by its cumulative scale, without its scroll offset, so
        // that moving, scaling or scrolling this element keeps them.
        rIndex.beginBuild(iCount, 0.0f, 0.0f);
        for(int i = 0; i < iCount; i++)
        {
            // Never hit, and the scan passes over it: a child that is not
            // an element or is invisible (visibility changes are heard of).
            UIElement* pChild = getChildElement(i);
            if(!pChild || !pChild->myIsVisible)
                continue;
            VeltoCore::SVector2D svLocal;
            float fOwnScale = 1.0f;
            VeltoCore::SVector2D svSize;
            VeltoCore::SVector2D svOffset;
            // A child whose hits reach outside its box (table cells, rich
            // text) is asked at every point.
            if(!pChild->getIsHitInsideBox() || !pChild->getSettledPlacement(svLocal, fOwnScale, svSize, &svOffset))
            {
                rIndex.addAlwaysTested(i);
                continue;
            }
            float fLeft = svLocal.x + (svOffset.x - svSize.x * 0.5f) * fOwnScale;
            float fTop = svLocal.y + (svOffset.y - svSize.y * 0.5f) * fOwnScale;
            rIndex.addBox(i, fLeft, fTop, fLeft + svSize.x * fOwnScale, fTop + svSize.y * fOwnScale);
        }
        rIndex.finishBuild();
    }
    float fX = (svPoint.x - svCenter.x) / fScale - myExtraScrollOffset.x;
    float fY = (svPoint.y - svCenter.y) / fScale - myExtraScrollOffset.y;
    float fMagnitude = (std::fabs(svPoint.x) + std::fabs(svPoint.y) + std::fabs(svCenter.x) + std::fabs(svCenter.y)) / fScale +
                       std::fabs(myExtraScrollOffset.x) + std::fabs(myExtraScrollOffset.y) + std::fabs(fX) + std::fabs(fY);
    return rIndex.query(fX, fY, UIHitIndex::toleranceAt(fMagnitude), rOut);
}

UIElement* UIElement::testShownDropdownsRecursive(const VeltoCore::SVector2D& svPoint, bool bChildrenOnly, bool bIntoCells)
{
    if(myIsTestingDropdowns)
        return nullptr;
    myIsTestingDropdowns = true;
    UIElement* pResult = nullptr;
    bool bIsDropdownPart = getElemType() == UiElemDropdownMenu || getBoolProp(PropertyIsDropdownPart);
    if(bIsDropdownPart && myIsVisible && myIsEnabled && !getIsAnimating() && getStateAnimProgress() >= 1.0f)
    {
        UIElement* pHit = getChildAtRecursive(svPoint.x, svPoint.y, bChildrenOnly, bIntoCells);
        if(pHit)
        {
            for(LinkedToSelfElemIterator it = pHit->linkedToSelfElemIteratorFirst(nullptr); it.getItem() && !pResult; it.next())
                pResult = it.getItem()->getChildAtRecursive(svPoint.x, svPoint.y, bChildrenOnly, bIntoCells);
            if(!pResult)
                pResult = pHit;
        }
    }
    for(int i = getNumChildren() - 1; i >= 0 && !pResult; i--)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->myIsVisible)
            pResult = pChild->testShownDropdownsRecursive(svPoint, bChildrenOnly, bIntoCells);
    }
    myIsTestingDropdowns = false;
    return pResult;
}

} // namespace VeltoUI

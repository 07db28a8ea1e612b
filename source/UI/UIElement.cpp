// What an element is between its allocation and its destruction: the reset
// of its run-time state when it is allocated, the caches filled by postInit
// and refreshed by the reset operations, the id map entries, the defaults of
// its virtual hooks, and its destruction.
//
// Sections: construction and destruction; allocation and initialisation;
// cached properties; id map and deletion; small setters; virtual defaults.

#include "UI/UIElement.h"

#include <cfloat>
#include <cstring>

#include "Animation/IMotionEffect.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/SkinManager.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/AccelImage.h"
#include "Rendering/TextureManager.h"
#include "UI/AlignmentWords.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/NameInterner.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// The marks of colours that are not set.
const VeltoCore::TColor<float, 1> g_colElementNoBackColor(-1.0f, 0.0f, 0.0f, 1.0f);
// The overlay mark differs from the back colour mark (red FLT_MAX rather than -1). readCachedVars
// seeds the look's overlay colour with it before reading the property and the skin mapping, so it
// stays the mark when neither of them supplies a colour.
const VeltoCore::TColor<float, 1> g_colElementNoOverlayColor(FLT_MAX, 0.0f, 0.0f, 1.0f);
} // namespace

std::vector<char*> UIElement::thePathVector;
// Each element adds at most one to this total, and myIsCountedDropdownPart records whether it has.
// updateDropdownPartCount and the destructor are the only writers here, so the total equals the
// live elements whose flag is set.
std::atomic<int> UIElement::theNumDropdownParts{0};
bool UIElement::theTicksEveryElement = false;
unsigned UIElement::theTickMarks = 0;

// --- Construction and destruction -----------------------------------------

UIElement::UIElement()
    : myBackColor(g_colElementNoBackColor), myBorderColor(g_colElementNoBackColor)
{
}

// The cast and the qualified call pick this class's onAllocated(IBaseObject*) overload. That
// overload goes through findPlaneOfOwner, and the IPlane cast there succeeds at once for a plane.
// Inside a constructor a derived override would not run in any case.
UIElement::UIElement(UIPlane* pPlane)
    : IPlaneObject(pPlane), myBackColor(g_colElementNoBackColor), myBorderColor(g_colElementNoBackColor)
{
    // The owner form (slot 2): a UIPlane* would pick the plane object's
    // onAllocated(IPlane*).
    UIElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

// The order matters: the window forgets the element and its cursor while the element is still
// whole, then the motion effect, images and picture record are freed.
UIElement::~UIElement()
{
    // Its box leaves every hit index it was in (a stage's, when it was a
    // top-level element).
    UIHitIndex::noteGeometryChanged();
    // The count drops only if this element was counted, which keeps the shared total matching the
    // live counted elements.
    if(myIsCountedDropdownPart)
        theNumDropdownParts.fetch_sub(1, std::memory_order_relaxed);
    if(Window* pWindow = getParentWindow())
    {
        // An id of -1 means no cursor is pushed; only an id of 0 or more is popped.
        if(myRare && myRare->myPushedCursorId >= 0)
            pWindow->popCursor(myRare->myPushedCursorId);
        pWindow->onUiElementDeleted(this);
    }
    if(myRare)
    {
        // The rare record holds the motion effect as a raw pointer, so it is deleted here before
        // the record itself goes with its unique_ptr.
        delete myRare->myMotionEffect;
        myRare->myMotionEffect = nullptr;
    }
    deletePictures();
    // deletePictures frees only the images. The record itself is taken out atomically and freed
    // here, so no other thread can still obtain it through getPictures.
    delete myPictures.exchange(nullptr);
}

// Each image is freed under its own mutex, in separate scopes, so the two locks are never held at
// once. The SPictures record stays allocated for reuse.
void UIElement::deletePictures()
{
    SPictures* pPictures = getPictures();
    if(!pPictures)
        return;
    {
        VeltoCore::Mutex::Guard guard(pPictures->myAccelImageMutex);
        delete pPictures->myAccelImage;
        pPictures->myAccelImage = nullptr;
    }
    VeltoCore::Mutex::Guard guard(pPictures->myThumbnailMutex);
    delete pPictures->myThumbnailImage;
    pPictures->myThumbnailImage = nullptr;
}

// The record is made lazily and without a lock. The first thread whose compare-exchange succeeds
// installs its copy. A losing thread gets the winner's pointer back in pExpected, and its own copy
// is freed by the unique_ptr. The acquire order on both paths makes the winner's construction
// visible.
UIElement::SPictures& UIElement::ensurePictures()
{
    if(SPictures* pPictures = getPictures())
        return *pPictures;
    auto pMade = std::make_unique<SPictures>();
    SPictures* pExpected = nullptr;
    if(myPictures.compare_exchange_strong(pExpected, pMade.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return *pMade.release();
    // Another thread made it first.
    return *pExpected;
}

// This is a default-constructed look that isDefault compares against.
const UIElement::SLook UIElement::theDefaultLook;

// The comparison is exact and field by field. The text shadow offset is checked against zero
// rather than against the default's offset. readCachedVars uses the result to skip allocating a
// look record for elements whose look matches the default.
bool UIElement::SLook::isDefault() const
{
    const SLook& rDefault = theDefaultLook;
    return myOverlayColor.r == rDefault.myOverlayColor.r && myOverlayColor.g == rDefault.myOverlayColor.g &&
           myOverlayColor.b == rDefault.myOverlayColor.b && myOverlayColor.a == rDefault.myOverlayColor.a &&
           myTextShadowOffset.x == 0.0f && myTextShadowOffset.y == 0.0f && myRotation == rDefault.myRotation &&
           myImageOpacity == rDefault.myImageOpacity && myImageScale == rDefault.myImageScale &&
           myFillParentXLessPadding == rDefault.myFillParentXLessPadding && myFillParentYLessPadding == rDefault.myFillParentYLessPadding;
}

// The look record is created on first need; until then myLook is null and the element reads as
// having the default look.
UIElement::SLook& UIElement::ensureLook()
{
    if(!myLook)
        myLook = std::make_unique<SLook>();
    return *myLook;
}

// The rare record is created on first need, so elements that never use rare state carry only a
// null pointer.
UIElement::SRareState& UIElement::ensureRare()
{
    if(!myRare)
        myRare = std::make_unique<SRareState>();
    return *myRare;
}

// This returns a plain UIElement whatever the caller's type, and the constructor has already run
// onAllocated for the plane.
UIElement* UIElement::allocateSelf(UIPlane* pPlane)
{
    return new UIElement(pPlane);
}

// --- Allocation and initialisation ------------------------------------------

IPlane* UIElement::findPlaneOfOwner(VeltoCore::IBaseObject* pOwner)
{
    // The owner may be the plane itself.
    if(IPlane* pPlane = dynamic_cast<IPlane*>(pOwner))
        return pPlane;
    // An owner that is neither a plane nor a plane object yields no plane.
    IPlaneObject* pObject = dynamic_cast<IPlaneObject*>(pOwner);
    if(!pObject)
        return nullptr;
    // The top-most plane object above the owner knows the plane.
    for(Item* pUp = pObject->getParent(); pUp; pUp = pUp->getParent())
        if(IPlaneObject* pUpObject = dynamic_cast<IPlaneObject*>(pUp))
            pObject = pUpObject;
    // If no ancestor is a plane object, this is the owner's own plane.
    return pObject->getPlane();
}

// The base class is set up first with the plane found from the owner. Then every piece of run-time
// state is put back to its starting value, so a pooled element behaves like a new one. Values
// derived from properties are left to postInit.
void UIElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    IPlaneObject::onAllocated(findPlaneOfOwner(pOwner));

    myIsCachedTextValid = false;
    myCachedOwnDefinition = nullptr;
    myCursorType = CursorNotComputed;
    myForceTextUncached = false;
    myIsChangingValue = false;
    myIsEnabled = true;
    // The cached opacity starts at 0 and the scale at 1 until they are computed.
    myCachedOpacity = 0.0f;
    myCachedScale = 1.0f;
    myCachedTick = 0;
    myIsRenderable = true;
    myWasStateAnimating = false;
    myIsPressed = false;
    myIsHiding = false;
    // The element is marked as needing ticks so its first state animation gets advanced.
    markNeedsTick();
    myIsPositionFixed = false;
    myFontName = VeltoCore::InternedName();
    myFontSize = 0.0f;
    mySuppressTargetUpdates = false;
    // Only the image opacity and scale of an existing look are reset here. Its other fields are
    // rewritten by readCachedVars.
    if(myLook)
    {
        myLook->myImageOpacity = 1.0f;
        myLook->myImageScale = 1.0f;
    }
    myIsTestingDropdowns = false;
    myIsResolvingLink = false;
    myIsTextOffsetDirty = true;
    myIsImageOffsetDirty = true;
    // The extra scroll offset is refilled by updateTitleBarVars during postInit.
    myExtraScrollOffset = VeltoCore::SVector2D();
    myHasSlidingChildren = false;
    myEndInterpType = itLinear;
    // The rare record's run-time state starts afresh; what postInit or a
    // layout fills (default button ids, the row sizing cache) is theirs.
    if(SRareState* pRare = getRare())
    {
        pRare->myGenericDataSource.reset();
        pRare->myCurrentSlideIndex = 0;
        pRare->mySliderPosition = 0;
        pRare->myPushedCursorId = -1;
        // The time-to-live animation jumps to 0 without animating.
        if(pRare->myTimeToLiveAnim)
            pRare->myTimeToLiveAnim->setNonAnimValue(0.0f);
        // The old motion effect is dropped here; postInit creates a new one through applyEffect
        // when PropertyMotionEffect exists.
        delete pRare->myMotionEffect;
        pRare->myMotionEffect = nullptr;
        pRare->myLastClickTick = 0;
        pRare->myLastClickPos = VeltoCore::SVector2D(-1.0f, -1.0f);
        pRare->myHandleActionCallback = nullptr;
        pRare->myLeavingChild = nullptr;
        pRare->myEnteringChild = nullptr;
    }
    // An element handed out again by a pool starts without pictures.
    deletePictures();
    // resetEvalCache writes -1 to the off opacity and progress too, so these four start as they
    // are after a cache reset.
    myOffOpacity = -1.0f;
    myOffOutOpacity = -1.0f;
    myNormalOpacity = -1.0f;
    myCachedProgress = -1.0f;
    myAreRawPositionsValid = false;
    UIHitIndex::noteGeometryChanged();
    myStartInterpType = itLinear;

    // This first reading may come before the definition's values are in place; postInit reads it
    // again.
    myIsVisible = !getBoolProp(PropertyIsHidden);
    myIsCallbackDetached = false;
    resetInitialStateAnim();
}

void UIElement::postInit()
{
    // An element made from a definition is allocated before the definition's
    // values and its parent are in place: what allocation derives from them
    // is derived again now that they are.
    myIsVisible = !getBoolProp(PropertyIsHidden);
    resetInitialStateAnim();

    // The cursor type replaces CursorNotComputed from onAllocated; a name missing from the table
    // maps to CursorNoChange.
    myCursorType = getOwnCursorType();
    // Both resets cover only this element; resetToInitState walks the children itself.
    resetEvalCache(false);
    resetUiElemCachedVars(false);
    if(doesPropertyExist(PropertyMotionEffect))
    {
        // A motion effect name missing from g_pcsMotionEffectTypes falls back to metShake. The
        // effect's parameter is the first value of PropertyMotionEffectParms.
        MotionEffectType eType = VeltoCore::mapStringToType(getStringProp(PropertyMotionEffect), g_pcsMotionEffectTypes, metShake);
        applyEffect(eType, getNumericEnumPropValue(PropertyMotionEffectParms, 0));
    }
    updateTitleBarVars();

    // The default button ids are dropped on every postInit and rebuilt below only for a top-level
    // element, so a reparented element keeps no stale ids.
    if(SRareState* pRare = getRare())
        pRare->myDefaultChildIds.reset();
    if(!getParent())
    {
        UIElement* pAccept = findChildByPropertyValue(PropertyIsDefaultAcceptButton, true);
        UIElement* pCancel = findChildByPropertyValue(PropertyIsDefaultCancelButton, true);
        if(pAccept || pCancel)
        {
            // A record is made only when an accept or a cancel child exists, so elements without
            // them never force a rare record into being.
            auto pIds = std::make_unique<SDefaultChildIds>();
            if(pAccept)
                pIds->myAccept = pAccept->getId();
            if(pCancel)
                pIds->myCancel = pCancel->getId();
            ensureRare().myDefaultChildIds = std::move(pIds);
        }
    }
}

// A child that does not animate in starts fully shown at 1. A top-level element, or a child with
// PropertyAnimateChild, starts at 0 and has to animate to be seen.
void UIElement::resetInitialStateAnim()
{
    bool bStartsShown = getParent() && !getBoolProp(PropertyAnimateChild);
    myStateAnim.setNonAnimValue(bStartsShown ? 1.0f : 0.0f);
    UIHitIndex::noteGeometryChanged();
}

// The order is needed: onAllocated clears the state, then postInit derives again what depends on
// properties and the parent.
void UIElement::resetToInitState()
{
    // The cursor this element pushed is given back with the host's cursor
    // stack; until then the id is only forgotten.
    if(SRareState* pRare = getRare())
        pRare->myPushedCursorId = -1;
    onAllocated(static_cast<VeltoCore::IBaseObject*>(getPlane()));
    postInit();
    // Each child repeats the full reset on its own subtree before the slider visibility below is
    // worked out.
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->resetToInitState();
    resetSliderChildrenVisibility();
}

// The title bar image's height becomes extra vertical scroll offset. For example, a bar texture 24
// pixels tall gives myExtraScrollOffset.y = 24. The offset stays 0 when there is no such property,
// the parent is a tab window, the name is "__none__", or there is no texture manager.
void UIElement::updateTitleBarVars()
{
    myExtraScrollOffset.y = 0.0f;
    if(!doesPropertyExist(PropertyWindowBarImage))
        return;
    UIElement* pParent = getParentElement();
    if(pParent && pParent->getElemType() == UiElemTabWindow)
        return;
    const char* pcsImage = getStringProp(PropertyWindowBarImage);
    if(std::strcmp(pcsImage, "__none__") == 0)
        return;
    TextureManager* pTextures = getTextureManager();
    if(!pTextures)
        return;
    int iWidth = 0;
    int iHeight = 0;
    // Only the height is used; the width is read and then ignored.
    pTextures->getTextureRealDims(pcsImage, iWidth, iHeight);
    myExtraScrollOffset.y = static_cast<float>(iHeight);
}

// --- Cached properties ----------------------------------------------------------

void UIElement::resetEvalCache(bool bRecursive)
{
    // The children are reset through this override, not the plane object's.
    IPlaneObject::resetEvalCache(false);
    // The recursion below reaches every IPlaneObject child, not only UI elements, which is why the
    // base call passes false.
    myIsCachedTextValid = false;
    myCachedTick = 0;
    myCachedProgress = -1.0f;
    myOffOpacity = -1.0f;
    UIHitIndex::noteGeometryChanged();
    // Only this element's position cache is reset here; with bRecursive, the children reset theirs
    // through their own resetEvalCache.
    resetPosCache(false);
    markOffsetsDirty();
    if(!bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(IPlaneObject* pChild = dynamic_cast<IPlaneObject*>(getChild(i)))
            pChild->resetEvalCache(true);
}

// An element counts as a dropdown part if it is a dropdown menu or carries PropertyIsDropdownPart.
// The shared count changes only when this status flips: false to true adds 1, true to false
// subtracts 1, and repeated calls with no change do nothing.
void UIElement::updateDropdownPartCount()
{
    const bool bIsPart = getElemType() == UiElemDropdownMenu || getBoolProp(PropertyIsDropdownPart);
    if(bIsPart == myIsCountedDropdownPart)
        return;
    myIsCountedDropdownPart = bIsPart;
    theNumDropdownParts.fetch_add(bIsPart ? 1 : -1, std::memory_order_relaxed);
}

void UIElement::readCachedVars()
{
    updateDropdownPartCount();
    updatePassthrough();
    myTextVertAlign = VeltoCore::mapStringToType(getStringProp(PropertyTextVertAlign), g_pcsVertAlignWords, VertAlignCenter);
    myTextHorAlign = VeltoCore::mapStringToType(getStringProp(PropertyTextHorAlign), g_pcsHorAlignWords, HorAlignCenter);
    // The font size is read through CheckedNumber with the font size limit rather than taken raw.
    myFontSize = VeltoCore::CheckedNumber::readFloat(this, PropertyFontSize, VeltoCore::g_limFontSize);
    // A program names a handful of fonts: thousands of labels share each
    // name's one copy instead of holding a string apiece.
    myFontName = VeltoCore::NameInterner::intern(getStringProp(PropertyFont));
    myBackgroundMode = VeltoCore::mapStringToType(getStringProp(PropertyBackMode), g_pcsBackgroundModeTypes, BackgroundModeNone);
    // The mark is set before getAsColor so that, when no colour property is given, the cached
    // value is the mark and not the previous colour.
    myBackColor = g_colElementNoBackColor;
    getAsColor(PropertyBackColor, myBackColor);
    myBorderColor = g_colElementNoBackColor;
    getAsColor(PropertyBorderColor, myBorderColor);
    myBorderThickness = getNumProp(PropertyBorderThickness);
    markOffsetsDirty();
    // The look is built on the stack first. It is stored only if a record already exists or it
    // differs from the default, so most elements never allocate one.
    SLook look;
    look.myTextShadowOffset.x = VeltoCore::CheckedNumber::readFloat(this, PropertyTextShadowOffsetX, VeltoCore::g_limScreenPixels);
    look.myTextShadowOffset.y = VeltoCore::CheckedNumber::readFloat(this, PropertyTextShadowOffsetY, VeltoCore::g_limScreenPixels);
    look.myRotation = getNumProp(PropertyRotation);
    look.myOverlayColor = g_colElementNoOverlayColor;
    getAsColor(PropertyOverlayColor, look.myOverlayColor);
    // The selected skin may tint (or untint) the image it put in place.
    std::string strBaseName;
    getTopAnimNameNoFrameNum(strBaseName);
    SkinManager::getInstance()->mapOverlayColor(strBaseName.c_str(), look.myOverlayColor);
    // An absent fill property gives -1 on either axis; image opacity and scale default to 1.
    look.myFillParentXLessPadding = doesPropertyExist(PropertyFillXLess) ? getNumProp(PropertyFillXLess) : -1.0f;
    look.myFillParentYLessPadding = doesPropertyExist(PropertyFillYLess) ? getNumProp(PropertyFillYLess) : -1.0f;
    look.myImageOpacity = doesPropertyExist(PropertyImageOpacity) ? getNumProp(PropertyImageOpacity) : 1.0f;
    look.myImageScale = doesPropertyExist(PropertyImageScale) ? getNumProp(PropertyImageScale) : 1.0f;
    // An existing record is overwritten even when the new values are all default; it is not freed.
    if(myLook)
        *myLook = look;
    else if(!look.isDefault())
        myLook = std::make_unique<SLook>(look);
    // Sliding children need ticks to move, so the element is marked.
    myHasSlidingChildren = doesPropertyExist(PropertyUioSlidingChildren);
    if(myHasSlidingChildren)
        markNeedsTick();
    // Auto-scrolling on either axis is enough.
    mySupportsAutoScrolling = getBoolProp(PropertySupportsAutoScrollingX) || getBoolProp(PropertySupportsAutoScrollingY);
    myDoPostponeRendering = getBoolProp(PropertyPostponeRendering);
    myForceTextUncached = getBoolProp(PropertyForceDrawingTextUncached);
    myAutolayoutType = VeltoCore::mapStringToType(getStringProp(PropertyLayout), g_pcsAutolayoutTypes, AutolayoutNone);
    myHasNoDefinition = getBoolProp(PropertyUioHasNoDefinition);
    // An absent easing keeps the one the element had.
    if(doesPropertyExist(PropertyStartAnimStyle))
        myStartInterpType = VeltoCore::mapStringToType(getStringProp(PropertyStartAnimStyle), g_pcsInterpTypes, itLinear);
    if(doesPropertyExist(PropertyEndAnimStyle))
        myEndInterpType = VeltoCore::mapStringToType(getStringProp(PropertyEndAnimStyle), g_pcsInterpTypes, itLinear);
    myTextWidth = getNumProp(PropertyTextWidth);
    // If PropertyTextWidthLessPadding exists, it overrides PropertyTextWidth and the width becomes
    // -1.
    if(doesPropertyExist(PropertyTextWidthLessPadding))
        myTextWidth = -1.0f;
}

// Only these two keys are refreshed here; every other key waits for a full cache reset such as
// onPropertyChanged.
void UIElement::onPropertyWritten(int iKey)
{
    // Hit tests read these from the element; they were read from the
    // property at each test once, and a write must still count at the next.
    switch(iKey)
    {
    case PropertyIsPassthrough:
        updatePassthrough();
        break;
    case PropertyIsDropdownPart:
        updateDropdownPartCount();
        break;
    default:
        break;
    }
}

// After a bulk replacement of properties, either flag may have changed, so both are read again.
void UIElement::onPropertiesReplaced()
{
    updatePassthrough();
    updateDropdownPartCount();
}

// The flag changes, and hit indexes are told, only when the property differs from the cached
// value; a matching write costs nothing.
void UIElement::updatePassthrough()
{
    if(myIsPassthrough == getBoolProp(PropertyIsPassthrough))
        return;
    myIsPassthrough = !myIsPassthrough;
    UIHitIndex::noteGeometryChanged();
}

// The hook runs after readCachedVars, so an override sees the freshly read myTextWidth.
void UIElement::resetUiElemCachedVars(bool bRecursive)
{
    readCachedVars();
    onTextWidthUpdated();
    if(!bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->resetUiElemCachedVars(true);
}

void UIElement::resetPosCache(bool bRecursive)
{
    myAreRawPositionsValid = false;
    UIHitIndex::noteGeometryChanged();
    if(!bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->resetPosCache(true);
}

// Each step applies bRecursive on its own, so with true the whole subtree passes through all three
// resets.
void UIElement::resetAllCaches(bool bRecursive)
{
    // The image first: the skin's overlay colour among the cached values
    // depends on the image it replaced.
    resetEvalCache(bRecursive);
    resetUiElemCachedVars(bRecursive);
    resetPosCache(bRecursive);
}

void UIElement::markOffsetsDirty()
{
    myIsTextOffsetDirty = true;
    myIsImageOffsetDirty = true;
}

void UIElement::markOffsetsDirtyRecursive()
{
    markOffsetsDirty();
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->markOffsetsDirtyRecursive();
}

// Any property change resets every cache in the subtree. adjustToScreen then runs only for
// position, scale and size, and only after the caches are fresh so it reads the new values.
void UIElement::onPropertyChanged(int iPropertyId)
{
    resetAllCaches(true);
    if(iPropertyId == PropertyX || iPropertyId == PropertyY || iPropertyId == PropertyScale || iPropertyId == PropertyWidth ||
       iPropertyId == PropertyHeight)
        adjustToScreen();
}

// The walk is depth first: an element updates its own data, then its whole subtree, and its post
// hook runs only after all descendants are done.
void UIElement::updateDataRecursive(SUpdateInfo& rInfo)
{
    updateOwnData(rInfo);
    updateChildDataRecursive(rInfo);
    onPostUpdateChildData();
}

void UIElement::updateChildDataRecursive(SUpdateInfo& rInfo)
{
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        // This repeats updateDataRecursive's order for each child instead of calling it.
        pChild->updateOwnData(rInfo);
        pChild->updateChildDataRecursive(rInfo);
        pChild->onPostUpdateChildData();
    }
}

// --- Id map and deletion ------------------------------------------------------------

void UIElement::insertIntoMap(VeltoCore::AlphaTreeMap<UIElement*>& rIds, NameCounts* pNameCounts)
{
    // An element with an empty id stays out of the map but its children are still visited.
    const char* pcsId = getId();
    if(pcsId[0])
        rIds.insert(pcsId, this);
    // strnlen reads at most MaxCountedNameLength + 1 characters, so longer ids are found without
    // scanning them fully and are not counted.
    if(pNameCounts && ::strnlen(pcsId, MaxCountedNameLength + 1) <= MaxCountedNameLength)
    {
        auto it = pNameCounts->find(pcsId);
        if(it != pNameCounts->end())
            it->second++;
        else
            pNameCounts->emplace(pcsId, 1);
    }
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->insertIntoMap(rIds, pNameCounts);
}

void UIElement::removeFromMap(VeltoCore::AlphaTreeMap<UIElement*>& rIds)
{
    const char* pcsId = getId();
    if(pcsId[0])
    {
        UIElement** ppEntry = rIds.find(pcsId);
        // The entry is removed only if it points at this element, so another element registered
        // under the same id keeps its entry.
        if(ppEntry && *ppEntry == this)
            rIds.remove(pcsId);
    }
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->removeFromMap(rIds);
}

// Children are queued with the plane rather than deleted now; without a UIPlane nothing is queued.
void UIElement::deleteChildrenDelayed()
{
    UIPlane* pPlane = getUIPlane();
    if(!pPlane)
        return;
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pPlane->queueForDeletion(pChild);
}

// --- Small setters ----------------------------------------------------------------------

UIPlane* UIElement::getUIPlane() const
{
    // The result is null when the plane is missing or is not a UIPlane.
    return dynamic_cast<UIPlane*>(myPlane);
}

UIElementCallback* UIElement::getElementCallback() const
{
    // The plane, which outlives its elements (not owned); nothing is kept
    // for it, as the element knows its plane.
    return myIsCallbackDetached ? nullptr : getUIPlane();
}

int UIElement::getPlaneCollectionId() const
{
    UIPlane* pPlane = getUIPlane();
    // A missing plane gives -1, which the definition lookups treat as no collection.
    return pPlane ? pPlane->getCollectionId() : -1;
}

UIElement* UIElement::getParentElement() const
{
    return dynamic_cast<UIElement*>(getParent());
}

UIElement* UIElement::getChildElement(int iIndex) const
{
    return dynamic_cast<UIElement*>(getChild(iIndex));
}

// Any earlier effect is deleted and replaced. The rare record is created if needed, and the
// element is marked for ticks so the effect runs.
void UIElement::applyEffect(MotionEffectType eType, float fParameter)
{
    SRareState& rRare = ensureRare();
    delete rRare.myMotionEffect;
    rRare.myMotionEffect = IMotionEffect::createEffect(eType, fParameter, 0.0f, 0.0f);
    UIHitIndex::noteGeometryChanged();
    markNeedsTick();
}

// The property and its cached copy are written together, so a later readCachedVars reads the same
// value back.
void UIElement::setHasNoDefinition(bool bValue)
{
    setBoolProp(PropertyUioHasNoDefinition, bValue);
    myHasNoDefinition = bValue;
}

void UIElement::setDoPostponeRendering(bool bValue)
{
    setBoolProp(PropertyPostponeRendering, bValue);
    myDoPostponeRendering = bValue;
}

void UIElement::setFillParentXLessPadding(float fValue)
{
    setNumProp(PropertyFillXLess, fValue);
    // This creates the look record even for a value that matches the default.
    ensureLook().myFillParentXLessPadding = fValue;
}

void UIElement::setFillParentYLessPadding(float fValue)
{
    setNumProp(PropertyFillYLess, fValue);
    ensureLook().myFillParentYLessPadding = fValue;
}

// A null, empty or "__none__" source clears the stored one, and clearing never creates a rare
// record. Any other text is copied into a new string.
void UIElement::setGenericDataSource(const char* pcsDataSource)
{
    if(!pcsDataSource || !pcsDataSource[0] || std::strcmp(pcsDataSource, "__none__") == 0)
    {
        if(SRareState* pRare = getRare())
            pRare->myGenericDataSource.reset();
    }
    else
        ensureRare().myGenericDataSource = std::make_unique<std::string>(pcsDataSource);
}

void UIElement::setHandleActionCallback(IHandleActionCallback* pCallback)
{
    // A null callback clears the stored one without creating a rare record.
    if(pCallback)
        ensureRare().myHandleActionCallback = pCallback;
    else if(SRareState* pRare = getRare())
        pRare->myHandleActionCallback = nullptr;
}

// Handlers are offered the action from this element up through its ancestors, each given this
// element as the source. The first handler that returns true ends the walk. The right button goes
// to handleRMBAction instead.
bool UIElement::handleActionUpParentChain(std::string& strAction, bool bRightButton, VeltoCore::IBaseObject* pData)
{
    for(UIElement* pElement = this; pElement; pElement = pElement->getParentElement())
    {
        bool bTaken = bRightButton ? pElement->handleRMBAction(strAction, this, pData) : pElement->handleAction(strAction, this, pData);
        if(bTaken)
            return true;
    }
    return false;
}

// --- Virtual defaults -----------------------------------------------------------------------

const char* UIElement::getTitle() const
{
    // Without a title property, the id serves as the title.
    return doesPropertyExist(PropertyTitle) ? getStringProp(PropertyTitle) : getId();
}

const VeltoCore::SVector2D* UIElement::getPosition()
{
    return nullptr;
}

void UIElement::onMouseEnter(std::vector<STouchInfo>& /*vecTouches*/)
{
}

void UIElement::onCursorGlide(std::vector<STouchInfo>& /*vecTouches*/)
{
}

int UIElement::getElemType() const
{
    return UiElemStatic;
}

bool UIElement::getIsTextSelected() const
{
    return false;
}

int UIElement::getNumInfiniteSlides()
{
    return 2;
}

bool UIElement::allowSliding(int /*iDirection*/)
{
    return true;
}

bool UIElement::canReleaseFocus()
{
    return true;
}

void UIElement::onDragDropChildBegin(UIElement* /*pChild*/)
{
}

void UIElement::onDragDropSelfBegin()
{
}

bool UIElement::receiveDragDrop(UIElement* /*pDragged*/, VeltoCore::SVector2D& /*svPosition*/)
{
    return false;
}

void UIElement::onDragDropHover(UIElement* /*pDragged*/, VeltoCore::SVector2D& /*svPosition*/)
{
}

void UIElement::onDragDropFinished(UIElement* /*pTarget*/)
{
}

void UIElement::onDragDropCancelled(UIElement* /*pTarget*/)
{
}

CachedSequence* UIElement::getOverrideDragRenderSeq(int& /*rFrame*/)
{
    return nullptr;
}

int UIElement::getCurrentDragDropMode() const
{
    return 0;
}

float UIElement::getMinDistanceBeforeDragStart() const
{
    return VeltoCore::upToScreen(20.0f);
}

void UIElement::setNumericValue(float /*fValue*/, VeltoCore::UnitType /*eUnits*/, bool /*bFlag*/)
{
}

float UIElement::getNumericValue(VeltoCore::UnitType /*eUnits*/, float /*fDefault*/)
{
    return 0.0f;
}

void UIElement::onLostFocus(bool /*bFlag*/)
{
}

void UIElement::onGainedFocus()
{
}

bool UIElement::onKeyUp(int /*iKey*/, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/)
{
    return false;
}

bool UIElement::onTextInput(int /*iKey*/)
{
    return false;
}

bool UIElement::getAllowKeepingFocus()
{
    return false;
}

bool UIElement::getAllowKeyboardEntry()
{
    return false;
}

bool UIElement::getAllowRemovingFocus()
{
    return true;
}

bool UIElement::handleAction(std::string& /*strAction*/, UIElement* /*pSource*/, VeltoCore::IBaseObject* /*pData*/)
{
    return false;
}

bool UIElement::handleRMBAction(std::string& /*strAction*/, UIElement* /*pSource*/, VeltoCore::IBaseObject* /*pData*/)
{
    return false;
}

bool UIElement::onUnitsChanging(VeltoCore::UnitType /*eUnits*/)
{
    return false;
}

void UIElement::onRefreshStoredValueFromUICallback(UIElement* /*pSource*/, bool /*bFlag*/)
{
}

void UIElement::onRefreshUIFromStoredValueCallback(UIElement* /*pSource*/)
{
}

bool UIElement::getDoHaveToolTip(const VeltoCore::SVector2D& /*svPosition*/) const
{
    // The position is ignored; any element with a tooltip property has a tooltip everywhere on it.
    return doesPropertyExist(PropertyTooltip);
}

void UIElement::getToolTip(const VeltoCore::SVector2D& /*svPosition*/, std::string& strOut) const
{
    strOut = getStringProp(PropertyTooltip);
}

bool UIElement::getAllowChangingTableSelection(float /*fX*/, float /*fY*/)
{
    return true;
}

bool UIElement::closeAsTab()
{
    return false;
}

IUndoItem* UIElement::provideUndoItemForTargetIdentifier()
{
    return nullptr;
}

void UIElement::onIdChanged()
{
}

bool UIElement::getAllowTextCaching() const
{
    return true;
}

bool UIElement::getSaveInLayout()
{
    return true;
}

void UIElement::onPostUpdateChildData()
{
}

void UIElement::onVisibleChangedCumulative(bool /*bVisible*/)
{
}

float UIElement::getTextWidthForRendering() const
{
    // This is -1 when PropertyTextWidthLessPadding exists, as read in readCachedVars.
    return myTextWidth;
}

bool UIElement::getAllowWheelScroll() const
{
    return false;
}

void UIElement::onFinishShowing()
{
}

void UIElement::onChildFinishHiding(UIElement* /*pChild*/)
{
}

void UIElement::onPreRenderChildren(const VeltoCore::SVector2D& /*svOrigin*/, float /*fOpacity*/, float /*fScale*/)
{
}

void UIElement::onPostRenderChildren(const VeltoCore::SVector2D& /*svOrigin*/, float /*fOpacity*/, float /*fScale*/)
{
}

bool UIElement::onTextPreRender(std::string& /*strText*/, Color& /*rColor*/, int& rCaretIndex)
{
    rCaretIndex = -1;
    return true;
}

void UIElement::onTextPostRender()
{
}

float UIElement::getCursorOpacity()
{
    return 0.0f;
}

void UIElement::getRelativeCursorPos(VeltoCore::SVector2D& /*rOut*/)
{
}

void UIElement::renderSelection(const VeltoCore::SVector2D& /*svOrigin*/, float /*fOpacity*/, float /*fScale*/, bool /*bFlag*/)
{
}

bool UIElement::getHaveSelection() const
{
    return false;
}

void UIElement::updateOwnData(SUpdateInfo& /*rInfo*/)
{
}

ClockType UIElement::getClockType() const
{
    return ClockUi;
}

CursorType UIElement::getOwnCursorType() const
{
    // A cursor name missing from g_pcsCursorTypes gives CursorNoChange.
    return VeltoCore::mapStringToType(getStringProp(PropertyCursorType), g_pcsCursorTypes, CursorNoChange);
}

void UIElement::onSizeChanged()
{
}

bool UIElement::getAllowValuePropagation(float /*fValue*/, bool /*bFlag*/, UIElement* /*pSource*/, UIElement* /*pLinked*/)
{
    return true;
}

void UIElement::getLastRenderedTextPos(VeltoCore::SVector2D& rOut) const
{
    // This returns a copy of the position cached at the last text render.
    rOut = myLastRenderedTextPos;
}

void UIElement::getScrolledTextPosition(VeltoCore::SVector2D& /*rPos*/) const
{
}

void UIElement::modifyTextBeforeRender(VeltoCore::SVector2D& /*rPos*/, std::string& /*strText*/)
{
}

void UIElement::onTextWidthUpdated()
{
}

} // namespace VeltoUI

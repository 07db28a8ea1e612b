#pragma once
// The node of a window's element tree and the base class of every control.
//
// An element is a resource item keyed by property id (through IPlaneObject):
// its properties, children, tags, node name and id (PropertyId) are the
// item's, and every property it reads is looked up first among its own values
// and then along its fallback chain of definition items, so an element made
// from a definition sees the definition's values until it overrides them.
//
// Values needed every frame are cached in members (the table of
// resetUiElemCachedVars); code that changes a property directly calls one of
// the reset operations (resetUiElemCachedVars, resetEvalCache, resetPosCache,
// resetAllCaches, onPropertyChanged).
//
// Life: constructed on a plane (the constructor runs onAllocated), filled from
// its definition, then postInit (postInitRecursive over the subtree); entered
// in the plane's id trie; deleted by the plane at once or at the end of a
// tick. The element owns its children (through the resource item) and its
// motion effect; not its plane, its definitions or its callbacks.
//
// Threads: everything runs under the application's global lock.
//
// Sources by topic: UIElement.cpp (allocation, initialisation, caches,
// destruction, small setters), UIElementDefinitions.cpp (finding the
// definition an element was made from), UIElementQueries.cpp (ids, tags,
// types, paths, links, hit tests, tree utilities), UIElementState.cpp (show
// progress, visibility and the blended position, opacity and scale),
// UIElementText.cpp (text and formats), UIElementShowHide.cpp (show, hide,
// notifications, slides), UIElementLayout.cpp (sizing, alignment, row and
// column layout, popups), UIElementRender.cpp (the drawing pipeline),
// UIElementTextDraw.cpp (text and title bar drawing), UIElementInput.cpp
// (press, release, double click, hover cursors, wheel, default buttons),
// UIElementValues.cpp (targets, value propagation, undo, enabling, radio
// groups, parameter receptors, child setters).

#include <atomic>
#include <cfloat>
#include <memory>
#include <functional>
#include <string>
#include <type_traits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Animation/AnimatedValue.h"
#include "Animation/InterpType.h"
#include "Animation/MotionEffectType.h"
#include "Text/HorAlignType.h"
#include "Text/VertAlignType.h"
#include "UI/AutolayoutType.h"
#include "UI/BackgroundModeType.h"
#include "UI/DirectionType.h"
#include "UI/UIHitIndex.h"
#include "Rendering/IThumbnailRenderCallback.h"
#include "UI/IPlaneObject.h"
#include "VeltoCore/Mutex.h"
#include "UI/SUpdateInfo.h"
#include "UI/SideType.h"
#include "VeltoCore/AlphaTreeMap.h"
#include "VeltoCore/HashMap.h"
#include "VeltoCore/InternedName.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/SUnitNumber.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TRect2D.h"
#include "VeltoCore/UnitType.h"
#include "osx/CursorType.h"
#include "osx/STouchInfo.h"

namespace VeltoUI
{

class AccelImage;
class CachedSequence;
class IBaseImage;
class IGenericIdentifier;
class IHandleActionCallback;
class IMotionEffect;
class IUndoItem;
class LinkedToSelfElemIterator;
class UIButtonElement;
class UIElementCallback;
class UIPlane;
class UISplitterElement;

class UIElement : public IPlaneObject, public IThumbnailRenderCallback
{
public:
    using Color = VeltoCore::TColor<float, 1>;
    // Hashes ids given as text or string, so counts are looked up without a
    // string copy.
    struct SNameCountHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view svId) const noexcept { return std::hash<std::string_view>{}(svId); }
    };
    // How often each id was registered. A hash table that grows with the
    // plane: a large plane counts thousands of distinct ids, and a fixed
    // number of buckets would make every count walk a long chain.
    using NameCounts = std::unordered_map<std::string, int, SNameCountHash, std::equal_to<>>;
    // Ids this long are not counted (as the id trie refuses them).
    static constexpr size_t MaxCountedNameLength = 65535;

    // The opacity factor of a disabled element.
    static constexpr float DisabledOpacityMult = 0.52f;
    // Show progress at or below this counts as nothing shown.
    static constexpr float MinShowProgress = 1e-6f;

    // Not on a plane and not allocated: element pools make elements this way
    // and call onAllocated when they hand one out.
    UIElement();
    // On the plane, allocated (this class's onAllocated runs: a subclass that
    // overrides it calls its own from its constructor).
    explicit UIElement(UIPlane* pPlane);
    // Pops a pushed cursor, tells the window (and through it the plane, which
    // forgets the element), deletes the motion effect; the resource item then
    // deletes the children.
    ~UIElement() override;

    // The constructor the allocator registers for the type "static".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Virtual operations, in slot order -----------------------------
    // Slot 2: resolves the plane from the owner (a plane, or the plane of the
    // top-most plane object above it) and resets the run-time state.
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    // Slot 3: fills the caches, the motion effect, the title bar offset and
    // (for a top-level element) the default accept and cancel ids.
    void postInit() override;
    using IPlaneObject::onAllocated;
    // Slot 7: the plane object's caches, then the cached text, position and
    // offsets; with bRecursive the whole subtree.
    void resetEvalCache(bool bRecursive) override;
    // Slot 14: PropertyTitle when present, else the id.
    virtual const char* getTitle() const;
    // Slot 15: an element that keeps its own position object gives it here;
    // null for every element of the toolkit.
    virtual const VeltoCore::SVector2D* getPosition();
    // Slot 16: the element's centre in window pixels with its cumulative
    // opacity and scale (either pointer may be null).
    virtual void getGlobalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale);
    // Slots 19, 25: hover hooks; nothing here.
    virtual void onMouseEnter(std::vector<STouchInfo>& vecTouches);
    virtual void onCursorGlide(std::vector<STouchInfo>& vecTouches);
    // Slot 26: the index of the type name in g_pcsUiElemTypes; 0 ("static").
    virtual int getElemType() const;
    // Slot 27: the deepest element under (x, y) starting at this one: open
    // dropdowns first, then this element's subtree. Null when nothing is hit.
    virtual UIElement* getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells);
    // Slot 28.
    virtual bool getIsTextSelected() const;
    // Slot 29: infinite sliders wrap their position modulo this; 2 here.
    virtual int getNumInfiniteSlides();
    // Slot 31: stores the text (shortened to the element's shortening width
    // when it has one) in PropertyText.
    virtual void setText(const char* pcsText);
    // Slot 32.
    virtual bool allowSliding(int iDirection);
    // Slot 34.
    virtual bool canReleaseFocus();
    // Slots 37 to 43, 45, 46: drag and drop hooks with their defaults.
    virtual void onDragDropChildBegin(UIElement* pChild);
    virtual void onDragDropSelfBegin();
    virtual bool receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D& svPosition);
    virtual void onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D& svPosition);
    virtual void onDragDropFinished(UIElement* pTarget);
    virtual void onDragDropCancelled(UIElement* pTarget);
    virtual CachedSequence* getOverrideDragRenderSeq(int& rFrame);
    virtual int getCurrentDragDropMode() const;
    virtual float getMinDistanceBeforeDragStart() const;
    // Slots 47, 48: numeric values; nothing and 0 here.
    virtual void setNumericValue(float fValue, VeltoCore::UnitType eUnits, bool bFlag);
    virtual float getNumericValue(VeltoCore::UnitType eUnits, float fDefault);
    // Slots 51 to 59: focus, keys and actions with their defaults.
    virtual void onLostFocus(bool bFlag);
    virtual void onGainedFocus();
    // The element's key-press handler (despite its name): true when it used
    // the key.
    virtual bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl);
    virtual bool onTextInput(int iKey);
    virtual bool getAllowKeepingFocus();
    virtual bool getAllowKeyboardEntry();
    virtual bool getAllowRemovingFocus();
    // True when the element consumed the action (the chain stops).
    virtual bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData);
    virtual bool handleRMBAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData);
    // Slot 60.
    virtual bool onUnitsChanging(VeltoCore::UnitType eUnits);
    // Slots 63, 64: a linked control's value changed; nothing here.
    virtual void onRefreshStoredValueFromUICallback(UIElement* pSource, bool bFlag);
    virtual void onRefreshUIFromStoredValueCallback(UIElement* pSource);
    // Slots 66, 67: PropertyTooltip.
    virtual bool getDoHaveToolTip(const VeltoCore::SVector2D& svPosition) const;
    virtual void getToolTip(const VeltoCore::SVector2D& svPosition, std::string& strOut) const;
    // Slots 68 to 72.
    virtual bool getAllowChangingTableSelection(float fX, float fY);
    virtual bool closeAsTab();
    virtual IUndoItem* provideUndoItemForTargetIdentifier();
    // The element's id was changed (unique names, new ids); nothing here.
    virtual void onIdChanged();
    virtual bool getAllowTextCaching() const;
    // Slots 77 to 80, 83, 85, 88.
    virtual bool getSaveInLayout();
    virtual void onPostUpdateChildData();
    virtual void onVisibleChangedCumulative(bool bVisible);
    virtual float getTextWidthForRendering() const;
    virtual bool getAllowWheelScroll() const;
    virtual void onFinishShowing();
    virtual void onChildFinishHiding(UIElement* pChild);
    // Slots 90, 91: around the children's drawing; nothing here.
    virtual void onPreRenderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    virtual void onPostRenderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    // Slot 94: the hit test of getChildAtRecursive below the dropdowns (see
    // UIElementQueries.cpp). svParentCenter and fParentScale are the parent's
    // global centre and cumulative scale (the window centre and 1 for a
    // top-level element), so that the boxes tested are the ones drawn. An
    // override that can answer outside the element's own box must also
    // answer false from getIsHitInsideBox: a parent's hit index skips
    // children whose box misses the point.
    virtual UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                   float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells);
    // Slots 95 to 100: text drawing hooks with their defaults.
    virtual bool onTextPreRender(std::string& strText, Color& rColor, int& rCaretIndex);
    virtual void onTextPostRender();
    virtual float getCursorOpacity();
    virtual void getRelativeCursorPos(VeltoCore::SVector2D& rOut);
    virtual void renderSelection(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale, bool bFlag);
    virtual bool getHaveSelection() const;
    // Slot 101: refresh from linked data; nothing here.
    virtual void updateOwnData(SUpdateInfo& rInfo);
    // Slot 102: the clock of the element's state animation; 2 here.
    virtual ClockType getClockType() const;
    // Slot 103: PropertyCursorType through g_pcsCursorTypes; CursorNoChange
    // when absent or unknown.
    virtual CursorType getOwnCursorType() const;
    // Slots 104 to 109.
    virtual void onSizeChanged();
    virtual bool getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked);
    virtual void getLastRenderedTextPos(VeltoCore::SVector2D& rOut) const;
    virtual void getScrolledTextPosition(VeltoCore::SVector2D& rPos) const;
    virtual void modifyTextBeforeRender(VeltoCore::SVector2D& rPos, std::string& strText);
    virtual void onTextWidthUpdated();

    // ---- Input and value virtuals, in slot order -----------------------------
    // (UIElementInput.cpp, UIElementValues.cpp)
    // Slot 17: marks the element pressed at the first touch.
    virtual void onPressed(std::vector<STouchInfo>& vecTouches);
    // Slot 18: clears the press, gives up the keyboard focus unless the
    // element keeps it, and counts left releases towards a double click.
    // bEndedDragDrop: the release finished a drop.
    virtual void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop);
    // Slots 20 to 24.
    virtual void onMouseLeave(std::vector<STouchInfo>& vecTouches);
    // Starts a drag once a press has moved further than the minimum distance.
    virtual void onMouseMove(std::vector<STouchInfo>& vecTouches);
    // Runs PropertyDoubleClickAction (not after a drop).
    virtual void onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop);
    // Push and pop the element's own cursor on the window.
    virtual void onCursorGlideEnter(std::vector<STouchInfo>& vecTouches);
    virtual void onCursorGlideLeave(std::vector<STouchInfo>& vecTouches);
    // PropertyIsDraggable.
    virtual bool allowDragDropStart(VeltoCore::SVector2D& svPosition);
    // Propagates a value along PropertyLinkTo links (the far end first) and
    // pushes it to the target; a cycle stops at the first element met twice.
    virtual void changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag);
    // Scrolls by the wheel when the element scrolls; false when it does not.
    virtual bool onMouseWheel(float fDelta);
    virtual bool applyMouseWheelDelta(float fAmount);
    // The expression's source with its prefix when PropertyText holds one.
    virtual void getTextAsStringOrExpression(std::string& strOut, const char* pcsFormat);
    // Child text setters: "__none__" clears the text (in the caller's string).
    virtual void setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor, float fMaxWidth);
    virtual void setTextForChild(const char* pcsChildId, const char* pcsSubchildId, std::string& strText, Color* pColor);
    virtual void setTextForChild(const char* pcsChildId, std::string& strText, Color* pColor);
    virtual void setIsVisibleForChild(const char* pcsChildId, bool bVisible);
    // Enables the element from its target and passes the state to the
    // logical container and the linked elements, then down the tree.
    virtual void updateEnableStatusRecursive();
    // setPushedForRadioGroup on this element, then on each child.
    virtual void setPushedForRadioGroupRecursive(const char* pcsGroup, UIButtonElement* pExcept, bool bImmediate);

    // ---- Allocation, reset and caches -------------------------------------
    // Show progress 0 for a top-level element and for a child with
    // PropertyAnimateChild, 1 for other children.
    void resetInitialStateAnim();
    // The state right after creation, without reading the definition again:
    // allocation reset and postInit over the whole subtree.
    void resetToInitState();
    // Re-reads the cached properties; with bRecursive the subtree too.
    void resetUiElemCachedVars(bool bRecursive);
    // The raw state positions are read again at the next computation.
    void resetPosCache(bool bRecursive);
    void resetAllCaches(bool bRecursive);
    void markOffsetsDirty();
    void markOffsetsDirtyRecursive();
    // After a property was changed from outside: every cache of the subtree.
    void onPropertyChanged(int iPropertyId);
    // updateOwnData, then the same down the subtree.
    void updateDataRecursive(SUpdateInfo& rInfo);
    void updateChildDataRecursive(SUpdateInfo& rInfo);
    // Recomputes the title bar's height (myExtraScrollOffset.y).
    void updateTitleBarVars();

    // ---- Definitions (UIElementDefinitions.cpp) ------------------------------
    // The definition item the element was made from, found by its id, its old
    // id, and inside the definition of its anchor (see the source); cached.
    // Null when none is found (the search then runs again next time).
    Item* getOwnDefinition();
    Item* getOwnDefinitionInternal(const char* pcsId);
    // The parent's definition; null for a top-level element.
    Item* getParentDefinition();
    // Stores the definition; with bRecursive each child gets the item's
    // direct child of its id (or old id), or null.
    void setCachedOwnDef(Item* pItem, bool bRecursive);
    // Forgets the cached definition of this element.
    void resetOnReloadDebug();
    // The same over the whole subtree.
    void resetOnReloadDebugRecursive();
    // The item anywhere in the collection whose id, else whose old id, is the
    // text. Null when none (or no such collection).
    static Item* getDefinitionBlindSearch(int iCollectionId, const char* pcsId);

    // ---- Id map and deletion ----------------------------------------------
    // Enters this element and its subtree in the id trie (empty ids are
    // skipped, their children are not); with pNameCounts each id (the empty
    // one too) is counted.
    void insertIntoMap(VeltoCore::AlphaTreeMap<UIElement*>& rIds, NameCounts* pNameCounts);
    // Removes the subtree's ids from the trie, but only entries that name an
    // element of this subtree: an id another element holds stays.
    void removeFromMap(VeltoCore::AlphaTreeMap<UIElement*>& rIds);
    // Queues every child element for deletion at the end of the tick.
    void deleteChildrenDelayed();

    // ---- Tree queries (UIElementQueries.cpp) --------------------------------
    // The first child whose id (or, with bAlsoOldId, old id) equals the text;
    // recursive searches each child's subtree right after the child. The
    // element itself is not tested. Null when none.
    UIElement* getChildById(const char* pcsId, bool bRecursive, bool bAlsoOldId) const;
    // getChildById(id1) recursively with old ids, then id2 inside it.
    UIElement* getChildAndSubchild(const char* pcsChildId, const char* pcsSubchildId) const;
    UIElement* getChildByElemType(const char* pcsTypeName, bool bRecursive) const;
    // This element (with bIncludeSelf) or the first descendant, depth first,
    // with the tag.
    UIElement* findChildWithTag(const char* pcsTag, bool bIncludeSelf) const;
    // This element when the property is present with that bool value, else
    // the first such descendant, depth first.
    UIElement* findChildByPropertyValue(int iPropertyId, bool bValue);
    // The nearest ancestor with that id (or old id).
    UIElement* getParentById(const char* pcsId, bool bAlsoOldId) const;
    // Steps separated by '/': ".." the parent, "." stays, "$n" the child at
    // index n, anything else a direct child by id or old id. Null for an
    // empty path or a step that leads nowhere.
    UIElement* getElementAtPath(const char* pcsPath);
    // The ids from the top-most ancestor down to this element, joined by '/'.
    void getFullPath(std::string& strOut) const;
    // Over this element and its subtree, the one whose value of the property
    // is the smallest strictly between the bounds; the first in pre-order
    // wins ties. Null when none.
    UIElement* findNextChildByPropertyValue(int iPropertyId, float fAbove, float fBelow);
    // The element at PropertyLinkTo (a path from this element); null when the
    // property is absent or the path leads nowhere (logged once per element,
    // with the definition's file and line).
    UIElement* getLinkedToElement();
    // The number the property's text reads as once the window's variables
    // are substituted (Window::substituteVariables); a text that reads as no
    // number gives the property's numeric value instead (an expression's
    // result, 0 for a word), and a text that does not even start with a
    // number is logged with the file and line that give it. rText gets the
    // substituted text. The bounds of sliders and numeric fields are read so.
    float readNumberWithVariables(int iPropertyId, std::string& rText);
    // "path:line" of the first item of the element's definition chain that
    // holds the property, else of the definition itself; "" when they were
    // not read from a file.
    std::string getSourceLocationOf(int iPropertyId) const;
    // The element whose value a control really edits: this element when it
    // has a valid target, else the answer of the element it links to, and so
    // on along the links. Null at the end of the chain and when the links
    // form a cycle.
    UIElement* getLinkedToElementWithValidTarget();
    // Among the parent's children that link to this element and have the
    // property, the one with the largest (smallest) value; their own
    // children are searched the same way. Null when none.
    UIElement* getElementLinkedToSelfWithMaxPropValue(int iPropertyId);
    UIElement* getElementLinkedToSelfWithMinPropValue(int iPropertyId);
    // An iterator over the elements linked to this one, under pRoot or, when
    // null, under the first ancestor with the id "parmHost" (else the top).
    LinkedToSelfElemIterator linkedToSelfElemIteratorFirst(UIElement* pRoot);
    // Appends this element and its subtree, pre-order.
    void getAllElementsRecursive(std::vector<UIElement*>& rOut);
    // This element and every table below it forget the cell definition they
    // found and rebuild their cells on next use.
    void resetUiTablesRecursive();
    // Every descendant whose layer is unset gets the layer; depth 0 is the
    // element itself, which is left alone.
    void defineLayersOnChildren(const char* pcsLayer, int iDepth);
    // The same with rLayerSource's layer (an absent one reads ""): a text
    // layer is shared with the elements given it, not copied. rLayerSource
    // must not be in the subtree below depth 0.
    void defineLayersOnChildren(const UIElement& rLayerSource, int iDepth);
    // When the plane's trie maps this element's id to another element, the
    // element takes a new unique id (the old one kept as PropertyOldId when
    // it has none yet); with bRecursive the subtree follows.
    void setUniqueName(UIPlane* pPlane, bool bRecursive);
    // Editor hooks: no editor here, so never selected, and the position an
    // editor starts a move from is neither kept nor given (rOut is left as
    // it is).
    bool getIsEditorSelected() const { return false; }
    void setIsEditorSelected(bool /*bSelected*/) { }
    void setInitEditorPos(const VeltoCore::SVector2D& /*svPosition*/) { }
    void getInitEditorPos(VeltoCore::SVector2D& /*rOut*/) const { }
    void getSelectedElementsRecursive(std::vector<UIElement*>& /*rOut*/) { }

    // ---- Hit tests (UIElementQueries.cpp) ------------------------------------
    // (left, top, width, height) of the box, scaled by the cumulative scale.
    void getGlobalRectangle(VeltoCore::TRect2D<float>& rOut);
    // Inside the global rectangle, edges included. With bSkipStatic a plain
    // "static" element is never inside.
    bool isInsideLocal(float fX, float fY, bool bSkipStatic);
    // The open dropdown part of this subtree under the point; null when none.
    UIElement* testShownDropdownsRecursive(const VeltoCore::SVector2D& svPoint, bool bChildrenOnly, bool bIntoCells);
    // PropertyIsPassthrough: hit only through its children. Kept in the
    // element, read again at every cache reset and whenever the value is
    // written through the item's setters (see onPropertyWritten).
    bool getIsPassthrough() const { return myIsPassthrough; }
    // What getLocalPosition (without the parent's scroll offset) and the box
    // size and, unless pOffset is null, the box offset are, when they cannot
    // change until something calls UIHitIndex::noteGeometryChanged: the
    // show progress settled, no motion effect, the blend and the box values
    // cached and current. False otherwise (hit indexes then test the element
    // at every point). Reads caches only: nothing is computed or advanced.
    bool getSettledPlacement(VeltoCore::SVector2D& rLocal, float& rScale, VeltoCore::SVector2D& rSize, VeltoCore::SVector2D* pOffset) const;
    // Whether getChildAtRecursiveInternal answers only for points inside the
    // element's own box (true here). A class whose hit test reaches outside
    // it answers false, and its parent's hit index then asks it at every
    // point.
    virtual bool getIsHitInsideBox() const { return true; }

    // ---- Show state and visibility (UIElementState.cpp) ---------------------
    float getStateAnimProgress() const;
    // The show progress getStateAnimProgress would answer, without running
    // the end step a read runs (AnimatedValue::peekValue).
    float peekStateAnimProgress() const { return myStateAnim.peekValue(); }
    void setStateAnimCallbackData(const char* pcsData);
    // The state animation has not reached its end tick yet (a waiting delay
    // counts).
    bool getIsAnimating() const;
    bool getIsBeingShown() const;
    bool getIsBeingHidden() const;
    bool getIsHiding() const;
    bool getIsFullyShown() const;
    bool getIsFullyHidden() const;
    // This element or an ancestor is fully hidden.
    bool getIsFullyHiddenCumulative() const;
    // This element and every ancestor are visible.
    bool getIsVisibleCumulative() const;
    bool getIsVisible() const { return myIsVisible; }
    bool getIsRenderable() const { return myIsRenderable; }
    void setIsRenderable(bool bRenderable) { myIsRenderable = bRenderable; }
    bool getIsEnabled() const { return myIsEnabled; }
    // Sets the flag and tells the whole subtree.
    void setIsVisible(bool bVisible);
    void onVisibleChangedCumulativeRecursive(bool bVisible);
    void setAllChildrenInvisible();
    // Of the pages of PropertyUioSlidingChildren, only the current one is
    // visible; the others are set to progress 0.
    void resetSliderChildrenVisibility();
    int getSliderPosition() const { return myRare ? myRare->mySliderPosition : 0; }
    int getCurrentSlideIndex() const { return myRare ? myRare->myCurrentSlideIndex : 0; }
    bool isChildLeaving(UIElement* pChild) const { return pChild && myRare && pChild == myRare->myLeavingChild; }
    bool isChildEntering(UIElement* pChild) const { return pChild && myRare && pChild == myRare->myEnteringChild; }

    // ---- Position, opacity and scale (UIElementState.cpp) ---------------------
    // The position relative to the parent's centre blended between the off,
    // normal and off-out states by the show progress, with the opacity and
    // scale (either pointer may be null). Computed at most once per clock-2
    // tick. The parent's extra scroll offset is added to the position.
    void getLocalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale);
    // What getLocalPosition would answer now, blended afresh from
    // peekStateAnimProgress: no end step runs and the blend kept for the
    // tick stays as it is. (The raw positions are read and kept as for any
    // position.)
    void peekLocalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale);
    void getRawPositions(VeltoCore::SVector2D& rOff, VeltoCore::SVector2D& rNormal, VeltoCore::SVector2D& rOffOut, float& rOffScale,
                         float& rNormalScale, float& rOffOutScale);
    void getRawOpacitites(float& rOff, float& rNormal, float& rOffOut);

    // ---- Text and formats (UIElementText.cpp) ------------------------------------
    // Formats the arguments and calls setText. Formats are code, never data.
    void setTextExt(const char* pcsFormat, ...) __attribute__((format(printf, 2, 3)));
    // PropertyText as text ("" when absent) and as a number.
    const char* getText() const;
    float getTextAsNumber() const;
    // Puts the text into PropertyTextFormat when that holds exactly one "%s"
    // (and nothing else to fill); a format that holds anything else is shown
    // as plain text, with a log line; without a format the text stays.
    void formatText(std::string& strText);
    // A number written with PropertyTextFormat when that holds exactly one
    // numeric conversion (or none: then the number's shortest form); any
    // other format is logged and the number is written in its shortest form.
    void formatNumber(const VeltoCore::SUnitNumber& rNumber, bool bShowUnits, std::string& strOut);

    // ---- Small setters and accessors ------------------------------------------
    UIPlane* getUIPlane() const;
    UIElement* getParentElement() const;
    UIElement* getChildElement(int iIndex) const;
    // A new motion effect of that type replaces the running one.
    void applyEffect(MotionEffectType eType, float fParameter);
    IMotionEffect* getMotionEffect() const { return myRare ? myRare->myMotionEffect : nullptr; }
    void setHasNoDefinition(bool bValue);
    bool getHasNoDefinition() const { return myHasNoDefinition; }
    void setDoPostponeRendering(bool bValue);
    bool getDoPostponeRendering() const { return myDoPostponeRendering; }
    void setFillParentXLessPadding(float fValue);
    void setFillParentYLessPadding(float fValue);
    float getFillParentXLessPadding() const { return myLook ? myLook->myFillParentXLessPadding : -1.0f; }
    float getFillParentYLessPadding() const { return myLook ? myLook->myFillParentYLessPadding : -1.0f; }
    // A null, empty or "__none__" text removes it.
    void setGenericDataSource(const char* pcsDataSource);
    // Null when none.
    const char* getGenericDataSource() const
    {
        return myRare && myRare->myGenericDataSource ? myRare->myGenericDataSource->c_str() : nullptr;
    }
    // Where the element reports clicks: its plane when that is a UIPlane,
    // else null; null too while a simulated click is not to be reported.
    UIElementCallback* getElementCallback() const;
    IHandleActionCallback* getHandleActionCallback() const { return myRare ? myRare->myHandleActionCallback : nullptr; }
    void setHandleActionCallback(IHandleActionCallback* pCallback);
    const std::string& getDefaultAcceptChildId() const;
    const std::string& getDefaultCancelChildId() const;
    // Offers the action to this element and then to each ancestor (handleAction
    // or, for the right button, handleRMBAction with this element as source);
    // true when one of them took it.
    bool handleActionUpParentChain(std::string& strAction, bool bRightButton, VeltoCore::IBaseObject* pData);

    // ---- Input (UIElementInput.cpp) -------------------------------------------
    // The cursor is read again; a pushed one is replaced by the new one.
    void invalidateAndUpdateCursor();
    // onMouseWheel on this element and then on each ancestor until one
    // scrolls.
    void onMouseWheelRecursive(float fDelta);
    // The descendant buttons named by the default accept and cancel ids; null
    // when none (or not a button).
    UIButtonElement* getDefaultActionChild() const;
    UIButtonElement* getDefaultCancelChild() const;
    bool getIsPressed() const { return myIsPressed; }
    const VeltoCore::SVector2D& getPressPosition() const { return myPressPosition; }
    int64_t getPushedCursorId() const { return myRare ? myRare->myPushedCursorId : -1; }
    // Appends this element (once) when its box, else its image's size, holds
    // the point, then does the same for every child, visible or not.
    void getElementsListAtScreenPositionRecursive(int iX, int iY, std::vector<UIElement*>& rOut);

    // ---- Values, targets and undo (UIElementValues.cpp) ---------------------------
    // A UIElementIdentifier for the target (null: no target).
    void setTargetUiElem(UIElement* pTarget);
    // Takes ownership (null allowed); the previous identifier is deleted.
    void setTargetIdentifier(IGenericIdentifier* pIdentifier);
    IGenericIdentifier* getTargetIdentifier() const { return myTargetIdentifier.get(); }
    // Deletes the target identifier: the element has no target afterwards.
    // The plane calls it on an element it deletes, before the element leaves
    // its parent.
    void clearTargetUpdateIdentifier();
    void setTargetResourceItemParm(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem, const char* pcsName);
    void setTargetResourceItemParm(VeltoCore::TResourceItem<int, int>* pItem, const char* pcsName);
    bool getHaveValidTargetElement() const;
    // Pushes the value to the target (unless suppressed); with bSendEvent
    // announces event 1035 whether or not there is a target.
    void handleTargetElementUpdate(bool bFlag, bool bSendEvent);
    bool getSuppressTargetUpdates() const { return mySuppressTargetUpdates; }
    void setSuppressTargetUpdates(bool bValue) { mySuppressTargetUpdates = bValue; }
    // The undo item for a change of this element's value, or null (see the
    // source).
    IUndoItem* createUndoItemForSelfChange();
    const char* getUndoStringForSelfChange();
    IUndoItem* provideUndoItemForTargetIdentifierRecursive();
    // Adds this element's undo item for a change that begins now to the
    // current undo manager; the block id (-1 when nothing was added). With
    // bMayJoin false the change never joins the newest step (a discrete
    // edit such as a deletion is always a step of its own).
    int64_t addUndoItemForSelfChange(bool bMayJoin = true);
    // setIsEnabled on the element and its whole subtree.
    void setIsEnabledRecursive(bool bEnabled);
    void updateVisibleStatusRecursive();
    const char* getRadioGroupName();
    void setPushedForRadioGroup(const char* pcsGroup, UIButtonElement* pExcept, bool bImmediate);
    void copyParmValuesFrom(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem, int iPropertyId);
    void copyParmValuesFrom(VeltoCore::TResourceItem<int, int>* pItem, int iPropertyId);
    // The receptors below drop their bindings to a parameter item.
    void releaseParmReceptors();
    void setIsEnabledForChild(const char* pcsChildId, bool bEnabled);
    // The child's image (IPlaneObject::setTopAnim); nothing for a null name
    // or a missing child.
    void setTopAnimForChild(const char* pcsChildId, const char* pcsAnimName);
    void setNumericValueForChild(const char* pcsChildId, const char* pcsSubchildId, float fValue, VeltoCore::UnitType eUnits);
    float getNumericValueForChild(const char* pcsChildId, const char* pcsSubchildId, VeltoCore::UnitType eUnits);
    // Red at the largest float means no overlay (the property is removed).
    void setOverlayColor(const Color& rColor);
    void setRotation(float fRotation);

    // ---- Cached values -------------------------------------------------------
    VertAlignType getTextVertAlign() const { return myTextVertAlign; }
    HorAlignType getTextHorAlign() const { return myTextHorAlign; }
    // Never null; "" when PropertyFont is absent. A copy of the property's
    // text: later writes to the property do not change it until the caches
    // are reset.
    const char* getFontName() const { return myFontName; }
    float getFontSize() const { return myFontSize; }
    BackgroundModeType getBackgroundMode() const { return myBackgroundMode; }
    const Color& getBackColor() const { return myBackColor; }
    const Color& getBorderColor() const { return myBorderColor; }
    float getBorderThickness() const { return myBorderThickness; }
    const VeltoCore::SVector2D& getTextShadowOffset() const { return (myLook ? *myLook : theDefaultLook).myTextShadowOffset; }
    float getRotation() const { return myLook ? myLook->myRotation : 0.0f; }
    // Red at the largest float when there is no overlay.
    const Color& getOverlayColor() const { return (myLook ? *myLook : theDefaultLook).myOverlayColor; }
    float getImageOpacity() const { return myLook ? myLook->myImageOpacity : 1.0f; }
    float getImageScale() const { return myLook ? myLook->myImageScale : 1.0f; }
    bool getHasSlidingChildren() const { return myHasSlidingChildren; }
    bool getSupportsAutoScrolling() const { return mySupportsAutoScrolling; }
    bool getForceTextUncached() const { return myForceTextUncached; }
    AutolayoutType getAutolayoutType() const { return myAutolayoutType; }
    InterpType getStartInterpType() const { return myStartInterpType; }
    InterpType getEndInterpType() const { return myEndInterpType; }
    float getTextWidth() const { return myTextWidth; }
    CursorType getCursorType() const { return myCursorType; }
    const VeltoCore::SVector2D& getExtraScrollOffset() const { return myExtraScrollOffset; }
    bool getIsTextOffsetDirty() const { return myIsTextOffsetDirty; }
    bool getIsImageOffsetDirty() const { return myIsImageOffsetDirty; }
    Item* getCachedOwnDefinition() const { return myCachedOwnDefinition; }
    // The state animation itself (show progress 0..1), for the layer code.
    // Whoever may change it through this reference may start work for the
    // tick: the element is marked as needing ticks.
    AnimatedValue& getStateAnim()
    {
        markNeedsTick();
        UIHitIndex::noteGeometryChanged();
        return myStateAnim;
    }

    // =====================================================================
    // Showing, layout and drawing. Sources: UIElementShowHide.cpp,
    // UIElementLayout.cpp, UIElementRender.cpp, UIElementTextDraw.cpp.
    // Virtual operations first, in slot order, then the rest by topic.
    // =====================================================================

    // Slot 6: the end of the time to live hides the element's layer; the end
    // of a slide makes the leaving page invisible.
    void animationOver(AnimatedValue* pValue, std::string* pCallbackData) override;
    // Slot 12: notices a finished show, drops a finished motion effect and
    // ticks the children (of a sliding container only the current page).
    virtual void onTimerTick(int64_t iTick);
    // Slot 13: the element, its text, its title bar and its children.
    virtual void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    // Slot 65, on a thumbnail job's thread (under the global lock): copies
    // the image into the element's pending thumbnail (made by the window's
    // allocateImage on first use; a window that makes none drops it) and
    // marks activity. The next render moves it into the accelerated image.
    void onThreadedThumbnailRenderFinished(const IBaseImage* pImage, IThumbnailProvider* pProvider, int iTargetId,
                                           const char* pcsName) override;
    // Replaces the accelerated image drawn in the element's box (the element
    // owns it; null removes it).
    void setAccelImage(AccelImage* pImage);
    // Fills the accelerated image from the image (made by the window's
    // allocateAccelImage when there is none), refilled in place with
    // bIsUpdate when the size is unchanged.
    void setOrUpdateAccelImage(const IBaseImage* pImage, bool bIsUpdate);
    // Deletes the accelerated image and the pending thumbnail.
    void deletePictures();
    // For tests and statistics: whether a picture is held.
    bool getHasAccelImage();
    bool getHasPendingThumbnail();
    // Slot 35: how far a scrolled view may be off before it snaps; 6 units.
    virtual float getScrollPixelTolerance();
    // Slot 36: sizes and places this element from its definition against its
    // parent (or the window), then its subtree.
    virtual void adjustToScreen();
    // Slot 50: the column layout; nothing for other layout types.
    virtual void autoLayoutChildren();
    // Slots 61, 62: (PropertyMinWidth, PropertyMinHeight) and the maximum
    // ones, 0 (no limit) when absent.
    virtual void getMinDims(VeltoCore::SVector2D& rOut) const;
    virtual void getMaxDims(VeltoCore::SVector2D& rOut) const;
    // Slot 73: PropertyText as text, numbers written with the format.
    virtual void getTextAsString(std::string& strOut, const char* pcsNumberFormat);
    // Slots 84, 86, 87: the base reactions to showing and hiding (data
    // refresh, the element's own undo manager, the hidden callback).
    virtual void onStartShowing();
    virtual void onStartHiding();
    virtual void onFinishHiding();
    // Slot 89: draws the text with its colours, shadow and caret.
    virtual void renderTextInternalFinal(const std::string& strText, const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale,
                                         bool bSelected);
    // Slots 92, 93: clipping around the element's drawing.
    virtual void preRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    virtual void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);

    // ---- Showing and hiding (UIElementShowHide.cpp) ----------------------
    // Animates the show progress to 1 over the part of PropertyTransitionTime
    // that is left (immediately with bImmediate); the callback and action
    // belong to this element's animation only.
    void show(bool bImmediate, AnimationOverCallback* pCallback, int iAction, bool bNotifyStart);
    // Animates the progress to 0, always on clock 2, after the hiding delay
    // plus fExtraDelay seconds.
    void hide(bool bImmediate, AnimationOverCallback* pCallback, int iAction, float fExtraDelay);
    // PropertyTimeOffsetWhenHiding when hiding and present, else
    // PropertyTimeOffset; 0 when absent.
    float getTimeOffset(bool bShowing) const;
    void onStartShowingRecursive();
    void onFinishShowingRecursive();
    void onStartHidingRecursive();
    void onFinishHidingRecursive();
    // Enables or disables the element (a disabled one is drawn at 0.52 of
    // its opacity).
    void setIsEnabled(bool bEnabled);
    // Slides the pages of a sliding container by iDelta; answers the new page
    // index (the old one when a finite slider cannot move).
    int slide(int iDelta, int iUpdateIndex, bool bVertical);
    // The first page becomes the shown, current one.
    void resetSliderPosition();
    // Set while a hide animation runs, until onFinishHiding or a show that
    // interrupts it.
    bool getIsHidingFlag() const { return myIsHiding; }

    // ---- Which elements a tick visits (UIElementShowHide.cpp) -------------
    // Whether this element or one of its descendants may have something to
    // do in a tick. A subtree where it is false is skipped by the plane and
    // by its parent's tick without being walked: ticking it would change
    // nothing. It is recomputed at the end of each tick of the element and
    // set again, up the parent chain and into the plane, by whatever starts
    // work (markNeedsTick). A new element starts with it set.
    bool getNeedsTick() const { return myNeedsTick; }
    // Sets the flag on this element and its ancestors and tells the plane.
    void markNeedsTick();
    // Whether the element itself, regardless of its children, has work in a
    // tick: any class whose tick is not the element's own (see
    // getPlainTickClass), a show or hide that runs, waits or ended since the
    // last tick, a motion effect, a time to live that has not ended, sliding
    // pages.
    bool getNeedsOwnTick() const;
    // The class whose onTimerTick is exactly UIElement's. An element of any
    // other dynamic type (a control that overrides onTimerTick, or a class
    // an application derives) is ticked at every tick, as it would be if
    // nothing were skipped. A control that keeps the element's tick says so
    // by naming its own class here; a class derived from it is again a
    // different type and is ticked at every tick. Controls name their class
    // through VELTO_PLAIN_TICK_CLASS, which refuses to compile for a class
    // that declares an onTimerTick of its own (or inherits one that is not
    // the element's): such a class would never be ticked while idle.
    virtual const std::type_info& getPlainTickClass() const;
    // The type of a pointer to the onTimerTick a class uses: the same as
    // this one exactly when the nearest declaration is the element's.
    using ElementTickMember = decltype(&UIElement::onTimerTick);
    // With true, every tick walks every element as if all had work (the
    // reference for tests and benchmarks); the default false skips idle
    // subtrees. Process-wide, under the global lock.
    static void setTicksEveryElement(bool bEvery) { theTicksEveryElement = bEvery; }
    static bool getTicksEveryElement() { return theTicksEveryElement; }

    // ---- Geometry and layout (UIElementLayout.cpp) ----------------------
    // One child of a "row" element: its width along the row (fractions of at
    // most 1 replaced by their share), margins and left edge.
    struct SChildSizingInfo
    {
        float myWidth = 0.0f;
        float myMarginLeft = 0.0f;
        float myMarginRight = 0.0f;
        float myOffset = 0.0f;
        bool myIsHidden = false;
    };
    // For a "row" element the sizing cache is rebuilt first; then every
    // child's adjustToScreen.
    void adjustChildrenToScreen();
    void recomputeChildSizes();
    // False when pChild is not a child.
    bool getChildSpacingInfo(UIElement* pChild, SChildSizingInfo& rOut);
    void invalidateSizingInfos();
    // Every child's recursively, then this element's autoLayoutChildren.
    void autoLayoutChildrenRecursive();
    // Over the child elements, per axis: the largest positive getMinDims, and
    // the smallest positive getMaxDims (0 when none), for containers whose
    // limits are their children's.
    void getChildrenMinDims(VeltoCore::SVector2D& rOut) const;
    void getChildrenMaxDims(VeltoCore::SVector2D& rOut) const;
    // Updates the related scroll slider's range.
    void onSizeChangedInternal();
    // Places the element next to an element or a point on the side, fOffset
    // away (a negative offset means 5 units), kept inside the window.
    void positionAsPopupRelativeTo(UIElement* pSource, SideType eSide, float fOffset, bool bUpdateData);
    void positionAsPopupRelativeTo(const VeltoCore::SVector2D& svPoint, SideType eSide, float fOffset, bool bForceRight, bool bUpdateData);
    void positionAsPopupRelativeToInternal(const VeltoCore::SVector2D& svAnchor, const VeltoCore::SVector2D& svAnchorSize, SideType eSide,
                                           float fOffset, bool bForceRight, bool bUpdateData);
    // The rectangle in the parent's top-left-based coordinates.
    void getWindowRect(VeltoCore::TRect2D<float>& rOut);
    void setWindowRect(const VeltoCore::TRect2D<float>& rRect);
    // FLT_MAX leaves that coordinate unchanged; fixes the position.
    void setCenter(float fX, float fY);
    // Bounding rectangle of the visible children in this element's
    // top-left-based coordinates; all 0 without any.
    void getChildrenBBox(VeltoCore::TRect2D<float>& rOut);
    void setExtraScrollOffset(float fX, float fY, bool bUpdateSlider);
    void shiftAllChildrenRelativeToDefinition(float fDx, float fDy);
    // The slider under pRoot (null: the grandparent, else the parent) whose
    // PropertyLinkTo leads to this element; null when none.
    UIElement* getRelatedSlider(UIElement* pRoot);
    // All caches, then the layout, then a data refresh.
    void updateEverything();
    // Moves an existing element under this one at the index (-1 appends) and
    // lays the children out again. Nothing for null.
    void parentExistingElement(UIElement* pChild, int iIndex);
    // Puts a new splitter in this element's place with this element as its
    // child iIndex (UIPlane::splitElement); null when none could be made.
    UISplitterElement* split(DirectionType eDirection, int iIndex);
    bool getIsPositionFixed() const { return myIsPositionFixed; }

    // ---- Drawing (UIElementRender.cpp) -------------------------------------
    // The element's body: back and border rectangles, then its image by the
    // background mode.
    void renderInternal(const std::string& strImageName, const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    // Logs, once per element and texture, that the window has no texture
    // for the image name: with the file and line of the item naming it and
    // the nearest registered texture, when there are.
    void reportMissingImage(TextureManager* pTextures, const std::string& strImageName);
    // The accelerated image (a delivered thumbnail first becomes it), centred
    // at the image centre at the scale; true when the element holds one.
    bool renderPicture(DrawingCache* pCache, const VeltoCore::SVector2D& svCenter, float fOpacity, float fScale);
    // With render's own arguments (the parent's centre, opacity and
    // cumulative scale): the children around this element's centre at its
    // cumulative scale.
    void renderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    void recomputeAnimOffset();
    // The natural size: the image's, else the measured text's plus 10 units
    // each way, else 16 x 16 units.
    void getAnimBoxSize(VeltoCore::SVector2D& rOut);
    // Whether the plane should draw this top-level element now.
    bool allowRendering();
    void renderBBox() { }
    void renderBBoxOfSize(VeltoCore::SVector2D& svSize, const Color& rColor, bool bWithBoxOffset);

    // ---- Text and title bar drawing (UIElementTextDraw.cpp) ---------------
    void renderTextInternal(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale, bool bSelected);
    void ensureCachedTextValid();
    void recomputeTextOffset();
    void ensureFlexibleWidthValid();
    void renderTitleBar(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);
    int getTitleBarHeight() const;

    // ---- Typed queries ----------------------------------------------------------
    template<class T>
    T* getParentOfType() const
    {
        for(Item* pItem = getParent(); pItem; pItem = pItem->getParent())
            if(T* pFound = dynamic_cast<T*>(pItem))
                return pFound;
        return nullptr;
    }
    template<class T>
    T* getChildById(const char* pcsId, bool bRecursive, bool bAlsoOldIds) const
    {
        return dynamic_cast<T*>(getChildById(pcsId, bRecursive, bAlsoOldIds));
    }
    template<class T>
    T* getChildAndSubchild(const char* pcsChildId, const char* pcsSubchildId) const
    {
        return dynamic_cast<T*>(getChildAndSubchild(pcsChildId, pcsSubchildId));
    }
    // The first child that is a T; with bRecursive a child that is not a T is
    // searched, depth first, before the next child.
    template<class T>
    T* getChildByClass(bool bRecursive) const
    {
        for(int i = 0; i < getNumChildren(); i++)
        {
            Item* pChild = getChild(i);
            if(T* pFound = dynamic_cast<T*>(pChild))
                return pFound;
            if(!bRecursive)
                continue;
            if(UIElement* pElement = dynamic_cast<UIElement*>(pChild))
                if(T* pFound = pElement->getChildByClass<T>(true))
                    return pFound;
        }
        return nullptr;
    }
    template<class T>
    T* getLinkedToElement()
    {
        return dynamic_cast<T*>(getLinkedToElement());
    }
    template<class T>
    T* findChildWithTag(const char* pcsTag, bool bIncludeSelf) const
    {
        return dynamic_cast<T*>(findChildWithTag(pcsTag, bIncludeSelf));
    }

    // Scratch tokens of getElementAtPath: path resolution is not re-entrant
    // and runs only under the global lock.
    static std::vector<char*> thePathVector;

    // Live elements, in every plane, that are dropdown parts: dropdown menus
    // and elements whose PropertyIsDropdownPart is true as last read (at
    // postInit and at every cache reset, e.g. onPropertyChanged). While it
    // is 0 no open dropdown can be under the pointer, so a hit test skips
    // the walk over the whole tree that looks for one.
    static int getNumDropdownParts() { return theNumDropdownParts.load(std::memory_order_relaxed); }

protected:
    // The owner's plane as onAllocated resolves it.
    static IPlane* findPlaneOfOwner(VeltoCore::IBaseObject* pOwner);
    // The plane's collection id, -1 without a UIPlane.
    int getPlaneCollectionId() const;
    void readCachedVars();
    // The local position, opacity and scale blended at the show progress
    // (without the parent's scroll offset).
    void blendLocalPosition(float fProgress, VeltoCore::SVector2D& rPos, float& rOpacity, float& rScale);
    // Gives a blended position, with the parent's scroll offset added, and
    // its opacity and scale where asked for.
    void handOutLocalPosition(const VeltoCore::SVector2D& svBlended, float fOpacity, float fScale, VeltoCore::SVector2D& rPos,
                              float* pOpacity, float* pScale) const;
    // Makes the next getLocalPosition blend afresh. The blend is kept for a
    // whole tick, so whatever changes the show progress or its direction
    // within the tick (a show, a hide, a jump) calls this.
    void forgetBlendedPosition()
    {
        myCachedTick = 0;
        myCachedProgress = -1.0f;
        UIHitIndex::noteGeometryChanged();
    }
    // The children that may be hit at the point, from the children's hit
    // index (built or rebuilt first when needed); svCenter and fScale are
    // this element's global centre and cumulative scale. False when the
    // children are to be scanned plainly.
    bool getChildHitCandidates(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svCenter, float fScale,
                               UIHitIndex::SCandidates& rOut);
    // Counts this element in getNumDropdownParts when it is a dropdown part
    // now, and stops counting it when it no longer is.
    void updateDropdownPartCount();

    // A child that joins may need ticks: its new parent chain must reach it.
    void onChildAttached(Item* pChild) override;
    // Values kept in the element for hit tests and ticks, that used to be
    // read from the property at each use, follow a write at once.
    void onPropertyWritten(int iKey) override;
    // The same for a change of many values at once (a copy or merge into
    // the element, a new fallback item).
    void onPropertiesReplaced() override;
    // myIsPassthrough read again; a change is told to the hit indexes.
    void updatePassthrough();

    VertAlignType myTextVertAlign = VertAlignCenter;
    HorAlignType myTextHorAlign = HorAlignCenter;
    AnimatedValue myStateAnim;
    VeltoCore::SVector2D myCachedLocalPos;
    float myCachedOpacity = 0.0f;
    float myCachedScale = 1.0f;
    int64_t myCachedTick = 0;
    VeltoCore::SVector2D myNormalPos;
    float myNormalScale = 1.0f;
    float myOffOpacity = -1.0f;
    float myOffOutOpacity = -1.0f;
    float myNormalOpacity = -1.0f;
    VeltoCore::SVector2D myTextOffset;
    VeltoCore::SVector2D myImageOffset;
    float myTextWidth = 0.0f;
    VeltoCore::SVector2D myPressPosition;
    float myCachedProgress = -1.0f;
    BackgroundModeType myBackgroundMode = BackgroundModeNone;
    float myFontSize = 0.0f;
    InterpType myStartInterpType = itLinear;
    InterpType myEndInterpType = itLinear;
    VeltoCore::SVector2D myExtraScrollOffset;
    static std::atomic<int> theNumDropdownParts;
    static bool theTicksEveryElement;
    // Counts markNeedsTick calls, so that a tick can tell whether its
    // children's flags may have changed behind it.
    static unsigned theTickMarks;
    AutolayoutType myAutolayoutType = AutolayoutNone;
    Color myBackColor;
    Color myBorderColor;
    float myBorderThickness = 0.0f;
    Item* myCachedOwnDefinition = nullptr;
    // Reads as a C string, never null: a hold on the one copy of the name
    // (NameInterner), so no later write to PropertyFont can leave it
    // dangling.
    VeltoCore::InternedName myFontName;
    VeltoCore::SVector2D myLastRenderedTextPos;
    std::string myCachedText;
    // Input and values: the owned target of the element's value (null: none).
    std::unique_ptr<IGenericIdentifier> myTargetIdentifier;
    CursorType myCursorType = CursorNotComputed;
    // Flags, together so that they pack.
    bool myIsChangingValue = false;
    // A PropertyLinkTo that leads nowhere is logged once per element.
    bool myIsBrokenLinkLogged = false;
    bool myWasStateAnimating = false;
    // See getNeedsTick.
    bool myNeedsTick = true;
    // Whether the dynamic type ticks as a plain element: 0 not known yet
    // (the type is final only once construction is done), 1 yes, 2 no.
    mutable signed char myTicksAsPlain = 0;
    bool myIsPressed = false;
    bool myIsVisible = true;
    bool myIsRenderable = true;
    bool myAreRawPositionsValid = false;
    bool myIsEnabled = true;
    bool myIsHiding = false;
    bool myIsPositionFixed = false;
    bool myIsTextOffsetDirty = true;
    bool myIsImageOffsetDirty = true;
    // The children's hit index, made by the first hit test over many
    // children (see UIHitIndex).
    std::unique_ptr<UIHitIndex> myChildHitIndex;
    bool myIsTestingDropdowns = false;
    // See getIsPassthrough.
    bool myIsPassthrough = false;
    // Whether getNumDropdownParts counts this element.
    bool myIsCountedDropdownPart = false;
    bool myIsResolvingLink = false;
    bool myForceTextUncached = false;
    bool myHasSlidingChildren = false;
    bool mySupportsAutoScrolling = false;
    bool mySuppressTargetUpdates = false;
    bool myDoPostponeRendering = false;
    bool myHasNoDefinition = false;
    bool myIsCachedTextValid = false;
    // Whether this element's own undo manager is pushed on its window.
    bool myHasPushedUndoManager = false;
    // What preRender opened, so that postRender closes exactly that.
    bool myHasOpenScissor = false;
    bool myHasOpenStencil = false;
    // Set while a simulated click must not be reported: getElementCallback
    // answers null then instead of the plane.
    bool myIsCallbackDetached = false;
    // The picture drawn in the box and the last thumbnail delivered by a job
    // thread, each guarded by its mutex (thumbnail before accelerated image
    // when both are taken). Few elements ever hold one, so the record is
    // made on first use and kept until the element goes.
    struct SPictures
    {
        AccelImage* myAccelImage = nullptr;
        IBaseImage* myThumbnailImage = nullptr;
        VeltoCore::Mutex myThumbnailMutex;
        VeltoCore::Mutex myAccelImageMutex;
    };
    // Made at most once, by whichever thread comes first.
    SPictures& ensurePictures();
    SPictures* getPictures() const { return myPictures.load(std::memory_order_acquire); }
    std::atomic<SPictures*> myPictures{ nullptr };

    // The ids of the default accept and cancel buttons below a top-level
    // element; null when it has neither (as most elements).
    struct SDefaultChildIds
    {
        std::string myAccept;
        std::string myCancel;
    };
    // What only some elements ever need: sliding pages, a motion effect, a
    // time to live, a pushed cursor, the memory of the last click, an action
    // callback, default button ids, a data source, the row sizing cache, the
    // undo text and the missing image already reported. An element that
    // never needs any of it keeps one null pointer; the record is made on
    // the first write and kept until the element goes (an element handed out
    // again by a pool resets it). Under the global lock, as the rest.
    struct SRareState
    {
        // Holds the text getUndoStringForSelfChange answers.
        std::string myUndoText;
        // The textures of image names reported as missing (each reported
        // once): a button draws its pushed and hover images over its main
        // one, so one frame may draw several.
        std::vector<std::string> myReportedMissingImages;
        IHandleActionCallback* myHandleActionCallback = nullptr;
        // Owned.
        IMotionEffect* myMotionEffect = nullptr;
        // Made by the first show with a time to live.
        std::unique_ptr<AnimatedValue> myTimeToLiveAnim;
        std::unique_ptr<SDefaultChildIds> myDefaultChildIds;
        // Null means none (an empty data source is never stored).
        std::unique_ptr<std::string> myGenericDataSource;
        // The row sizing cache (absent: built on next use).
        std::unique_ptr<std::vector<SChildSizingInfo>> myChildSizingInfos;
        UIElement* myLeavingChild = nullptr;
        UIElement* myEnteringChild = nullptr;
        int64_t myPushedCursorId = -1;
        int64_t myLastClickTick = 0;
        VeltoCore::SVector2D myLastClickPos{ -1.0f, -1.0f };
        int myCurrentSlideIndex = 0;
        int mySliderPosition = 0;
    };
    SRareState& ensureRare();
    SRareState* getRare() const { return myRare.get(); }
    std::unique_ptr<SRareState> myRare;
    // The off and off-out states of the raw positions (as of the last
    // getRawPositions) when they are not the normal position at scale 1, as
    // they are for most elements (children shown with their parent): null
    // then, and the getters answer the normal position.
    struct SOffStates
    {
        VeltoCore::SVector2D myOffPos;
        VeltoCore::SVector2D myOffOutPos;
        float myOffScale = 1.0f;
        float myOffOutScale = 1.0f;
    };
    std::unique_ptr<SOffStates> myOffStates;
    // Cached values that are nearly always their defaults (no overlay, no
    // text shadow offset, no rotation, an image drawn whole at full
    // opacity, no fill of the parent): made when one of them is not, kept
    // until the element goes. Without it the getters answer the defaults.
    struct SLook
    {
        // Red at the largest float: none.
        Color myOverlayColor{ FLT_MAX, 0.0f, 0.0f, 1.0f };
        VeltoCore::SVector2D myTextShadowOffset;
        float myRotation = 0.0f;
        float myImageOpacity = 1.0f;
        float myImageScale = 1.0f;
        // Negative: the element does not fill its parent along that axis.
        float myFillParentXLessPadding = -1.0f;
        float myFillParentYLessPadding = -1.0f;
        bool isDefault() const;
    };
    static const SLook theDefaultLook;
    SLook& ensureLook();
    std::unique_ptr<SLook> myLook;
    // The name of the image last drawn with its frame (render's scratch),
    // made when the element first draws an image.
    std::unique_ptr<std::string> myFullTopAnimName;
};

// The top-level item with the id: in the preferred collection first (when it
// is 0 or more and exists), then in the plane's collection. Collections are
// loaded on first use. Null when neither has it.
VeltoCore::TResourceItem<int, int>* findUiItemInCollections(int iPlaneCollection, const char* pcsId, int iPreferredCollection);

} // namespace VeltoUI

// In the body of a control derived from UIElement: declares its tick the
// element's own (see UIElement::getPlainTickClass), checked when compiled.
#define VELTO_PLAIN_TICK_CLASS(Class)                                                                                  \
    const std::type_info& getPlainTickClass() const override                                                           \
    {                                                                                                                  \
        static_assert(std::is_same_v<decltype(&Class::onTimerTick), ::VeltoUI::UIElement::ElementTickMember>,          \
                      #Class " has a tick of its own: it cannot be skipped as a plain element");                       \
        return typeid(Class);                                                                                          \
    }

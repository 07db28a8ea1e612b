#pragma once
// The container of a window's element tree. Every Window owns one, made by
// its allocateUIPlane when the window finishes its preliminary set-up. The
// plane builds the top-level elements of one UI collection, keeps them in
// z-stages, registers every element by id in a character trie, adds elements
// at run time (from a definition id, from collection text or from a template
// item), deletes elements at once or at the end of a tick, and keeps the
// per-window interaction state that the layer and input code uses. The plane
// is not a resource item.
//
// Ownership: the plane owns every top-level element in a z-stage (and the
// ones of createAndAddUIElement, which are in no stage); each element owns
// its children. Other element pointers here point into the tree.
//
// Ids: the trie holds one entry per distinct id (the element registered last
// wins) and keys only the characters '-' to 'z'. An element whose id holds
// anything else is given a usable id when it is registered (each such byte
// becomes '_', the old id kept as PropertyOldId), with a log line naming the
// collection and the element.
//
// Threads: everything runs under the global lock, except queueForFocus,
// which any thread may call.
//
// Sources by topic: UIPlane.cpp (construction, building, adding elements,
// the registry), UIPlaneDeletion.cpp (deleting now and at the end of the
// tick), UIPlaneQueries.cpp (tree-wide queries and resets, layers read,
// hit tests), UIPlaneTick.cpp (tick, focus queue, clicks), UIPlaneLayers.cpp
// (showing and hiding layers, renderable flags, drawing), UIPlaneInput.cpp
// (pointer routing), UIPlaneActions.cpp (the built-in actions).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Animation/AnimationOverCallback.h"
#include "UI/DirectionType.h"
#include "UI/IPlane.h"
#include "UI/SideType.h"
#include "UI/UIDragDropManager.h"
#include "UI/UIElementCallback.h"
#include "UI/UIElement.h"
#include "VeltoCore/AlphaTreeMap.h"
#include "VeltoCore/HashMap.h"
#include "VeltoCore/Mutex.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TResourceItem.h"
#include "osx/MouseButtonType.h"
#include "osx/STouchInfo.h"

namespace VeltoUI
{

class FormatsManager;
class IHandleActionCallback;
class IMenuContentsProvider;
class IMenuEnableStatusCallback;
class UIAllocator;
class UIColorPicker;
class UIElement;
class UISplitterElement;

// The end action the hiding animations of submenus carry when the plane
// closes them (clicks, Escape, context menus).
inline constexpr int g_iPlaneHideSubmenusAction = 8192;

class UIPlane : public IPlane, public UIElementCallback, public AnimationOverCallback
{
public:
    using Item = VeltoCore::TResourceItem<int, int>;
    using NameCounts = UIElement::NameCounts;

    // Builds the plane from the UI collection (a negative id, or one without
    // a loaded collection, gives an empty plane).
    UIPlane(Window* pWindow, int iCollectionId);
    // Destroys every element (staged ones and those of createAndAddUIElement).
    ~UIPlane() override;

    // ---- Virtual operations, in slot order -----------------------------
    // The tick (clock 2's value): gives keyboard focus to the elements queued
    // for it (queueForFocus), then ticks the top-level elements that have
    // work (UIElement::getNeedsTick) or a hide to finish, in stage order.
    virtual void onTimerTickBegin(long long iTick);
    // Nothing here.
    virtual void onTimerTickEnd(long long iTick);
    // A click on an element (also how the plane's buttons report theirs, as
    // their element callback): reads its action properties for the button,
    // logs the click and, when no touch is still down, offers the action up
    // the element's parent chain and then to processAction. With
    // bIdAsDataSource the element's id is the data source when it names none.
    void onButtonClicked(UIElement* pElement, MouseButtonType eButton, bool bIdAsDataSource) override;
    // A slider moved by the user scrolls the element it is linked to: one
    // that auto-scrolls along x or y gets the slider's value, negated, as
    // its extra scroll offset on that axis.
    void onSliderValueChanged(UISliderElement* pSlider) override;
    // 1.
    virtual int getPlaneType() const;
    // A hover of a dragged element over pTarget; false (not handled): the
    // drop regions are drawn by the dragged tab's renderer.
    virtual bool onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D& svPosition, UIElement* pTarget);
    // The formats of the plane's file dialogs; null here (a host's plane
    // supplies its own).
    virtual FormatsManager* getFormatsManager();

    // =====================================================================
    // Layers: showing, hiding, ticking and drawing (UIPlaneLayers.cpp).
    // Virtual operations first, in slot order.
    // =====================================================================
    // Shows the top-level elements of the layer (with the data source and,
    // when given, the parameters of pParms under iParmProperty) and hides the
    // layers that share an exclusive group with them. Null or empty: nothing.
    virtual void showUI(const char* pcsLayer, bool bImmediate, const char* pcsDataSource, VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pParms,
                        int iParmProperty);
    // Hides the layer's top-level elements (after fExtraDelay seconds more)
    // and takes it off the shown list at once.
    virtual void hideUI(const char* pcsLayer, bool bImmediate, float fExtraDelay);
    // Draws the z-stages in ascending order, each followed by the elements
    // that postponed their drawing during it.
    virtual void render();
    // The flying item reached its target; a dropdown list finished hiding.
    void animationOver(AnimatedValue* pValue, std::string* pCallbackData) override;
    // A drop of a dragged element on pTarget (UIPlaneDocking.cpp): a tab
    // dragged out of a tab window docks by the drop region under the point
    // (beside the tab window there, beside the tool area, or into the tab
    // window). True when a tab window adopted the tab.
    virtual bool receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D* pPosition, UIElement* pTarget);

    // Hides every shown layer but the spared one (null: none), animated.
    void hideAll(const char* pcsSparedLayer);
    void hideAllImmediate();
    // Hides every element of the tree that has the tag and is not spared;
    // a layer leaves the shown list once none of its elements shows.
    void hideAllWithTag(const char* pcsTag, std::vector<UIElement*>* pSpared, bool bMenus, AnimationOverCallback* pCallback, int iAction,
                        bool bImmediate);
    // The same, sparing the element with the id (none when not found).
    void hideAllWithTagExcept(const char* pcsTag, const char* pcsSparedId, bool bMenus, AnimationOverCallback* pCallback, int iAction,
                              bool bImmediate);
    // Hides the shown layers of the top-level elements that have the tag.
    void hideLayersWithTag(const char* pcsTag);
    // The largest show progress among the layer's top-level elements; 0
    // without any.
    float getLayerProgress(const char* pcsLayer);
    bool getIsShowingAnything();
    bool getIsHidingAnything();
    bool getAreAnyElementsInLayerShown(const char* pcsLayer);
    bool getAreAnyShownWithTag(const char* pcsTag);
    // While an obscuring element of a later-shown layer is fully shown, the
    // layers shown before it are neither drawn nor ticked.
    void recomputeRenderableFlag();
    void addPostponedElement(UIElement* pElement, const VeltoCore::SVector2D& svPosition, float fOpacity, float fScale);
    void renderPostponedElems();
    bool getIsRenderingPostponed() const { return myRenderingPostponedElems != 0; }
    // Lays every staged element out for the window's new size.
    void onWindowSizeChanged(int iWidth, int iHeight);
    // Flies the element "_itemBought" with the image from the point to the
    // target element, fading.
    void startItemAnim(VeltoCore::SVector2D& svStart, const char* pcsImage, const char* pcsTargetId);

    // ---- Building and adding ----------------------------------------------
    // Builds the top-level elements of the collection in its order (ascending
    // ids). An item whose type has no constructor gives no element and one
    // log line naming the collection, the item and the type; the rest builds.
    void initFromCollection(int iCollectionId);
    int getCollectionId() const { return myCollectionId; }
    // The application's element allocator.
    UIAllocator* getAllocator() const;
    // A new element from the definition with that id, under pParent at
    // iChildIndex (-1 appends; null parent: top-level), renamed to pcsNewId
    // when given. Null when the collection has no such definition.
    UIElement* addNewElement(const char* pcsDefinitionId, UIElement* pParent, int iChildIndex, const char* pcsNewId);
    // Whether the plane's collection has a definition with that id.
    bool getHasDefinition(const char* pcsDefinitionId);
    // A new element described by collection text ("<button id=... />"); the
    // defaults of its tag apply. Null for text without a tag or that does
    // not load.
    UIElement* addNewElementFromText(const char* pcsText, UIElement* pParent);
    // A new element copied from any item.
    UIElement* addNewElementFromTemplate(Item* pTemplate, UIElement* pParent);
    // A plain element from a definition, kept in the top-level list only: in
    // no z-stage and not in the id trie. Null when there is no definition.
    UIElement* createAndAddUIElement(const char* pcsDefinitionId);
    // The common tail of the adding operations: new id, unique names,
    // parenting or staging, registration.
    void finishAddingCreatedElementInternal(UIElement* pElement, UIElement* pParent, int iChildIndex, const char* pcsNewId);
    // The defaults item the collection keeps for a tag (node name); null
    // without a collection or defaults.
    Item* getDefaultsForTag(const char* pcsTag);
    // Makes the z-index's stage when it has none (the caller passes a
    // z-index read through readZIndex).
    void ensureElementStageExists(int iZIndex);

    // ---- Registry ------------------------------------------------------------
    // Registers the element's subtree; with bCountNames each id is counted.
    void insertIntoNamesMap(UIElement* pElement, bool bCountNames);
    // Forgets the subtree's ids (only entries that point into the subtree;
    // an element elsewhere that shares an id is found again by its id).
    void removeFromNamesMap(UIElement* pElement);
    // The same for a list of elements at once, with one walk of the plane
    // for all of them (null entries are skipped): letting go of n elements
    // costs their subtrees and one walk, not n walks.
    void removeFromNamesMap(UIElement* const* ppElements, size_t iCount);
    // The element's id ("__generic__" when empty) followed by its count in
    // the plane after counting this use.
    void generateUniqueName(UIElement* pElement, std::string& strOut);
    // The element registered under the id; with bSlowSearch, when there is
    // none, the slow search over the tree with ids and old ids.
    UIElement* getElementByIdInternal(const char* pcsId, bool bUnused, bool bSlowSearch) const;
    // Scans the top-level elements from last to first (and with bRecursive
    // their subtrees) for the id, and with bOldIds for the old id.
    UIElement* getElementByIdInternalSLOW(const char* pcsId, bool bRecursive, bool bOldIds) const;
    // How many elements registered the id (with counting); 0 when none.
    int getNameCount(const char* pcsId) const;

    // ---- Deleting (UIPlaneDeletion.cpp) ----------------------------------------
    // Deletes the element and its subtree now. Null does nothing.
    void deleteElement(UIElement* pElement);
    // Queues a child element for deletion at the end of the tick. A
    // top-level element (no parent) is refused with a log line.
    void queueForDeletion(UIElement* pElement);
    // Takes an element that was already taken out of the tree (no parent)
    // and deletes it at the end of the tick, or with the plane. Controls use
    // it for an element whose own handler is still running: a tab closed by
    // a button inside it, the embedded elements of a rich text replaced from
    // one of them. The id trie forgets its subtree at once. Null does
    // nothing; an element that has a parent is refused with a log line.
    void queueDetachedForDeletion(UIElement* pElement);
    // The same for a list of elements, forgotten by the id trie together
    // (see removeFromNamesMap); each is checked as above.
    void queueDetachedForDeletion(const std::vector<UIElement*>& vecElements);
    // Deletes the queued elements: an element whose ancestor is also queued
    // goes with the ancestor (deleted once); a splitter left with one child
    // is fused away; the parents left behind are laid out again.
    void deleteQueuedElements();
    // An element is being destroyed: every reference the plane holds to it
    // goes (pressed, hovered and captured element, the deletion queue, the
    // relayout set).
    void onUiElementDeleted(UIElement* pElement);
    bool getIsQueuedForDeletion(UIElement* pElement) const { return myElementsToDelete.count(pElement) > 0; }
    // Set while the plane's destructor runs: its registry is not kept up
    // then, and elements going with it leave it alone.
    bool getIsBeingDestroyed() const { return myIsBeingDestroyed; }
    // The parents to lay out again after the last deletion pass.
    const std::set<UIElement*>& getParentsToRelayout() const { return myParentsToRelayout; }

    // ---- Standard dialogs (UIPlaneDialogs.cpp) ---------------------------------------
    // Each fills its template (found by id; nothing without it) and shows its
    // layer. A template without one of its named children skips that step
    // with a log line naming the template and the child.
    // Title null: "Message".
    void showMessageBox(const char* pcsText, const char* pcsTitle);
    // The template's own text is the message; a null icon hides the icon.
    void showPopupMessage(const char* pcsText, const char* pcsIcon);
    // The OK button's action value is pcsOkAction; the dialog's data source
    // is the element's id, so OK hands the typed name to that element.
    void showRenameBox(const char* pcsName, const char* pcsOkAction, UIElement* pElement);
    // A box still shown is hidden at once first. Null labels, title and
    // cancel action give "OK", "Cancel", "Confirmation Dialog" and
    // "hideTopParent". The text element is as tall as its text, at least
    // 40 units.
    void showYesNoBox(const char* pcsText, const char* pcsOkAction, UIElement* pElement, const char* pcsOkLabel, const char* pcsTitle,
                      bool bShowApplyToAll, const char* pcsCancelLabel, const char* pcsCancelAction);
    // The callback (null too) replaces the template's earlier one; labels
    // default to "Yes", "No", "Cancel".
    void showYesNoCancelBox(const char* pcsText, const char* pcsYesAction, const char* pcsNoAction, const char* pcsCancelAction,
                            UIElement* pElement, IHandleActionCallback* pCallback, const char* pcsYesLabel, const char* pcsNoLabel,
                            const char* pcsCancelLabel, const char* pcsTitle, bool bShowApplyToAll);
    // The toolkit's colour picker for a swatch: an open picker window is
    // reused (the window that asked it before first receives the colour it
    // shows, as if accepted) and brought to the front; otherwise a new one
    // opens from "ResourceColorPicker" at the asking window's pointer. The
    // picker starts at the colour, remembers it for cancelling, edits the
    // swatch pcsTarget of window iSourceWindowId and offers that window's
    // recent colours. A collection that does not load, or a window without
    // "colorPickerDialog", is logged and nothing more happens.
    void showColorPicker(const VeltoCore::TColor<float, 1>& rColor, const char* pcsTarget, long long iSourceWindowId);
    // The "colorPickerDialog" of the first window (registry id order) that
    // shows "uilColorPickerDialog" and is not closing; null when none.
    static UIColorPicker* getCurrentlyOpenColorPicker();
    // Opens the menu element's layer at the point (window pixels) on the
    // side; with bCloseOthers the other submenus outside its chain close.
    // The menu takes ownership of pEnableCallback.
    void showAsSubmenu(const char* pcsMenuId, const VeltoCore::SVector2D& svPoint, SideType eSide, float fOffset, IMenuContentsProvider* pProvider,
                       const IMenuEnableStatusCallback* pEnableCallback, const char* pcsDataSource, bool bCloseOthers);
    // The element's property split at ' ' and '|' loaded into the item;
    // the count loaded, 0 when the property is absent, empty or "__none__".
    int loadDefaultParmsFrom(UIElement* pElement, int iPropertyId, VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rParms);

    // ---- Docking (UIPlaneDocking.cpp) ------------------------------------------------
    // Puts a new splitter ("__vertSplitterTemplate__" side by side, else
    // "__horSplitterTemplate__") in the element's place, with the element as
    // its child iIndex. Null, and the tree unchanged, without a parent or a
    // usable template.
    UISplitterElement* splitElement(UIElement* pElement, DirectionType eDirection, int iIndex);
    // A splitter left with fewer than two children goes: its remaining
    // child takes its place. Nothing for null, a top-level splitter, one
    // with two children, or the docking root (the tool area and what saved
    // layouts restore hang from it).
    void fuseElement(UISplitterElement* pSplitter);
    // The docking root: the first direct child of "mainWnd" that is a
    // splitter; null when there is none.
    UISplitterElement* getDockingRoot();
    // The docking drop regions shown while a tab is dragged.
    UIDragDropManager& getDragRegions() { return myDragRegions; }

    // ---- Queries and resets (UIPlaneQueries.cpp) ----------------------------------
    const std::vector<UIElement*>& getTopLevelElements() const { return myTopLevelElements; }
    // Stages exist only for the z-indexes in use (0 to 1000, see
    // readZIndex), so this counts those, not the highest z-index.
    int getNumElementStages() const { return static_cast<int>(myElementStages.size()); }
    // The elements of a z-stage; null for a stage without a list.
    const std::vector<UIElement*>* getElementStage(int iZIndex) const;
    void getAllElements(std::vector<UIElement*>& rOut) const;
    void getAllShownElements(std::vector<UIElement*>& rOut) const;
    void getSelectedElements(std::vector<UIElement*>& rOut) const;
    UIElement* getTopLevelElementByLayerName(const char* pcsLayer) const;
    void setIsVisibleForAllWithTag(const char* pcsTag, bool bVisible);
    // updateDataRecursive with a default record on the element with that id.
    void updateElement(const char* pcsId);
    void updateElementIfLayerShown(const char* pcsId, const char* pcsLayer);
    // After the resource manager dropped its collections: every top-level
    // element merges its definition again, and every element of the tree
    // forgets its cached definition, so none keeps a pointer into a dropped
    // collection.
    void reloadAll();
    // resetToInitState on every visible staged element, except those of the
    // spared layer.
    void resetToInitState(const char* pcsSparedLayer);
    void resetAllCachesForAllElements();
    // Every element of the subtrees of the top-level elements (from the last
    // one) that is a T.
    template<class T>
    void getAllElementsOfType(std::set<UIElement*>& rOut) const;

    // ---- Layers (read side) --------------------------------------------------
    bool getIsLayerShown(const char* pcsLayer) const;
    // The index in the shown list, -1 when not shown.
    int findShownLayer(const char* pcsLayer) const;
    const char* getLastShownLayerName() const { return myLastShownLayer.c_str(); }
    const std::vector<std::string>& getShownLayers() const { return myShownLayers; }
    // The largest show progress among the pausing (respectively in-game)
    // top-level elements that are not fully hidden; 1e-4 when one of their
    // layers is shown but every progress is 0.
    float getMaxPausingUiOpacity();
    float getMaxNonPausingUiOpacity();
    // A layer is shown or a top-level element animates.
    bool getIsAnimatingAnything();
    // The caches of the three answers above are recomputed on next use.
    void invalidateLayerCaches();
    // Says that no top-level element carries the layer name, naming the
    // collection's file, the layers there are and the nearest one.
    void logUnknownLayer(const std::string& strLayer) const;

    // ---- Hit tests -----------------------------------------------------------------
    // The top-level element of the shown layers under the point with the
    // highest effective z-index (a later-shown layer wins ties); null when
    // none.
    UIElement* getTopmostShownElementAt(float fX, float fY, bool bGlide);
    UIElement* getElementInLayerAt(float fX, float fY, const char* pcsLayer, bool bGlide);
    // The deepest element under the point in pElement's subtree, else
    // pElement; null for null.
    UIElement* getFinalChildAtCoords(float fX, float fY, UIElement* pElement, bool bChildrenOnly, bool bIntoCells);
    // The open dropdown part under the point, highest stage first. While no
    // element is a dropdown part (UIElement::getNumDropdownParts) the answer
    // is null at once, without visiting the tree.
    UIElement* testShownDropdownsRecursive(const VeltoCore::SVector2D& svPoint, bool bChildrenOnly, bool bIntoCells);
    // Makes testShownDropdownsRecursive always walk the tree, as a reference
    // for tests that compare hit tests with and without the shortcut.
    static void setIsDropdownWalkForced(bool bForced) { theIsDropdownWalkForced = bForced; }
    // The last enabled, fully shown top-level element that names a default
    // accept (cancel) child; null when none.
    UIElement* getElementWithDefaultActionChild() const;
    UIElement* getElementWithDefaultCancelChild() const;

    // ---- Focus and actions (UIPlaneTick.cpp) ------------------------------------
    // Queues the element id for keyboard focus at the next tick (null or
    // empty: drop the focus then). Any thread.
    void queueForFocus(const char* pcsElementId);
    // An element of this plane got work for the tick (UIElement::markNeedsTick).
    void noteTickWork() { myHasTickWork = true; }
    // Runs an action as if a control without a window position fired it.
    void performUiAction(const char* pcsAction, const char* pcsValue, const char* pcsValue2, const char* pcsDataSource);
    // Offers the action to the window; the plane's own table of actions runs
    // when the window declines.
    void processAction(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty, int iValue2Property,
                       int iValue3Property, MouseButtonType eButton);

    // ---- Pointer input (UIPlaneInput.cpp) -----------------------------------------
    // Only the first touch of a vector gives the position; handlers receive
    // the whole vector. The target of an event is the deepest element under
    // the point in the topmost shown element there.
    virtual void onTouchDown(std::vector<STouchInfo>& vecTouches);
    virtual void onTouchMove(std::vector<STouchInfo>& vecTouches);
    // Delivers the release (and so the click), moves the keyboard focus and
    // closes submenus and popups. True when an element received it.
    virtual bool onTouchUp(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop);
    virtual void onCursorGlide(std::vector<STouchInfo>& vecTouches);
    void onMouseWheel(VeltoCore::SVector2D& svPosition, float fDelta);
    // Ends the current touch without a click (the window did not pass the
    // release on): the pressed element is left, the capture dropped.
    void cancelTouch(std::vector<STouchInfo>& vecTouches);
    // The target of a pointer event at the point (see above); null when none.
    UIElement* findTouchTarget(float fX, float fY);
    // From last to first, the first top-level element of the last shown
    // layer (respectively of any layer) that contains the point.
    UIElement* getTopLayerElementAt(float fX, float fY);
    UIElement* getFirstElementAt(float fX, float fY);
    // Every element of the shown layers whose box holds the point, hidden
    // ones included (a listing for tools, not for input), outermost first.
    void getElementsListAtScreenPosition(int iX, int iY, std::vector<UIElement*>& rOut);
    const VeltoCore::SVector2D& getLastTouchUpPos() const { return myLastTouchUpPos; }
    bool getHideSubmenusOnRelease() const { return myHideSubmenusOnRelease; }
    void setHideSubmenusOnRelease(bool bValue) { myHideSubmenusOnRelease = bValue; }
    // Set while performUiAction runs its temporary element.
    bool getIsPerformingUiAction() const { return myIsPerformingUiAction; }

    // ---- Built-in actions (UIPlaneActions.cpp) ------------------------------------
    // The linked element's numeric value changes by the source's value (one
    // undo step).
    // The linked element of the source gets the path an open (or save)
    // panel chose, as one undo step, then "fileSelectedAction" goes up its
    // ancestor chain. Nothing without a linked element or a chosen path.
    void setLinkedValueToFile(UIElement* pSource, bool bIsSave);
    void changeLinkedValueBy(UIElement* pSource, int iValueProperty);
    // "uiaTargetDataCloseTab": the tab named by the source's data source.
    // "acceptNewColorFromPicker" and "cancelColorPicker": the picker above
    // the source hands its colour to the asking window, or gives the target
    // its initial colour back; the source's window then closes.
    void finishColorPicker(UIElement* pSource, bool bAccept);
    void closeTabByData(UIElement* pSource);
    // Slides the source's top-level element (or the sliding element its
    // PropertyActionValue names) by iDelta.
    void slideParentElement(UIElement* pSource, int iDelta);
    // Opens the menu next to the source (or at the pointer), or closes it
    // when it is open; other submenus close.
    void toggleContextMenu(UIElement* pSource, const std::string& strMenuId, const std::string& strSide, const char* pcsDataSource,
                           bool bAtPointer);
    void showPopup(UIElement* pSource, const std::string& strPopupId, const char* pcsDataSource);
    // A dialog button: the action goes to the dialog's target, its callback
    // (when its owner still lives) or performUiAction; then the dialog hides,
    // unless the callback refused.
    void callHandleActionAndClose(UIElement* pSource, const std::string& strActionName);

    // ---- Interaction state -----------------------------------------------------
    UIElement* getTouchElement() const { return myTouchElement; }
    UIElement* getGlideElement() const { return myGlideElement; }
    UIElement* getCaptureElement() const { return myCaptureElement; }
    void setCaptureElement(UIElement* pElement) { myCaptureElement = pElement; }

protected:
    static inline bool theIsDropdownWalkForced = false;
    // The effective z of an element: the largest PropertyZIndex of it and
    // its ancestors (truncated, 0 when absent).
    static int getEffectiveZIndex(UIElement* pElement);
    // PropertyZIndex truncated into 0..1000: below is 0, above (and
    // infinity) 1000, NaN 0, each logged once with the element.
    static int readZIndex(const Item* pItem);
    // Gives elements whose ids the trie cannot key a usable id (logged).
    void makeIdsUsable(UIElement* pElement);
    // Adds an element to the stage of its z-index.
    void addToStage(UIElement* pElement);
    // The stage's elements that may be under the point, from the stage's
    // hit index (built or rebuilt first when needed). False when the stage
    // is to be scanned plainly.
    bool getStageHitCandidates(int iZIndex, const std::vector<UIElement*>& rStage, float fX, float fY, UIHitIndex::SCandidates& rOut);
    // The element of a stage hit at the point on the layer, as
    // getElementInLayerAt tests each one; null to go on with the next.
    static UIElement* testStageElementAt(UIElement* pElement, float fX, float fY, const char* pcsLayer, bool bGlide);
    void onFinishedBuilding(std::vector<UIElement*>& vecCreated);
    float computeMaxUiOpacity(bool bInGame, bool& rValid);
    // Deletes the subtree, children first, without touching the id trie.
    void deleteElementInternal(UIElement* pElement);
    // Deletes the detached elements queued so far.
    void deleteDetachedElements();

    std::vector<std::string> myShownLayers;
    std::string myLastShownLayer;
    std::vector<UIElement*> myTopLevelElements;
    // The elements of createAndAddUIElement: top-level, but in no stage and
    // not registered.
    std::set<UIElement*> myUnstagedElements;
    // By z-index, ascending; a stage is made when an element first uses its
    // z-index, so a large z-index costs no more than a small one.
    std::map<int, std::unique_ptr<std::vector<UIElement*>>> myElementStages;
    // The hit indexes of the stages with many elements, by z-index.
    std::map<int, std::unique_ptr<UIHitIndex>> myStageHitIndexes;
    // The trie's nodes come from this pool (16 at a time); it outlives the
    // trie, which is declared after it.
    VeltoCore::AlphaTreeMap<UIElement*>::Pool myIdNodePool;
    VeltoCore::AlphaTreeMap<UIElement*> myElementsById;
    NameCounts myNameCounts;
    UIElement* myTouchElement = nullptr;
    UIElement* myGlideElement = nullptr;
    UIElement* myCaptureElement = nullptr;
    bool myHideSubmenusOnRelease = false;
    VeltoCore::SVector2D myLastTouchUpPos;
    UIDragDropManager myDragRegions;
    std::set<UIElement*> myElementsToDelete;
    // Owned: detached elements waiting for the end of the tick.
    std::vector<UIElement*> myDetachedToDelete;
    std::set<UIElement*> myParentsToRelayout;
    std::set<std::string> myFocusQueue;
    VeltoCore::Mutex myFocusQueueMutex;
    int myCollectionId = -1;
    bool myIsAnimatingAnything = false;
    bool myIsAnimatingAnythingValid = false;
    float myMaxPausingOpacity = 0.0f;
    bool myMaxPausingOpacityValid = false;
    float myMaxNonPausingOpacity = 0.0f;
    bool myMaxNonPausingOpacityValid = false;
    bool myIsRenderableDirty = true;
    // False only when no top-level element needs a tick or has a hide to
    // finish: the tick then looks at none of them. Set by any element that
    // gets work (noteTickWork) and by a new top-level element; recomputed by
    // each tick that looks.
    bool myHasTickWork = true;
    // Set while the destructor runs: elements going then need no bookkeeping.
    bool myIsBeingDestroyed = false;
    // Scratch lists (no state between calls).
    std::vector<std::string> myScratchFocusIds;
    // Input: performUiAction is running.
    bool myIsPerformingUiAction = false;
    // Layers and drawing: an element drawn after its stage, where and how it
    // was queued.
    struct SPostponedElemInfo
    {
        VeltoCore::SVector2D myPosition;
        float myOpacity = 1.0f;
        float myScale = 1.0f;
        UIElement* myElement = nullptr;
    };
    std::vector<SPostponedElemInfo> myPostponedElems;
    int myRenderingPostponedElems = 0;
};

template<class T>
void UIPlane::getAllElementsOfType(std::set<UIElement*>& rOut) const
{
    rOut.clear();
    std::vector<UIElement*> vecSubtree;
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
    {
        if(!*it)
            continue;
        vecSubtree.clear();
        (*it)->getAllElementsRecursive(vecSubtree);
        for(UIElement* pElement : vecSubtree)
            if(dynamic_cast<T*>(pElement))
                rOut.insert(pElement);
    }
}

} // namespace VeltoUI

#pragma once
// The editor of a row of markers ("stops") standing for values at positions
// 0..1 along a horizontal area; the data lives in a subclass (the gradient
// editor). It cannot be made by its type name.
//
// Input: a press on a stop selects it (Ctrl adds it to the selection or
// takes it out; without Ctrl the others are deselected) and captures the
// pointer; a press on empty space deselects all unless Ctrl or Alt is held.
// Dragging moves every selected stop by the pointer's way along the area;
// dragging a stop 20 units or more up or down marks the selection for
// removal (drawn at 0.45 of its opacity) and the release removes it. A click
// (less than 3 units of movement) on empty space with nothing selected, in
// the subclass's addition region, adds a stop there (positions from -0.1 to
// 1.1 are taken and clamped to 0..1). Left and right move the selected stops
// by 0.01 (0.1 with Shift), up and down change their value the same way,
// forward delete removes them. A double click on a stop is the subclass's.
//
// Each press, nudge or delete is one undo step of the element the editor
// edits. A drag sends the value-drag events: 1026 when the first selected
// stop moves, 1027 after each move, 1028 at the release. Every change goes
// to the editor's target. An area of no width takes no drags and adds no
// stops.

#include <vector>

#include "App/KeyManager.h"
#include "StandardUI/SlidingStopsSelectionType.h"
#include "StandardUI/UISliderStop.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class UISlidingStopsEdit : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UISlidingStopsEdit)
    UISlidingStopsEdit() = default;
    explicit UISlidingStopsEdit(UIPlane* pPlane);
    ~UISlidingStopsEdit() override;

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void onDeallocated() override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseEnter(std::vector<STouchInfo>& vecTouches) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    void onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    int getElemType() const override;
    bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override;
    bool getAllowKeepingFocus() override;
    // The stops, each a sprite with its text or the subclass's contents.
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    // After an undo or redo the target's value comes back; the panel always
    // follows the selection.
    void updateOwnData(SUpdateInfo& rInfo) override;

    // ---- What a subclass supplies ---------------------------------------
    virtual bool getAllowStopAddition();
    virtual bool getAllowStopDeletion();
    virtual bool getIsPointInAdditionRegion(const VeltoCore::SVector2D& svPoint);
    // Before a selected stop's marker is deleted.
    virtual void removeStopCallback(UISliderStop* pStop);
    virtual void addNewStop(float fPosition, VeltoCore::SVector2D svPoint);
    virtual void drawCustomStopInnerContents(UISliderStop* pStop, const VeltoCore::SVector2D& svCenter, float fOpacity);
    // Up and down: true when the stop's value changed.
    virtual bool nudgeStopValue(UISliderStop* pStop, float fDelta);
    virtual void recreateAllStops() = 0;
    virtual void refreshStopRelatedUI(UISliderStop* pStop, SlidingStopsSelectionType eSelection, bool bFlag) = 0;
    virtual float getGradAreaStartX() = 0;
    virtual float getGradAreaWidth() = 0;
    // False when the stop shows no text.
    virtual bool getStopText(UISliderStop* pStop, std::string& strOut) = 0;
    virtual void moveStopTo(UISliderStop* pStop, float fPosition) = 0;
    virtual float getStopPos(UISliderStop* pStop) = 0;
    virtual void getStopCenter(UISliderStop* pStop, const VeltoCore::SVector2D& svSize, VeltoCore::SVector2D& rCenter) = 0;
    virtual void getInnerTextOffset(VeltoCore::SVector2D& rOut) = 0;
    virtual void onStopDoubleClicked(UISliderStop* pStop, std::vector<STouchInfo>& vecTouches);
    virtual void onUndoBegan();

    // ---- Operations -------------------------------------------------------
    // The first stop whose square (20 units) holds the point, edges
    // included; -1 for none.
    int getStopAt(const VeltoCore::SVector2D& svPoint);
    void getStopRectangle(UISliderStop* pStop, VeltoCore::TRect2D<float>& rOut);
    // rIndex is the selected stop's index for one, else -1.
    SlidingStopsSelectionType getSelectionType(int& rIndex) const;
    void deselectAllStops();
    // Removes the selected stops (when the subclass allows it); true when
    // any went.
    bool removeSelected();
    void refreshSelectedStopRelatedUI(bool bFlag);
    void ensureUndoStarted();
    void finishUndo();
    bool nudgeStop(UISliderStop* pStop, KeyMeaningType eMeaning, float fAmount);
    bool getWillRemoveSelected(const VeltoCore::SVector2D& svPoint, bool bFlag);
    void onReleasedCommon(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop);

    const std::vector<UISliderStop*>& getStops() const { return myStops; }
    bool getWillRemove() const { return myWillRemove; }
    bool getIsRefreshing() const { return myIsRefreshing; }

protected:
    void deleteAllStops();

    std::vector<UISliderStop*> myStops;
    bool myWillRemove = false;
    long long myPressedStop = -1;
    int64_t myUndoBlockId = -1;
    bool myHadSelection = false;
    VeltoCore::SVector2D myPressPos;
    bool myIsRefreshing = false;
    bool myDragBegan = false;
};

} // namespace VeltoUI

#pragma once
// The curve editor (element type "curveEditor"): edits a transfer curve
// (input 0..1 to output 0..1) through points over the unit square. A press
// on a handle drags that point; a press inside the plot away from every
// handle adds a point there and drags it; an interior point dragged out of
// the editor is removed and comes back with its id when the pointer
// returns before the release. The first and last points move only
// vertically. The selected point's values show as 0..255 in the number
// fields "defNumBox" inside the siblings "defInputValue" and
// "defOutputValue", and typed values (clamped to 0..255) move it. A new or
// reset curve is the diagonal from (0, 0) to (1, 1).
//
// Each drag is one undo step: the item is made at the press (before the
// change) and its block closed at the release. Changes go to the editor's
// target as the curve's text.
//
// Locking: drawing may read the curve from the frame-loop thread, so every
// read and write of the curve and of the fitted geometry holds the
// editor's lock. The lock is a plain mutex and is never held while calling
// out to the fields, the target or the undo manager.
//
// A plot of no width or height (or a zero fit scale) draws no handles and
// takes no new points.

#include <vector>

#include "Events/EventReceiver.h"
#include "UI/IUIElementIdentifierCallback.h"
#include "UI/UIElement.h"
#include "VeltoCore/Mutex.h"
#include "VeltoCore/SBBox2D.h"
#include "VeltoCore/SCubicCurve.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class UICurveEditor : public UIElement, public EventReceiver, public IUIElementIdentifierCallback
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UICurveEditor)
    UICurveEditor() = default;
    explicit UICurveEditor(UIPlane* pPlane);
    ~UICurveEditor() override;

    // The constructor the allocator registers for "curveEditor".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void postInit() override;
    void onDeallocated() override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseEnter(std::vector<STouchInfo>& vecTouches) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    void onRefreshStoredValueFromUICallback(UIElement* pSource, bool bFlag) override;
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void updateOwnData(SUpdateInfo& rInfo) override;
    void onSizeChanged() override;
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override;

    // Back to the diagonal; with bNotify the fields and the target follow.
    void resetCurve(bool bNotify);
    // Id of the handle under a window point, -1 for none. With bSkipEnds
    // the first and last points are not considered.
    int getPointAt(const VeltoCore::SVector2D& svPoint, bool bSkipEnds);
    // A window point in curve coordinates (y clamped to 0..1); false, and
    // nothing written, while the plot is degenerate.
    bool convertPointFromScreenToCurveCoords(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOut);
    // Shows the point's values in the number fields and enables them.
    void updateUiForPointId(int iId);
    // Refits the display curve and the drawn line when the curve changed.
    void ensurePointsValid(const VeltoCore::TRect2D<float>& rGlobalRect);
    void finishUndo();
    // Makes the editor the target of the number fields.
    void setChildTargetIdentifiers();

    // A copy of the curve (under the lock).
    VeltoCore::SCubicCurve getCurve();
    // Replaces the curve (undo, stored values); the fields follow.
    void setCurve(const VeltoCore::SCubicCurve& rCurve);
    int getSelectedPointId() const { return mySelectedPoint; }
    int getDraggedPointId() const { return myDraggedPoint; }

private:
    // Under the lock: the origin and fitted geometry for the current global
    // rectangle.
    void refreshGeometryLocked();
    bool convertLocked(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOut) const;
    bool getIsPlotUsableLocked() const;
    // An interior point dragged out of the editor is removed; back in, it
    // returns with its id (true when it did).
    void dragOut();
    bool dragBackIn(std::vector<STouchInfo>& vecTouches);
    UIElement* findSiblingField(const char* pcsSibling) const;
    static bool getIsInside(UIElement* pElement, UIElement* pContainer);

    VeltoCore::Mutex myLock;
    VeltoCore::SCubicCurve myCurve;
    std::vector<VeltoCore::SVector2D> myDrawnPoints;
    std::vector<VeltoCore::SVector2D> myTranslatedPoints;
    VeltoCore::SCubicCurve myDisplayCurve;
    bool myNeedsRefit = true;
    int myDraggedPoint = -1;
    int mySelectedPoint = -1;
    VeltoCore::TRect2D<float> myPlotRect;
    VeltoCore::SVector2D myFitScale;
    VeltoCore::SBBox2D myFitBox;
    VeltoCore::SVector2D myOrigin;
    VeltoCore::TRect2D<float> myFittedRect;
    bool myIsInCallback = false;
    bool myIsInterior = true;
    bool myIsFirst = true;
    int64_t myUndoBlockId = -1;
};

} // namespace VeltoUI

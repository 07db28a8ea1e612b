#pragma once
// The splitter (element type "splitter"): divides its box between its first
// two children with a bar the user drags. A vertical bar puts the children
// side by side, a horizontal one stacks them. The bar's centre lies at a
// fraction of the length along the split axis (the position). Two small
// buttons on the bar snap it to either end, hiding one child; a fixed child
// keeps its size when the splitter is resized; the children's minimum and
// maximum sizes bound the position. Saved layouts store the state through
// saveCoreInfoInto and loadCoreInfoFrom.
//
// A length of 0 (before the first layout) leaves the position as it is: no
// rule divides by it.
//
// Threads: under the global lock, as every element.

#include "StandardUI/SplitterSnapType.h"
#include "UI/UIElement.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/TRect2D.h"

#include <cfloat>
#include <string>

namespace VeltoUI
{

// Ranges of the numbers a splitter reads from a layout record or its
// definition (docs/dialogs-and-docking.md): a value outside is brought into
// range with one log line, NaN gives the fallback.
inline constexpr VeltoCore::SNumberLimits g_limSplitterPosition{ 0.0, 1.0, 0.5 };
inline constexpr VeltoCore::SNumberLimits g_limSplitterSavedPosition{ -1.0, 1.0, -1.0 };
inline constexpr VeltoCore::SNumberLimits g_limSplitterSnapState{ 0.0, 2.0, 1.0 };
inline constexpr VeltoCore::SNumberLimits g_limSplitterFixedChild{ -1.0, 1.0, -1.0 };

class UISplitterElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UISplitterElement)
    // The position before the first read.
    static constexpr float PositionUnread = FLT_MAX;

    UISplitterElement() = default;
    explicit UISplitterElement(UIPlane* pPlane);
    ~UISplitterElement() override;

    // The constructor the allocator registers for "splitter".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Virtual operations, in slot order -----------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Reads the images, the fixed child and whether resizing is disabled;
    // the position is read again at next use.
    void postInit() override;
    // A press on a snap button arms it; a press on the handle starts a drag
    // (normal state, resizing enabled).
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    // A release on the armed button snaps one step; any release ends a drag.
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    void onCursorGlide(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    void adjustToScreen() override;
    void autoLayoutChildren() override;
    // The largest positive minimum (the smallest positive maximum) of the
    // children, per axis; 0 when none.
    void getMinDims(VeltoCore::SVector2D& rOut) const override;
    void getMaxDims(VeltoCore::SVector2D& rOut) const override;
    // After the children: the bar, the grip and the snap buttons.
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    // While dragging the splitter keeps the pointer over its children.
    UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                           float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells) override;
    // Arrow when resizing is disabled or over a snap button; else left-right
    // (vertical bar) or up-down.
    CursorType getOwnCursorType() const override;

    // ---- Position and geometry -------------------------------------------
    // The fraction 0..1 of the length where the bar's centre lies; read from
    // PropertySplitterPos on first use (pixels when above 1; 0.5 when absent
    // or not above 0).
    float getCurrPositionPerc();
    // PropertyIsVertical: a vertical bar, children side by side.
    bool getIsVertical() const;
    // In window pixels; the handle is the grip image's size across the bar
    // and the whole length along it. All zero while snapped with
    // PropertySplitterDisabledWhenSnapped.
    void getHandleRectInScreenCoords(VeltoCore::TRect2D<float>& rOut);
    void getToFarButtonRectInScreenCoords(VeltoCore::TRect2D<float>& rOut);
    void getToNearButtonRectInScreenCoords(VeltoCore::TRect2D<float>& rOut);
    // The first child's size in pixels along the axis becomes the position.
    void setLeftPaneSize(float fPixels);
    bool getIsChildPaneVisible(const UIElement* pChild) const;
    bool getIsFixed() const { return false; }

    // ---- Snapping -----------------------------------------------------------
    // Nothing when unchanged; leaving ssNormal saves the position. With
    // bMarkProperty PropertySplitterDisabledWhenSnapped follows the state;
    // with bApply the children are shown, hidden and laid out.
    void setNewSnapState(SplitterSnapType eState, bool bApply, bool bMarkProperty);
    void snapTowardFarEnd();
    void snapTowardNearEnd();
    void onSnapStateChanged();
    SplitterSnapType getSnapState() const { return mySnapState; }
    float getSavedNormalPosition() const { return mySavedNormalPosition; }
    int getFixedChildIndex() const { return myFixedChildIndex; }
    bool getIsDragging() const { return myIsDragging; }

    // ---- Size rules (only in ssNormal) --------------------------------------
    void ensurePositionObeysMinMaxSizes(const VeltoCore::SVector2D& svSize);
    void ensurePositionObeysMinSizes(const VeltoCore::SVector2D& svSize);
    void ensurePositionObeysMaxSizes(const VeltoCore::SVector2D& svSize);

    // ---- Layout records --------------------------------------------------------
    // Writes position, orientation, snap state, saved position and fixed
    // child. Loading reads each with 0 when absent (a line names the missing
    // fields), brings each into its range above (logged) and changes nothing
    // else: the caller lays the splitter out.
    void saveCoreInfoInto(VeltoCore::TResourceItem<int, int>* pItem) const;
    void loadCoreInfoFrom(const VeltoCore::TResourceItem<int, int>* pItem);

    // Set and cleared by the layout manager around the adjustToScreen that
    // restores a snapped splitter: both children are laid out at the saved
    // normal position.
    bool myIsRestoringLayout = false;

private:
    // Length along the split axis in pixels (box size times the global
    // scale) and the scaled box.
    void getScaledBox(VeltoCore::SVector2D& rOut);
    float getScaledLength();
    bool getIsHiddenWhileSnapped() const;
    // A bar button at distance fAlong (before centring) from the handle's
    // centre along the bar.
    void getButtonRect(bool bTowardFar, VeltoCore::TRect2D<float>& rOut);
    // The children's minimum or maximum along the axis (0: none).
    void getChildLimits(bool bMaxima, float& rFirst, float& rSecond) const;
    void layoutWhileDragging();

    std::string myBarImage;
    std::string myGripImage;
    float myPosition = PositionUnread;
    float mySavedNormalPosition = -1.0f;
    SplitterSnapType mySnapState = ssNormal;
    bool myIsDragging = false;
    VeltoCore::SVector2D myDragStartPoint;
    float myDragStartPosition = 0.0f;
    int myFixedChildIndex = -1;
    bool myIsButtonPressed = false;
    bool myIsResizingDisabled = false;
};

} // namespace VeltoUI

#pragma once
// The gradient editor (element type "gradientEdit"): a colour gradient of
// colour stops and opacity stops. The strip is drawn over the tiled image
// "emptyBack" 12 units in from the sides and 20 from the top, leaving 150
// units below it for the stop panel; opacity stops sit above the strip and
// colour stops below it (see UISlidingStopsEdit for the input). A click on
// empty space above the strip's middle adds an opacity stop with the
// gradient's opacity there, below it a colour stop with its colour.
//
// The panel edits the selected stop through children found by id:
// "defGradPosition"/"defNumBox" (position, percent), "defGradColor"/
// "defColor" (the colour, a swatch), "defGradOpacity"/"defNumBox" (opacity,
// percent), "defGradSplitKey" (a checkbox that splits a colour stop into
// two colours), "defGradSecondaryColor"/"defColor" (the second colour),
// "defGradSwapKeySidesButton" and "defGradMultSelMessage" ("No stops
// selected." or "Multiple stops selected."). A double click on a colour
// stop opens the colour picker for its colour (or second colour, right of
// its centre). Actions: "uiaMirrorGradient" (PropertyActionValue a side
// word, PropertyActionValue2 whether to squeeze), "uiaSwapGradStopColors"
// and "uiaChangeThumbnailSelection" (a named gradient from
// getGradientItemById).
//
// The stored value is the gradient's text. A gradient with no stops draws
// as transparent; an editor too short for a strip adds no stops.

#include "StandardUI/UIGradientSliderStop.h"
#include "StandardUI/UISlidingStopsEdit.h"
#include "UI/IUIElementIdentifierCallback.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class UIGradientEdit : public UISlidingStopsEdit, public IUIElementIdentifierCallback
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIGradientEdit)
    // What getGradientSelectionTypeFromGenericSelection answers.
    enum GradientSelectionType : int
    {
        GradSelectionNone = 0,
        GradSelectionOpacityStop = 1,
        GradSelectionColorStop = 2,
        GradSelectionSeveral = 3,
    };

    UIGradientEdit() = default;
    explicit UIGradientEdit(UIPlane* pPlane);
    ~UIGradientEdit() override;

    // The constructor the allocator registers for "gradientEdit".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UISlidingStopsEdit::onAllocated;
    void postInit() override;
    int getElemType() const override;
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;
    void onRefreshStoredValueFromUICallback(UIElement* pSource, bool bFlag) override;
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    // An editor bound to a resource item's property makes its own undo step
    // (its gradient, put back through its target).
    IUndoItem* provideUndoItemForTargetIdentifier() override;

    bool getAllowStopAddition() override;
    bool getAllowStopDeletion() override;
    bool getIsPointInAdditionRegion(const VeltoCore::SVector2D& svPoint) override;
    void removeStopCallback(UISliderStop* pStop) override;
    void addNewStop(float fPosition, VeltoCore::SVector2D svPoint) override;
    void drawCustomStopInnerContents(UISliderStop* pStop, const VeltoCore::SVector2D& svCenter, float fOpacity) override;
    bool nudgeStopValue(UISliderStop* pStop, float fDelta) override;
    void recreateAllStops() override;
    void refreshStopRelatedUI(UISliderStop* pStop, SlidingStopsSelectionType eSelection, bool bFlag) override;
    float getGradAreaStartX() override;
    float getGradAreaWidth() override;
    bool getStopText(UISliderStop* pStop, std::string& strOut) override;
    void moveStopTo(UISliderStop* pStop, float fPosition) override;
    float getStopPos(UISliderStop* pStop) override;
    void getStopCenter(UISliderStop* pStop, const VeltoCore::SVector2D& svSize, VeltoCore::SVector2D& rCenter) override;
    void getInnerTextOffset(VeltoCore::SVector2D& rOut) override;
    void onStopDoubleClicked(UISliderStop* pStop, std::vector<STouchInfo>& vecTouches) override;

    bool getIsChildIdentifierEnabled(UIElement* pChild) override;
    // Named gradients for "uiaChangeThumbnailSelection"; none here.
    virtual VeltoCore::TResourceItem<const char*, VeltoCore::SString>* getGradientItemById(const char* pcsId);

    // Markers for every stop of the gradient (colour stops first), none
    // selected.
    void recreateAllFromGradient(const VeltoCore::SGradient& rGradient);
    int getGradientSelectionTypeFromGenericSelection(UISliderStop* pStop, SlidingStopsSelectionType eSelection);
    void setChildTargetIdentifiers();

    const VeltoCore::SGradient& getGradient() const { return myGradient; }
    // Replaces the gradient (undo, stored values) and rebuilds the markers.
    void setGradient(const VeltoCore::SGradient& rGradient);
    // The strip as last computed (window pixels).
    VeltoCore::TRect2D<float> getStripRect();

private:
    // The strip from the element's global rectangle.
    void computeStripRect(VeltoCore::TRect2D<float>& rOut);
    const VeltoCore::SGradientStop* findDataStop(UISliderStop* pStop) const;
    UIGradientSliderStop* getSingleSelectedStop();
    // An undo block around an action, when the editor edits a bound value.
    int64_t beginActionUndo();

    VeltoCore::SGradient myGradient;
    VeltoCore::TRect2D<float> myStripRect;
};

} // namespace VeltoUI

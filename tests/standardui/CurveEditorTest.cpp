// The curve editor: drawing, dragging with injected input (under a watchdog,
// as a lock taken twice would hang), adding, removing by dragging out and
// back, one undo step per drag, the number fields, the reset action, a
// degenerate size, and the curve's undo item and value transfers.

#include "StandardUITestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "StandardUI/UICurveEditor.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/IParmBasedIdentifier.h"
#include "UI/SUpdateInfo.h"
#include "Undo/IUndoItem.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/ResourceValue.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Fails the whole run instead of letting a deadlocked drag hang it.
class Watchdog
{
public:
    // myThread is declared after the mutex, the condition variable and the flag, so those members
    // are already built when the thread starts and its lambda uses them; the thread waits at most
    // iSeconds seconds for the destructor's signal.
    explicit Watchdog(int iSeconds)
        : myThread([this, iSeconds] {
              std::unique_lock<std::mutex> lock(myMutex);
              // The predicate form of wait_for returns false only when the time runs out with
              // myIsDone still false; it also covers a notify that arrives before the wait begins
              // and any spurious wakeup.
              if(!myDone.wait_for(lock, std::chrono::seconds(iSeconds), [this] { return myIsDone; }))
              {
                  std::fprintf(stderr, "watchdog: the curve editor drag did not finish (deadlock?)\n");
                  // std::_Exit ends the process with status 3 at once, without unwinding or
                  // running destructors, so a main thread stuck in a drag cannot keep the run
                  // alive.
                  std::_Exit(3);
              }
          })
    {
    }
    // Sets the flag under the lock before notifying, so the waiting thread cannot check the flag,
    // miss the notify and then sleep out the full timeout.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(myMutex);
            myIsDone = true;
        }
        myDone.notify_all();
        // The join has to come before the members are destroyed: destroying a joinable std::thread
        // calls std::terminate, and the lambda still uses the mutex and the condition variable.
        myThread.join();
    }

private:
    std::mutex myMutex;
    std::condition_variable myDone;
    bool myIsDone = false;
    std::thread myThread;
};

// The plot of "curve": (125, 80) to (380, 335).
float screenX(float fX)
{
    // Maps curve x in 0..1 onto the window's x across the 255-pixel plot; for example, 0.5 gives
    // 252.5.
    return 125.0f + 255.0f * fX;
}
float screenY(float fY)
{
    return 335.0f - 255.0f * fY;
}

// Two 8 by 8 test images, each with a fill value, passed to openLayer together with the layer
// file.
const std::vector<STestImage> g_vecCurveImages = {
    {"selLineSmoothAnim", 8, 8, 0xffffffff},
    {"tinyElems", 8, 8, 0x00ff00ff},
};

// A store for the editor's curve text; its undo item restores the store
// only, so the editor shows the undone curve only once it is refreshed from
// its target.
class CurveTextStore : public IParmBasedIdentifier<VeltoCore::ResourceValue>
{
public:
    // Captures the store's value when it is created, which is before the change. Undo saves the
    // current value as myNew and puts the old one back, and redo writes myNew again. Only the
    // store changes, never the control.
    class Undo : public IUndoItem
    {
    public:
        explicit Undo(CurveTextStore* pStore) : myStore(pStore), myOld(pStore->myValue) { }
        bool undo(VeltoCore::IBaseObject*, UIElement*) override
        {
            myNew = myStore->myValue;
            myStore->myValue = myOld;
            return true;
        }
        bool redo(VeltoCore::IBaseObject*, UIElement*) override
        {
            myStore->myValue = myNew;
            return true;
        }
        const char* getType() const override { return "curveText"; }
        void generateDescriptiveString(std::string& rOut) const override { rOut = "curve"; }

    private:
        CurveTextStore* myStore;
        VeltoCore::ResourceValue myOld;
        VeltoCore::ResourceValue myNew;
    };

    // Called for a change the control makes itself; the item copies myValue at that moment, so it
    // holds the value from before the change.
    IUndoItem* createUndoItemForSelfChange(UIElement*) override { return new Undo(this); }
    // Both directions go through the base's parm transfer helpers with myValue as the parm.
    void refreshStoredValueFromUI(UIElement* pControl, bool bFlag) override { refreshParmFromUI(pControl, &myValue, bFlag); }
    void refreshUIFromStoredValue(UIElement* pControl) override { refreshUIFromParm(pControl, &myValue); }
    // Fixed answers: the store always reports itself valid, enabled and visible.
    bool isValid() const override { return true; }
    bool getIsEnabled(UIElement*) override { return true; }
    bool getIsVisible() override { return true; }
    // The stored value as text, to compare with curveText().
    std::string text() const
    {
        std::string strText;
        myValue.getAsString(strText);
        return strText;
    }

    VeltoCore::ResourceValue myValue;
};

class CurveEditorTest : public ControlTest
{
protected:
    // A fatal assertion in SetUp stops the test body from running, so every test can use myEditor
    // without a null check.
    void SetUp() override
    {
        ControlTest::SetUp();
        myWindow = openLayer("curves.xml", "curves", g_vecCurveImages);
        myEditor = dynamic_cast<UICurveEditor*>(element("curve"));
        ASSERT_NE(myEditor, nullptr);
    }
    // The number field is the "defNumBox" inside the named element; this returns nullptr when that
    // element is missing.
    UITextFieldElement* numBox(const char* pcsSibling)
    {
        UIElement* pSibling = element(pcsSibling);
        return pSibling ? pSibling->getChildById<UITextFieldElement>("defNumBox", true, true) : nullptr;
    }
    // The curve as saved text, so whole curves can be compared as strings and across undo and
    // redo.
    std::string curveText()
    {
        std::string strText;
        myEditor->getCurve().saveToString(strText);
        return strText;
    }
    // Points are looked up by id because inserting or removing a point shifts the indices.
    VeltoCore::SVector2D pointById(int iId)
    {
        VeltoCore::SCubicCurve curve = myEditor->getCurve();
        return curve.getPoint(curve.getIndexById(iId));
    }

    Window* myWindow = nullptr;
    UICurveEditor* myEditor = nullptr;
};
} // namespace

TEST_F(CurveEditorTest, ANewEditorDrawsTheDiagonal)
{
    VeltoCore::SCubicCurve curve = myEditor->getCurve();
    ASSERT_EQ(curve.getNumPoints(), 2);
    EXPECT_EQ(curve.getPoint(0), VeltoCore::SVector2D(0.0f, 0.0f));
    EXPECT_EQ(curve.getPoint(1), VeltoCore::SVector2D(1.0f, 1.0f));
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    // On the diagonal at a quarter, a half and three quarters; off it above
    // and below.
    for(float fX : {0.25f, 0.5f, 0.75f})
    {
        // The point on the diagonal where y equals x; for x 0.25 that is (188.75, 271.25),
        // truncated to (188, 271).
        int iX = static_cast<int>(screenX(fX));
        int iY = static_cast<int>(screenY(fX));
        uint32_t iBest = 0;
        // Looks at three rows because truncation and line smoothing can put the brightest pixel
        // one row off.
        for(int iDy = -1; iDy <= 1; iDy++)
            iBest = std::max(iBest, frame.getPixel(iX, iY + iDy) >> 24);
        EXPECT_GT(iBest, 0x80u) << "the line at x " << fX;
        // Shifting right by 8 keeps the red, green and blue bytes, so all three must be zero 30
        // pixels off the line.
        EXPECT_EQ(frame.getPixel(iX, iY - 30) >> 8, 0u) << "above the line at x " << fX;
        EXPECT_EQ(frame.getPixel(iX, iY + 30) >> 8, 0u) << "below the line at x " << fX;
    }
    // Both end points are handles.
    EXPECT_EQ(myEditor->getPointAt(VeltoCore::SVector2D(screenX(0), screenY(0)), false), curve.getPointId(0));
    // A point 3 pixels from the end point still hits its handle, so a handle has a hit area wider
    // than one pixel; the middle of the line has no handle and gives -1.
    EXPECT_EQ(myEditor->getPointAt(VeltoCore::SVector2D(screenX(1) - 3, screenY(1) + 3), false), curve.getPointId(1));
    EXPECT_EQ(myEditor->getPointAt(VeltoCore::SVector2D(screenX(0.5f), screenY(0.5f)), false), -1);
}

TEST_F(CurveEditorTest, TheFirstPointMovesOnlyVerticallyAndClampsBelowThePlot)
{
    // If the drag deadlocks, the watchdog ends the run after 60 seconds instead of letting it
    // hang.
    Watchdog watchdog(60);
    int iFirst = myEditor->getCurve().getPointId(0);
    press(myWindow, screenX(0), screenY(0));
    EXPECT_EQ(myEditor->getDraggedPointId(), iFirst);
    // The pointer moves to x 0.3, but the first point keeps x 0 and takes only the y.
    move(myWindow, screenX(0.3f), screenY(0.4f));
    EXPECT_EQ(pointById(iFirst).x, 0.0f);
    EXPECT_NEAR(pointById(iFirst).y, 0.4f, 1e-4f);
    // The output field shows y times 255 cut to a whole number, which is 102 for y 0.4; the
    // expected value is computed from the point itself.
    EXPECT_EQ(numBox("defOutputValue")->getNumericValue(VeltoCore::UnitNone, 0), static_cast<float>(static_cast<int>(pointById(iFirst).y * 255.0f)));
    EXPECT_FALSE(element("defInputValue")->getIsEnabled()) << "an end point's input is fixed";
    EXPECT_TRUE(element("defOutputValue")->getIsEnabled());
    // Below the plot (the editor's bottom margin), then below the editor.
    move(myWindow, screenX(0.2f), screenY(0) + 3.0f);
    EXPECT_EQ(pointById(iFirst), VeltoCore::SVector2D(0.0f, 0.0f));
    // Brings the point back up inside the plot before taking the pointer 40 pixels below it, so
    // the second check runs from a point that is not at y 0.
    move(myWindow, screenX(0.2f), screenY(0.5f));
    move(myWindow, screenX(0.2f), screenY(0) + 40.0f);
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 2) << "an end point is never dragged out";
    release(myWindow, screenX(0.2f), screenY(0) + 40.0f);
    EXPECT_EQ(myEditor->getDraggedPointId(), -1);
    EXPECT_EQ(myEditor->getSelectedPointId(), iFirst) << "the selection outlives the release";
}

// A press on an empty spot inside the plot inserts a point at the pointer and starts dragging it
// in the same step.
TEST_F(CurveEditorTest, APressInsideThePlotAddsAPointAndDragsIt)
{
    Watchdog watchdog(60);
    press(myWindow, screenX(0.5f), screenY(0.8f));
    int iNew = myEditor->getDraggedPointId();
    ASSERT_GE(iNew, 0);
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 3);
    EXPECT_NEAR(pointById(iNew).x, 0.5f, 1e-4f);
    EXPECT_NEAR(pointById(iNew).y, 0.8f, 1e-4f);
    EXPECT_TRUE(element("defInputValue")->getIsEnabled());
    move(myWindow, screenX(0.6f), screenY(0.3f));
    EXPECT_NEAR(pointById(iNew).x, 0.6f, 1e-4f);
    EXPECT_NEAR(pointById(iNew).y, 0.3f, 1e-4f);
    // The input field follows x in the same way: 0.6 times 255 gives 153.
    EXPECT_EQ(numBox("defInputValue")->getNumericValue(VeltoCore::UnitNone, 0), static_cast<float>(static_cast<int>(pointById(iNew).x * 255.0f)));
    release(myWindow, screenX(0.6f), screenY(0.3f));
    EXPECT_EQ(myEditor->getSelectedPointId(), iNew);

    // A press outside the plot and off every handle selects nothing.
    press(myWindow, 122.0f, 70.0f);
    release(myWindow, 122.0f, 70.0f);
    EXPECT_EQ(myEditor->getSelectedPointId(), -1);
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 3);
    EXPECT_FALSE(element("defOutputValue")->getIsEnabled());
}

TEST_F(CurveEditorTest, AnInteriorPointDraggedOutIsRemovedAndComesBackWithItsId)
{
    Watchdog watchdog(60);
    press(myWindow, screenX(0.5f), screenY(0.7f));
    int iNew = myEditor->getDraggedPointId();
    ASSERT_GE(iNew, 0);
    // x 600 is right of the plot's edge at 380; from there the point is taken out of the curve and
    // the selection is cleared.
    move(myWindow, 600.0f, screenY(0.7f));
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 2) << "gone while outside";
    EXPECT_EQ(myEditor->getSelectedPointId(), -1);
    // The same id comes back at the new position, so pointById keeps working during the drag.
    move(myWindow, screenX(0.4f), screenY(0.6f));
    ASSERT_EQ(myEditor->getCurve().getNumPoints(), 3) << "back when the pointer returns";
    EXPECT_NEAR(pointById(iNew).x, 0.4f, 1e-4f);
    EXPECT_EQ(myEditor->getSelectedPointId(), iNew);
    move(myWindow, 600.0f, 500.0f);
    release(myWindow, 600.0f, 500.0f);
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 2) << "released outside: deleted";
    EXPECT_EQ(myEditor->getCurve().getIndexById(iNew), -1);
    EXPECT_EQ(myEditor->getDraggedPointId(), -1) << "the release outside ends the drag";
    // Passing over the editor afterwards brings nothing back.
    glide(myWindow, screenX(0.5f), screenY(0.5f));
    move(myWindow, screenX(0.5f), screenY(0.5f));
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 2);
}

TEST_F(CurveEditorTest, OneDragIsOneUndoStep)
{
    Watchdog watchdog(60);
    // A separate undo manager for the panel, so getNumBlocks, undo and redo see only this test's
    // steps.
    myWindow->createAndPushOverrideUndoManager(element("curvePanel"));
    UndoManager* pManager = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pManager, nullptr);
    std::string strBefore = curveText();
    press(myWindow, screenX(1), screenY(1));
    for(float fY : {0.9f, 0.8f, 0.7f, 0.6f})
        move(myWindow, screenX(0.9f), screenY(fY));
    release(myWindow, screenX(0.9f), screenY(0.6f));
    std::string strAfter = curveText();
    ASSERT_NE(strAfter, strBefore);
    // The last point keeps x 1 though the pointer stayed at x 0.9; only its y followed, ending at
    // 0.6.
    EXPECT_EQ(myEditor->getCurve().getPoint(1), VeltoCore::SVector2D(1.0f, 0.6f));

    // The four moves and the release together form one undo step.
    pManager->undo();
    EXPECT_EQ(curveText(), strBefore) << "one undo takes back the whole drag";
    pManager->redo();
    EXPECT_EQ(curveText(), strAfter);
}

TEST_F(CurveEditorTest, TypedValuesMoveTheSelectedPointClampedTo255)
{
    Watchdog watchdog(60);
    // A press and release on an empty spot adds the point (0.5, 0.2) and leaves it selected.
    press(myWindow, screenX(0.5f), screenY(0.2f));
    release(myWindow, screenX(0.5f), screenY(0.2f));
    int iSelected = myEditor->getSelectedPointId();
    ASSERT_GE(iSelected, 0);
    struct SCase
    {
        const char* myField;
        float myTyped;
        VeltoCore::SVector2D myPoint;
    };
    // The cases run in order on the same point: 128 gives y 128/255, 999 clamps y to 1 and -20 to
    // 0. The input cases then start at y 0: 51 gives x 0.2, and 999 is clamped to x 1.
    const SCase aCases[] = {
        {"defOutputValue", 128.0f, {0.5f, 128.0f / 255.0f}},
        {"defOutputValue", 999.0f, {0.5f, 1.0f}},
        {"defOutputValue", -20.0f, {0.5f, 0.0f}},
        {"defInputValue", 51.0f, {0.2f, 0.0f}},
        {"defInputValue", 999.0f, {1.0f, 0.0f}},
    };
    for(const SCase& rCase : aCases)
    {
        UITextFieldElement* pBox = numBox(rCase.myField);
        ASSERT_NE(pBox, nullptr) << rCase.myField;
        pBox->setNumericValue(rCase.myTyped, VeltoCore::UnitNone, false);
        VeltoCore::SVector2D svPoint = pointById(iSelected);
        EXPECT_NEAR(svPoint.x, rCase.myPoint.x, 1e-5f) << rCase.myField << " " << rCase.myTyped;
        EXPECT_NEAR(svPoint.y, rCase.myPoint.y, 1e-5f) << rCase.myField << " " << rCase.myTyped;
    }
    // The interior point stays left of the last point (the curve clamps it
    // between its neighbours).
    EXPECT_EQ(myEditor->getCurve().getNumPoints(), 3);
    EXPECT_EQ(myEditor->getCurve().getIndexById(iSelected), 1);
}

TEST_F(CurveEditorTest, TheResetActionRestoresTheDiagonalAndClearsTheSelection)
{
    Watchdog watchdog(60);
    press(myWindow, screenX(0.5f), screenY(0.8f));
    release(myWindow, screenX(0.5f), screenY(0.8f));
    ASSERT_EQ(myEditor->getCurve().getNumPoints(), 3);
    ASSERT_GE(myEditor->getSelectedPointId(), 0);
    VeltoCore::TRect2D<float> rcButton;
    element("resetCurve")->getGlobalRectangle(rcButton);
    // Clicks the middle of the reset button's global rectangle.
    click(myWindow, rcButton.x + rcButton.width * 0.5f, rcButton.y + rcButton.height * 0.5f);
    VeltoCore::SCubicCurve curve = myEditor->getCurve();
    ASSERT_EQ(curve.getNumPoints(), 2);
    EXPECT_EQ(curve.getPoint(0), VeltoCore::SVector2D(0.0f, 0.0f));
    EXPECT_EQ(curve.getPoint(1), VeltoCore::SVector2D(1.0f, 1.0f));
    EXPECT_EQ(myEditor->getSelectedPointId(), -1);
    EXPECT_FALSE(element("defOutputValue")->getIsEnabled());
}

TEST_F(CurveEditorTest, ADegenerateEditorDrawsAndAddsNothing)
{
    auto* pFlat = dynamic_cast<UICurveEditor*>(element("flat"));
    ASSERT_NE(pFlat, nullptr);
    renderWindowFrame(myWindow);
    VeltoCore::TRect2D<float> rcFlat;
    pFlat->getGlobalRectangle(rcFlat);
    VeltoCore::SVector2D svCentre(rcFlat.x + rcFlat.width * 0.5f, rcFlat.y + rcFlat.height * 0.5f);
    VeltoCore::SVector2D svOut;
    // An editor of degenerate size has no plot, so no window point converts to curve coordinates
    // and the press below adds no point.
    EXPECT_FALSE(pFlat->convertPointFromScreenToCurveCoords(svCentre, svOut));
    EXPECT_EQ(pFlat->getPointAt(VeltoCore::SVector2D(rcFlat.x + 5, rcFlat.y + rcFlat.height - 5), false), -1);
    press(myWindow, svCentre.x, svCentre.y);
    release(myWindow, svCentre.x, svCentre.y);
    EXPECT_EQ(pFlat->getCurve().getNumPoints(), 2);
    EXPECT_EQ(pFlat->getSelectedPointId(), -1);
}

TEST_F(CurveEditorTest, TheUndoItemAndTheStoredValueCarryTheCurveAsText)
{
    VeltoCore::SCubicCurve original = myEditor->getCurve();
    // Created before setCurve, so the item captures the original curve that undo restores.
    UndoItemUIValueChange item(myEditor);
    VeltoCore::SCubicCurve changed = original;
    changed.insertPoint(VeltoCore::SVector2D(0.25f, 0.75f), true, -1);
    myEditor->setCurve(changed);

    UIElement* pOwner = element("curvePanel");
    ASSERT_TRUE(item.undo(nullptr, pOwner));
    EXPECT_EQ(myEditor->getCurve(), original);
    ASSERT_TRUE(item.redo(nullptr, pOwner));
    EXPECT_EQ(myEditor->getCurve(), changed);

    // A resource value takes the curve's text and gives it back.
    VeltoCore::ResourceValue value;
    std::string strScratch;
    // Writes the curve into the resource value as text; strStored must equal curveText().
    parmTransferFromUI(myEditor, value, strScratch);
    std::string strStored;
    value.getAsString(strStored);
    EXPECT_EQ(strStored, curveText());
    // Resets the curve first, so the transfer back has to restore the inserted point to pass.
    myEditor->resetCurve(false);
    parmTransferToUI(myEditor, value);
    EXPECT_EQ(myEditor->getCurve(), changed);

    // Text that is no curve is logged by the curve and changes nothing.
    VeltoCore::ResourceValue broken;
    // Text that does not parse as a curve; the editor must keep the changed curve.
    broken.setString("curve1|p:x");
    {
        VeltoCore::Logger::Capture capture;
        parmTransferToUI(myEditor, broken);
        EXPECT_FALSE(capture.lines().empty());
    }
    EXPECT_EQ(myEditor->getCurve(), changed);
}

TEST_F(CurveEditorTest, UndoAndRedoRefreshesTakeTheCurveFromTheTarget)
{
    Watchdog watchdog(60);
    // Only the store's undo item changes the stored text; the editor shows that text only when it
    // is refreshed.
    auto* pStore = new CurveTextStore();
    myEditor->setTargetIdentifier(pStore);
    // The store starts with the editor's curve.
    pStore->refreshStoredValueFromUI(myEditor, false);
    myWindow->createAndPushOverrideUndoManager(element("curvePanel"));
    UndoManager* pManager = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pManager, nullptr);
    const std::string strDiagonal = curveText();
    press(myWindow, screenX(1), screenY(1));
    move(myWindow, screenX(1), screenY(0.4f));
    release(myWindow, screenX(1), screenY(0.4f));
    const std::string strDragged = curveText();
    ASSERT_NE(strDragged, strDiagonal);
    ASSERT_EQ(pStore->text(), strDragged) << "the drag reaches the target";

    // The undo puts the diagonal back into the store only; a refresh for
    // another reason leaves the editor as it is, an undo or redo refresh
    // reads the store.
    enum StepType
    {
        StepNone,
        StepUndo,
        StepRedo
    };
    struct SStep
    {
        StepType myStep;
        int myReason;
        const std::string* myStored;
        const std::string* myShown;
    };
    // Traced: after the undo the store holds the diagonal, but a refresh with reason 1029 still
    // shows the dragged curve, and the next refresh with 1031 shows the diagonal. The redo repeats
    // this with 1029 and then 1032.
    const SStep aSteps[] = {
        {StepUndo, 1029, &strDiagonal, &strDragged},
        {StepNone, 1031, &strDiagonal, &strDiagonal},
        {StepRedo, 1029, &strDragged, &strDiagonal},
        {StepNone, 1032, &strDragged, &strDragged},
    };
    for(const SStep& rStep : aSteps)
    {
        // Adds the step's reason to any failure reported in this pass of the loop.
        SCOPED_TRACE(rStep.myReason);
        if(rStep.myStep == StepUndo)
        {
            ASSERT_TRUE(pManager->undo());
        }
        else if(rStep.myStep == StepRedo)
        {
            ASSERT_TRUE(pManager->redo());
        }
        EXPECT_EQ(pStore->text(), *rStep.myStored);
        SUpdateInfo info;
        info.myReason = rStep.myReason;
        // Refreshes the whole panel with this reason, which reaches the editor as its child.
        element("curvePanel")->updateDataRecursive(info);
        EXPECT_EQ(curveText(), *rStep.myShown);
    }
    // The selected end point's field follows the refreshed curve.
    const float fLastY = myEditor->getCurve().getPoint(1).y;
    // After the last step the dragged curve is shown with its last point at y 0.4, so the field
    // must read 102.
    EXPECT_EQ(numBox("defOutputValue")->getNumericValue(VeltoCore::UnitNone, 0), static_cast<float>(static_cast<int>(fLastY * 255.0f)));
}

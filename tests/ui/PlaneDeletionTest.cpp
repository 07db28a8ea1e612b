// Deleting elements at once and at the end of the tick. These tests are
// meant to run under AddressSanitizer: an element deleted twice, or read
// after it went, fails them there.

#include "UITestSupport.h"

#include "UI/IGenericIdentifier.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// A target that counts its own deletions.
class CountedTarget : public IGenericIdentifier
{
public:
    // The counter belongs to the test and must outlive the target.
    explicit CountedTarget(int* pDeleted) : myDeleted(pDeleted) {}
    // The counter goes up once for each destruction, so a count above the expected value means the
    // target was deleted again.
    ~CountedTarget() override { (*myDeleted)++; }
    IUndoItem* createUndoItemForSelfChange(UIElement*) override { return nullptr; }
    // Counts refreshes, so the test can see that handleTargetElementUpdate reached this target.
    void refreshStoredValueFromUI(UIElement*, bool) override { myRefreshes++; }
    void refreshUIFromStoredValue(UIElement*) override {}
    // The target always reports itself valid, enabled and visible, so the element treats it as
    // usable.
    bool isValid() const override { return true; }
    bool getIsEnabled(UIElement*) override { return true; }
    bool getIsVisible() override { return true; }
    int myRefreshes = 0;

private:
    int* myDeleted;
};
} // namespace

TEST_F(UITest, ClearingTheTargetDeletesItOnceAndDeletingAnElementClearsItsTarget)
{
    makeWindow("tree.xml");
    int iDeleted = 0;
    UIElement* pChild = element("delChild");
    auto* pTarget = new CountedTarget(&iDeleted);
    pChild->setTargetIdentifier(pTarget);
    // One update gives one refresh from the UI.
    pChild->handleTargetElementUpdate(false, false);
    EXPECT_EQ(pTarget->myRefreshes, 1);
    // Clearing deletes the target at once, so the count goes from 0 to 1. pTarget now dangles and
    // is not read again.
    pChild->clearTargetUpdateIdentifier();
    EXPECT_EQ(iDeleted, 1);
    EXPECT_EQ(pChild->getTargetIdentifier(), nullptr);
    EXPECT_FALSE(pChild->getHaveValidTargetElement());
    // With no target left, both the update and the second clear do nothing.
    pChild->handleTargetElementUpdate(false, false);
    pChild->clearTargetUpdateIdentifier();
    EXPECT_EQ(iDeleted, 1) << "nothing left to delete";

    // Targets of a parent and its child go with them, each once.
    element("delParent")->setTargetIdentifier(new CountedTarget(&iDeleted));
    pChild->setTargetIdentifier(new CountedTarget(&iDeleted));
    // Deleting the parent deletes its own target and its child's, one each: 1 + 2 = 3.
    plane()->deleteElement(element("delParent"));
    EXPECT_EQ(iDeleted, 3);
}

TEST_F(UITest, AParentAndItsChildQueuedInOneTickAreDeletedOnce)
{
    Window* pWindow = makeWindow("tree.xml");
    UIElement* pHost = element("delHost");
    UIElement* pParent = element("delParent");
    UIElement* pChild = element("delChild");
    // The child first, then its parent: a control deleting its children
    // delayed while its own parent deletes it.
    pParent->deleteChildrenDelayed();
    // delChild is already queued through its parent's delayed delete, and now the parent is queued
    // as well.
    plane()->queueForDeletion(pParent);
    EXPECT_TRUE(plane()->getIsQueuedForDeletion(pChild));

    // The queue is processed at the end of the tick. A double delete of delChild would fail here
    // under AddressSanitizer.
    pWindow->onTimerTickEnd();
    EXPECT_EQ(pHost->getNumChildren(), 0);
    // The last argument true widens the lookup, and it still finds none of the three.
    EXPECT_EQ(plane()->getElementByIdInternal("delParent", true, true), nullptr);
    EXPECT_EQ(plane()->getElementByIdInternal("delChild", true, true), nullptr);
    EXPECT_EQ(plane()->getElementByIdInternal("delSibling", true, true), nullptr);
    EXPECT_EQ(plane()->getParentsToRelayout(), std::set<UIElement*>{pHost}) << "only the parent left behind";
    EXPECT_FALSE(plane()->getIsQueuedForDeletion(pChild));

    // A second tick with an empty queue leaves the relayout set unchanged.
    pWindow->onTimerTickEnd();
    EXPECT_EQ(plane()->getParentsToRelayout(), std::set<UIElement*>{pHost}) << "nothing queued, nothing done";
}

TEST_F(UITest, AQueuedElementDeletedMeanwhileLeavesTheQueue)
{
    Window* pWindow = makeWindow("tree.xml");
    UIElement* pParent = element("delParent");
    UIElement* pChild = element("delChild");
    // The child is queued, then its parent is deleted at once, which takes the child with it.
    plane()->queueForDeletion(pChild);
    plane()->deleteElement(pParent);
    // Only the pointer's value is compared: the element is gone.
    EXPECT_FALSE(plane()->getIsQueuedForDeletion(pChild));
    // This tick must not touch the freed child still pointed to by pChild.
    pWindow->onTimerTickEnd();
    EXPECT_EQ(element("delHost")->getNumChildren(), 0);

    // The capture holds whatever queueing a top-level element writes, keeping it out of the test
    // log.
    VeltoCore::Logger::Capture rCapture;
    UIElement* pTop = element("delHost");
    plane()->queueForDeletion(pTop);
    EXPECT_FALSE(plane()->getIsQueuedForDeletion(pTop)) << "top-level elements are deleted at once, never queued";
    plane()->deleteElement(pTop);
    EXPECT_EQ(element("delHost"), nullptr);
    // A null element is accepted and nothing happens.
    plane()->deleteElement(nullptr);
}

TEST_F(UITest, DeletingAnElementKeepsTheIdsOfOthers)
{
    makeWindow("tree.xml");
    // Child 0 of each dialog is its defOkButton.
    UIElement* pOkB = element("dlgB")->getChildElement(0);
    UIElement* pOkC = element("dlgC")->getChildElement(0);
    // dlgC's button was registered last, so the shared id finds it.
    ASSERT_EQ(plane()->getElementByIdInternal("defOkButton", true, false), pOkC);
    plane()->deleteElement(pOkC);
    EXPECT_EQ(plane()->getElementByIdInternal("defOkButton", true, false), pOkB) << "the other holder is found again";
    plane()->deleteElement(element("dlgA")->getChildElement(0));
    EXPECT_EQ(plane()->getElementByIdInternal("defOkButton", true, false), pOkB) << "an id held by another element stays";

    // A whole subtree, children first.
    plane()->deleteElement(element("root"));
    // The widened lookup finds no child of root once root is gone.
    EXPECT_EQ(plane()->getElementByIdInternal("k1", true, true), nullptr);
    // root carried the "paths" layer, so no top-level element with that layer is left.
    EXPECT_EQ(plane()->getTopLevelElementByLayerName("paths"), nullptr);
}

// The standard dialogs filled from their templates: titles and defaults, a
// yes/no box asked twice and sized to its text, callbacks cleared, the
// rename box handing the typed name to its element, "showMessage", default
// layer parameters and a submenu opened at a point.

#include "InputTestSupport.h"

#include "Rendering/RenderUtils.h"
#include "UI/IHandleActionCallback.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/SString.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// The element a dialog is about: records the actions reaching it.
class DialogTarget : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateSelf(UIPlane* pPlane) { return new DialogTarget(pPlane); }
    // Records the action string and returns true. Later checks compare the whole vector against
    // one action, so any extra delivery would fail them.
    bool handleAction(std::string& strAction, UIElement* /*pSource*/, VeltoCore::IBaseObject* /*pData*/) override
    {
        myActions.push_back(strAction);
        return true;
    }
    // Actions in the order they arrived, one entry per handleAction call.
    std::vector<std::string> myActions;
};

// Receives the dialog's button actions when passed as the callback argument of showYesNoCancelBox.
// Because it records every action, the second half of that test can prove the callback was
// cleared: its entry count stays at one.
class DialogCallback : public IHandleActionCallback
{
public:
    bool handleAction(const char* pcsAction, UIElement* /*pDialog*/) override
    {
        myActions.push_back(pcsAction);
        return true;
    }
    std::vector<std::string> myActions;
};

class DialogTest : public UIFontTest
{
protected:
    // The order matters. The constructor for "dialogTarget" is registered before makeWindow builds
    // the elements from dialogs.xml. The window is then given an 800x600 size so that global
    // rectangles exist for clickOn and for placing submenus.
    void SetUp() override
    {
        UIFontTest::SetUp();
        // Registered before the window is made, because elements are allocated while dialogs.xml
        // is loaded. The tests later static_cast element("document") to DialogTarget, which is
        // only valid if it was built through this constructor.
        Application::getInstance()->getUIAllocator()->registerConstructor("dialogTarget", &DialogTarget::allocateSelf);
        myWindow = makeWindow<ActionWindow>("dialogs.xml");
        myWindow->onWindowSizeChanged(800, 600);
        // Shows the "work" layer up front; no test shows it again.
        plane()->showUI("work", true, nullptr, nullptr, VeltoCore::PropertyNone);
    }
    std::string textOf(const char* pcsId)
    {
        std::string strText;
        // The second argument is passed as nullptr; the text comes back as a std::string so that
        // EXPECT_EQ compares contents rather than pointers.
        element(pcsId)->getTextAsString(strText, nullptr);
        return strText;
    }
    // A child of a template (ids repeat between templates).
    UIElement* part(const char* pcsTemplate, const char* pcsChild, const char* pcsSubchild = nullptr)
    {
        UIElement* pTemplate = element(pcsTemplate);
        // With a subchild, the child and then its subchild are looked up in two steps. Otherwise a
        // single getChildById runs from the template with both flags set.
        return pcsSubchild ? pTemplate->getChildAndSubchild(pcsChild, pcsSubchild) : pTemplate->getChildById(pcsChild, true, true);
    }
    // Clicks the centre of an element.
    void clickOn(UIElement* pElement)
    {
        VeltoCore::TRect2D<float> rcBox;
        pElement->getGlobalRectangle(rcBox);
        // The click lands at the rectangle's centre. For example, x 100 and width 80 give 100 + 80
        // * 0.5 = 140.
        clickAt(myWindow, rcBox.x + rcBox.width * 0.5f, rcBox.y + rcBox.height * 0.5f);
    }
    // Set by SetUp. ActionWindow keeps the actions it receives in myActions, which the
    // yes/no/cancel test searches.
    ActionWindow* myWindow = nullptr;
};
} // namespace

TEST_F(DialogTest, MessageBoxTitlesAndShowMessage)
{
    // A null title falls back to "Message".
    plane()->showMessageBox("Nothing to undo.", nullptr);
    EXPECT_STREQ(part("messageBox", "defDialogWindow")->getStringProp(PropertyTitle), "Message");
    EXPECT_EQ(textOf("msgBoxDialogText"), "Nothing to undo.");
    EXPECT_TRUE(plane()->getIsLayerShown("uilMessageBox"));

    // "showMessage": the text from the value, the title from value 2 when
    // the source has one, else the default.
    plane()->showUI("sources", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // Hidden before each source is clicked, so that showing the box is observed through the
    // source's action alone.
    plane()->hideUI("uilMessageBox", true, 0.0f);
    // The click runs the source's "showMessage". This source has a value 2, so it supplies both
    // the title and the text.
    plane()->onButtonClicked(element("titledSource"), MouseButtonLeft, false);
    EXPECT_STREQ(part("messageBox", "defDialogWindow")->getStringProp(PropertyTitle), "Export");
    EXPECT_EQ(textOf("msgBoxDialogText"), "Done.");
    // This source has no value 2. The title goes back to the default "Message" instead of keeping
    // "Export" from the previous message.
    plane()->onButtonClicked(element("messageSource"), MouseButtonLeft, false);
    EXPECT_STREQ(part("messageBox", "defDialogWindow")->getStringProp(PropertyTitle), "Message");
    EXPECT_EQ(textOf("msgBoxDialogText"), "Saved.");
    // The box was not hidden between the two clicks, and it is still shown after the second.
    EXPECT_TRUE(plane()->getIsLayerShown("uilMessageBox"));
}

TEST_F(DialogTest, APopupMessageShowsOrHidesItsIcon)
{
    // A non-null icon name makes the icon element visible.
    plane()->showPopupMessage("Copied", "clipIcon");
    EXPECT_EQ(textOf("messageWidow"), "Copied");
    EXPECT_TRUE(element("messageWidowIcon")->getIsVisible());
    EXPECT_TRUE(plane()->getIsLayerShown("uilMessagePopup"));
    // The same popup elements are reused. A null icon name hides the icon that the previous call
    // showed.
    plane()->showPopupMessage("Pasted", nullptr);
    EXPECT_EQ(textOf("messageWidow"), "Pasted");
    EXPECT_FALSE(element("messageWidowIcon")->getIsVisible());
}

TEST_F(DialogTest, AYesNoBoxAskedTwiceStartsOverAndFitsItsText)
{
    // The nulls and true here give the defaults checked below: the title "Confirmation Dialog",
    // the labels OK and Cancel, the cancel action "hideTopParent", and a visible apply-to-all
    // checkbox. "document" becomes the dialog's data source.
    plane()->showYesNoBox("Delete the layer?", "deleteLayer", element("document"), nullptr, nullptr, true, nullptr, nullptr);
    UIElement* pText = part("yesNoDialog", "yesNoBoxDialogText");
    EXPECT_STREQ(part("yesNoDialog", "defDialogWindow")->getStringProp(PropertyTitle), "Confirmation Dialog");
    EXPECT_EQ(textOf("yesNoBoxDialogText"), "Delete the layer?");
    // A short question leaves the text height at upToScreen(40). The long question below must
    // measure taller than this, or the fit-to-text check would prove nothing.
    EXPECT_FLOAT_EQ(pText->getNumProp(PropertyHeight), VeltoCore::upToScreen(40.0f));
    UIElement* pOk = part("yesNoDialog", "defBottomButtonContainer", "defOkButton");
    UIElement* pCancel = part("yesNoDialog", "defBottomButtonContainer", "defCancelButton");
    std::string strLabel;
    pOk->getTextAsString(strLabel, nullptr);
    EXPECT_EQ(strLabel, "OK");
    pCancel->getTextAsString(strLabel, nullptr);
    EXPECT_EQ(strLabel, "Cancel");
    EXPECT_STREQ(pCancel->getStringProp(PropertyAction), "hideTopParent");
    EXPECT_TRUE(part("yesNoDialog", "yesNoApplyToAllCheckbox")->getIsVisible());
    // The target element is recorded on the dialog as its generic data source, by id.
    EXPECT_STREQ(element("yesNoDialog")->getGenericDataSource(), "document");

    // Asked again while it shows: hidden at once, then shown with the new,
    // long question, as tall as the text measures.
    Application::getInstance()->setClockValue(ClockUi, Application::getInstance()->getClockValue(ClockUi) + 100);
    const char* pcsLong = "The layer holds pictures that no other layer uses. Deleting it deletes them too, and the undo history "
                          "keeps them only until the document is closed. Delete it anyway?";
    // The fifth argument is the title, the sixth hides the checkbox and the eighth replaces the
    // cancel action.
    plane()->showYesNoBox(pcsLong, "deleteLayer", nullptr, "Delete", "Really?", false, "Keep", "keepLayer");
    EXPECT_EQ(textOf("yesNoBoxDialogText"), pcsLong);
    EXPECT_STREQ(part("yesNoDialog", "defDialogWindow")->getStringProp(PropertyTitle), "Really?");
    EXPECT_STREQ(pCancel->getStringProp(PropertyAction), "keepLayer");
    EXPECT_FALSE(part("yesNoDialog", "yesNoApplyToAllCheckbox")->getIsVisible());
    // The layer's show progress restarts from the beginning instead of staying at 1.
    EXPECT_LT(plane()->getLayerProgress("uilYesNoBox"), 1.0f) << "shown again from the start";
    VeltoCore::SVector2D svSize;
    // Measured with the font "ftMain", size 13, wrapped at the text element's own text width. This
    // gives the height the layout is expected to have set.
    RenderUtils::measureText(myWindow->getDrawingCache(), pcsLong, "ftMain", 13, pText->getTextWidth(), svSize);
    // Stops the test here if the long text fits in 40 units, because the next equality could then
    // pass without any resizing.
    ASSERT_GT(svSize.y, VeltoCore::upToScreen(40.0f));
    EXPECT_FLOAT_EQ(pText->getNumProp(PropertyHeight), svSize.y);
    // OK sends its action up the chain of the element the question is about.
    auto* pDocument = static_cast<DialogTarget*>(element("document"));
    // A fresh box aimed at pDocument, whose myActions is still empty because no earlier OK was
    // clicked.
    plane()->showYesNoBox("Delete?", "deleteLayer", pDocument, nullptr, nullptr, false, nullptr, nullptr);
    // OK delivers "deleteLayer" to the target exactly once and hides the box.
    plane()->onButtonClicked(pOk, MouseButtonLeft, false);
    EXPECT_EQ(pDocument->myActions, std::vector<std::string>{"deleteLayer"});
    EXPECT_FALSE(plane()->getIsLayerShown("uilYesNoBox"));
}

TEST_F(DialogTest, AYesNoCancelBoxTakesItsCallbackOrNone)
{
    DialogCallback callback;
    // The sixth argument is the callback. "save", "discard" and "stay" are the actions for Yes, No
    // and Cancel, as the clicks in this test show for No and Cancel.
    plane()->showYesNoCancelBox("Save the changes?", "save", "discard", "stay", nullptr, &callback, nullptr, nullptr, nullptr, nullptr, false);
    UIElement* pNo = part("yesNoCancelDialog", "defBottomButtonContainer", "defNoButton");
    std::string strLabel;
    pNo->getTextAsString(strLabel, nullptr);
    EXPECT_EQ(strLabel, "No");
    // The callback pointer is stored on the dialog element itself.
    EXPECT_EQ(element("yesNoCancelDialog")->getHandleActionCallback(), &callback);
    // No sends "discard" to the callback rather than to the window.
    plane()->onButtonClicked(pNo, MouseButtonLeft, false);
    EXPECT_EQ(callback.myActions, std::vector<std::string>{"discard"});

    // A null callback clears the earlier one: the action goes to the
    // window as a plain action.
    plane()->showYesNoCancelBox("Save the changes?", "save", "discard", "stay", nullptr, nullptr, "Save", "Don't", "Back", "Closing", true);
    EXPECT_EQ(element("yesNoCancelDialog")->getHandleActionCallback(), nullptr);
    // Cleared so that only what the Cancel click produces is searched.
    myWindow->myActions.clear();
    plane()->onButtonClicked(part("yesNoCancelDialog", "defBottomButtonContainer", "defCancelButton"), MouseButtonLeft, false);
    // Still one entry: the cleared callback got nothing from the second box.
    EXPECT_EQ(callback.myActions.size(), 1u);
    bool bStay = false;
    // Searched rather than compared as a whole, so the check holds whatever other actions the
    // click also sends to the window.
    for(const SInputAction& rAction : myWindow->myActions)
        bStay = bStay || rAction.myAction == "stay";
    EXPECT_TRUE(bStay);
}

TEST_F(DialogTest, TheRenameBoxHandsTheTypedNameToItsElement)
{
    auto* pDocument = static_cast<DialogTarget*>(element("document"));
    // The current name is shown in the text box, and "renameLayer" is the action that OK will send
    // to pDocument.
    plane()->showRenameBox("Layer 1", "renameLayer", pDocument);
    EXPECT_EQ(textOf("defTextBox"), "Layer 1");
    EXPECT_TRUE(plane()->getIsLayerShown("uilRenameBox"));
    // Stands in for the user typing a new name.
    element("defTextBox")->setText("Sky");
    plane()->onButtonClicked(part("renameDialog", "defBottomButtonContainer", "defOkButton"), MouseButtonLeft, false);
    // The typed name reaches the element as its generic data source, and exactly one "renameLayer"
    // action arrives with it.
    EXPECT_STREQ(pDocument->getGenericDataSource(), "Sky");
    EXPECT_EQ(pDocument->myActions, std::vector<std::string>{"renameLayer"});
    EXPECT_FALSE(plane()->getIsLayerShown("uilRenameBox"));
}

TEST_F(DialogTest, DefaultParametersAndASubmenuAtAPoint)
{
    VeltoCore::TResourceItem<const char*, VeltoCore::SString> parms;
    // The parameters are read from the element's PropertyActionValue3. The return value is their
    // count: two here, PropertyX 5 and PropertyY 7.
    EXPECT_EQ(plane()->loadDefaultParmsFrom(element("messageSource"), PropertyActionValue3, parms), 2);
    EXPECT_FLOAT_EQ(parms.getNumProp("PropertyX"), 5.0f);
    EXPECT_FLOAT_EQ(parms.getNumProp("PropertyY"), 7.0f);
    // This source yields no parameters.
    EXPECT_EQ(plane()->loadDefaultParmsFrom(element("titledSource"), PropertyActionValue3, parms), 0);
    element("titledSource")->setStringProp(PropertyActionValue3, "__none__");
    // Setting the value to "__none__" also loads nothing.
    EXPECT_EQ(plane()->loadDefaultParmsFrom(element("titledSource"), PropertyActionValue3, parms), 0);

    // Shown first so that the next call can be seen closing it.
    plane()->showUI("ctxBLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // Set to true only so the test can see showAsSubmenu clear it.
    plane()->setHideSubmenusOnRelease(true);
    // The final true closes the other context layers. "document" is passed as the menu's data
    // source.
    plane()->showAsSubmenu("ctxA", VeltoCore::SVector2D(100.0f, 120.0f), SideRight, 0.0f, nullptr, nullptr, "document", true);
    EXPECT_TRUE(plane()->getIsLayerShown("ctxALayer"));
    EXPECT_FALSE(plane()->getIsLayerShown("ctxBLayer"));
    EXPECT_FALSE(plane()->getHideSubmenusOnRelease());
    EXPECT_STREQ(element("ctxA")->getGenericDataSource(), "document");
    VeltoCore::TRect2D<float> rcMenu;
    element("ctxA")->getGlobalRectangle(rcMenu);
    // With SideRight the menu's left edge sits within a pixel of x 100, and its vertical span
    // contains y 120.
    EXPECT_NEAR(rcMenu.x, 100.0f, 1.0f);
    EXPECT_LE(rcMenu.y, 120.0f);
    EXPECT_GE(rcMenu.y + rcMenu.height, 120.0f);
    // Without closing the others, both stay.
    plane()->showAsSubmenu("ctxB", VeltoCore::SVector2D(300.0f, 120.0f), SideRight, 0.0f, nullptr, nullptr, nullptr, false);
    EXPECT_TRUE(plane()->getIsLayerShown("ctxALayer") && plane()->getIsLayerShown("ctxBLayer"));
}

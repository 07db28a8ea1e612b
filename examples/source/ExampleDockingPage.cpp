/*
 * Handles the Docking page's actions by comparing the action name. Dialog actions open the plane's
 * standard boxes, and the actions those boxes fire come back here and show their answer in the
 * "dockStatus" line. Save and restore go through the layout manager's single "Last Used" layout.
 */
#include "ExampleDockingPage.h"

#include "UI/UILayoutManager.h"
#include "UI/UIPlane.h"

namespace VeltoExample
{

namespace
{
// If the page has no status element, nothing is shown and nothing fails.
void dockingStatus(VeltoUI::UIPlane& rPlane, const char* pcsText)
{
    if(VeltoUI::UIElement* pStatus = rPlane.getElementByIdInternal("dockStatus", true, false))
        pStatus->setText(pcsText);
}
} // namespace

bool ExampleDockingPage::handleAction(VeltoUI::UIPlane& rPlane, const std::string& strAction)
{
    // "Not now" gets its own action, exampleAnswerNotNow, which is why that branch hides the box
    // itself.
    if(strAction == "exampleAskQuestion")
        rPlane.showYesNoBox("Keep the tool windows where they are?", "exampleAnswerKeep", nullptr, "Keep", "Question", false, "Not now",
                            "exampleAnswerNotNow");
    else if(strAction == "exampleAskChoice")
        rPlane.showYesNoCancelBox("Save the arrangement before you go on?", "exampleChoiceYes", "exampleChoiceNo", "exampleChoiceCancel", nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, false);
    else if(strAction == "exampleShowToast")
        rPlane.showPopupMessage("Tabs dock where you drop them.", nullptr);
    else if(strAction == "exampleSaveLayout")
    {
        saveLastUsed();
        dockingStatus(rPlane, "Saved as Last Used.");
    }
    else if(strAction == "exampleRestoreLayout")
    {
        restoreLastUsed();
        dockingStatus(rPlane, "Restored Last Used.");
    }
    else if(strAction == "exampleAnswerKeep")
        dockingStatus(rPlane, "Answer: Keep.");
    else if(strAction == "exampleAnswerNotNow")
    {
        // This button's action replaced the dialog's own closing.
        rPlane.hideUI("uilYesNoBox", false, 0.0f);
        dockingStatus(rPlane, "Answer: Not now.");
    }
    else if(strAction == "exampleChoiceYes")
        dockingStatus(rPlane, "Choice: Yes.");
    else if(strAction == "exampleChoiceNo")
        dockingStatus(rPlane, "Choice: No.");
    else if(strAction == "exampleChoiceCancel")
        dockingStatus(rPlane, "Choice: Cancel.");
    else
        return false;
    // Reached only by a matched action. An unknown name has already returned false.
    return true;
}

void ExampleDockingPage::restoreLastUsed()
{
    VeltoUI::UILayoutManager* pLayouts = VeltoUI::UILayoutManager::getInstance();
    // Without a valid saved layout, a restore changes nothing.
    if(pLayouts->getHaveValidLastUsedLayout())
        pLayouts->loadLayout(nullptr);
}

void ExampleDockingPage::saveLastUsed()
{
    VeltoUI::UILayoutManager::getInstance()->saveLastUsedLayout();
}

} // namespace VeltoExample

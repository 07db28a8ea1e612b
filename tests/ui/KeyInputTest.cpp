// Keys through the window: the before-UI hook, the focused element, Return
// and Escape on the default buttons, Escape on submenus, Tab order by
// PropertyTabIndex, shortcuts that fire once per press (also in a focused
// text-entry element for command and alt combinations), and the override
// undo managers.

#include "InputTestSupport.h"

#include "UI/IHandleActionCallback.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/PropertyMapper.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Extends the input fixture with a press helper and an action-name list, and drives key downs and
// ups through the window to check which actions ActionWindow records, which element holds the
// focus and which layers stay shown. KeyManager is a shared instance, so TearDown removes the
// shortcuts the tests bind and resets it before the base fixture's own TearDown. Every shortcut
// here is bound to this one key.
constexpr int g_iKeyK = 'k';
} // namespace

class KeyInputTest : public InputTest
{
protected:
    // The removals use the same action and value pairs the tests pass to setKey.
    void TearDown() override
    {
        KeyManager::getInstance()->removeKey("myShortcut", "sv");
        KeyManager::getInstance()->removeKey("cmdShortcut", "__none__");
        KeyManager::getInstance()->resetAll();
        InputTest::TearDown();
    }
    // A down followed by an up with the same Command flag, so the key is re-armed for the next
    // press.
    void press(Window* pWindow, int iKey, bool bCommand = false)
    {
        pWindow->onKeyDown(iKey, bCommand, false, false, false);
        pWindow->onKeyUp(iKey, bCommand, false, false, false);
    }
    // Action names in arrival order, for comparing whole sequences at once.
    std::vector<std::string> actionNames(ActionWindow* pWindow) const
    {
        std::vector<std::string> vecNames;
        for(const SInputAction& rAction : pWindow->myActions)
            vecNames.push_back(rAction.myAction);
        return vecNames;
    }
};

namespace
{
// Records each action its dialog hands it and returns false, which the test expects to keep the
// dialog shown.
class RefusingCallback : public IHandleActionCallback
{
public:
    bool handleAction(const char* pcsAction, UIElement* /*pDialog*/) override
    {
        myActions.push_back(pcsAction);
        return false;
    }
    std::vector<std::string> myActions;
};
} // namespace

TEST_F(KeyInputTest, ReturnAndEscapePressTheDefaultButtons)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("dlg", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // Return presses the default ok button of the "dlg" layer.
    press(pWindow, SpecialKeyReturn);
    EXPECT_EQ(actionNames(pWindow), std::vector<std::string>({"okAction"}));

    // Escape clicks the cancel button; its dialog action has no target and
    // no callback, so the answer runs as an action and the dialog hides.
    pWindow->myActions.clear();
    press(pWindow, SpecialKeyEscape);
    EXPECT_EQ(actionNames(pWindow), std::vector<std::string>({"uiaCallHandleActionAndClose", "dialogAnswer"}));
    EXPECT_FALSE(plane()->getIsLayerShown("dlg"));
}

TEST_F(KeyInputTest, ADialogCallbackThatRefusesKeepsTheDialogAndAGoneOneIsNotCalled)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("dlg", true, nullptr, nullptr, VeltoCore::PropertyNone);
    {
        // Scoped so it is destroyed before the second Escape; the dialog is then expected to hold
        // no callback and to run the answer as an action.
        RefusingCallback callback;
        element("dialog")->setHandleActionCallback(&callback);
        press(pWindow, SpecialKeyEscape);
        EXPECT_EQ(callback.myActions, std::vector<std::string>({"dialogAnswer"}));
        EXPECT_TRUE(plane()->getIsLayerShown("dlg"));
    }
    // The callback's owner is gone: the answer runs as an action instead.
    pWindow->myActions.clear();
    press(pWindow, SpecialKeyEscape);
    EXPECT_EQ(actionNames(pWindow), std::vector<std::string>({"uiaCallHandleActionAndClose", "dialogAnswer"}));
    EXPECT_EQ(element("dialog")->getHandleActionCallback(), nullptr);
    EXPECT_FALSE(plane()->getIsLayerShown("dlg"));
}

TEST_F(KeyInputTest, EscapeHidesShownSubmenusAndKeepsTheFocus)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("formLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    plane()->showUI("menuLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    pWindow->setFocusElement(element("f1"), false);
    // Only the key down is sent here: it hides the submenu and leaves the focus in place, and the
    // up follows after the checks.
    pWindow->onKeyDown(SpecialKeyEscape, false, false, false, false);
    EXPECT_FALSE(plane()->getAreAnyShownWithTag("submenu"));
    EXPECT_TRUE(element("menuPanel")->getIsBeingHidden());
    EXPECT_EQ(pWindow->getFocusElement(), element("f1"));
    pWindow->onKeyUp(SpecialKeyEscape, false, false, false, false);
    // With no submenu left, Escape drops the focus.
    press(pWindow, SpecialKeyEscape);
    EXPECT_EQ(pWindow->getFocusElement(), nullptr);
}

TEST_F(KeyInputTest, TabMovesTheFocusInTabIndexOrder)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("formLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // f1 to f3 have ascending tab indices; Tab past the last drops the focus, and so does Tab from
    // fOut.
    pWindow->setFocusElement(element("f1"), false);
    press(pWindow, SpecialKeyTab);
    EXPECT_EQ(pWindow->getFocusElement(), element("f2"));
    press(pWindow, SpecialKeyTab);
    EXPECT_EQ(pWindow->getFocusElement(), element("f3"));
    press(pWindow, SpecialKeyTab);
    EXPECT_EQ(pWindow->getFocusElement(), nullptr) << "nothing above 3";
    pWindow->setFocusElement(element("fOut"), false);
    press(pWindow, SpecialKeyTab);
    EXPECT_EQ(pWindow->getFocusElement(), nullptr) << "a negative index drops the focus";
}

TEST_F(KeyInputTest, AShortcutFiresOncePerPress)
{
    ActionWindow* pWindow = openMain();
    // Binds k with no modifiers to "myShortcut" with the value "sv".
    KeyManager::getInstance()->setKey(g_iKeyK, KeyMeaningUiAction, false, false, false, "myShortcut", "sv");
    pWindow->onKeyDown(g_iKeyK, false, false, false, false);
    // The second and third downs, with no up between, are repeats: they reach the before-UI hook
    // but fire no action.
    pWindow->onKeyDown(g_iKeyK, false, false, false, false);
    pWindow->onKeyDown(g_iKeyK, false, false, false, false);
    ASSERT_EQ(pWindow->myActions.size(), 1u);
    EXPECT_EQ(pWindow->myActions[0].myAction, "myShortcut");
    EXPECT_EQ(pWindow->myActions[0].myValue, "sv");
    EXPECT_EQ(pWindow->myBeforeUIKeys, std::vector<int>({g_iKeyK, -g_iKeyK, -g_iKeyK})) << "repeats reach the hook marked";
    pWindow->onKeyUp(g_iKeyK, false, false, false, false);
    pWindow->onKeyDown(g_iKeyK, false, false, false, false);
    EXPECT_EQ(pWindow->myActions.size(), 2u) << "a release re-arms the key";
    pWindow->onKeyUp(g_iKeyK, false, false, false, false);

    // A shortcut while a mouse button is held is not dropped.
    auto vecTouches = touchAt(20, 20);
    // The press at 20, 20 lands on no element and holds the left button down during the shortcut.
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    press(pWindow, g_iKeyK);
    EXPECT_EQ(pWindow->myActions.size(), 3u);
    vecTouches = touchAt(20, 20);
    pWindow->onTouchUp(vecTouches);
}

TEST_F(KeyInputTest, AFocusedTextEntryKeepsPlainKeysButCommandShortcutsStillFire)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("formLayer", true, nullptr, nullptr, VeltoCore::PropertyNone);
    KeyManager::getInstance()->setKey(g_iKeyK, KeyMeaningUiAction, false, false, false, "myShortcut", "sv");
    // The same key with the Command flag set is bound to a second action.
    KeyManager::getInstance()->setKey(g_iKeyK, KeyMeaningUiAction, true, false, false, "cmdShortcut", "__none__");
    auto* pEntry = static_cast<EntryProbe*>(element("f1"));
    pWindow->setFocusElement(pEntry, false);
    // EntryProbe's onTextInput returns true for an ordinary key, and no shortcut fires for it.
    press(pWindow, g_iKeyK);
    EXPECT_EQ(pEntry->myText, std::vector<int>({g_iKeyK}));
    EXPECT_TRUE(pWindow->myActions.empty());

    // With Command held, each down, the repeat included, reaches the element's onKeyUp, which
    // returns false; the shortcut still fires only once.
    pWindow->onKeyDown(g_iKeyK, true, false, false, false);
    pWindow->onKeyDown(g_iKeyK, true, false, false, false);
    EXPECT_EQ(pEntry->myKeys, std::vector<int>({g_iKeyK, g_iKeyK})) << "the element sees the combination first";
    EXPECT_EQ(actionNames(pWindow), std::vector<std::string>({"cmdShortcut"}));
    EXPECT_EQ(pWindow->getFocusElement(), pEntry);
    pWindow->onKeyUp(g_iKeyK, true, false, false, false);
}

TEST_F(KeyInputTest, OverrideUndoManagersArePoppedByTheirOwnElementOnly)
{
    ActionWindow* pWindow = openMain();
    UIElement* pA = element("panel");
    UIElement* pB = element("dialog");
    // Managers are pushed for the panel and then for the dialog, so the dialog's is last.
    pWindow->createAndPushOverrideUndoManager(pA);
    UndoManager* pManagerA = pWindow->getLastOverrideUndoManager();
    pWindow->createAndPushOverrideUndoManager(pB);
    ASSERT_NE(pWindow->getLastOverrideUndoManager(), pManagerA);
    // An element that pushed nothing takes nothing.
    pWindow->destroyAndPopOverrideUndoManager(element("form"));
    // Popping the panel's manager, though it is not the last pushed, leaves the dialog's in place.
    pWindow->destroyAndPopOverrideUndoManager(pA);
    ASSERT_NE(pWindow->getLastOverrideUndoManager(), nullptr);
    EXPECT_EQ(pWindow->getLastOverrideUndoManager()->getOwnerElement(), pB);
    // Deleting the element takes its manager with it.
    plane()->deleteElement(pB);
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), nullptr);
}

#pragma once
// What the menu, dropdown and popup tests share: the "menus.xml" fixture,
// a provider built from vectors, an element type "actionProbe" that records
// the actions offered to it (and takes none), and the centre of a menu entry
// in window pixels.

#include "ui/InputTestSupport.h"

#include <string>
#include <vector>

#include <algorithm>

#include "StandardUI/IMenuContentsProvider.h"
#include "StandardUI/IMenuEnableStatusCallback.h"
#include "StandardUI/UIMenuElement.h"

namespace VeltoTest
{

struct SVectorMenuItem
{
    std::string myId;
    std::string myLabel;
    std::string myAction;
    std::string myValue;
    std::string myValue2;
    std::string myValue3;
    std::string myIcon;
    std::string mySubmenu;
    bool myIsCheckmark = false;
};

class VectorMenuProvider : public VeltoUI::IMenuContentsProvider
{
public:
    std::vector<SVectorMenuItem> myItems;
    int getNumItems() override { return static_cast<int>(myItems.size()); }
    const char* getItemLabel(int i) override { return myItems[i].myLabel.c_str(); }
    const char* getItemAction(int i) override { return myItems[i].myAction.c_str(); }
    const char* getItemId(int i) override { return myItems[i].myId.c_str(); }
    const char* getItemActionValue(int i) override { return myItems[i].myValue.c_str(); }
    const char* getItemActionValue2(int i) override { return myItems[i].myValue2.c_str(); }
    const char* getItemActionValue3(int i) override { return myItems[i].myValue3.c_str(); }
    const char* getItemIcon(int i) override { return myItems[i].myIcon.c_str(); }
    const char* getItemSubmenu(int i) override { return myItems[i].mySubmenu.c_str(); }
    bool getIsItemCheckmark(int i) const override { return myItems[i].myIsCheckmark; }
};

class ActionProbe : public VeltoUI::UIElement
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateProbe(VeltoUI::UIPlane* pPlane) { return new ActionProbe(pPlane); }
    bool handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject*) override
    {
        myActions.push_back((pSource ? std::string(pSource->getId()) : std::string("-")) + ":" + strAction);
        return false;
    }
    std::vector<std::string> myActions;
};

inline VeltoUI::UIElement* allocateRecordingMenu(VeltoUI::UIPlane* pPlane);

class MenuEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        VeltoUI::Application::getInstance()->getUIAllocator()->registerConstructor("actionProbe", &ActionProbe::allocateProbe);
        VeltoUI::Application::getInstance()->getUIAllocator()->registerConstructor("recordingMenu", &allocateRecordingMenu);
    }
};

// The centre of entry i in window pixels (as drawn and hit-tested).
inline VeltoCore::SVector2D entryCenter(VeltoUI::UIMenuElement* pMenu, int iIndex)
{
    VeltoCore::TRect2D<float> rcMenu;
    pMenu->getGlobalRectangle(rcMenu);
    VeltoUI::SMenuEntry* pEntry = pMenu->getEntry(iIndex);
    const bool bVertical = pMenu->getBoolProp(VeltoUI::PropertyIsVertical);
    const float fWidth = bVertical ? rcMenu.width : pEntry->myWidth;
    return VeltoCore::SVector2D(rcMenu.x + pEntry->myX + fWidth / 2.0f, rcMenu.y + pMenu->getExtraScrollOffset().y + pEntry->myY);
}

inline void advanceUi(long long iTicks)
{
    VeltoUI::Application* pApp = VeltoUI::Application::getInstance();
    pApp->setClockValue(VeltoUI::ClockUi, pApp->getClockValue(VeltoUI::ClockUi) + iTicks);
    pApp->setClockValue(VeltoUI::ClockUniversal, pApp->getClockValue(VeltoUI::ClockUniversal) + iTicks);
}

// A press and release at the point, then enough ticks for every fade.
inline void clickAndSettle(VeltoUI::Window* pWindow, const VeltoCore::SVector2D& svPoint)
{
    clickAt(pWindow, svPoint.x, svPoint.y);
    advanceUi(60);
    pWindow->onTimerTickBegin();
}

} // namespace VeltoTest

namespace VeltoTest
{

// A menu that records the ids of released entries that ran no action.
class RecordingMenu : public VeltoUI::UIMenuElement
{
public:
    using VeltoUI::UIMenuElement::UIMenuElement;
    static VeltoUI::UIElement* allocateProbe(VeltoUI::UIPlane* pPlane) { return new RecordingMenu(pPlane); }
    void customMenuItemAction(const char* pcsId) override { myCustomIds.push_back(pcsId ? pcsId : ""); }
    std::vector<std::string> myCustomIds;
};

// Disables the entries whose ids it lists; checks the ones it lists.
class ListEnableStatus : public VeltoUI::IMenuEnableStatusCallback
{
public:
    ListEnableStatus(std::vector<std::string> vecDisabled, std::vector<std::string> vecChecked)
        : myDisabled(std::move(vecDisabled)), myChecked(std::move(vecChecked))
    {
    }
    bool getIsMenuItemEnabled(VeltoUI::SMenuEntry* pEntry, const char*) override
    {
        return std::find(myDisabled.begin(), myDisabled.end(), pEntry->myId) == myDisabled.end();
    }
    bool getIsMenuItemChecked(VeltoUI::SMenuEntry* pEntry, const char*) override
    {
        return std::find(myChecked.begin(), myChecked.end(), pEntry->myId) != myChecked.end();
    }
    std::vector<std::string> myDisabled;
    std::vector<std::string> myChecked;
};

} // namespace VeltoTest

namespace VeltoTest
{
inline VeltoUI::UIElement* allocateRecordingMenu(VeltoUI::UIPlane* pPlane)
{
    return RecordingMenu::allocateProbe(pPlane);
}
} // namespace VeltoTest

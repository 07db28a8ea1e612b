#pragma once
// What the input, action and value tests share: a window that records the
// actions reaching its processActionSubclass (and takes the ones it is told
// to), a cursor manager that records the shapes shown, a text-entry element
// type "entryProbe", a button type "hoverProbeButton" whose hover value is
// set directly, and helpers that inject pointer input the way the host
// layer delivers it.

#include "UITestSupport.h"

#include <set>
#include <string>
#include <vector>

#include "App/ICursorManager.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/PropertyMapper.h"

namespace VeltoTest
{

struct SInputAction
{
    std::string mySourceId;
    std::string myAction;
    std::string myDataSource;
    bool myHasDataSource = false;
    std::string myValue;
    std::string myValue2;
    std::string myValue3;
    VeltoUI::MouseButtonType myButton = VeltoUI::MouseButtonLeft;
};

class ActionWindow : public VeltoUI::Window
{
public:
    using VeltoUI::Window::Window;
    bool processActionSubclass(VeltoUI::UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty,
                               int iValue2Property, int iValue3Property, VeltoUI::MouseButtonType eButton) override
    {
        SInputAction rec;
        rec.mySourceId = pSource ? pSource->getId() : "";
        rec.myAction = strAction;
        rec.myHasDataSource = pcsDataSource != nullptr;
        rec.myDataSource = pcsDataSource ? pcsDataSource : "";
        if(pSource)
        {
            rec.myValue = pSource->getStringProp(iValueProperty);
            rec.myValue2 = pSource->getStringProp(iValue2Property);
            rec.myValue3 = pSource->getStringProp(iValue3Property);
        }
        rec.myButton = eButton;
        myActions.push_back(rec);
        return myTaken.count(strAction) > 0;
    }
    bool onKeyDownBeforeUISubclass(int iKey, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/, bool bRepeat) override
    {
        myBeforeUIKeys.push_back(bRepeat ? -iKey : iKey);
        return false;
    }
    std::vector<SInputAction> myActions;
    std::set<std::string> myTaken;
    // Keys seen by the before-UI hook; repeats are stored negated.
    std::vector<int> myBeforeUIKeys;
};

class RecordingCursorManager : public VeltoUI::ICursorManager
{
public:
    explicit RecordingCursorManager(std::vector<VeltoUI::CursorType>* pShown) : myShown(pShown) { }
    void setCursor(VeltoUI::CursorType eType) override { myShown->push_back(eType); }
    std::vector<VeltoUI::CursorType>* myShown;
};

// A text-entry element: plain keys are text, keys with modifiers reach
// onKeyUp, which uses none.
class EntryProbe : public VeltoUI::UIElement
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateProbe(VeltoUI::UIPlane* pPlane) { return new EntryProbe(pPlane); }
    bool getAllowKeyboardEntry() override { return true; }
    bool getAllowKeepingFocus() override { return true; }
    bool onTextInput(int iKey) override
    {
        myText.push_back(iKey);
        return iKey < VeltoUI::SpecialKeyBase;
    }
    bool onKeyUp(int iKey, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/) override
    {
        myKeys.push_back(iKey);
        return false;
    }
    std::vector<int> myText;
    std::vector<int> myKeys;
};

// A button whose hover value a test sets.
class HoverProbeButton : public VeltoUI::UIButtonElement
{
public:
    using VeltoUI::UIButtonElement::UIButtonElement;
    static VeltoUI::UIElement* allocateProbe(VeltoUI::UIPlane* pPlane) { return new HoverProbeButton(pPlane); }
    void setHoverValue(float fValue) { myHoverValue.setNonAnimValue(fValue); }
};

// The probe types the input fixture uses.
class InputEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        VeltoUI::UIAllocator* pAllocator = VeltoUI::Application::getInstance()->getUIAllocator();
        pAllocator->registerConstructor("entryProbe", &EntryProbe::allocateProbe);
        pAllocator->registerConstructor("hoverProbeButton", &HoverProbeButton::allocateProbe);
    }
};

inline std::vector<VeltoUI::STouchInfo> touchAt(float fX, float fY, int64_t iId = 1)
{
    VeltoUI::STouchInfo touch;
    touch.x = fX;
    touch.y = fY;
    touch.id = iId;
    return {touch};
}

// A press and a release at the point, as the host delivers them.
inline bool clickAt(VeltoUI::Window* pWindow, float fX, float fY, VeltoUI::MouseButtonType eButton = VeltoUI::MouseButtonLeft)
{
    auto vecTouches = touchAt(fX, fY);
    pWindow->onTouchDown(vecTouches, eButton);
    vecTouches = touchAt(fX, fY);
    return pWindow->onTouchUp(vecTouches);
}

inline void setClock0(long long iTick)
{
    VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iTick);
}

// A fixture whose windows record their actions; openMain shows "main".
class InputTest : public UITest
{
protected:
    ActionWindow* openMain()
    {
        ActionWindow* pWindow = makeWindow<ActionWindow>("input.xml");
        plane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }
};

} // namespace VeltoTest

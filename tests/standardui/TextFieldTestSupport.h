#pragma once
// What the text field tests share: the fixture collection textfields.xml in
// a window of 800 x 600 with the DejaVu fonts, the headless platform
// backend running (its clipboard is the one the fields use), a panel type
// "actionSink" that records the actions offered up the parent chain, a
// type "unitProbe" that accepts every unit change, and helpers that deliver
// keys and clicks as the host layer delivers them to the window.

#include "ui/InputTestSupport.h"
#include "ui/UITestSupport.h"

#include <string>
#include <vector>

#include "App/KeyManager.h"
#include "Platform/Clipboard.h"
#include "Platform/EventLoop.h"
#include "StandardUI/UITextFieldElement.h"
#include "Text/Utf8Text.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/Logger.h"

namespace VeltoTest
{

class ActionSink : public VeltoUI::UIElement
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateProbe(VeltoUI::UIPlane* pPlane) { return new ActionSink(pPlane); }
    bool handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject*) override
    {
        myActions.push_back((pSource ? std::string(pSource->getId()) : std::string("-")) + ":" + strAction);
        return true;
    }
    std::vector<std::string> myActions;
};

class UnitProbe : public VeltoUI::UIElement
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateProbe(VeltoUI::UIPlane* pPlane) { return new UnitProbe(pPlane); }
    bool onUnitsChanging(VeltoCore::UnitType) override { return true; }
    void changeValueTo(float fValue, VeltoUI::UIElement* pSource, bool bFlag, bool bRefresh) override
    {
        myValues.push_back(fValue);
        VeltoUI::UIElement::changeValueTo(fValue, pSource, bFlag, bRefresh);
    }
    std::vector<float> myValues;
};

class TextFieldEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        VeltoUI::UIAllocator* pAllocator = VeltoUI::Application::getInstance()->getUIAllocator();
        pAllocator->registerConstructor("actionSink", &ActionSink::allocateProbe);
        pAllocator->registerConstructor("unitProbe", &UnitProbe::allocateProbe);
    }
};

class TextFieldTest : public UIFontTest
{
protected:
    void SetUp() override
    {
        UIFontTest::SetUp();
        ASSERT_TRUE(Platform::EventLoop::initialize(Platform::BackendHeadless));
        VeltoUI::KeyManager::getInstance()->resetAll();
        myWindow = makeWindow<ActionWindow>("textfields.xml");
        myWindow->onWindowSizeChanged(800, 600);
        {
            // The layer's announcement is not this test's business.
            VeltoCore::Logger::Capture capture;
            plane()->showUI("text", true, nullptr, nullptr, VeltoCore::PropertyNone);
        }
        // One frame places every text (clicks map through it).
        renderWindowFrame(myWindow);
    }
    void TearDown() override
    {
        UIFontTest::TearDown();
        Platform::EventLoop::shutdown();
    }

    VeltoUI::UITextFieldElement* field(const char* pcsId) const { return dynamic_cast<VeltoUI::UITextFieldElement*>(element(pcsId)); }
    ActionSink* sink() const { return dynamic_cast<ActionSink*>(element("fields")); }
    std::string text(const char* pcsId) const
    {
        std::string strText;
        element(pcsId)->getTextAsString(strText, nullptr);
        return strText;
    }

    // A key press and its release, as the host sends them.
    void key(int iKey, bool bCommand = false, bool bShift = false)
    {
        myWindow->onKeyDown(iKey, bCommand, false, bShift, false);
        myWindow->onKeyUp(iKey, bCommand, false, bShift, false);
    }
    // Each code point of the UTF-8 text as one key.
    void type(const std::string& strText)
    {
        for(size_t iPos = 0; iPos < strText.size();)
            key(static_cast<int>(VeltoUI::Utf8Text::decodeNext(strText, iPos)));
    }
    // A click at the left of the field plus the offset, vertically centred,
    // after a frame (a click maps through the text as last drawn).
    void clickField(const char* pcsId, float fDx = 2.0f)
    {
        renderWindowFrame(myWindow);
        VeltoCore::TRect2D<float> rc;
        element(pcsId)->getGlobalRectangle(rc);
        clickAt(myWindow, rc.x + fDx, rc.y + rc.height * 0.5f);
    }
    void clickAway() { clickAt(myWindow, 780.0f, 590.0f); }
    // Past the time within which the undo manager joins changes.
    void waitPastUndoJoining()
    {
        setClock0(VeltoUI::Application::getInstance()->getClockValue(VeltoUI::ClockUniversal) + 120);
    }
    // Focus on the field with the caret at the index.
    VeltoUI::UITextFieldElement* focus(const char* pcsId, int iCaret)
    {
        VeltoUI::UITextFieldElement* pField = field(pcsId);
        myWindow->setFocusElement(pField, false);
        pField->setCursorPos(iCaret);
        return pField;
    }

    ActionWindow* myWindow = nullptr;
};

} // namespace VeltoTest

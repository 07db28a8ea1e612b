// controls: what application code does with the controls of its window.
// It finds elements by id, reads and sets a slider, a numeric field and a
// checkbox, then types a number into the field with injected keys, as a
// user would, and checks that the linked slider followed. Without a display
// only (VELTOUI_PLATFORM=headless): it exits 0 when every step gave what
// the comments say, and prints what did not.

#include <cstdio>
#include <cstring>
#include <string>

#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/Initialize.h"
#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "StandardUI/UICheckboxElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/NativeWindowHost.h"
#include "osx/SWindowParms.h"

// The application's window: it takes the actions the controls fire.
class ControlsWindow : public VeltoUI::Window
{
public:
    ControlsWindow(int iWidth, int iHeight, bool bIsMainWindow) : VeltoUI::Window(iWidth, iHeight, bIsMainWindow) { }

    // Runs under the global lock, on the thread that delivered the input.
    // True: the action was the application's (the toolkit's built-in
    // actions then leave it alone).
    bool processActionSubclass(VeltoUI::UIElement* pSource, const std::string& strAction, const char* /*pcsDataSource*/,
                               int /*iValueProperty*/, int /*iValue2Property*/, int /*iValue3Property*/,
                               VeltoUI::MouseButtonType /*eButton*/) override
    {
        if(strAction != "muteChanged")
            return false;
        auto* pCheck = dynamic_cast<VeltoUI::UICheckboxElement*>(pSource);
        myMuteActions++;
        myIsMuted = pCheck && pCheck->getIsPushed();
        return true;
    }

    int myMuteActions = 0;
    bool myIsMuted = false;
};

// Makes the toolkit's windows ControlsWindows. The collection id is the UI
// collection the window will show (a factory may choose the class by it).
class ControlsWindowFactory : public VeltoUI::IWindowFactory
{
public:
    VeltoUI::Window* allocateWindow(int /*iCollectionId*/, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        return new ControlsWindow(iWidth, iHeight, bIsMainWindow);
    }
};

namespace
{
constexpr double g_dControlsStep = 1.0 / 60.0 + 1e-4;
bool g_bControlsOk = true;

void controlsCheck(bool bHolds, const char* pcsWhat)
{
    std::printf("controls: %s: %s\n", pcsWhat, bHolds ? "yes" : "NO");
    g_bControlsOk = g_bControlsOk && bHolds;
}

// Runs the queued input, then one frame (and tick) of every window.
void controlsStep(Platform::HeadlessBackend& rBackend, int iFrames)
{
    for(int i = 0; i < iFrames; i++)
    {
        Platform::EventLoop::processEvents(0.0);
        rBackend.stepDisplayLinks(g_dControlsStep);
    }
}

// A press and release of a key: characters with their character, other
// keys (Return, Tab, the arrows...) by their Platform::KeyType.
void controlsPressKey(Platform::HeadlessBackend& rBackend, Platform::NativeWindow& rWindow, Platform::KeyType eKey,
                      uint32_t iCharacter = 0)
{
    rBackend.injectKey(rWindow, Platform::InputEventKeyDown, eKey, iCharacter);
    rBackend.injectKey(rWindow, Platform::InputEventKeyUp, eKey, iCharacter);
}

// Types the text one character at a time.
void controlsType(Platform::HeadlessBackend& rBackend, Platform::NativeWindow& rWindow, const char* pcsText)
{
    for(const char* pc = pcsText; *pc; pc++)
        controlsPressKey(rBackend, rWindow, Platform::KeyCharacter, static_cast<unsigned char>(*pc));
}

// A left click at window pixels (y down from the top).
void controlsClick(Platform::HeadlessBackend& rBackend, Platform::NativeWindow& rWindow, float fX, float fY)
{
    rBackend.injectMouse(rWindow, Platform::InputEventMouseMove, fX, fY);
    rBackend.injectMouse(rWindow, Platform::InputEventMouseDown, fX, fY, Platform::PointerButtonLeft);
    rBackend.injectMouse(rWindow, Platform::InputEventMouseUp, fX, fY, Platform::PointerButtonLeft);
}
} // namespace

int main()
{
    VeltoUI::initialize("Controls", nullptr, nullptr);
    if(!VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(VeltoUI::ResourceUIElements) ||
       !Platform::EventLoop::initializeFromEnvironment() ||
       Platform::EventLoop::getBackendType() != Platform::BackendHeadless)
    {
        std::fprintf(stderr, "controls: run it with VELTOUI_PLATFORM=headless next to its collections\n");
        return 1;
    }
    // Before run: the application object owns the factory from now on.
    VeltoUI::Application::getInstance()->setWindowFactory(new ControlsWindowFactory());
    VeltoUI::SWindowParms parms;
    parms.myWidth = 400;
    parms.myHeight = 200;
    parms.myMinWidth = 400;
    parms.myMinHeight = 200;
    parms.myTitle = "Controls";
    parms.myInitCollectionType = VeltoUI::ResourceUIElements;
    parms.myInitLayerToShow = "main";
    VeltoUI::run(parms);
    Platform::HeadlessBackend& rBackend = *Platform::EventLoop::getHeadlessBackend();
    Platform::NativeWindow& rNative = *Platform::EventLoop::getWindows().front();
    controlsStep(rBackend, 10);

    // Frames run on the window's own thread: code on the main thread holds
    // the global lock while it touches elements.
    VeltoUI::Application::lockGlobal();
    auto* pWindow = dynamic_cast<ControlsWindow*>(VeltoUI::TWindowManager<VeltoUI::Window>::getInstance()->getMainWindow());
    VeltoUI::UIPlane* pPlane = pWindow->getUIPlane();
    // By id, anywhere in the window (ids are unique within a window)...
    auto* pField = dynamic_cast<VeltoUI::UITextFieldElement*>(pPlane->getElementByIdInternal("volumeField", true, true));
    auto* pCheck = dynamic_cast<VeltoUI::UICheckboxElement*>(pPlane->getElementByIdInternal("mute", true, true));
    // ...or by path from an element: ".." is the parent, a name a child.
    auto* pSlider = dynamic_cast<VeltoUI::UISliderElement*>(pField->getElementAtPath("../track/volume"));
    controlsCheck(pWindow && pField && pCheck && pSlider, "the window and its three controls are found");
    if(!g_bControlsOk)
    {
        VeltoUI::Application::unlockGlobal();
        Platform::EventLoop::shutdown();
        return 1;
    }

    // The slider draws the textures its item names (ResourceAnimations.xml):
    // a slider without them draws nothing, and the log says which it lacks.
    std::string strTrack;
    std::string strKnob;
    pSlider->getFullBaseAnimName(strTrack);
    pSlider->getFullTopAnimName(strKnob);
    controlsCheck(strTrack == "volumeTrack" && strKnob == "volumeKnob", "the slider has its track and knob images");

    // The field's starting text is its value; the link does not carry it
    // to the slider, which starts at its own minimum.
    controlsCheck(pField->getNumericValue(VeltoCore::UnitNone, 0.0f) == 20.0f, "the field starts at 20");
    controlsCheck(pSlider->getValue() == 0.0f, "the slider starts at 0");

    // setValueSafe clamps to the slider's range and passes the value on to
    // the element linked to it and to its target; setValue only moves it.
    pSlider->setValueSafe(35.0f, false, nullptr, false);
    controlsCheck(pSlider->getValue() == 35.0f, "the slider is set to 35");

    // A numeric field: setNumericValue stores the number and shows it
    // formatted; the field also pushes it to the element it links to.
    pField->setNumericValue(60.0f, VeltoCore::UnitNone, false);
    std::printf("controls: the field shows \"%s\"\n", pField->getText());
    controlsCheck(std::strcmp(pField->getText(), "60") == 0, "the field shows 60");
    controlsCheck(pSlider->getValue() == 60.0f, "the slider followed the field to 60");

    // A checkbox is a button that stays pushed: true is checked. Set from
    // code, it fires no action.
    pCheck->setIsPushed(true, true);
    controlsCheck(pCheck->getIsPushed(), "the checkbox is checked");

    // Where the controls are, to click them: rectangles in window pixels.
    VeltoCore::TRect2D<float> rectField;
    VeltoCore::TRect2D<float> rectCheck;
    pField->getGlobalRectangle(rectField);
    pCheck->getGlobalRectangle(rectCheck);
    VeltoUI::Application::unlockGlobal();

    // A click on the checkbox toggles it and fires its PropertyAction.
    controlsClick(rBackend, rNative, rectCheck.x + rectCheck.width / 2, rectCheck.y + rectCheck.height / 2);
    controlsStep(rBackend, 2);
    VeltoUI::Application::lockGlobal();
    controlsCheck(pWindow->myMuteActions == 1 && !pWindow->myIsMuted, "a click unchecked it and the window heard \"muteChanged\"");
    VeltoUI::Application::unlockGlobal();

    // As a user: click into the field (it takes the focus; the caret goes
    // where the click was), End, erase the two digits, type 85, press
    // Return (the field commits: the number is parsed, clamped, shown and
    // sent on).
    controlsClick(rBackend, rNative, rectField.x + rectField.width / 2, rectField.y + rectField.height / 2);
    controlsStep(rBackend, 2);
    controlsPressKey(rBackend, rNative, Platform::KeyEnd);
    controlsPressKey(rBackend, rNative, Platform::KeyBackspace);
    controlsPressKey(rBackend, rNative, Platform::KeyBackspace);
    controlsType(rBackend, rNative, "85");
    controlsPressKey(rBackend, rNative, Platform::KeyReturn);
    // The slider glides to a value it is given by a link: let it arrive.
    controlsStep(rBackend, 20);

    VeltoUI::Application::lockGlobal();
    controlsCheck(pWindow->getFocusElement() == nullptr, "Return took the focus from the field");
    controlsCheck(pField->getNumericValue(VeltoCore::UnitNone, 0.0f) == 85.0f, "the typed 85 is the field's value");
    controlsCheck(pSlider->getValue() == 85.0f, "the slider followed the typed value");
    VeltoUI::Application::unlockGlobal();

    Platform::EventLoop::shutdown();
    return g_bControlsOk ? 0 : 1;
}

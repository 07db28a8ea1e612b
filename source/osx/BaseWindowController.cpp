#include "osx/BaseWindowController.h"


#include <cctype>
#include <cstring>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/KeyManager.h"
#include "App/TWindowManager.h"
#include "App/TooltipManager.h"
#include "App/Window.h"
#include "Platform/EventLoop.h"
#include "Platform/NativeWindow.h"
#include "Platform/SInputEvent.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/DateUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/BaseGLView.h"
#include "osx/KeyTranslation.h"
#include "osx/MainMenuManager.h"
#include "UI/UIPlane.h"
#include "osx/SMacFormWrapper.h"

namespace VeltoUI
{

BaseWindowController::BaseWindowController(BaseGLView* pView, Platform::NativeWindow* pNativeWindow, bool bIsMainWindow)
    : myView(pView), myMacWindow(pNativeWindow)
{
    myFormWrapper = new SMacFormWrapper();
    myFormWrapper->myController = this;
    Application::lockGlobal();
    TWindowManager<SMacFormWrapper>::getInstance()->onWindowCreated(myFormWrapper, bIsMainWindow);
    Application::unlockGlobal();
    if(myView)
        myView->startAnimation();
}

BaseWindowController::~BaseWindowController()
{
    Application::lockGlobal();
    TWindowManager<SMacFormWrapper>::getInstance()->onWindowDestroyed(myFormWrapper, true);
    myFormWrapper = nullptr;
    Application::unlockGlobal();
    if(myView)
    {
        // Stopped outside every lock: a frame in progress may need them.
        myView->stopAnimation();
        myView->onShutdown();
        if(myView->getMainController() == this)
            myView->setMainController(nullptr);
    }
    deleteWindow();
}

Window* BaseWindowController::createAndInitVeltoWindow(int iCollectionId, bool bIsMainWindow, const char* pcsMainMenuElemId,
                                                       const char* pcsWindowTitle, const char* pcsInitLayerToShow)
{
    int iWidth = 0;
    int iHeight = 0;
    if(myMacWindow)
        myMacWindow->getSize(iWidth, iHeight);

    // Building the window creates textures and fonts: its context is current
    // (context lock first), then the global lock. The window's frames have
    // not started, so no other thread holds its context.
    Platform::NativeWindow::ContextGuard guard(*myMacWindow, true);
    if(!guard.isCurrent())
        VeltoCore::Logger::log(3, "Window controller: no GL context for the new window; its textures load later\n");
    Application::lockGlobal();
    myWindow = Application::getInstance()->allocateWindow(iCollectionId, iWidth, iHeight, bIsMainWindow);
    if(!myWindow)
    {
        Application::unlockGlobal();
        VeltoCore::Logger::log(4, "Window controller: the window factory made no window (collection %d)\n", iCollectionId);
        return nullptr;
    }

    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    for(int iId : pResources->getCollectionsForRole(VeltoCore::CollectionRoleGraphics))
    {
        pResources->ensureCollectionLoaded(iId);
        myWindow->getTextureManager()->initFromCollection(pResources->getCollection(iId), pResources->getCollectionFolder(iId), nullptr);
    }
    // A window shown by the host shows its cursors through the platform.
    myWindow->setCursorManager(Window::allocateCursorManager());
    myWindow->finishPrelimInit(iCollectionId, pcsInitLayerToShow);
    if(bIsMainWindow)
        setUpMainMenu(pcsMainMenuElemId, pcsWindowTitle);
    Application::unlockGlobal();
    return myWindow;
}

void BaseWindowController::setUpMainMenu(const char* pcsMenuElemId, const char* pcsAppTitle)
{
    MainMenuManager* pManager = MainMenuManager::getInstance();
    pManager->createDefaultMenuItem(pManager, pcsAppTitle);
    if(!pcsMenuElemId || !pcsMenuElemId[0] || std::strcmp(pcsMenuElemId, "__none__") == 0)
        return;
    pManager->generateMainMenu(pcsMenuElemId, pManager, Application::getInstance()->allocateRecentFilesProvider());
    // The window shows the mirrored menu itself as its menu bar: a menu bar
    // element is never shown with its layer, so it is shown here, and its
    // layer joins the shown list so that the plane draws it.
    UIPlane* pPlane = myWindow->getUIPlane();
    UIElement* pMenu = pPlane ? pPlane->getElementByIdInternal(pcsMenuElemId, true, true) : nullptr;
    if(!pMenu)
        return;
    std::string strLayer(pMenu->getStringProp(PropertyLayer));
    if(!strLayer.empty() && strLayer != "__none__")
        pPlane->showUI(strLayer.c_str(), true, nullptr, nullptr, VeltoCore::PropertyNone);
    pMenu->show(true, nullptr, 0, true);
}

void BaseWindowController::deleteWindow()
{
    if(!myWindow)
        return;
    // The Window frees GL objects: its context is current, locked before the
    // global lock. The display link has stopped, so no frame uses it.
    Platform::NativeWindow::ContextGuard guard(*myMacWindow);
    Application::lockGlobal();
    Window* pWindow = myWindow;
    myWindow = nullptr;
    delete pWindow;
    Application::unlockGlobal();
}

void BaseWindowController::windowDidBecomeKey()
{
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "Window became key\n");
}

bool BaseWindowController::drawView()
{
    Application::lockGlobal();
    bool bRender = false;
    if(Window* pWindow = myWindow)
        // Only the main window spends the activity: with several windows, the
        // first to render would otherwise take the frames the others need to
        // show the same change. Without a main window every frame renders.
        bRender = myFrameTimer.runFrameAndDecide(VeltoCore::DateUtils::getCurrentTime(), [pWindow] { tickWindow(pWindow); },
                                                 pWindow->getIsMainWindow());
    // A close the window asked for happens once it agrees to it.
    if(myWindow && myWindow->getClosingType() != ClosingNone && !myWindow->getIsCloseSuppressed())
        myWindow->checkForClosing();
    bool bDidRender = false;
    if(myWindow && bRender)
    {
        myWindow->renderFrame();
        ++myRenderedFrames;
        bDidRender = true;
    }
    Application::unlockGlobal();
    return bDidRender;
}

double BaseWindowController::gameRunFrame(Window* pWindow)
{
    if(!pWindow)
        return 0.0;
    return myFrameTimer.runFrame(VeltoCore::DateUtils::getCurrentTime(), [pWindow] { tickWindow(pWindow); });
}

void BaseWindowController::tickWindow(Window* pWindow)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
}

} // namespace VeltoUI

namespace VeltoUI
{

namespace
{
// Where the pointer goes when it leaves the view: outside every element.
constexpr float g_fControllerOutsidePos = -100.0f;

MouseButtonType controllerButtonOf(Platform::PointerButtonType eButton)
{
    return eButton == Platform::PointerButtonRight ? MouseButtonRight : MouseButtonLeft;
}
} // namespace

bool BaseWindowController::keyDown(const Platform::SKeyEvent& rEvent)
{
    return keyDownCommon(rEvent);
}

bool BaseWindowController::keyUp(const Platform::SKeyEvent& rEvent)
{
    return keyUpCommon(rEvent);
}

bool BaseWindowController::keyDownCommon(const Platform::SKeyEvent& rEvent)
{
    bool bCommand = false;
    bool bAlt = false;
    bool bShift = false;
    bool bControl = false;
    const int iKey = mapVirtualKeyCode(rEvent, bCommand, bAlt, bShift, bControl);
    // Control+Tab belongs to the window (tab cycling); any other key
    // equivalent of the main menu is taken by the menu before the window's
    // key handling. Plain keys are typing, never menu equivalents.
    const bool bControlTab = bControl && iKey == SpecialKeyTab;
    if(!bControlTab && iKey != 0 && (bCommand || bAlt) && performMenuKeyEquivalent(iKey, bCommand, bAlt, bShift))
        return true;
    bool bResult = false;
    Application::lockGlobal();
    if(myWindow)
        bResult = myWindow->onKeyDown(iKey, bCommand, bAlt, bShift, bControl);
    Application::unlockGlobal();
    return bResult;
}

bool BaseWindowController::performMenuKeyEquivalent(int iKey, bool bCommand, bool bAlt, bool bShift)
{
    const int iCode = iKey & ~KeyManager::ModifierBits;
    std::string strKey = iCode == SpecialKeyTab ? std::string("\t") : KeyManager::getKeyName(iCode);
    for(char& c : strKey)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Platform::EventLoop::performKeyEquivalent(strKey, MainMenuManager::getKeyMask(bCommand, bAlt, bShift));
}

bool BaseWindowController::keyUpCommon(const Platform::SKeyEvent& rEvent)
{
    bool bResult = false;
    Application::lockGlobal();
    // Only the modifiers this event let go of count as released.
    KeyManager* pKeys = KeyManager::getInstance();
    SModifierFlags wasDown;
    wasDown.myCommand = pKeys->getIsModifierKeyDown(SilentKeyCommand, false);
    wasDown.myAlt = pKeys->getIsModifierKeyDown(SilentKeyAlt, false);
    wasDown.myShift = pKeys->getIsModifierKeyDown(SilentKeyShift, false);
    wasDown.myControl = pKeys->getIsModifierKeyDown(SilentKeyControl, false);
    SModifierFlags now;
    const int iKey = mapVirtualKeyCode(rEvent, now.myCommand, now.myAlt, now.myShift, now.myControl);
    const SModifierFlags released = getReleasedModifiers(wasDown, now);
    if(myWindow)
        bResult = myWindow->onKeyUp(iKey, released.myCommand, released.myAlt, released.myShift, released.myControl);
    Application::unlockGlobal();
    return bResult;
}

void BaseWindowController::mouseDown(const Platform::SMouseEvent& rEvent, MouseButtonType eButton)
{
    mouseDownDel(rEvent, eButton);
    if(!myMacWindow || myIsTracking)
        return;
    myIsTracking = true;
    Platform::SInputEvent event;
    while(myMacWindow->waitForTrackingEvent(event))
    {
        bool bReleased = false;
        switch(event.myType)
        {
        case Platform::InputEventMouseUp:
            mouseUp(event.myMouse, controllerButtonOf(event.myMouse.myButton));
            bReleased = true;
            break;
        case Platform::InputEventMouseDrag: mouseDragged(event.myMouse); break;
        case Platform::InputEventKeyDown: keyDown(event.myKey); break;
        case Platform::InputEventKeyUp: keyUp(event.myKey); break;
        case Platform::InputEventMouseWheel: scrollWheel(event.myMouse); break;
        default:
            // Other presses, plain moves, enter and leave mean nothing while
            // a button is held; the view is drawn again meanwhile.
            if(myView)
                myView->drawRect();
            break;
        }
        if(bReleased)
            break;
    }
    myIsTracking = false;
}

void BaseWindowController::mouseDownDel(const Platform::SMouseEvent& rEvent, MouseButtonType eButton)
{
    myLastPenPressure = getPenPressure(rEvent, eButton == MouseButtonLeft);
    const VeltoCore::SVector2D svPoint = convertPoint(rEvent);
    Application::lockGlobal();
    if(myWindow)
    {
        fillMouseTouch(myTouches, svPoint.x, svPoint.y);
        myWindow->onTouchDown(myTouches, eButton);
        mouseDraggedCore(svPoint.x, svPoint.y);
    }
    Application::unlockGlobal();
}

void BaseWindowController::mouseUp(const Platform::SMouseEvent& rEvent, MouseButtonType eButton)
{
    const VeltoCore::SVector2D svPoint = convertPoint(rEvent);
    mouseUpCore(svPoint.x, svPoint.y, eButton);
}

void BaseWindowController::mouseDragged(const Platform::SMouseEvent& rEvent)
{
    myLastPenPressure = getPenPressure(rEvent, rEvent.myButton == Platform::PointerButtonLeft);
    const VeltoCore::SVector2D svPoint = convertPoint(rEvent);
    mouseDraggedCore(svPoint.x, svPoint.y);
}

void BaseWindowController::mouseMoved(const Platform::SMouseEvent& rEvent)
{
    const VeltoCore::SVector2D svPoint = convertPoint(rEvent);
    mouseMovedCore(svPoint.x, svPoint.y);
}

void BaseWindowController::mouseEntered()
{
    Application::lockGlobal();
    if(myWindow && myWindow->getTooltipManager())
        myWindow->getTooltipManager()->setIsEnabled(true);
    Application::unlockGlobal();
}

void BaseWindowController::mouseExited()
{
    mouseUpCore(g_fControllerOutsidePos, g_fControllerOutsidePos, MouseButtonLeft);
    Application::lockGlobal();
    if(myWindow)
    {
        if(myWindow->getTooltipManager())
            myWindow->getTooltipManager()->setIsEnabled(false);
        myWindow->onTouchLeave();
    }
    Application::unlockGlobal();
    mouseMovedCore(g_fControllerOutsidePos, g_fControllerOutsidePos);
}

void BaseWindowController::scrollWheel(const Platform::SMouseEvent& rEvent)
{
    VeltoCore::SVector2D svPoint = convertPoint(rEvent);
    const float fDelta = getWheelDelta(rEvent);
    Application::lockGlobal();
    if(myWindow)
        myWindow->onMouseWheel(svPoint, fDelta);
    Application::unlockGlobal();
}

void BaseWindowController::mouseDraggedCore(float fWindowX, float fWindowY)
{
    Application::lockGlobal();
    if(myWindow)
    {
        fillMouseTouch(myTouches, fWindowX, fWindowY);
        myWindow->onTouchMove(myTouches);
    }
    Application::unlockGlobal();
}

void BaseWindowController::mouseMovedCore(float fWindowX, float fWindowY)
{
    Application::lockGlobal();
    if(myWindow)
    {
        fillMouseTouch(myTouches, fWindowX, fWindowY);
        myWindow->onCursorGlide(myTouches);
    }
    Application::unlockGlobal();
}

void BaseWindowController::mouseUpCore(float fWindowX, float fWindowY, MouseButtonType /*eButton*/)
{
    // The window does not take the button of a release.
    Application::lockGlobal();
    if(myWindow)
    {
        fillMouseTouch(myTouches, fWindowX, fWindowY);
        myWindow->onTouchUp(myTouches);
    }
    Application::unlockGlobal();
}

} // namespace VeltoUI

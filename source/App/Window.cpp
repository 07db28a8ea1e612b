// The window's life, its per-tick and per-frame work, the frame-rate overlay
// and the debugging display, keyboard focus and actions, and the defaults of
// its virtual hooks. The OpenGL view helpers are in WindowGL.cpp.
//
// Sections: construction and destruction; ticks; rendering; reloading and
// resizing; focus, actions and undo managers; virtual defaults.

#include "App/Window.h"

#include <GL/gl.h>

#include <algorithm>
#include <typeinfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "App/ActivityManager.h"
#include "App/DragDropManager.h"
#include "App/TooltipManager.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "Events/EventManager.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RetainedFrame.h"
#include "Rendering/TextureManager.h"
#include "Text/FontManager.h"
#include "Text/TextCacher.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/DateUtils.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
constexpr int g_iWindowTextPoolBlock = 64;
} // namespace

// --- Construction and destruction -----------------------------------------

Window::Window(int iWidth, int iHeight, bool bIsMainWindow)
    : myWidth(static_cast<float>(iWidth)), myHeight(static_cast<float>(iHeight)), myIsMainWindow(bIsMainWindow)
{
    // The registry gives the window its id (and records the main window).
    TWindowManager<Window>::getInstance()->onWindowCreated(this, bIsMainWindow);
    myDropAnim.setNonAnimValue(0.0f);

    myFontManager = std::make_unique<FontManager>();
    initFonts();
    myTextureManager = std::make_unique<TextureManager>(this);
    myTextObjectPool = std::make_unique<VeltoCore::MemoryCacher<SCachedTextObject>>(g_iWindowTextPoolBlock);
    myDrawingCache = std::make_unique<DrawingCache>(this, myTextureManager.get(), myFontManager.get(), myTextObjectPool.get());
    myDrawingCache->setWindowSize(myWidth, myHeight);
    myTooltipManager = std::make_unique<TooltipManager>(this);
    myDragDropManager = std::make_unique<DragDropManager>(this);
}

Window::~Window()
{
    // Asked for by the environment, so that a run of any application tells
    // how its frames were drawn (the example's tests read it).
    const char* pcsStats = std::getenv("VELTOUI_FRAME_STATS");
    if(pcsStats && *pcsStats && std::strcmp(pcsStats, "0") != 0)
        std::fprintf(stderr, "VeltoUI frame stats: %lld frames, %lld partial\n", myFramesDrawn, myPartialFramesDrawn);
    // The plane goes first: its elements tell the window (and through it the
    // plane) that they are going while everything else still exists.
    delete myPlane;
    myPlane = nullptr;
    myFocusElement = nullptr;

    // The drawing cache (and the text cacher it owns) uses the fonts, the
    // textures and the pool of text objects: it goes before all three.
    myDrawingCache.reset();
    myRetainedFrame.reset();
    myTextObjectPool.reset();
    myFontManager.reset();
    TWindowManager<Window>::getInstance()->onWindowDestroyed(this, false);
    myTextureManager.reset();
    myTooltipManager.reset();
    myDragDropManager.reset();

    for(UndoManager* pManager : myOverrideUndoManagers)
        delete pManager;
    myOverrideUndoManagers.clear();
    myIsCloseSuppressed = false;
}

void Window::initFonts()
{
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    if(pResources->getNumCollections() <= ResourceFonts)
    {
        myFontManager->initFromCollection(nullptr);
        return;
    }
    pResources->ensureCollectionLoaded(ResourceFonts);
    myFontManager->initFromCollection(pResources->getCollection(ResourceFonts));
}

void Window::finishPrelimInit(int iCollectionId, const char* pcsInitLayer)
{
    myPlane = allocateUIPlane(iCollectionId);
    myIsInitialized = true;
    if(myPlane && pcsInitLayer && pcsInitLayer[0] && std::strcmp(pcsInitLayer, "__none__") != 0)
        myPlane->showUI(pcsInitLayer, false, nullptr, nullptr, VeltoCore::PropertyNone);
    onInitialized();
}

// --- Ticks ------------------------------------------------------------------

bool Window::onTimerTickBegin()
{
    Application* pApp = Application::getInstance();
    if(pApp->getIsSuspended())
        return false;
    myLightIndex = 0;
    myLightCount = 0;
    if(myIsMainWindow)
    {
        bool bAdvanceClock1 = !myPlane || myPlane->getMaxPausingUiOpacity() <= 0.0f;
        pApp->onTimerTickBegin(bAdvanceClock1);
        EventManager::getInstance()->onTimerTick();
    }
    if(!myPlane)
        return false;
    myPlane->onTimerTickBegin(pApp->getClockValue(ClockUi));
    myTooltipManager->onTimerTick(pApp->getClockValue(ClockUi));
    return true;
}

void Window::onTimerTickEnd()
{
    Application* pApp = Application::getInstance();
    if(pApp->getIsSuspended())
        return;
    if(myPlane)
        myPlane->onTimerTickEnd(pApp->getClockValue(ClockUi));
    // Batches whose textures sat unused long enough give them back.
    myDrawingCache->onTimerTick();
    if(myPlane)
        myPlane->deleteQueuedElements();
    pushTime(myTickTimes, VeltoCore::DateUtils::getCurrentTime(), TickRingLimit);
}

void Window::pushTime(VeltoCore::RingBuffer<double>& rRing, double dTime, int iLimit)
{
    rRing.push_back(dTime);
    if(rRing.size() > iLimit)
        rRing.dropOldest(rRing.size() - iLimit);
}

double Window::computeAverageInterval(const VeltoCore::RingBuffer<double>& rRing)
{
    int iCount = std::min(rRing.size(), RateSampleCount);
    int iNewest = rRing.size() - 1;
    double dSum = 0.0;
    for(int i = 0; i + 1 < iCount; i++)
        dSum += rRing[iNewest - i] - rRing[iNewest - i - 1];
    // The sum of n - 1 intervals is divided by n: the rate reads a little low,
    // as the overlay always has.
    return iCount >= 2 ? dSum / iCount : dSum;
}

// --- Rendering ----------------------------------------------------------------

void Window::render()
{
    if(Application::getInstance()->getIsSuspended())
        return;
    runRenderHook(false);
    renderInterfaceAndAfterHook();
}

bool Window::runRenderHook(bool bAfterUI)
{
    myHasBaseHookRun = false;
    if(bAfterUI)
        renderAfterUISubclass();
    else
        renderBeforeUISubclass();
    const bool bOwn = !myHasBaseHookRun;
    myHasOwnHooks = myHasOwnHooks || bOwn;
    return bOwn;
}

void Window::renderInterfaceAndAfterHook()
{
    Application* pApp = Application::getInstance();
    if(myPlane)
        myPlane->render();
    myTooltipManager->render();
    myDragDropManager->render();
    renderDropAnim();
    myDrawingCache->flush();
    if(pApp->getShowFrameRates())
        renderFramerates(true);
    // The overlay of the next frame counts that frame's flushes.
    myDrawingCache->setFlushCount(0);
    if(myDrawingCache->getIsHoldingFrame() && !getHooksDrawThroughCache())
    {
        // The hooks were Window's so far, but the after-UI hook may turn out
        // to be the class's own only now, having drawn with OpenGL into the
        // kept frame: the interface is drawn into it first, so that the hook
        // draws over the whole interface, as in a full redraw. Whatever the
        // hook draws (its own drawing, or a commit, immediate drawing or a
        // queue of a hook that reaches the base) is more than the kept
        // triangles show: the next frame is drawn in full.
        myDrawingCache->commitRetainedFrame();
        const long long iDrawingsBefore = DrawingCache::getDrawingCount();
        const bool bOwn = runRenderHook(true);
        myDrawingCache->commit();
        if(bOwn || DrawingCache::getDrawingCount() != iDrawingsBefore)
            myRetainedFrame->forget();
    }
    else
    {
        // A subclass may draw with OpenGL itself: what is queued is drawn
        // first. A frame still held here is one whose hooks draw only
        // through the cache (getHooksDrawThroughCache): what the after-UI
        // hook queues follows the rest of the frame in its stream, and the
        // frame's end draws it all.
        if(!myDrawingCache->getIsHoldingFrame())
            myDrawingCache->commit();
        runRenderHook(true);
    }
    myHaveHooksRun = true;
    myDrawingCache->commitRetainedFrame();
    if(Application::myIsDebuggingEnabled)
    {
        renderDebuggingDisplay();
        myDrawingCache->commit();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Window::renderFrame()
{
    myDrawingCache->getTextCacher()->setIsEnabled(true);
    const int iWidth = static_cast<int>(myWidth);
    const int iHeight = static_cast<int>(myHeight);
    bool bRetained = getMayDrawPartially();
    // The 3D view clears each framebuffer's depth again in this frame.
    myDepthClearedTargets.clear();
    glLoadIdentity();
    // The text cacher renders into a framebuffer of its own: the window's is
    // cleared below, once, by whichever way the frame is drawn (a kept frame
    // is copied over all of it and needs none).
    renderToTexture();
    // The kept frame is there for its statistics whenever partial redraw
    // is on, even while frames cannot be held.
    if(myIsPartialRedrawEnabled && !myRetainedFrame)
        myRetainedFrame = std::make_unique<RetainedFrame>();
    // The hooks were Window's so far, but the before-UI hook may turn out to
    // be the class's own only as it runs, drawing with OpenGL into what is
    // bound. It runs first in the window's framebuffer, cleared as a full
    // redraw clears it, and the frame is held in the kept one only when the
    // hook reached the base and drew nothing; otherwise the frame goes on
    // here, in full, and the kept frame stays as it was.
    const bool bBeforeHookRun = bRetained && !getHooksDrawThroughCache() && !Application::getInstance()->getIsSuspended();
    if(bBeforeHookRun)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicsUtils::transformForGlOrtho(iWidth, iHeight);
        setBlendMode(BlendModeNormal);
        const long long iDrawingsBefore = DrawingCache::getDrawingCount();
        if(runRenderHook(false) || DrawingCache::getDrawingCount() != iDrawingsBefore)
            bRetained = false;
    }
    bool bHolding = false;
    if(bRetained)
        bHolding = myRetainedFrame->begin(iWidth, iHeight);
    else if(myIsPartialRedrawEnabled)
        myRetainedFrame->noteFrameDrawnElsewhere();
    if(bHolding)
        myDrawingCache->beginRetainedFrame(myRetainedFrame.get());
    else if(!bBeforeHookRun)
        glClear(GL_COLOR_BUFFER_BIT);
    if(bBeforeHookRun)
        renderInterfaceAndAfterHook();
    else
    {
        GraphicsUtils::transformForGlOrtho(iWidth, iHeight);
        setBlendMode(BlendModeNormal);
        render();
    }
    if(bHolding)
    {
        // Suspended ticks draw nothing: the empty frame is still compared.
        myDrawingCache->commitRetainedFrame();
        myRetainedFrame->present();
        myPartialFramesDrawn += myRetainedFrame->getLastStats().myWasPartial ? 1 : 0;
    }
    myFramesDrawn++;
    onFrameRendered();
}

void Window::setIsPartialRedrawEnabled(bool bEnabled)
{
    if(bEnabled == myIsPartialRedrawEnabled)
        return;
    // The kept frame and the triangles it was drawn from stay a pair while
    // frames are drawn in full elsewhere: the next partial frame compares
    // with them.
    myIsPartialRedrawEnabled = bEnabled;
}

bool Window::getMayDrawPartially() const
{
    if(!myIsPartialRedrawEnabled || Application::myIsDebuggingEnabled)
        return false;
    // What a hook of the subclass's own draws with OpenGL lands in the kept
    // frame, where no comparison sees it: a partial frame would keep stale
    // pixels, or cover the interface with the hook's drawing.
    return getHooksDrawThroughCache() || (myHaveHooksRun && !myHasOwnHooks);
}

void Window::onFrameRendered()
{
}

void Window::renderToTexture()
{
    TextCacher* pCacher = myDrawingCache->getTextCacher();
    pCacher->checkForCleaning();
    pCacher->createQueued();
    pCacher->startLookupSequence();
}

void Window::renderFramerates(bool bWithSimulation)
{
    pushTime(myDrawTimes, VeltoCore::DateUtils::getCurrentTime(), DrawRingLimit);
    double dDrawInterval = computeAverageInterval(myDrawTimes);
    int iFlushCount = myDrawingCache->getFlushCount();

    const Color colText(0.0f, 0.8f, 0.0f, 1.0f);
    const Color colShadow(0.0f, 0.0f, 0.0f, 1.0f);
    const VeltoCore::SVector2D svShadowOffset(1.0f, 1.0f);
    int iSize = static_cast<int>(VeltoCore::upToScreen(6.5f));
    float fX = myWidth - 15.0f;
    float fLineStep = VeltoCore::upToScreen(12.0f);
    char acLine[64];
    auto queueLine = [&](float fY) {
        myDrawingCache->addOrMeasureText(acLine, "ftMainFontSmall", iSize, fX, fY, colText, HorAlignRight, VertAlignTop, 0.0f, nullptr, &colShadow,
                                         &svShadowOffset, 0.0f, false, nullptr, 1.0f, false);
        myDrawingCache->flush();
    };

    std::snprintf(acLine, sizeof(acLine), "DRW: %.1f fps", 1.0 / dDrawInterval);
    queueLine(15.0f);
    if(bWithSimulation)
    {
        double dTickInterval = computeAverageInterval(myTickTimes);
        if(dTickInterval > 0.0)
            std::snprintf(acLine, sizeof(acLine), "SIM: %.1f fps", 1.0 / dTickInterval);
        else
            std::snprintf(acLine, sizeof(acLine), "SIM: --- fps");
        queueLine(fLineStep + 15.0f);
    }
    std::snprintf(acLine, sizeof(acLine), "FLUSHES: %d", iFlushCount);
    queueLine(2.0f * fLineStep + 15.0f);
}

void Window::getFramerateSamples(std::string& strOut, int iMaxCount) const
{
    strOut.clear();
    int iEntry = 0;
    for(int i = myDrawTimes.size() - 1; i >= 1; i--, iEntry++)
    {
        double dInterval = myDrawTimes[i] - myDrawTimes[i - 1];
        if(iEntry > 0)
            strOut += ", ";
        if(dInterval > 0.0)
        {
            strOut += VeltoCore::StringUtils::numberToNiceString(1.0 / dInterval, 1, false);
            strOut += "s";
        }
        else
            strOut += "-";
        if(iMaxCount > 0 && iEntry == iMaxCount)
            break;
    }
}

void Window::renderDebuggingDisplay()
{
    bool bActive = ActivityManager::getInstance()->getIsActiveNoExtraDrawsCounter();
    const Color colRed(1.0f, 0.0f, 0.0f, 1.0f);
    const Color colGreen(0.0f, 1.0f, 0.0f, 1.0f);
    int iSize = static_cast<int>(VeltoCore::upToScreen(6.0f));
    myDrawingCache->addText(bActive ? "Active" : "Inactive", "ftMainFontMed", iSize, VeltoCore::upToScreen(5.0f), VeltoCore::upToScreen(3.0f),
                            bActive ? colRed : colGreen, HorAlignLeft, VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                            BlendModeNormal, false);
    myDrawingCache->addRectangle(myReloadBoxPos.x, myReloadBoxPos.y, myReloadBoxSize.x, myReloadBoxSize.y, colGreen, VeltoCore::upToScreen(0.25f));
    myDrawingCache->addText("Reload", "ftMainFontMed", iSize, myReloadBoxPos.x + myReloadBoxSize.x * 0.5f, myReloadBoxPos.y + myReloadBoxSize.y * 0.5f,
                            colGreen, HorAlignCenter, VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr, BlendModeNormal,
                            false);
}

void Window::renderDropAnim()
{
    if(!getIsDropAnimRunning())
        return;
    float fValue = myDropAnim.getValue();
    // What is queued so far lies under the ring: it is drawn first.
    myDrawingCache->flush();
    myDrawingCache->addSprite("dropAnim", myDropPos.x, myDropPos.y, 1.0f - fValue, 0.0f, 8.0f * fValue, 1.0f, true, nullptr);
}

void Window::startDropAnim()
{
    myDropAnim.setAnimation(0.0f, 1.0f, 0.5f, ClockUi, 0, nullptr, 0.0f);
    myDropPos = myCursorPos;
}

bool Window::getIsDropAnimRunning() const
{
    return myDropAnim.getIsAnimating(false);
}

bool Window::getIsShowingAnyUI() const
{
    return myPlane && myPlane->getIsAnimatingAnything();
}

// --- Reloading and resizing -----------------------------------------------------

void Window::onWindowSizeChanged(int iWidth, int iHeight)
{
    myWidth = static_cast<float>(iWidth);
    myHeight = static_cast<float>(iHeight);
    setupGlView(iWidth, iHeight);
    myDrawingCache->setWindowSize(myWidth, myHeight);
    if(myPlane)
        myPlane->onWindowSizeChanged(iWidth, iHeight);
    ActivityManager::getInstance()->markActivity();
    myReloadBoxSize = VeltoCore::SVector2D(VeltoCore::upToScreen(24.0f), VeltoCore::upToScreen(10.0f));
    myReloadBoxPos = VeltoCore::SVector2D(myWidth - VeltoCore::upToScreen(2.5f) - myReloadBoxSize.x, VeltoCore::upToScreen(2.5f));
}

void Window::reloadAll()
{
    if(myPlane)
        myPlane->reloadAll();
    onWindowSizeChanged(static_cast<int>(myWidth), static_cast<int>(myHeight));
    myFontManager->clear();
    initFonts();
    myDrawingCache->getTextCacher()->cleanAll();
    myDrawingCache->reloadAllTextures();
}

void Window::resetScroll(const VeltoCore::SVector2D& svCenter)
{
    myScroll.x = std::trunc(svCenter.x) - myWidth * 0.5f;
    myScroll.y = std::trunc(svCenter.y) - myHeight * 0.5f;
}

void Window::nicefyScroll()
{
    myScroll.x = std::trunc(myScroll.x);
    myScroll.y = std::trunc(myScroll.y);
}

void Window::onUILayerShown(const char* /*pcsLayerName*/)
{
}

// --- Focus, actions and undo managers ----------------------------------------------

void Window::setFocusElement(UIElement* pElement, bool bFlag)
{
    if(pElement == myFocusElement)
        return;
    if(myFocusElement && !myFocusElement->getAllowRemovingFocus())
        return;
    UIElement* pOld = myFocusElement;
    if(pOld)
        pOld->onLostFocus(bFlag);
    // The old element's handler may have moved the focus itself (a control
    // that queues or sets another focus): the caller's request still wins.
    myFocusElement = pElement;
    // The host learns whether keys now go to a text entry.
    if(pElement && pElement->getAllowKeyboardEntry())
        KeyManager::beginKeyboardFocus(pElement);
    else
        KeyManager::endKeyboardFocus();
    if(pElement)
        pElement->onGainedFocus();
}

bool Window::processAction(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty, int iValue2Property,
                           int iValue3Property, MouseButtonType eButton)
{
    return processActionSubclass(pSource, strAction, pcsDataSource, iValueProperty, iValue2Property, iValue3Property, eButton);
}

void Window::createAndPushOverrideUndoManager(UIElement* pElement)
{
    // One manager per element: a second push while it is on the list is
    // ignored.
    for(UndoManager* pExisting : myOverrideUndoManagers)
        if(pElement && pExisting->getOwnerElement() == pElement)
            return;
    UndoManager* pManager = allocateUndoManager(pElement);
    if(pManager)
        myOverrideUndoManagers.insert(myOverrideUndoManagers.begin(), pManager);
}

void Window::destroyAndPopOverrideUndoManager(UIElement* pElement)
{
    // The element's own manager goes, wherever it is on the list; another
    // element's manager is never taken instead. A null element takes the
    // newest one.
    for(auto it = myOverrideUndoManagers.begin(); it != myOverrideUndoManagers.end(); ++it)
    {
        if(pElement && (*it)->getOwnerElement() != pElement)
            continue;
        delete *it;
        myOverrideUndoManagers.erase(it);
        return;
    }
}

UndoManager* Window::getLastOverrideUndoManager() const
{
    return myOverrideUndoManagers.empty() ? nullptr : myOverrideUndoManagers.front();
}

// --- Virtual defaults ---------------------------------------------------------------

void Window::onUiElementDeleted(UIElement* pElement)
{
    if(myPlane)
        myPlane->onUiElementDeleted(pElement);
    if(myFocusElement == pElement)
        myFocusElement = nullptr;
    // Nothing keeps pointing at the element: a drag of it ends, and its own
    // undo manager goes with it.
    if(myDragDropManager)
        myDragDropManager->cancelDragFor(pElement);
    destroyAndPopOverrideUndoManager(pElement);
}

void Window::onTabClosed(UIElement* /*pTab*/)
{
}

void Window::onTabActivated(UIElement* /*pTab*/)
{
}

bool Window::processActionSubclass(UIElement* /*pSource*/, const std::string& /*strAction*/, const char* /*pcsDataSource*/, int /*iValueProperty*/,
                                   int /*iValue2Property*/, int /*iValue3Property*/, MouseButtonType /*eButton*/)
{
    return false;
}

void Window::onAcceptNewColorFromPicker(const Color& /*rColor*/)
{
}

SColorList* Window::getRecentColors()
{
    return nullptr;
}

bool Window::getCanFinallyClose()
{
    return true;
}

void Window::performOneTimeKeyDownAction(KeyMeaningType eMeaning, const char* pcsAction, const char* pcsValue, bool bBlocked, bool /*bAlt*/)
{
    if(eMeaning != KeyMeaningUiAction || bBlocked || !myPlane)
        return;
    if(!getIsActionEnabled(pcsAction, pcsValue))
        return;
    myPlane->performUiAction(pcsAction, pcsValue, nullptr, nullptr);
}

void Window::onTabletMousePan(VeltoCore::SVector2D& /*svDelta*/, float /*fAmount*/)
{
}

void Window::onSwitchedTo()
{
}

void Window::beginClosing(ClosingType eType)
{
    myClosingType = eType;
}

void Window::checkForClosing()
{
    if(myClosingType == ClosingNone || !getCanFinallyClose())
        return;
    if(myClosingType == ClosingQuitApp)
        Application::quitApp();
    else if(myClosingType == ClosingWindow)
        close();
}

void Window::onInitialized()
{
}

void Window::substituteVariables(std::string& /*strText*/)
{
}

float Window::getCurrentDpi()
{
    return 72.0f;
}

VeltoCore::UnitType Window::getDisplayUnits()
{
    return VeltoCore::UnitPixels;
}

void Window::onDragDropFiles(const std::vector<std::string>& /*vecPaths*/, float /*fX*/, float /*fY*/)
{
}

bool Window::getPassTouchesToUI()
{
    return true;
}

void Window::modifyTouches(std::vector<STouchInfo>& /*vecTouches*/)
{
}

bool Window::getIsActionEnabled(const char* /*pcsAction*/, const char* /*pcsValue*/)
{
    return true;
}

bool Window::onKeyUpSubclass(int /*iKey*/, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/)
{
    return false;
}

bool Window::onKeyDownBeforeUISubclass(int /*iKey*/, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/, bool /*bRepeat*/)
{
    return false;
}

bool Window::onKeyDownAfterUISubclass(int /*iKey*/, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/, bool /*bRepeat*/)
{
    return false;
}

void Window::renderBeforeUISubclass()
{
    myHasBaseHookRun = true;
}

void Window::renderAfterUISubclass()
{
    myHasBaseHookRun = true;
}

bool Window::getHooksDrawThroughCache() const
{
    // Window's own hooks draw nothing at all; a derived class may draw with
    // OpenGL in its own and says otherwise only by overriding this.
    return typeid(*this) == typeid(Window);
}

UndoManager* Window::allocateUndoManager(UIElement* pElement)
{
    return new UndoManager(pElement);
}

UIPlane* Window::allocateUIPlane(int iCollectionId)
{
    return new UIPlane(this, iCollectionId);
}

float Window::getPerspDepthLimit()
{
    return 1000.0f;
}

IBaseImage* Window::allocateImage()
{
    return nullptr;
}

AccelImage* Window::allocateAccelImage()
{
    return nullptr;
}

} // namespace VeltoUI

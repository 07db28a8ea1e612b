#pragma once
// The framework side of one native window. The host layer creates the native
// window, asks the application's window factory for a Window, feeds it ticks,
// render calls, size changes and input, and owns nothing else of it.
//
// The window owns the managers that everything drawn in it goes through (the
// texture manager, the font manager, the pool of text objects and the drawing
// cache, which owns the text cacher), its tooltip and drag-and-drop managers,
// the UIPlane that holds its element tree, and its stack of override undo
// managers (at most one per element; an element's pop takes its own). Applications and the Python module
// subclass it and override its virtual hooks.
//
// Life: constructed (no plane) -> finishPrelimInit (the plane exists, the
// initialised flag is set) -> ticked and rendered by the host's frame loop ->
// destroyed by the host when the native window goes away.
//
// Threads: ticks and renders come from the display-link thread, input and
// resizing from the main thread; the host holds the global lock around every
// call, so the window's state needs no lock of its own. The clocks are read
// under the application's clock mutex, one reading at a time.
//
// Sections of Window.cpp: construction and destruction; ticks; rendering and
// the frame-rate overlay; focus and actions; virtual defaults. WindowGL.cpp
// holds the OpenGL view, blending and lighting helpers; WindowInput.cpp keys,
// pointer input, tab navigation, cursors and closing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Animation/AnimatedValue.h"
#include "App/ICursorManager.h"
#include "App/KeyManager.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/SCachedTextObject.h"
#include "VeltoCore/MemoryCacher.h"
#include "VeltoCore/RingBuffer.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/UnitType.h"
#include "osx/CursorType.h"
#include "osx/MouseButtonType.h"
#include "osx/STouchInfo.h"

namespace VeltoUI
{

class AccelImage;
class DragDropManager;
class IBaseImage;
class DrawingCache;
class FontManager;
class RetainedFrame;
class ICursorManager;
class TextureManager;
class TooltipManager;
class UIElement;
class UIPlane;
class UndoManager;
struct SColorList;

// Why a window is closing.
enum ClosingType : int
{
    ClosingNone = 0,
    // Close this window.
    ClosingWindow = 1,
    // Quit the application.
    ClosingQuitApp = 2,
};

class Window : public IWindowBase
{
public:
    using Color = VeltoCore::TColor<float, 1>;

    // How many recent tick and draw times the rate displays keep.
    static constexpr int TickRingLimit = 240;
    static constexpr int DrawRingLimit = 120;
    // The rate displays average over at most this many samples.
    static constexpr int RateSampleCount = 30;

    // Registers the window (it gets its id: the first window of a process has
    // id 2), then makes the font manager (from the fonts collection), the
    // texture manager, the pool of text objects and the drawing cache. The
    // plane comes later, with finishPrelimInit.
    Window(int iWidth, int iHeight, bool bIsMainWindow);
    // Deletes the plane (and so the elements) first, then the drawing cache and
    // its pool, then the font and texture managers the cache used, then the
    // override undo managers; the window leaves the registry on the way.
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the plane from the UI collection (a negative id gives an empty
    // plane) through allocateUIPlane, sets the initialised flag, shows the
    // initial layer (unless null, empty or "__none__"), then calls
    // onInitialized.
    void finishPrelimInit(int iCollectionId, const char* pcsInitLayer);

    // ---- Virtual operations, in slot order -----------------------------
    // Blend modes: 0 normal (premultiplied: ONE, ONE_MINUS_SRC_ALPHA), 1
    // additive (SRC_ALPHA, ONE), 2 text (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), 3
    // discolour (as 0). Nothing when the mode is the stored one; a mode above 3
    // is stored and reaches no OpenGL call.
    void setBlendMode(BlendModeType eMode) override;
    BlendModeType getBlendMode() const override { return myBlendMode; }
    // Tells the plane, then forgets the element as focus element.
    virtual void onUiElementDeleted(UIElement* pElement);
    // One simulation step, first half. Nothing and false while the
    // application suspends ticks. The main window advances the clocks (clock 1
    // only while no pausing layer shows) and runs the queued main-thread
    // events; every window then ticks its plane with clock 2. False without a
    // plane.
    virtual bool onTimerTickBegin();
    // Second half: the plane's end-of-tick hook, the drawing cache's timer
    // (idle textures are unloaded), the deletion of the elements queued
    // during the tick, and the tick time for the rate display. Nothing while
    // ticks are suspended.
    virtual void onTimerTickEnd();
    // Stores the size, sets up the OpenGL view, tells the drawing cache,
    // marks activity (two extra draws) and places the reload box.
    virtual void onWindowSizeChanged(int iWidth, int iHeight);
    // A tab window tells its window about its tabs. Nothing here.
    virtual void onTabClosed(UIElement* pTab);
    virtual void onTabActivated(UIElement* pTab);
    // The application's own handling of a UI action: true when it took the
    // action (the plane's built-in actions then do not run). False here.
    virtual bool processActionSubclass(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty,
                                       int iValue2Property, int iValue3Property, MouseButtonType eButton);
    // The colour picker's colour was accepted. Nothing here.
    virtual void onAcceptNewColorFromPicker(const Color& rColor);
    // The list of recently used colours; null here (none).
    virtual SColorList* getRecentColors();
    // Whether the window may close now. True here.
    virtual bool getCanFinallyClose();
    // A key mapped to a UI action (meaning 9) performs it, unless blocked or
    // refused by getIsActionEnabled.
    virtual void performOneTimeKeyDownAction(KeyMeaningType eMeaning, const char* pcsAction, const char* pcsValue, bool bBlocked, bool bAlt);
    // A pen tablet's pan gesture. Nothing here.
    virtual void onTabletMousePan(VeltoCore::SVector2D& svDelta, float fAmount);
    // The user activated this window (Application::onSwitchedTo). Nothing here.
    virtual void onSwitchedTo();
    // Stores why the window is closing.
    virtual void beginClosing(ClosingType eType);
    // Acts on a pending close once getCanFinallyClose agrees: quitting the
    // application, or closing this window. Nothing without a closing type.
    // The host calls it every frame under the global lock.
    void checkForClosing();
    // Called last by finishPrelimInit. Nothing here.
    virtual void onInitialized();
    // Replaces the window's variables inside a text, in place. Nothing here.
    virtual void substituteVariables(std::string& strText);
    // 72 here.
    virtual float getCurrentDpi();
    // The unit numeric controls show values in: px here.
    virtual VeltoCore::UnitType getDisplayUnits();
    // Files dropped on the window at (x, y). Nothing here.
    virtual void onDragDropFiles(const std::vector<std::string>& vecPaths, float fX, float fY);
    // Whether touches go to the element tree. True here.
    virtual bool getPassTouchesToUI();
    // May change touches in place before they reach the tree. Nothing here.
    virtual void modifyTouches(std::vector<STouchInfo>& vecTouches);
    // Whether a key shortcut may perform the action. True here.
    virtual bool getIsActionEnabled(const char* pcsAction, const char* pcsValue);
    // Key hooks of subclasses: true consumes the key. False here.
    virtual bool onKeyUpSubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl);
    virtual bool onKeyDownBeforeUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat);
    virtual bool onKeyDownAfterUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool bRepeat);
    // Drawing hooks of subclasses, before and after the element tree. The
    // toolkit cannot see what a hook of the subclass's own draws with OpenGL:
    // a window whose class has one draws every frame in full, straight into
    // the bound framebuffer, unless getHooksDrawThroughCache() says true.
    // The hooks here draw nothing; they only note that they ran, which is
    // how a window tells that its class has no hook of its own. A hook is
    // known to be the class's own once it ran without reaching them; the
    // frame in which that is first seen is drawn as a full redraw draws it
    // all the same (see renderFrame), and each hook runs once a frame.
    virtual void renderBeforeUISubclass();
    virtual void renderAfterUISubclass();
    // True when the class's hooks draw only through the window's drawing
    // cache (addRectangle, addSprite, texts: nothing with OpenGL directly,
    // no immediate drawing): then partial redraw stays on and what the
    // hooks queue is compared with the last frame like the rest of the
    // frame. True for a window of Window itself, whose hooks draw nothing;
    // false for a derived class that does not override it.
    virtual bool getHooksDrawThroughCache() const;
    // Called by renderFrame() once the frame is complete in the bound
    // framebuffer (before the host swaps buffers). Nothing here.
    virtual void onFrameRendered();
    // A new undo manager for an element that keeps its own undo history.
    virtual UndoManager* allocateUndoManager(UIElement* pElement);
    // The plane of the window: a UIPlane built from the collection.
    virtual UIPlane* allocateUIPlane(int iCollectionId);
    // The far plane of setup3DGlView: 1000 here.
    virtual float getPerspDepthLimit();
    // The host's image types: a new CPU-side image (thumbnails delivered to
    // elements are copied into one) and a new accelerated image (elements
    // draw pictures and thumbnails through one). Null here: a window that
    // makes none drops thumbnails and pictures.
    virtual IBaseImage* allocateImage();
    virtual AccelImage* allocateAccelImage();

    // ---- Rendering -----------------------------------------------------
    // The host's draw step: the subclass's before-UI hook, the plane, the
    // tooltip, the dragged element and the drop animation, a flush, the
    // frame-rate overlay when enabled, the subclass's after-UI hook, a flush,
    // and the debugging display while debugging is on. Nothing while ticks
    // are suspended.
    void render();
    // The host's whole frame, in the current OpenGL context at the window's
    // pixel size: queued texts rendered, the orthographic transform, then
    // render(). With partial redraw on (the default), the frame is kept in
    // an offscreen framebuffer and only the rectangles whose drawing changed
    // since the last frame are drawn again, then the frame is copied into
    // the framebuffer that was bound; otherwise the bound framebuffer is
    // cleared and drawn in full. Ends with onFrameRendered().
    // While the hooks are known to be Window's (and the class does not say
    // getHooksDrawThroughCache()), a frame that may be held runs the
    // before-UI hook in the bound framebuffer, cleared, before it binds the
    // kept one; should the hook turn out to be the class's own (or draw
    // anything), the frame goes on there in full instead. The after-UI hook
    // of such a frame runs once the interface is drawn into the kept frame;
    // should it draw anything, the next frame is drawn in full.
    void renderFrame();
    // Lets the text cacher drop stale texts and render its queued ones.
    void renderToTexture();
    // Partial redraw on (true, the default) or every frame drawn in full.
    // While debugging is on, and for a window whose class has drawing hooks
    // of its own (see renderBeforeUISubclass), frames are drawn in full.
    void setIsPartialRedrawEnabled(bool bEnabled);
    bool getIsPartialRedrawEnabled() const { return myIsPartialRedrawEnabled; }
    // Whether the next frame may be drawn partially: partial redraw on,
    // debugging off, and hooks that the frame's comparison sees (the
    // window's hooks are known to be those of Window, or the class says
    // getHooksDrawThroughCache()). Until a derived class's hooks have run
    // once they are not known, and the frame is drawn in full.
    bool getMayDrawPartially() const;
    // Frames drawn by renderFrame() since the window was made, and how many
    // of them partially. With VELTOUI_FRAME_STATS set (not "0") in the
    // environment, the window writes both to the standard error when it goes:
    // "VeltoUI frame stats: <frames> frames, <partial> partial".
    long long getFramesDrawn() const { return myFramesDrawn; }
    long long getPartialFramesDrawn() const { return myPartialFramesDrawn; }
    // The kept frame, for statistics (a frame drawn in full while partial
    // redraw is on shows empty statistics); null until a frame was drawn
    // with partial redraw on.
    const RetainedFrame* getRetainedFrame() const { return myRetainedFrame.get(); }
    // Pushes a draw time and queues the DRW, SIM and FLUSHES lines at the top
    // right corner (SIM only with bWithSimulation).
    void renderFramerates(bool bWithSimulation);
    // The draw-ring intervals as rates, newest first ("60.0s, 59.9s", "-" for
    // an interval of 0 or less); at most iMaxCount + 1 entries when iMaxCount
    // is above 0. Empty with fewer than two samples.
    void getFramerateSamples(std::string& strOut, int iMaxCount) const;
    // The drop animation runs 0.5 s on clock 2 from the cursor position.
    void startDropAnim();
    // While it runs: flushes what is queued, then queues the sprite
    // "dropAnim" at the drop position, growing to 8 times its size as it
    // fades out.
    void renderDropAnim();
    bool getIsDropAnimRunning() const;

    // ---- OpenGL view helpers (act on the current context) ---------------
    void setupGlView(int iWidth, int iHeight);
    static void setup2DGlView();
    static void disableLighting();
    static void allowLighting(bool bCentered);
    static void turnOnMaxAmbient();
    static void restoreAmbient();
    // A perspective view of the window (aspect width / height computed in
    // floating point). Unless bKeepDepth, the depth buffer of the bound
    // framebuffer is cleared by the frame's first 3D view in that
    // framebuffer (a frame: one renderFrame() call, within one tick of
    // clock 0): the 3D passes after it in the same frame and framebuffer
    // share its depth.
    void setup3DGlView(bool bLighting, bool bSetProjection, bool bKeepDepth, bool bAlphaTest);
    // Records a light for this tick; the third light of a tick replaces the
    // first.
    void addFrameCustomLight(const VeltoCore::SVector2D& svPosition, float fZ, const Color& rColor, float fConstantAtt, float fLinearAtt,
                             float fQuadraticAtt);
    // Lights 1 and 2 from the records of this tick; unused ones are disabled.
    void applyLightToGLState();
    int getNumFrameCustomLights() const { return myLightCount; }

    // ---- Reloading -----------------------------------------------------
    // After the resource manager dropped its collections: every element reads
    // its definition again, the view is set up for the current size, the fonts
    // are read again, the cached texts are dropped and every texture is read
    // again from its file.
    void reloadAll();

    // ---- Focus and actions ---------------------------------------------
    // Moves the keyboard focus (null drops it). Nothing when unchanged or when
    // the current focus refuses to give it up.
    void setFocusElement(UIElement* pElement, bool bFlag);
    UIElement* getFocusElement() const { return myFocusElement; }
    // Offers the action to processActionSubclass.
    bool processAction(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty, int iValue2Property,
                       int iValue3Property, MouseButtonType eButton);

    // ---- Input (WindowInput.cpp) ---------------------------------------------
    // Keys (codes and modifier flags of the key manager). onKeyDown offers
    // the key to the before-UI hook, the focused element, the default
    // buttons (Return, Enter, Escape), the after-UI hook and the element
    // under the cursor, then fires a mapped action once per press.
    bool onKeyDown(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl);
    // Re-arms the key actions and runs the one-time release action (Tab
    // moves the focus). Always true.
    bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl);
    // Tab navigation for meaning 5; nothing for the others.
    virtual void performOneTimeKeyUpAction(KeyMeaningType eMeaning, const char* pcsAction, const char* pcsValue, bool bAlt);
    // The last key combination pressed (0: none since the last release).
    int getLastKeyCombination() const { return myLastKeyCombination; }
    // The focused element's setText; nothing without one.
    void setNewTextToActiveElement(const char* pcsText);
    // Pointer input in window pixels (the first touch is the pointer).
    virtual void onTouchDown(std::vector<STouchInfo>& vecTouches, MouseButtonType eButton);
    // False (and nothing else) when the pointer has not moved.
    virtual bool onTouchMove(std::vector<STouchInfo>& vecTouches);
    // True when an element (or a drop) took the release.
    virtual bool onTouchUp(std::vector<STouchInfo>& vecTouches);
    virtual void onCursorGlide(std::vector<STouchInfo>& vecTouches);
    virtual void onTouchLeave();
    virtual void onMouseWheel(VeltoCore::SVector2D& svPosition, float fDelta);
    // The pen's button; it counts as held for 6 clock-0 ticks after its
    // release. A new window reports it as not held.
    virtual void setIsTabletButtonDown(bool bDown);
    bool getIsTabletButtonDown() const;
    // Cursors: the window's cursor manager (owned; null: cursors are not
    // shown and pushes answer -1).
    void setCursorManager(ICursorManager* pManager);
    ICursorManager* getCursorManager() const { return myCursorManager.get(); }
    int64_t pushCursor(CursorType eType);
    void popCursor(int64_t iId);
    void restoreLastCursor();
    // The first window, by ascending id, whose plane shows the layer.
    static Window* getWindowWithLayerShown(const char* pcsLayerName);

    // ---- The native window (host layer) ----------------------------------
    // Asks the native window to close on a later pass of the event loop;
    // a second request, or a window without a native one, only logs.
    void close();
    // The native window's title (UTF-8); nothing without a native window.
    void setTitle(const char* pcsTitle);
    // Raises the native window; nothing without one. Main thread.
    void bringWindowToFront();
    // A point of the window (pixels from its top-left) in screen points;
    // the input unchanged without a native window. Main thread.
    void convertWindowCoordsToScreenCoords(const VeltoCore::SVector2D& svWindowPoint, VeltoCore::SVector2D& svScreenPoint);
    // The platform's cursor manager, which the host gives each window it
    // shows (windows made without a host show no cursors).
    static ICursorManager* allocateCursorManager();
    // Deletes a cursor manager allocateCursorManager made (null allowed). A
    // window's own manager is freed by the window; this is for managers a
    // host keeps itself.
    static void deallocateCursorManager(ICursorManager* pManager);

    // ---- Override undo managers (newest first) -------------------------
    void createAndPushOverrideUndoManager(UIElement* pElement);
    // Deletes the newest manager that this element pushed; nothing when it
    // pushed none. An element's managers also go when it is deleted.
    void destroyAndPopOverrideUndoManager(UIElement* pElement);
    // The newest one, or null.
    UndoManager* getLastOverrideUndoManager() const;

    // ---- State ---------------------------------------------------------
    long long getWindowId() const { return myWindowId; }
    // Called once by the window registry when the window registers.
    void setWindowId(long long iId) { myWindowId = iId; }
    bool getIsMainWindow() const { return myIsMainWindow; }
    bool getIsInitialized() const { return myIsInitialized; }
    float getWidth() const { return myWidth; }
    float getHeight() const { return myHeight; }
    UIPlane* getUIPlane() const { return myPlane; }
    TextureManager* getTextureManager() const { return myTextureManager.get(); }
    FontManager* getFontManager() const { return myFontManager.get(); }
    DrawingCache* getDrawingCache() const { return myDrawingCache.get(); }
    TooltipManager* getTooltipManager() const { return myTooltipManager.get(); }
    DragDropManager* getDragDropManager() const { return myDragDropManager.get(); }
    // True when the plane shows a layer or animates something.
    bool getIsShowingAnyUI() const;
    ClosingType getClosingType() const { return myClosingType; }
    // Set by the host's close request; the window then refuses to close.
    bool getIsCloseSuppressed() const { return myIsCloseSuppressed; }
    void setIsCloseSuppressed(bool bValue) { myIsCloseSuppressed = bValue; }
    // The last pointer position in window pixels; (-1, -1) before any.
    const VeltoCore::SVector2D& getCursorPos() const { return myCursorPos; }
    MouseButtonType getCurrentMouseButton() const { return myCurrentMouseButton; }
    // The touches that are down, by touch id.
    const std::map<int64_t, STouchInfo>& getTouches() const { return myTouches; }
    // The reload box of the debugging display (placed by size changes).
    const VeltoCore::SVector2D& getReloadBoxPos() const { return myReloadBoxPos; }
    const VeltoCore::SVector2D& getReloadBoxSize() const { return myReloadBoxSize; }
    // The window's scroll, which the framework itself does not read.
    void resetScroll(const VeltoCore::SVector2D& svCenter);
    void nicefyScroll();
    const VeltoCore::SVector2D& getScroll() const { return myScroll; }
    // Tick and draw times (seconds), oldest first.
    const VeltoCore::RingBuffer<double>& getTickTimes() const { return myTickTimes; }
    const VeltoCore::RingBuffer<double>& getDrawTimes() const { return myDrawTimes; }
    // A non-virtual hook: a layer of the window was shown. Nothing here.
    void onUILayerShown(const char* pcsLayerName);

    // Pushes a time onto a ring and keeps only its newest iLimit entries.
    static void pushTime(VeltoCore::RingBuffer<double>& rRing, double dTime, int iLimit);
    // The average interval the rate displays show the inverse of: over the
    // newest (at most 30) samples of a ring, the sum of their intervals
    // divided by the number of samples (by 1 with fewer than two samples, so
    // 0 then).
    static double computeAverageInterval(const VeltoCore::RingBuffer<double>& rRing);

protected:
    void initFonts();
    // The pointer state the host's input handlers keep.
    void setCursorPos(const VeltoCore::SVector2D& svPosition) { myCursorPos = svPosition; }
    std::map<int64_t, STouchInfo>& getTouchMap() { return myTouches; }
    void renderDebuggingDisplay();

private:
    // Runs the before-UI or the after-UI hook; true when it did not reach
    // the hook of Window (a hook of the class's own), which is noted for
    // good.
    bool runRenderHook(bool bAfterUI);
    // render() after the before-UI hook: the interface, the overlays, the
    // after-UI hook and the commits.
    void renderInterfaceAndAfterHook();
    struct SCustomLight
    {
        Color myColor{0.0f, 0.0f, 0.0f, 1.0f};
        float myPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float myConstantAtt = 1.0f;
        float myLinearAtt = 0.0f;
        float myQuadraticAtt = 0.0f;
    };

    float myWidth;
    float myHeight;
    VeltoCore::SVector2D myScroll;
    UIPlane* myPlane = nullptr;
    std::unique_ptr<TextureManager> myTextureManager;
    std::unique_ptr<VeltoCore::MemoryCacher<SCachedTextObject>> myTextObjectPool;
    std::unique_ptr<DrawingCache> myDrawingCache;
    std::unique_ptr<RetainedFrame> myRetainedFrame;
    bool myIsPartialRedrawEnabled = true;
    // Set by the hooks of this class when they run; runRenderHook() clears it
    // before each hook to learn whether a subclass's own hook replaced it.
    bool myHasBaseHookRun = false;
    // Whether both hooks have run once, and whether either was seen to be
    // a hook of the subclass's own (from then on, for good).
    bool myHaveHooksRun = false;
    bool myHasOwnHooks = false;
    long long myFramesDrawn = 0;
    long long myPartialFramesDrawn = 0;
    std::unique_ptr<TooltipManager> myTooltipManager;
    std::unique_ptr<DragDropManager> myDragDropManager;
    UIElement* myFocusElement = nullptr;
    MouseButtonType myCurrentMouseButton = MouseButtonLeft;
    std::map<int64_t, STouchInfo> myTouches;
    AnimatedValue myDropAnim;
    VeltoCore::SVector2D myDropPos;
    VeltoCore::RingBuffer<double> myDrawTimes;
    VeltoCore::RingBuffer<double> myTickTimes;
    // The framebuffers whose depth setup3DGlView cleared in this frame, and
    // the clock-0 tick they were cleared in: a new frame (renderFrame) or a
    // new tick starts the list again.
    std::vector<int> myDepthClearedTargets;
    long long myDepthClearTick = 0;
    long long myWindowId = 0;
    bool myIsMainWindow;
    VeltoCore::SVector2D myCursorPos{-1.0f, -1.0f};
    BlendModeType myBlendMode = BlendModeNotSet;
    bool myIsCloseSuppressed = false;
    ClosingType myClosingType = ClosingNone;
    bool myIsInitialized = false;
    int myLightIndex = 0;
    int myLightCount = 0;
    SCustomLight myLights[2];
    std::unique_ptr<FontManager> myFontManager;
    // Newest first.
    std::vector<UndoManager*> myOverrideUndoManagers;
    VeltoCore::SVector2D myReloadBoxPos;
    VeltoCore::SVector2D myReloadBoxSize;
    // Input state.
    int myLastKeyCombination = 0;
    bool myIsTabletButtonDown = false;
    // Clock 0 at the pen button's last release; none yet at first.
    long long myTabletReleaseTick = 0;
    bool myHasTabletReleaseTick = false;
    std::unique_ptr<ICursorManager> myCursorManager;
};

} // namespace VeltoUI

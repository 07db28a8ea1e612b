// The tooltip of a window: timing the pointer's rest, asking the element under
// it for its text, and drawing the faded box next to the pointer.

#include "App/TooltipManager.h"

#include <algorithm>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/UITableElement.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// Used when the settings hold no delay, and as the fallback for an unreadable one. At 60 ticks a
// second, 0.75 s is 45 ticks.
constexpr float g_fTooltipDefaultDelay = 0.75f;
// Upper bound of the delay read from the settings, in seconds.
constexpr float g_fTooltipMaxDelay = 10.0f;
// Both fades use this length, so a tooltip that hides right after appearing fades from full
// opacity.
constexpr float g_fTooltipFadeSeconds = 0.1f;

// Squared, so callers compare against squared radii and need no square root.
float tooltipDistanceSquared(const VeltoCore::SVector2D& svA, const VeltoCore::SVector2D& svB)
{
    float fDx = svA.x - svB.x;
    float fDy = svA.y - svB.y;
    return fDx * fDx + fDy * fDy;
}
} // namespace

TooltipManager::TooltipManager(Window* pWindow) : myWindow(pWindow)
{
    myFade.setNonAnimValue(0.0f);
}

// The delay is read from the settings once and cached; any negative myDelay counts as not yet
// read, so later changes to the setting are not seen.
float TooltipManager::getTooltipDelay()
{
    if(myDelay >= 0.0f)
        return myDelay;
    myDelay = g_fTooltipDefaultDelay;
    VeltoCore::TResourceItem<int, int>* pSettings = SettingsCollection::getInstance()->getSettingsItem();
    if(pSettings && pSettings->doesPropertyExist(PropertySetTooltipDelay))
    {
        // std::clamp would let NaN through, and a NaN delay never elapses.
        const VeltoCore::SNumberLimits limDelay{ 0.0, g_fTooltipMaxDelay, g_fTooltipDefaultDelay };
        myDelay = VeltoCore::CheckedNumber::readFloat(pSettings, PropertySetTooltipDelay, limDelay);
    }
    return myDelay;
}

void TooltipManager::fadeIn()
{
    myFade.changeAnimation(0.0f, 1.0f, g_fTooltipFadeSeconds, ClockUi, 0, nullptr);
}

void TooltipManager::fadeOut()
{
    myFade.changeAnimation(1.0f, 0.0f, g_fTooltipFadeSeconds, ClockUi, 0, nullptr);
}

// Disabled, the hover start follows the clock, so enabling starts the rest timer anew instead of
// showing at once.
void TooltipManager::onTimerTick(int64_t iTick)
{
    if(!myIsEnabled)
    {
        myHoverStartTick = iTick;
        return;
    }
    VeltoCore::SVector2D svPointer = myWindow->getCursorPos();
    // Both radii are in screen-scaled units: a shown tooltip survives 7 units of drift, and the
    // rest timer tolerates 1.5.
    float fLeave = VeltoCore::upToScreen(7.0f);
    float fRest = VeltoCore::upToScreen(1.5f);
    if(myIsShowing)
    {
        // Distance is measured from where the tooltip appeared, not from the previous tick's
        // pointer.
        if(tooltipDistanceSquared(svPointer, myTooltipPos) > fLeave * fLeave)
        {
            fadeOut();
            myIsShowing = false;
        }
    }
    else if(tooltipDistanceSquared(svPointer, myHoverPos) > fRest * fRest)
    {
        // Moving past the rest radius restarts the timer from the new point, so the pointer must
        // settle again.
        myHoverStartTick = iTick;
        myHoverPos = svPointer;
    }
    else
    {
        // With the default 0.75 s this is 45 ticks; the strict comparison below shows the tooltip
        // on the 46th tick after the hover start.
        int64_t iDelayTicks = static_cast<int64_t>(getTooltipDelay() * 60.0f);
        UIPlane* pPlane = myWindow->getUIPlane();
        // A hover start of 0 means no start was recorded; any active touch keeps tooltips away.
        if(pPlane && myHoverStartTick != 0 && myHoverStartTick + iDelayTicks < iTick && myWindow->getTouches().empty())
        {
            UIElement* pTop = pPlane->getTopmostShownElementAt(svPointer.x, svPointer.y, true);
            // The topmost shown element picks the branch, then its deepest child under the pointer
            // is the one asked.
            UIElement* pElement = pTop ? pPlane->getFinalChildAtCoords(svPointer.x, svPointer.y, pTop, false, true) : nullptr;
            // Over a table only a cell has something to say: the table's own
            // area around and below its rows shows no tooltip, not even the
            // table's.
            if(auto* pTable = dynamic_cast<UITableElement*>(pElement))
            {
                pElement = pTable->getFinalCellElementAt(svPointer.x, svPointer.y, true);
                // The cell lookup answers the table itself when no cell is hit.
                if(pElement == pTable)
                    pElement = nullptr;
            }
            // The text is asked into a scratch string: an element without a
            // tooltip leaves nothing behind that could be shown.
            myCandidateText.clear();
            bool bHasText = pElement && pElement->getDoHaveToolTip(svPointer);
            if(bHasText)
                pElement->getToolTip(svPointer, myCandidateText);
            // Either of these two menu layers being shown keeps a new tooltip from appearing.
            bool bMenusShown = pPlane->getIsLayerShown("uilDetailsElemRMBMenu") || pPlane->getIsLayerShown("uilNewNodeMenu");
            // An element may answer "__none__" to refuse a tooltip even though it claims to have
            // one.
            if(bHasText && myCandidateText != "__none__" && !bMenusShown)
            {
                // myText changes only on acceptance, so a fading-out box keeps its last text.
                myText = myCandidateText;
                myIsShowing = true;
                myTooltipPos = svPointer;
                fadeIn();
                // Measured once here; render sizes the box from myTextSize with the same font size
                // and wrap width.
                RenderUtils::measureText(myWindow->getDrawingCache(), myText.c_str(), TooltipFont, static_cast<int>(VeltoCore::upToScreen(6.5f)),
                                         static_cast<float>(static_cast<int>(VeltoCore::upToScreen(90.0f))), myTextSize);
            }
        }
    }
    // A read ends a finished fade.
    myFade.getValue();
}

// Draws while showing or while a fade is still running, so the fade-out stays visible. Example:
// window 800 wide, box 200, cursor x 750 gives left 650; the right edge 850 overflows, so left
// becomes 800 - 5 - 200 = 595.
void TooltipManager::render()
{
    if(!myFade.getIsAnimating() && !myIsShowing)
        return;
    DrawingCache* pCache = myWindow->getDrawingCache();
    float fOpacity = myFade.getValue();
    VeltoCore::SVector2D svCursor = myWindow->getCursorPos();
    float fWidth = myWindow->getWidth();
    float fHeight = myWindow->getHeight();
    float fGap = VeltoCore::upToScreen(10.0f);
    float fBoxWidth = myTextSize.x + VeltoCore::upToScreen(12.0f);
    float fBoxHeight = myTextSize.y + VeltoCore::upToScreen(12.0f);
    // The box goes above the pointer when the tooltip appeared within 30 units of the bottom,
    // otherwise below.
    float fTop = myTooltipPos.y > fHeight - VeltoCore::upToScreen(30.0f) ? svCursor.y - fGap - fBoxHeight : svCursor.y + fGap;
    float fLeft = svCursor.x - fBoxWidth * 0.5f;
    // Clamping happens only on overflow; right and bottom are checked after left and top, so they
    // win for a box larger than the window.
    if(fTop < 0.0f || fTop + fBoxHeight > fHeight || fLeft < 0.0f || fLeft + fBoxWidth > fWidth)
    {
        float fMargin = VeltoCore::upToScreen(5.0f);
        if(fMargin > fLeft)
            fLeft = fMargin;
        if(fLeft + fBoxWidth + fMargin > fWidth)
            fLeft = fWidth - (fMargin + fBoxWidth);
        if(fMargin > fTop)
            fTop = fMargin;
        if(fTop + fBoxHeight + fMargin > fHeight)
            fTop = fHeight - (fMargin + fBoxHeight);
    }
    VeltoCore::SVector2D svCenter(fLeft + fBoxWidth * 0.5f, fTop + fBoxHeight * 0.5f);
    int iCornerWidth = 0;
    int iCornerHeight = 0;
    // The corner size of the back image keeps its corners unscaled when the box stretches.
    myWindow->getTextureManager()->getCornerSize(TooltipBackImage, iCornerWidth, iCornerHeight);
    pCache->addScalableButton(TooltipBackImage, svCenter.x, svCenter.y, fBoxWidth, fBoxHeight, fOpacity, static_cast<float>(iCornerWidth),
                              static_cast<float>(iCornerHeight), nullptr);
    const VeltoCore::TColor<float, 1> colText(0.8f, 0.8f, 0.8f, fOpacity);
    pCache->addText(myText.c_str(), TooltipFont, static_cast<int>(VeltoCore::upToScreen(6.5f)), svCenter.x, svCenter.y, colText, HorAlignCenter,
                    VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, VeltoCore::upToScreen(90.0f), 1.0f, true, nullptr, BlendModeNormal, false);
}

// A press restarts the rest timer from the current UI clock, so no tooltip appears until the delay
// passes again.
void TooltipManager::onMouseDown()
{
    myHoverStartTick = Application::getInstance()->getClockValue(ClockUi);
    if(myIsShowing)
    {
        fadeOut();
        myIsShowing = false;
    }
}

void TooltipManager::onMouseUp()
{
    onMouseDown();
}

void TooltipManager::killTooltip()
{
    fadeOut();
    myIsShowing = false;
}

// Any change, on or off, hides a shown tooltip.
void TooltipManager::setIsEnabled(bool bEnabled)
{
    myIsEnabled = bEnabled;
    if(myIsShowing)
    {
        fadeOut();
        myIsShowing = false;
    }
}

} // namespace VeltoUI

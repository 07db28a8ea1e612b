/*
 * Draws a progress bar whose fill comes from a current value within a min-to-max range, defaulting
 * to 0..1. getFillFraction maps the value into [0,1], optionally inverted, and render passes it
 * with the back and top image names to RenderUtils::renderProgressBar. When a text property
 * exists, the progress number is formatted with that text and drawn beside the fill, its shift
 * taken from the fill length returned by the bar drawing. The direction property, read in
 * postInit, picks the bar style.
 */
#include "StandardUI/UIProgressElement.h"

#include <algorithm>
#include <cmath>

#include "App/ActivityManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Rendering/RenderUtils.h"
#include "UI/TextFormatGuard.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// Ranges narrower than this count as empty and give a fraction of 0, avoiding division by a
// near-zero range.
constexpr float g_fProgressEmptyRange = 1e-6f;
} // namespace

UIProgressElement::UIProgressElement(UIPlane* pPlane) : UIElement(pPlane)
{
    UIProgressElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIProgressElement::~UIProgressElement() = default;

UIElement* UIProgressElement::allocateSelf(UIPlane* pPlane)
{
    return new UIProgressElement(pPlane);
}

int UIProgressElement::getElemType() const
{
    return UiElemProgress;
}

void UIProgressElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myMinProgress = 0.0f;
    myMaxProgress = 1.0f;
    myProgress = 0.0f;
    myIsInverted = false;
    myScratchString.clear();
    myBackImageName.clear();
    myBarStyle = ProgressBarFromLeft;
}

void UIProgressElement::postInit()
{
    UIElement::postInit();
    if(doesPropertyExist(PropertyDirection))
        myBarStyle = VeltoCore::mapStringToType(getStringProp(PropertyDirection), g_pcsBarStyleStrings, ProgressBarFromLeft);
}

void UIProgressElement::setProgress(float fValue)
{
    myProgress = fValue;
    // Activity is reported on each call, even when the value does not change.
    ActivityManager::getInstance()->markActivity();
}

float UIProgressElement::getFillFraction() const
{
    float fFraction = 0.0f;
    const float fRange = myMaxProgress - myMinProgress;
    // Example: min 0, max 200, progress 50 gives 0.25, or 0.75 when inverted; progress 250 is
    // clamped to 1.
    if(std::fabs(fRange) > g_fProgressEmptyRange)
        fFraction = (myProgress - myMinProgress) / fRange;
    // NaN progress shows an empty bar.
    fFraction = std::isnan(fFraction) ? 0.0f : std::clamp(fFraction, 0.0f, 1.0f);
    return myIsInverted ? 1.0f - fFraction : fFraction;
}

void UIProgressElement::getProgressText(std::string& rOut)
{
    std::string strFormat;
    getTextAsString(strFormat, nullptr);
    // The text property is the format for the progress value. On failure a warning is logged once
    // per distinct format, tracked in myReportedFormat, and the raw format is shown.
    if(!TextFormatGuard::formatNumber(strFormat.c_str(), myProgress, rOut))
    {
        if(myReportedFormat != strFormat)
        {
            myReportedFormat = strFormat;
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "Progress '%s': PropertyText \"%s\" must hold at most one numeric conversion; it is shown as plain text.", getId(),
                                   strFormat.c_str());
        }
        rOut = strFormat;
    }
    if(rOut.size() > MaxTextBytes)
    {
        // Cut before a whole character, never inside one.
        size_t iCut = MaxTextBytes;
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut lands on a lead byte.
        // The character starting at that lead byte is dropped whole.
        while(iCut > 0 && (static_cast<unsigned char>(rOut[iCut]) & 0xC0) == 0x80)
            iCut--;
        rOut.resize(iCut);
    }
}

void UIProgressElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    preRender(svOrigin, fOpacity, fScale);
    const float fFraction = getFillFraction();

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    const float fDrawOpacity = fOpacity * fLocalOpacity;
    // The local offset is scaled by the incoming scale only when the element has a parent.
    if(getParent())
    {
        svLocal.x *= fScale;
        svLocal.y *= fScale;
    }
    const VeltoCore::SVector2D svCenter(svOrigin.x + svLocal.x, svOrigin.y + svLocal.y);
    myBackImageName = getStringProp(PropertySecondaryImage);
    // myScratchString first holds the top image name for the bar, then is overwritten with the
    // progress text, so the bar must be drawn before the text is built.
    getFullTopAnimName(myScratchString);
    int iFillLength = 0;
    if(DrawingCache* pCache = getDrawingCache())
        iFillLength = RenderUtils::renderProgressBar(pCache, myBackImageName.c_str(), myScratchString.c_str(), fFraction, svCenter, fDrawOpacity,
                                                     fLocalScale * fScale, myBarStyle, nullptr, false);

    if(doesPropertyExist(PropertyText))
    {
        getProgressText(myScratchString);
        // The text is shifted right of the origin by a gap plus half the fill length, both scaled.
        // Without a drawing cache the fill length stays 0, so only the gap applies.
        const float fShift = fLocalScale * fScale * (VeltoCore::upToScreen(TextGap) + static_cast<float>(iFillLength) * 0.5f);
        renderTextInternalFinal(myScratchString, VeltoCore::SVector2D(svOrigin.x + fShift, svOrigin.y), fDrawOpacity, fScale, false);
    }
    postRender(svOrigin, fOpacity, fScale);
}

} // namespace VeltoUI

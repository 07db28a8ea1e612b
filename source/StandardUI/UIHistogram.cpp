/*
 * Plots pixel-count histograms as coloured series inside a UI element, one or more series per
 * colour channel, with plot axes on top. addDataSeries drops entries outside 0 ..
 * getMaxRangeValue() and keeps each series as a heap object that the element owns until
 * clearDataSeries deletes it. A mutex guards the series list, because adding, visibility changes,
 * geometry rebuilds and rendering all walk it. Four child toggle buttons pair with channel types
 * by index: visibility flows from the buttons through handleAction and
 * syncChannelVisibilityWithUIValues, and back to them through setShowChannels.
 * compressHistogramPixelCounts rebins raw entries and smooths them with a cached tent kernel.
 */
#include "StandardUI/UIHistogram.h"

#include <algorithm>
#include <cstring>

#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "App/PropertyRegistry.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/PlotAxes.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

// Button ids of the four channel toggles; entry i pairs with g_eChannelTypes[i].
const char* const g_pcsChildNames[4] = {"defHistR", "defHistG", "defHistB", "defHistRGB"};
// The channel types are tested as bit flags against a mask in setShowChannels and
// getIsChannelShown.
const ChannelType g_eChannelTypes[4] = {ChannelRed, ChannelGreen, ChannelBlue, ChannelIntensity};

UIHistogram::UIHistogram(UIPlane* pPlane) : UIElement(pPlane)
{
    // Besides the base setup, this clears the kernel cache, so the first
    // compressHistogramPixelCounts call always generates a kernel.
    UIHistogram::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIHistogram::~UIHistogram()
{
    // Series are raw pointers owned by the element and are deleted here.
    clearDataSeries();
}

UIElement* UIHistogram::allocateSelf(UIPlane* pPlane)
{
    return new UIHistogram(pPlane);
}

void UIHistogram::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    // A null kernel forces compressHistogramPixelCounts to build a new one on its next call.
    myKernel.reset();
    myKernelSize = 0;
    myKernelGeneratedSize = 0;
}

void UIHistogram::onDeallocated()
{
    UIElement::onDeallocated();
    clearDataSeries();
    // clearDataSeries takes and releases the lock itself, so the lock is taken here only
    // afterwards, to reset the kernel.
    VeltoCore::Mutex::Guard guard(myLock);
    myKernel.reset();
    myKernelSize = 0;
    myKernelGeneratedSize = 0;
}

int UIHistogram::getElemType() const
{
    return UiElemHistogram;
}

float UIHistogram::getMaxRangeValue() const
{
    // Valid values are 0 .. 255, so one bin per value means 256 bins.
    return 255.0f;
}

void UIHistogram::updateOwnData(SUpdateInfo& /*rInfo*/)
{
}

// --- Series -----------------------------------------------------------------------------

void UIHistogram::addDataSeries(const std::vector<SRawHistogramDataEntry>& vecEntries, const VeltoCore::TColor<float, 1>* pColor,
                                ChannelType eChannel)
{
    auto* pSeries = new SHistSDataSeries();
    // With no colour given, the series is opaque white.
    pSeries->myColor = pColor ? *pColor : VeltoCore::TColor<float, 1>(1.0f, 1.0f, 1.0f, 1.0f);
    pSeries->myChannel = eChannel;
    int iMax = static_cast<int>(getMaxRangeValue());
    int iSkipped = 0;
    int iFirstSkipped = 0;
    pSeries->myEntries.reserve(vecEntries.size());
    for(const SRawHistogramDataEntry& rEntry : vecEntries)
    {
        // Out-of-range entries are counted, and only the first one's value is kept for the
        // warning; for values 300 and -1 the log says 2 entries, the first 300.
        if(rEntry.myValue >= 0 && rEntry.myValue <= iMax)
            pSeries->myEntries.push_back(rEntry);
        else if(iSkipped++ == 0)
            iFirstSkipped = rEntry.myValue;
    }
    if(iSkipped > 0)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "Histogram \"%s\": %d entries of the series for channel %d lie outside 0 .. %d (the first has the value "
                               "%d); they are left out.",
                               getId(), iSkipped, static_cast<int>(eChannel), iMax, iFirstSkipped);
    // The outline uses the series colour at 0.65 alpha with no fading.
    PathTrail& rOutline = pSeries->myOutline;
    rOutline.setThickness(VeltoCore::upToScreen(0.51f));
    rOutline.setColor(pSeries->myColor.r, pSeries->myColor.g, pSeries->myColor.b, 0.65f);
    rOutline.setConstOpacity(1.0f);
    rOutline.setFadeSpeed(0.0f);
    // The series is built without the lock because nothing else can see it yet; only the push onto
    // the shared list is guarded.
    VeltoCore::Mutex::Guard guard(myLock);
    mySeries.push_back(pSeries);
}

void UIHistogram::clearDataSeries()
{
    VeltoCore::Mutex::Guard guard(myLock);
    // Pointers handed out earlier are invalid after this.
    for(SHistSDataSeries* pSeries : mySeries)
        delete pSeries;
    mySeries.clear();
}

int UIHistogram::getNumDataSeries()
{
    VeltoCore::Mutex::Guard guard(myLock);
    return static_cast<int>(mySeries.size());
}

void UIHistogram::recomputeDataSeriesGeometry()
{
    VeltoCore::TRect2D<float> rcGlobal;
    // The rectangle is read before the lock is taken, so the lock is not held during the element
    // query.
    getGlobalRectangle(rcGlobal);
    VeltoCore::Mutex::Guard guard(myLock);
    for(SHistSDataSeries* pSeries : mySeries)
        pSeries->recomputeGeometry(this, rcGlobal);
}

// --- Visibility -------------------------------------------------------------------------

void UIHistogram::setShowChannels(int iMask)
{
    {
        VeltoCore::Mutex::Guard guard(myLock);
        for(SHistSDataSeries* pSeries : mySeries)
            pSeries->myIsShown = (iMask & pSeries->myChannel) != 0;
    }
    // The buttons are set outside the lock: they may call back into us.
    for(int i = 0; i < 4; i++)
        if(auto* pButton = dynamic_cast<UIButtonElement*>(getChildById(g_pcsChildNames[i], false, false)))
            pButton->setIsPushed((iMask & g_eChannelTypes[i]) != 0, true);
}

void UIHistogram::setShowForSingleChannel(ChannelType eChannel, bool bShow)
{
    // Every series of that channel changes, not only the first.
    VeltoCore::Mutex::Guard guard(myLock);
    for(SHistSDataSeries* pSeries : mySeries)
        if(pSeries->myChannel == eChannel)
            pSeries->myIsShown = bShow;
}

// Returns the state of the first series whose channel is in the mask, or false if none matches.
// With several channels in the mask, later series are not consulted.
bool UIHistogram::getIsChannelShown(int iMask)
{
    VeltoCore::Mutex::Guard guard(myLock);
    for(SHistSDataSeries* pSeries : mySeries)
        if((iMask & pSeries->myChannel) != 0)
            return pSeries->myIsShown;
    return false;
}

void UIHistogram::syncChannelVisibilityWithUIValues()
{
    // A missing button leaves its channel's visibility unchanged.
    for(int i = 0; i < 4; i++)
        if(auto* pButton = dynamic_cast<UIButtonElement*>(getChildById(g_pcsChildNames[i], false, false)))
            setShowForSingleChannel(g_eChannelTypes[i], pButton->getIsPushed());
}

bool UIHistogram::handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* /*pData*/)
{
    // Other actions return false so they can be handled elsewhere.
    if(strAction != "toggleHistogramChannel")
        return false;
    // The channel comes from the button's action value. The action counts as handled even when the
    // source is not a button.
    if(auto* pButton = dynamic_cast<UIButtonElement*>(pSource))
        setShowForSingleChannel(mapStringToChannelType(pButton->getStringProp(PropertyActionValue)), pButton->getIsPushed());
    return true;
}

// --- Binning ----------------------------------------------------------------------------

int UIHistogram::generateLineTentKernel(int iSize, VeltoCore::TLossyDynamicArray<float>& rKernel)
{
    // The size is forced to be odd and at least 3, so the kernel has a centre: a size of 4 becomes
    // 5, and a size of 0 becomes 3.
    int iUsed = std::max(iSize, 3);
    if(iUsed % 2 == 0)
        iUsed++;
    float* pValues = rKernel.ensureSize(iUsed);
    int iHalf = iUsed / 2;
    float fSum = 0.0f;
    for(int i = 0; i < iUsed; i++)
    {
        // Tent weights: for 5 taps (iHalf 2) they are 1,2,3,2,1, with a sum of 9.
        pValues[i] = static_cast<float>(iHalf + 1 - std::abs(i - iHalf));
        fSum += pValues[i];
    }
    // Normalising makes the weights sum to 1, so smoothing keeps the total count away from the
    // edges.
    for(int i = 0; i < iUsed; i++)
        pValues[i] /= fSum;
    // Returns the size actually generated, which can differ from the size requested.
    return iUsed;
}

float UIHistogram::compressHistogramPixelCounts(const std::vector<SRawHistogramDataEntry>& vecEntries, int iTargetBins,
                                                std::vector<int>& rCounts)
{
    int iRange = static_cast<int>(getMaxRangeValue());
    // A target of zero or less means one bin per value.
    int iBins = iTargetBins > 0 ? iTargetBins : iRange + 1;
    int iBucket = 1;
    if(iBins < iRange)
    {
        // Example: with range 255 and a target of 100, the bucket is 255/100+1 = 3 and the bin
        // count is 255/3+1 = 86, so the result can be fewer bins than the target.
        iBucket = std::max(iRange / iBins + 1, 1);
        iBins = static_cast<int>(static_cast<float>(iRange) / static_cast<float>(iBucket) + 1.0f);
    }
    else
        // Every value has its own bin and none lies right of the plot.
        iBins = iRange + 1;
    // Every bin starts at zero before the entries are added.
    rCounts.assign(static_cast<size_t>(iBins), 0);
    for(const SRawHistogramDataEntry& rEntry : vecEntries)
    {
        if(rEntry.myValue < 0 || rEntry.myValue > iRange)
            continue;
        int iBin = rEntry.myValue / iBucket;
        if(iBin < iBins)
            rCounts[static_cast<size_t>(iBin)] += rEntry.myCount;
    }

    // The kernel is about 3% of the bins: 256 bins give 7 taps, while 86 bins ask for 2, which is
    // generated as 3.
    int iKernelSize = static_cast<int>(static_cast<float>(iBins) * 0.03f);
    // myKernelSize holds the requested size and myKernelGeneratedSize the real one; a new kernel
    // is generated only when the requested size changes.
    if(!myKernel || iKernelSize != myKernelSize)
    {
        if(!myKernel)
            myKernel = std::make_unique<VeltoCore::TLossyDynamicArray<float>>();
        myKernelGeneratedSize = generateLineTentKernel(iKernelSize, *myKernel);
        myKernelSize = iKernelSize;
    }
    // Summed over the kernel as generated, centred on the bin.
    const float* pKernel = myKernel->getArray();
    int iHalf = myKernelGeneratedSize / 2;
    // Smoothing reads the unsmoothed copy while it writes into rCounts, so earlier results do not
    // feed later bins.
    mySmoothScratch = rCounts;
    for(int i = 0; i < iBins; i++)
    {
        float fSum = 0.0f;
        for(int m = 0; m < myKernelGeneratedSize; m++)
        {
            int iSource = i - iHalf + m;
            // Taps that fall outside the bins add nothing, so the end bins are summed over less
            // weight.
            if(iSource >= 0 && iSource < iBins)
                fSum += static_cast<float>(mySmoothScratch[static_cast<size_t>(iSource)]) * pKernel[m];
        }
        // Each smoothed count is truncated to an int.
        rCounts[static_cast<size_t>(i)] = static_cast<int>(fSum);
    }
    // The bucket width lets callers map a bin index back to a value range.
    return static_cast<float>(iBucket);
}

// --- Drawing ----------------------------------------------------------------------------

void UIHistogram::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    Window* pWindow = getParentWindow();
    // Without a window or cache, only the base rendering runs.
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    if(pCache)
    {
        VeltoCore::TRect2D<float> rcGlobal;
        getGlobalRectangle(rcGlobal);
        {
            VeltoCore::Mutex::Guard guard(myLock);
            for(SHistSDataSeries* pSeries : mySeries)
            {
                if(!pSeries->myIsShown)
                    continue;
                int iCount = 0;
                // Geometry is requested on every frame; a series with none is skipped.
                SVertexInfo* pGeometry = pSeries->getGeometry(this, rcGlobal, iCount);
                if(!pGeometry || iCount <= 0)
                    continue;
                pCache->addCustomObject2D(pGeometry, iCount);
                // The outline is added after the fill, so it lies on top of it.
                pCache->addPathTrail(&pSeries->myOutline, VeltoCore::SVector2D(0, 0), fOpacity, fScale, nullptr, false);
            }
        }
        // Axes are drawn after the series and outside the lock.
        drawPlotAxes(pCache, rcGlobal);
    }
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

} // namespace VeltoUI

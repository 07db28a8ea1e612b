#pragma once
// The histogram (element type "histogram"): value counts of one or more
// channels over 0 .. getMaxRangeValue, each drawn in its colour as a
// smoothed filled area with an outline, scaled to the largest bin. The host
// adds and clears series from any thread: every operation that touches the
// series takes the histogram's lock, and the bin scratch belongs to each
// histogram, so two histograms build their geometry independently.
//
// Binning: about one bin per two pixels of plot width; the bucket width d
// is chosen so that every value 0 .. R has a bin, and a request of R bins
// or more gives exactly R + 1 bins of width 1. Values outside 0 .. R are
// skipped (logged once when the series is added). The bins are smoothed
// with a tent kernel about 3% of the bin count wide (at least 3, odd).
//
// The child toggle buttons "defHistR", "defHistG", "defHistB" and
// "defHistRGB" fire "toggleHistogramChannel" with the channel's name as
// their action value; they show or hide the series of that channel.

#include <vector>

#include "Basic/ChannelType.h"
#include "StandardUI/SHistSDataSeries.h"
#include "StandardUI/SRawHistogramDataEntry.h"
#include "UI/UIElement.h"
#include "VeltoCore/Mutex.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TLossyDynamicArray.h"

namespace VeltoUI
{

// The toggle buttons' ids and their channels, in matching order.
extern const char* const g_pcsChildNames[4];
extern const ChannelType g_eChannelTypes[4];

class UIHistogram : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIHistogram)
    UIHistogram() = default;
    explicit UIHistogram(UIPlane* pPlane);
    ~UIHistogram() override;

    // The constructor the allocator registers for "histogram".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void onDeallocated() override;
    int getElemType() const override;
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void updateOwnData(SUpdateInfo& rInfo) override;

    // The largest value a series may hold (255).
    virtual float getMaxRangeValue() const;

    // Appends a series (white for a null colour); entries outside
    // 0 .. getMaxRangeValue are dropped with one log line.
    void addDataSeries(const std::vector<SRawHistogramDataEntry>& vecEntries, const VeltoCore::TColor<float, 1>* pColor,
                       ChannelType eChannel);
    void clearDataSeries();
    // Rebuilds every series' geometry for the current global rectangle.
    void recomputeDataSeriesGeometry();
    // Shows exactly the series whose channel has a bit in the mask and sets
    // the toggle buttons to match.
    void setShowChannels(int iMask);
    void setShowForSingleChannel(ChannelType eChannel, bool bShow);
    // The shown flag of the first series whose channel has a bit in the
    // mask; false when there is none.
    bool getIsChannelShown(int iMask);
    // Each toggle button that exists shows or hides its channel.
    void syncChannelVisibilityWithUIValues();
    int getNumDataSeries();

    // Bins the entries into about iTargetBins bins (256 for 0 or less),
    // smoothed; returns the bucket width. Values without a bin are skipped.
    float compressHistogramPixelCounts(const std::vector<SRawHistogramDataEntry>& vecEntries, int iTargetBins,
                                       std::vector<int>& rCounts);
    // A normalised tent of max(n, 3) values, made odd; returns that size.
    static int generateLineTentKernel(int iSize, VeltoCore::TLossyDynamicArray<float>& rKernel);

    // The bin counts scratch of geometry builds (under the lock).
    std::vector<int>& getBinScratch() { return myBinScratch; }

private:
    std::vector<SHistSDataSeries*> mySeries;
    VeltoCore::Mutex myLock;
    std::unique_ptr<VeltoCore::TLossyDynamicArray<float>> myKernel;
    // The size last asked for and the size generated for it.
    int myKernelSize = 0;
    int myKernelGeneratedSize = 0;
    std::vector<int> myBinScratch;
    std::vector<int> mySmoothScratch;
};

} // namespace VeltoUI

/*
 * Builds the Graphs page's histogram from the example's own pictures. setUp decodes each picture,
 * and countPixels adds its visible pixels, un-premultiplied, to four 256-bin counts for red,
 * green, blue and luma. toEntries turns each count into a list of entries, and the histogram gets
 * one series per channel, with only red, green and blue shown at first.
 */
#include "ExampleGraphsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Platform/ImageDecoder.h"
#include "Platform/SImageRGBA.h"
#include "StandardUI/UIHistogram.h"
#include "UI/UIPlane.h"
#include "VeltoCore/AppPaths.h"

namespace VeltoExample
{

// Adds to the counts without clearing them, so the caller starts them at zero and several pictures
// add up.
void ExampleGraphsPage::countPixels(const Platform::SImageRGBA& rImage, Counts& rCounts)
{
    for(int iY = 0; iY < rImage.myHeight; iY++)
        for(int iX = 0; iX < rImage.myWidth; iX++)
        {
            // Red is the highest byte and alpha the lowest, so shifts of 24, 16 and 8 pick out
            // red, green and blue.
            const uint32_t iPixel = rImage.getPixel(iX, iY);
            const int iAlpha = static_cast<int>(iPixel & 0xFF);
            if(iAlpha == 0)
                continue;
            // Decoded pictures are premultiplied: back to the stored colour.
            int aiValues[3];
            for(int i = 0; i < 3; i++)
            {
                const int iPremultiplied = static_cast<int>((iPixel >> (24 - 8 * i)) & 0xFF);
                // Rounded division: premultiplied 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                // The min caps any result above 255.
                aiValues[i] = std::min(255, (iPremultiplied * 255 + iAlpha / 2) / iAlpha);
                rCounts[i][aiValues[i]]++;
            }
            // Rec. 601 weights: pure red (255, 0, 0) gives 76.2, which rounds to bin 76.
            const double dLuma = 0.299 * aiValues[0] + 0.587 * aiValues[1] + 0.114 * aiValues[2];
            rCounts[3][std::clamp(static_cast<int>(std::lround(dLuma)), 0, 255)]++;
        }
}

std::vector<VeltoUI::SRawHistogramDataEntry> ExampleGraphsPage::toEntries(const std::array<int, 256>& rCounts)
{
    std::vector<VeltoUI::SRawHistogramDataEntry> vecEntries;
    // Empty bins are left out, and the entries come out in rising value order.
    for(int iValue = 0; iValue < 256; iValue++)
        if(rCounts[iValue] > 0)
            vecEntries.push_back({iValue, rCounts[iValue]});
    return vecEntries;
}

void ExampleGraphsPage::setUp(VeltoUI::UIPlane& rPlane)
{
    auto* pHistogram = dynamic_cast<VeltoUI::UIHistogram*>(rPlane.getElementByIdInternal(HistogramId, true, false));
    if(!pHistogram)
        return;
    // The braces zero all four arrays of counts.
    Counts counts{};
    for(const char* pcsPicture : Pictures)
    {
        const std::string strPath = VeltoCore::AppPaths::resolvePath(std::string("graphics/") + pcsPicture + ".png", VeltoCore::FileSourceAppData);
        Platform::SImageRGBA image;
        // A picture that fails to decode is skipped and adds nothing.
        if(Platform::ImageDecoder::decodeFile(strPath.c_str(), image))
            countPixels(image, counts);
    }
    using Colour = VeltoCore::TColor<float, 1>;
    const Colour acColours[4] = {Colour(0.94f, 0.27f, 0.27f, 1.0f), Colour(0.13f, 0.77f, 0.37f, 1.0f), Colour(0.23f, 0.51f, 0.96f, 1.0f),
                                 Colour(0.8f, 0.84f, 0.88f, 1.0f)};
    const VeltoUI::ChannelType aeChannels[4] = {VeltoUI::ChannelRed, VeltoUI::ChannelGreen, VeltoUI::ChannelBlue, VeltoUI::ChannelIntensity};
    pHistogram->clearDataSeries();
    // The series order follows the index in Counts: red, green, blue, then luma.
    for(int i = 0; i < 4; i++)
        pHistogram->addDataSeries(toEntries(counts[i]), &acColours[i], aeChannels[i]);
    // The luma series is added but starts hidden.
    pHistogram->setShowChannels(VeltoUI::ChannelRed | VeltoUI::ChannelGreen | VeltoUI::ChannelBlue);
}

} // namespace VeltoExample

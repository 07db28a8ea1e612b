/*
 * Renders thumbnails on worker threads. allocateRenderInfo hands out a job, and the job's start
 * asks the provider for a new thread that runs process; render paints a shaded disc into a new
 * ExampleImage. The provider keeps the threads it starts and joins those it holds when it is
 * destroyed.
 */
#include "ExampleThumbnails.h"

#include "ExampleImages.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace VeltoExample
{

namespace
{

class ExampleThumbnailJob : public VeltoUI::ThumbnailRenderInfo
{
public:
    // Assumes that the provider passed in is an ExampleThumbnailProvider.
    void start(VeltoUI::IThumbnailProvider* pProvider) override { static_cast<ExampleThumbnailProvider*>(pProvider)->startThread(this); }

    VeltoUI::IBaseImage* render() override
    {
        int iWidth = static_cast<int>(mySize.x);
        int iHeight = static_cast<int>(mySize.y);
        auto* pImage = new ExampleImage(iWidth, iHeight);
        uint32_t iColor = ExampleThumbnailProvider::colorFor(myTargetId);
        // The disc fits the smaller side: a 64×40 image gets radius 20, and pixels farther than
        // that from the centre are left untouched.
        float fRadius = std::min(iWidth, iHeight) * 0.5f;
        for(int y = 0; y < iHeight; y++)
        {
            unsigned char* pRow = pImage->row(y);
            for(int x = 0; x < iWidth; x++)
            {
                float fDx = x + 0.5f - iWidth * 0.5f;
                float fDy = y + 0.5f - iHeight * 0.5f;
                float fDistance = std::sqrt(fDx * fDx + fDy * fDy) / fRadius;
                if(fDistance > 1.0f)
                    continue;
                // Brightest in the middle, half as bright at the rim; opaque.
                float fShade = 1.0f - 0.5f * fDistance;
                // Bytes go R, G, B, A. For colorFor(1), which is 0x41B3F2, a rim pixel's red is
                // 0x41 × 0.5, truncated to 32.
                pRow[x * 4 + 0] = static_cast<unsigned char>(((iColor >> 16) & 0xff) * fShade);
                pRow[x * 4 + 1] = static_cast<unsigned char>(((iColor >> 8) & 0xff) * fShade);
                pRow[x * 4 + 2] = static_cast<unsigned char>((iColor & 0xff) * fShade);
                pRow[x * 4 + 3] = 255;
            }
        }
        return pImage;
    }
};

} // namespace

ExampleThumbnailProvider::~ExampleThumbnailProvider()
{
    // Swapping the threads out under the lock and joining them outside it keeps the mutex free
    // while the threads finish.
    std::vector<std::thread> vecThreads;
    {
        std::lock_guard<std::mutex> guard(myThreadsMutex);
        vecThreads.swap(myThreads);
    }
    for(std::thread& rThread : vecThreads)
        rThread.join();
}

VeltoUI::ThumbnailRenderInfo* ExampleThumbnailProvider::allocateRenderInfo()
{
    return new ExampleThumbnailJob();
}

void ExampleThumbnailProvider::startThread(VeltoUI::ThumbnailRenderInfo* pJob)
{
    std::lock_guard<std::mutex> guard(myThreadsMutex);
    myThreads.emplace_back([this, pJob]() { pJob->process(this); });
}

void ExampleThumbnailProvider::waitForJobs()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

uint32_t ExampleThumbnailProvider::colorFor(int iTargetId)
{
    static const uint32_t s_aColors[] = { 0xF2A541, 0x41B3F2, 0x7BD88F };
    // The unsigned cast keeps negative ids in range: −1 becomes 4294967295, which leaves remainder
    // 0 and picks 0xF2A541.
    return s_aColors[static_cast<unsigned>(iTargetId) % 3];
}

} // namespace VeltoExample

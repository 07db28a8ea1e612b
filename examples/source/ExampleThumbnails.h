#pragma once
// The example's thumbnail provider: each job renders its picture on a
// thread of its own (a disc shaded from its centre, in the colour the
// target id picks) and the framework delivers it to the element that asked
// for it. The provider joins its threads when it goes.

#include "Rendering/IThumbnailProvider.h"

#include <mutex>
#include <thread>
#include <vector>

namespace VeltoExample
{

class ExampleThumbnailProvider : public VeltoUI::IThumbnailProvider
{
public:
    ~ExampleThumbnailProvider() override;

    int getNumThumbnails() override { return 1; }
    VeltoUI::ThumbnailRenderInfo* allocateRenderInfo() override;
    void onThumbnailRendered(int, const char*, const VeltoCore::SVector2D&, const VeltoUI::IBaseImage*) override { }
    void waitForJobs() override;

    // Runs a job on a new thread (called by the job's start).
    void startThread(VeltoUI::ThumbnailRenderInfo* pJob);

    // The disc's colour at its centre for a target id (0xRRGGBB).
    static uint32_t colorFor(int iTargetId);

private:
    std::mutex myThreadsMutex;
    std::vector<std::thread> myThreads;
};

} // namespace VeltoExample

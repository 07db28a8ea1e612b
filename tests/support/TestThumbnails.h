#pragma once
// A thread-based thumbnail provider for tests: each job runs on a thread of
// its own, renders a TestImage of one colour at its size once the provider
// lets jobs go, and records on which thread each job was started. Free of
// GoogleTest.

#include "Rendering/IThumbnailProvider.h"
#include "support/TestImages.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace VeltoTest
{

class TestThumbnailProvider;

class TestThumbnailJob : public VeltoUI::ThumbnailRenderInfo
{
public:
    explicit TestThumbnailJob(TestThumbnailProvider* pOwner) : myOwner(pOwner) {}
    void start(VeltoUI::IThumbnailProvider* pProvider) override;
    VeltoUI::IBaseImage* render() override;

private:
    TestThumbnailProvider* myOwner;
};

class TestThumbnailProvider : public VeltoUI::IThumbnailProvider
{
public:
    ~TestThumbnailProvider() override { joinAll(); }

    int getNumThumbnails() override { return 100; }
    VeltoUI::ThumbnailRenderInfo* allocateRenderInfo() override { return new TestThumbnailJob(this); }
    void onThumbnailRendered(int iTargetId, const char*, const VeltoCore::SVector2D&, const VeltoUI::IBaseImage*) override
    {
        std::lock_guard<std::mutex> guard(myRecordMutex);
        myRendered.push_back(iTargetId);
    }
    void waitForJobs() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

    // Jobs wait before rendering until this is set.
    std::atomic<bool> myRelease{true};
    // The colour rendered (0xRRGGBBAA); an empty image when 0.
    std::atomic<uint32_t> myColor{0xff0000ff};
    std::atomic<int> myRenderingCount{0};

    // Target ids in the order they were started, with the starting thread.
    std::vector<std::pair<int, std::thread::id>> startedJobs()
    {
        std::lock_guard<std::mutex> guard(myRecordMutex);
        return myStarted;
    }
    std::vector<int> renderedJobs()
    {
        std::lock_guard<std::mutex> guard(myRecordMutex);
        return myRendered;
    }
    void recordStart(int iTargetId, std::thread&& thread)
    {
        std::lock_guard<std::mutex> guard(myRecordMutex);
        myStarted.emplace_back(iTargetId, std::this_thread::get_id());
        myThreads.push_back(std::move(thread));
    }
    // Waits (up to 5 s) until nothing runs or waits.
    bool waitUntilIdle()
    {
        for(int i = 0; i < 5000 && getIsRenderingAnything(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !getIsRenderingAnything();
    }
    void joinAll()
    {
        std::vector<std::thread> vecThreads;
        {
            std::lock_guard<std::mutex> guard(myRecordMutex);
            vecThreads.swap(myThreads);
        }
        for(std::thread& rThread : vecThreads)
            rThread.join();
    }

private:
    std::mutex myRecordMutex;
    std::vector<std::pair<int, std::thread::id>> myStarted;
    std::vector<int> myRendered;
    std::vector<std::thread> myThreads;
};

inline void TestThumbnailJob::start(VeltoUI::IThumbnailProvider* pProvider)
{
    // The provider's mutex is held: the thread only begins the job.
    myOwner->recordStart(myTargetId, std::thread([this, pProvider]() { process(pProvider); }));
}

inline VeltoUI::IBaseImage* TestThumbnailJob::render()
{
    myOwner->myRenderingCount++;
    while(!myOwner->myRelease.load() && !getIsCancelled())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    myOwner->myRenderingCount--;
    uint32_t iColor = myOwner->myColor.load();
    if(iColor == 0)
        return new TestImage();
    return new TestImage(static_cast<int>(mySize.x), static_cast<int>(mySize.y), iColor);
}

} // namespace VeltoTest

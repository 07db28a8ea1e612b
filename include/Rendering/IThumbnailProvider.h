#pragma once
// The framework's side of threaded thumbnail rendering: a queue of jobs,
// each rendered by the host on a thread of its own and delivered to the
// element that asked for it. Thumbnail grids and image dropdowns queue,
// reorder and cancel jobs; the host subclasses the provider and
// ThumbnailRenderInfo for the rendering and the threads.
//
// With the default getAllowStartingNextJob one job runs at a time: queuing
// starts a job when none runs, and each finishing job starts the next (on
// its own thread).
//
// Threads: queuing, reordering and cancelling come from UI code (main or
// frame-loop thread, under the global lock); process, cleanup and the start
// of following jobs run on the host's job threads. The mutex guards the
// pending list, the running map and the cancelled flags it sets.
// ThumbnailRenderInfo::start and waitForJobs are called with it held.
//
// Dispose of a provider that may have jobs with deleteSelf (the destructor
// does not delete jobs).

#include "Basic/GlobalIdGeneratorInternal.h"
#include "Rendering/ThumbnailRenderInfo.h"

#include "VeltoCore/Mutex.h"
#include "VeltoCore/SVector2D.h"

#include <list>
#include <map>

namespace VeltoUI
{

class AccelImage;
class IBaseImage;
class UIElement;

class IThumbnailProvider : public GlobalIdGeneratorInternal<ThumbnailRenderInfo>
{
public:
    IThumbnailProvider() = default;
    ~IThumbnailProvider() override = default;
    IThumbnailProvider(const IThumbnailProvider&) = delete;
    IThumbnailProvider& operator=(const IThumbnailProvider&) = delete;

    virtual int getNumThumbnails() = 0;
    virtual void* getTargetData(int /*iTargetId*/) { return nullptr; }
    virtual float getThumbnailPadding() { return -1.0f; }
    virtual ThumbnailRenderInfo* allocateRenderInfo() = 0;
    // A job finished rendering (the image may be null); called on the job's
    // thread without the mutex. The image stays the job's.
    virtual void onThumbnailRendered(int iTargetId, const char* pcsName, const VeltoCore::SVector2D& svSize, const IBaseImage* pImage) = 0;
    virtual bool getAllowStartingNextJob() const { return true; }
    virtual void onJobStarted() { }
    virtual void onJobFinished() { }
    // Called with the mutex held while running jobs remain: must return
    // after a short wait (a finishing job needs the mutex for its cleanup,
    // and the mutex is released only between calls).
    virtual void waitForJobs() = 0;
    // Renders one thumbnail at once; null here (image dropdowns call it).
    virtual AccelImage* renderThumbnailNow(const char* /*pcsName*/, const VeltoCore::SVector2D* /*pSize*/) { return nullptr; }

    // Queues a job for the receptor (its id and its window's id are kept),
    // before all waiting jobs with bToFront; starts it when nothing runs.
    // Nothing for a null receptor or one without a window.
    void queueThreadedThumbnail(int iTargetId, const VeltoCore::SVector2D& svSize, UIElement* pReceptor, const char* pcsName, bool bToFront);
    // Starts the front waiting job; called with the mutex held.
    void startNextJob();
    // A finishing job leaves the running jobs; the next may start.
    void cleanup(ThumbnailRenderInfo* pJob);
    // Deletes every waiting job and cancels the running ones.
    void cancelAllJobs();
    // cancelAllJobs, then waits until no job runs.
    void cancelAllJobsAndWait();
    // cancelAllJobsAndWait, then deletes the provider.
    void deleteSelf();

    bool getIsRenderingAnything();
    // These see waiting jobs only. A job matches (target id, name) when its
    // target id is equal and, when a name is given, its name is exactly
    // equal.
    bool getIsQueued(int iTargetId, const char* pcsName);
    bool moveToFront(int iTargetId, const char* pcsName);
    bool removeFromQueue(int iTargetId, const char* pcsName);
    void removeAllThumbnailsFor(const char* pcsName);

    int getNumPending();
    int getNumRunning();

protected:
    std::map<long long, ThumbnailRenderInfo*> myRunning;
    std::list<ThumbnailRenderInfo*> myPending;
    VeltoCore::Mutex myMutex;

private:
    static bool matches(const ThumbnailRenderInfo* pJob, int iTargetId, const char* pcsName);
};

} // namespace VeltoUI

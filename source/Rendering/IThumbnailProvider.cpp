// Thumbnail jobs: queuing, starting, running on host threads, delivery to
// the receiving element, cancelling and reordering.
//
// Sections: queue; running a job; cancelling; reordering.

#include "Rendering/IThumbnailProvider.h"

#include "App/Application.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Rendering/IBaseImage.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace VeltoUI
{

// --- Queue ------------------------------------------------------------------------------------------

void IThumbnailProvider::queueThreadedThumbnail(int iTargetId, const VeltoCore::SVector2D& svSize, UIElement* pReceptor, const char* pcsName,
                                                bool bToFront)
{
    // Nothing is queued without a receptor that sits in a window, because the job records that
    // window's id to find the element again when rendering ends.
    if(!pReceptor || !pReceptor->getParentWindow())
        return;
    VeltoCore::Mutex::Guard guard(myMutex);
    ThumbnailRenderInfo* pJob = allocateRenderInfo();
    // If allocateRenderInfo yields no job, the request is dropped without notice.
    if(!pJob)
        return;
    pJob->myReceptorId = pReceptor->getId();
    pJob->myWindowId = pReceptor->getParentWindow()->getWindowId();
    pJob->myJobId = generateNewId();
    pJob->mySize = svSize;
    pJob->myTargetId = iTargetId;
    if(pcsName)
        pJob->myName = pcsName;
    // A front job goes ahead of every pending one, so it is the next to start.
    if(bToFront)
        myPending.push_front(pJob);
    else
        myPending.push_back(pJob);
    // A job starts from here only when none is running. Otherwise each cleanup starts the next, so
    // queued jobs follow one another.
    if(myRunning.empty() && getAllowStartingNextJob())
        startNextJob();
}

// Both callers shown hold myMutex. The job is entered in myRunning under its id before it starts,
// so its cleanup can find and erase it.
void IThumbnailProvider::startNextJob()
{
    if(myPending.empty())
        return;
    ThumbnailRenderInfo* pJob = myPending.front();
    myPending.pop_front();
    onJobStarted();
    myRunning[pJob->myJobId] = pJob;
    pJob->start(this);
}

// The job calls this from process when it ends, cancelled or not. A null job still counts as
// finished and may start the next pending job.
void IThumbnailProvider::cleanup(ThumbnailRenderInfo* pJob)
{
    VeltoCore::Mutex::Guard guard(myMutex);
    if(pJob)
        myRunning.erase(pJob->myJobId);
    onJobFinished();
    if(getAllowStartingNextJob())
        startNextJob();
}

bool IThumbnailProvider::getIsRenderingAnything()
{
    VeltoCore::Mutex::Guard guard(myMutex);
    return !myRunning.empty() || !myPending.empty();
}

int IThumbnailProvider::getNumPending()
{
    VeltoCore::Mutex::Guard guard(myMutex);
    return static_cast<int>(myPending.size());
}

int IThumbnailProvider::getNumRunning()
{
    VeltoCore::Mutex::Guard guard(myMutex);
    return static_cast<int>(myRunning.size());
}

// --- Running a job ----------------------------------------------------------------------------------

namespace
{

// Takes the global lock unless the job is cancelled while it waits for it.
bool lockGlobalUnlessCancelled(const ThumbnailRenderInfo& rJob)
{
    // The lock is polled every 200 microseconds rather than waited on, so a cancelled job stops
    // waiting within one interval.
    while(!rJob.getIsCancelled())
    {
        if(Application::tryLockGlobal())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

} // namespace

// Each path ends with cleanup and delete this. The job must therefore live on the heap, and
// nothing may touch it after process returns.
void ThumbnailRenderInfo::process(IThumbnailProvider* pProvider)
{
    if(getIsCancelled())
    {
        pProvider->cleanup(this);
        delete this;
        return;
    }
    IBaseImage* pImage = render();
    // The provider hears of every render, even when the image is null or invalid. Only a valid
    // image goes on to the element.
    pProvider->onThumbnailRendered(myTargetId, myName.c_str(), mySize, pImage);
    if(pImage && pImage->getIsValid() && lockGlobalUnlessCancelled(*this))
    {
        // Windows and elements are deleted under the global lock: while it
        // is held, what is found stays alive.
        Window* pWindow = TWindowManager<Window>::getInstance()->getWindowById(myWindowId);
        UIPlane* pPlane = pWindow ? pWindow->getUIPlane() : nullptr;
        UIElement* pElement = pPlane ? pPlane->getElementByIdInternal(myReceptorId.c_str(), true, false) : nullptr;
        // Cancellation is checked again under the lock, because cancelAllJobs may flag the job
        // while it waits for the lock.
        if(pElement && !getIsCancelled())
            static_cast<IThumbnailRenderCallback*>(pElement)->onThreadedThumbnailRenderFinished(pImage, pProvider, myTargetId, myName.c_str());
        Application::unlockGlobal();
    }
    // The image belongs to the job and is deleted once delivery is done, so a callback must not
    // keep the pointer.
    delete pImage;
    pProvider->cleanup(this);
    delete this;
}

// --- Cancelling -------------------------------------------------------------------------------------

void IThumbnailProvider::cancelAllJobs()
{
    VeltoCore::Mutex::Guard guard(myMutex);
    // Pending jobs have not started and are deleted here. Running ones are only flagged, because
    // each deletes itself at the end of process.
    for(ThumbnailRenderInfo* pJob : myPending)
        delete pJob;
    myPending.clear();
    for(auto& rEntry : myRunning)
        rEntry.second->setCancelled();
}

void IThumbnailProvider::cancelAllJobsAndWait()
{
    cancelAllJobs();
    for(;;)
    {
        // The mutex is locked by hand so it can be released between rounds. waitForJobs is called
        // while it is held.
        myMutex.lock();
        if(myRunning.empty())
        {
            myMutex.unlock();
            return;
        }
        waitForJobs();
        myMutex.unlock();
        // Give a finishing job the chance to take the mutex for its cleanup.
        std::this_thread::yield();
    }
}

void IThumbnailProvider::deleteSelf()
{
    // Waits until no job runs, so that no job calls cleanup on a provider that has been deleted.
    cancelAllJobsAndWait();
    delete this;
}

// --- Reordering -------------------------------------------------------------------------------------

bool IThumbnailProvider::matches(const ThumbnailRenderInfo* pJob, int iTargetId, const char* pcsName)
{
    if(pJob->myTargetId != iTargetId)
        return false;
    // A null name matches any job with the target id.
    return !pcsName || pJob->myName == pcsName;
}

bool IThumbnailProvider::getIsQueued(int iTargetId, const char* pcsName)
{
    VeltoCore::Mutex::Guard guard(myMutex);
    for(const ThumbnailRenderInfo* pJob : myPending)
        if(matches(pJob, iTargetId, pcsName))
            return true;
    return false;
}

// Only pending jobs move, and only the first match. A job that is already running gives false.
bool IThumbnailProvider::moveToFront(int iTargetId, const char* pcsName)
{
    VeltoCore::Mutex::Guard guard(myMutex);
    for(auto it = myPending.begin(); it != myPending.end(); ++it)
    {
        if(!matches(*it, iTargetId, pcsName))
            continue;
        ThumbnailRenderInfo* pJob = *it;
        myPending.erase(it);
        myPending.push_front(pJob);
        return true;
    }
    return false;
}

// Only the first pending match is deleted. Running jobs are left alone.
bool IThumbnailProvider::removeFromQueue(int iTargetId, const char* pcsName)
{
    VeltoCore::Mutex::Guard guard(myMutex);
    for(auto it = myPending.begin(); it != myPending.end(); ++it)
    {
        if(!matches(*it, iTargetId, pcsName))
            continue;
        delete *it;
        myPending.erase(it);
        return true;
    }
    return false;
}

// A null name removes nothing. Otherwise every pending job with that name goes, whatever its
// target.
void IThumbnailProvider::removeAllThumbnailsFor(const char* pcsName)
{
    if(!pcsName)
        return;
    VeltoCore::Mutex::Guard guard(myMutex);
    for(auto it = myPending.begin(); it != myPending.end();)
    {
        if((*it)->myName == pcsName)
        {
            delete *it;
            it = myPending.erase(it);
        }
        else
            ++it;
    }
}

} // namespace VeltoUI

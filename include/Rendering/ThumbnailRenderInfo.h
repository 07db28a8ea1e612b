#pragma once
// One thumbnail job: what to render (a target id and an optional name, at a
// size) and for which element (its window id and element id, not a
// pointer, so that a job finishing after its element or window is gone
// delivers nothing). The host subclasses it to start the job on a thread of
// its own and to render the image.

#include "VeltoCore/SVector2D.h"

#include <atomic>
#include <string>

namespace VeltoUI
{

class IBaseImage;
class IThumbnailProvider;

class ThumbnailRenderInfo
{
public:
    virtual ~ThumbnailRenderInfo() = default;

    // Hands the job to a thread of the host's and returns without waiting
    // for it; that thread then calls process. Called with the provider's
    // mutex held: it must not call back into the provider.
    virtual void start(IThumbnailProvider* pProvider) = 0;
    // A new image of the thumbnail (null when nothing could be rendered).
    // Called on the job's thread without any lock.
    virtual IBaseImage* render() = 0;

    // Runs the job on its thread: render, tell the provider, deliver the
    // image to the receiving element when it still exists and the job was
    // not cancelled, then clean up and delete the job (this object).
    //
    // Delivery runs under the global lock (the element or its window may be
    // deleted meanwhile, both under that lock). While the lock is busy the
    // job waits, checking its cancelled flag: a job cancelled meanwhile (a
    // grid deleting its provider under the global lock, say) gives up its
    // delivery instead of waiting, so cancelAllJobsAndWait under the global
    // lock does not deadlock.
    void process(IThumbnailProvider* pProvider);

    // Set once, from false to true, by the provider under its mutex; read by
    // the job's thread without it.
    bool getIsCancelled() const { return myIsCancelled.load(); }
    void setCancelled() { myIsCancelled.store(true); }

    std::string myReceptorId;
    long long myJobId = 0;
    long long myWindowId = 0;
    VeltoCore::SVector2D mySize;
    int myTargetId = 0;
    std::string myName;

private:
    std::atomic<bool> myIsCancelled{false};
};

} // namespace VeltoUI

#pragma once
// Decides whether a frame is worth drawing. Input and visible changes mark
// activity (the flag and two extra draws); running animations are counted;
// the host may add its own answer through a callback. Ticks always run, only
// rendering asks this manager.

#include <atomic>

#include "VeltoCore/Mutex.h"

namespace VeltoUI
{

// The host's own activity test. The manager never deletes it.
class IActivityCallback
{
public:
    virtual bool getIsActive() = 0;

protected:
    ~IActivityCallback() = default;
};

class ActivityManager
{
public:
    static ActivityManager* getInstance();
    virtual ~ActivityManager();

    // One more running animation. The name is for the reader of the call site.
    void beginAnimation(const char* pcsName);
    // One running animation fewer; the count never goes below 0, so an
    // unbalanced end cannot hide a later animation.
    void endAnimation(const char* pcsName);
    int getNumRunningAnimations() const { return myRunningAnimations.load(); }

    // True when the flag is set, an animation runs, or the callback says so.
    // The extra-draw count is not consulted.
    bool getIsActiveNoExtraDrawsCounter() const;

    // What every input event and visible change does: flag on, two more frames.
    void markActivity()
    {
        myIsActive.store(true);
        myExtraDraws.store(2);
    }

    // Written directly by the users of the manager (any thread).
    std::atomic<bool> myIsActive{true};
    std::atomic<int> myExtraDraws{0};
    // The host's callback; not owned. Set before the frame loop starts.
    std::atomic<IActivityCallback*> myActivityCallback{nullptr};

private:
    ActivityManager() = default;

    std::atomic<int> myRunningAnimations{0};
    VeltoCore::Mutex myAnimationMutex;

    static ActivityManager* theInstance;
};

} // namespace VeltoUI

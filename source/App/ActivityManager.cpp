/*
 * Lazily created singleton that counts running animations under a mutex. It reports the app as
 * active while it is flagged active, while any animation runs, or while its callback says it is
 * active.
 */
#include "App/ActivityManager.h"

namespace VeltoUI
{

ActivityManager* ActivityManager::theInstance = nullptr;

ActivityManager* ActivityManager::getInstance()
{
    if(!theInstance)
        theInstance = new ActivityManager();
    return theInstance;
}

ActivityManager::~ActivityManager() = default;

void ActivityManager::beginAnimation(const char* /*pcsName*/)
{
    myAnimationMutex.lock();
    // The load and store are separate steps, so the mutex is what keeps concurrent begin and end
    // calls from losing a count.
    myRunningAnimations.store(myRunningAnimations.load() + 1);
    myAnimationMutex.unlock();
}

void ActivityManager::endAnimation(const char* /*pcsName*/)
{
    myAnimationMutex.lock();
    int iCount = myRunningAnimations.load();
    // An end with no matching begin is ignored, so the count never drops below zero.
    if(iCount > 0)
        myRunningAnimations.store(iCount - 1);
    myAnimationMutex.unlock();
}

bool ActivityManager::getIsActiveNoExtraDrawsCounter() const
{
    if(myIsActive.load())
        return true;
    if(myRunningAnimations.load() > 0)
        return true;
    IActivityCallback* pCallback = myActivityCallback.load();
    return pCallback && pCallback->getIsActive();
}

} // namespace VeltoUI

/*
 * Guards a GL context with a mutex and a nesting depth. The owning thread is recorded on the
 * outermost acquire; on the outermost unlock it runs the release callback if the context was made
 * current, then clears the owner.
 */
#include "Platform/GLContextLock.h"

#include "VeltoCore/Logger.h"

namespace Platform
{

void GLContextLock::lock()
{
    myMutex.lock();
    // Only the outermost acquire, at depth 0, records the owner.
    if(myDepth++ == 0)
        myOwner.store(std::this_thread::get_id());
}

bool GLContextLock::tryLock()
{
    if(!myMutex.try_lock())
        return false;
    if(myDepth++ == 0)
        myOwner.store(std::this_thread::get_id());
    return true;
}

void GLContextLock::unlock()
{
    // An unlock from a thread that is not the owner is logged and ignored, and the mutex stays
    // held.
    if(!isHeldByThisThread())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "GLContextLock: unlock by a thread that does not hold the lock");
        return;
    }
    // Inner unlocks only lower the depth; the release and owner reset happen at zero.
    if(--myDepth == 0)
    {
        if(myIsMadeCurrent)
        {
            myIsMadeCurrent = false;
            if(myRelease)
                myRelease();
        }
        myOwner.store(std::thread::id());
    }
    myMutex.unlock();
}

bool GLContextLock::isHeldByThisThread() const
{
    return myOwner.load() == std::this_thread::get_id();
}

} // namespace Platform

/*
 * Forwards locking, unlocking and non-blocking try-lock to the wrapped mutex member.
 */
#include "VeltoCore/Mutex.h"

namespace VeltoCore
{

void Mutex::lock()
{
    myMutex.lock();
}

void Mutex::unlock()
{
    myMutex.unlock();
}

bool Mutex::tryLock()
{
    return myMutex.try_lock();
}

} // namespace VeltoCore

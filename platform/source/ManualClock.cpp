/*
 * A settable clock that replaces the DateUtils time source once installed. readSource is handed
 * this object as context, so the clock must stay alive while it is installed.
 */
#include "Platform/ManualClock.h"

#include "VeltoCore/DateUtils.h"

namespace Platform
{

double ManualClock::advance(double dSeconds)
{
    double dOld = mySeconds.load();
    // Retries until the addition lands on the latest value, so concurrent advances are never lost.
    while(!mySeconds.compare_exchange_weak(dOld, dOld + dSeconds))
    {
    }
    return dOld + dSeconds;
}

void ManualClock::install()
{
    VeltoCore::DateUtils::setTimeSource(&ManualClock::readSource, this);
    myIsInstalled = true;
}

void ManualClock::uninstall()
{
    if(!myIsInstalled)
        return;
    VeltoCore::DateUtils::setTimeSource(nullptr, nullptr);
    myIsInstalled = false;
}

double ManualClock::readSource(void* pContext)
{
    return static_cast<const ManualClock*>(pContext)->getTime();
}

} // namespace Platform

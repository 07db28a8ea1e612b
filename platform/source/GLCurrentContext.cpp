/*
 * Keeps track of GL contexts by serial number. Serials come from a process-wide counter and stay
 * in a mutex-guarded set while live. Each thread records its own current serial, and a counter
 * totals the destroyed contexts.
 */
#include "Platform/GLCurrentContext.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace Platform
{

namespace
{
// Per thread: each thread sees only the serial it noted itself.
thread_local uint64_t g_iCurrentContext = GLCurrentContext::NoContext;
std::atomic<uint64_t> g_iNextContextSerial{1};
std::atomic<uint64_t> g_iDestroyedContexts{0};

// The function-local statics are built on first use, so they exist whenever a serial is issued.
std::mutex& liveContextsMutex()
{
    static std::mutex theMutex;
    return theMutex;
}

std::unordered_set<uint64_t>& liveContexts()
{
    static std::unordered_set<uint64_t> theContexts;
    return theContexts;
}
} // namespace

uint64_t GLCurrentContext::newSerial()
{
    const uint64_t iSerial = g_iNextContextSerial.fetch_add(1);
    std::lock_guard<std::mutex> lock(liveContextsMutex());
    liveContexts().insert(iSerial);
    return iSerial;
}

void GLCurrentContext::noteCurrent(uint64_t iSerial)
{
    g_iCurrentContext = iSerial;
}

uint64_t GLCurrentContext::getCurrent()
{
    return g_iCurrentContext;
}

void GLCurrentContext::noteDestroyed(uint64_t iSerial)
{
    if(iSerial == NoContext)
        return;
    // This clears only the calling thread's record; other threads keep theirs.
    if(g_iCurrentContext == iSerial)
        noteCurrent(NoContext);
    {
        std::lock_guard<std::mutex> lock(liveContextsMutex());
        // An unknown or already destroyed serial erases nothing, so each serial adds to the
        // destroyed count at most once.
        if(liveContexts().erase(iSerial) == 0)
            return;
    }
    g_iDestroyedContexts.fetch_add(1);
}

bool GLCurrentContext::isAlive(uint64_t iSerial)
{
    std::lock_guard<std::mutex> lock(liveContextsMutex());
    return liveContexts().count(iSerial) != 0;
}

uint64_t GLCurrentContext::getDestroyedCount()
{
    return g_iDestroyedContexts.load();
}

} // namespace Platform

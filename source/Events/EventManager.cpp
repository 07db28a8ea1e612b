#include "Events/EventManager.h"

#include "App/ActivityManager.h"
#include "Events/EventReceiver.h"
#include "Events/StandaloneEvent.h"

namespace VeltoUI
{

namespace
{
// How many broadcasts this thread is inside. A receiver that unregisters from
// within a broadcast must not wait for the receiver lock that the broadcast
// itself holds shared.
thread_local int g_iEventManagerBroadcastDepth = 0;
} // namespace

EventManager* EventManager::theInstance = nullptr;

EventManager* EventManager::getInstance()
{
    if(!theInstance)
        theInstance = new EventManager();
    return theInstance;
}

EventManager::~EventManager() = default;

void EventManager::registerObject(EventReceiver* pReceiver)
{
    if(!pReceiver)
        return;
    std::lock_guard<std::mutex> rGuard(myReceiversMutex);
    auto it = myReceivers.find(pReceiver);
    if(it == myReceivers.end())
        myReceivers.emplace(pReceiver, 0);
    else
        it->second++;
}

void EventManager::unregisterObject(EventReceiver* pReceiver)
{
    if(!pReceiver)
        return;
    bool bWaitForBroadcasts = g_iEventManagerBroadcastDepth == 0;
    if(bWaitForBroadcasts)
        myReceiverLock.lock();
    {
        std::lock_guard<std::mutex> rGuard(myReceiversMutex);
        myReceivers.erase(pReceiver);
    }
    if(bWaitForBroadcasts)
        myReceiverLock.unlock();
}

bool EventManager::getIsRegistered(EventReceiver* pReceiver) const
{
    std::lock_guard<std::mutex> rGuard(myReceiversMutex);
    return myReceivers.find(pReceiver) != myReceivers.end();
}

int EventManager::getNumReceivers() const
{
    std::lock_guard<std::mutex> rGuard(myReceiversMutex);
    return (int)myReceivers.size();
}

void EventManager::sendEvent(int iEventId, VeltoCore::IBaseObject* pSource)
{
    bool bOutermost = g_iEventManagerBroadcastDepth == 0;
    if(bOutermost)
        myReceiverLock.lock_shared();
    g_iEventManagerBroadcastDepth++;

    std::vector<EventReceiver*> vecSnapshot;
    {
        std::lock_guard<std::mutex> rGuard(myReceiversMutex);
        vecSnapshot.reserve(myReceivers.size());
        for(const auto& rEntry : myReceivers)
            vecSnapshot.push_back(rEntry.first);
    }

    for(EventReceiver* pReceiver : vecSnapshot)
    {
        // Skip receivers that an earlier receiver of this broadcast removed.
        bool bStillRegistered;
        {
            std::lock_guard<std::mutex> rGuard(myReceiversMutex);
            bStillRegistered = myReceivers.find(pReceiver) != myReceivers.end();
        }
        if(bStillRegistered)
            pReceiver->receiveEvent(iEventId, pSource);
    }

    g_iEventManagerBroadcastDepth--;
    if(bOutermost)
        myReceiverLock.unlock_shared();
}

void EventManager::sendMainThreadEvent(StandaloneEvent* pEvent)
{
    if(!pEvent)
        return;
    myQueueLock.lock();
    myQueue.push_back(pEvent);
    myQueueLock.unlock();
}

void EventManager::processMainThreadEvents()
{
    // Take the batch out of the queue first: an event that queues more events,
    // or even runs the queue again, then never sees this batch twice.
    std::vector<StandaloneEvent*> vecBatch;
    myQueueLock.lock();
    vecBatch.swap(myQueue);
    myQueueLock.unlock();

    for(StandaloneEvent* pEvent : vecBatch)
    {
        pEvent->execute();
        delete pEvent;
    }
    // Events come from other threads and run actions; what they change
    // is drawn even when nothing else moves.
    if(!vecBatch.empty())
        ActivityManager::getInstance()->markActivity();
}

int EventManager::getNumQueuedEvents() const
{
    myQueueLock.lock_shared();
    int iCount = (int)myQueue.size();
    myQueueLock.unlock_shared();
    return iCount;
}

} // namespace VeltoUI

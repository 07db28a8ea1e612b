#pragma once
// The two event paths of the toolkit.
//
// Broadcast: sendEvent delivers a numbered event at once, on the sender's
// thread, to every registered receiver in ascending address order. The
// broadcast walks a snapshot of the receivers taken when it starts: a receiver
// registered during the broadcast is first called by the next one, and a
// receiver unregistered during it is not called after its removal. Receivers
// may send, register and unregister from inside receiveEvent.
//
// Main-thread queue: any thread may hand over a StandaloneEvent; the main
// window's tick runs every event that was queued when the tick began, oldest
// first, then deletes it. Events queued meanwhile (also by a running event)
// wait for the next tick.

#include <map>
#include <mutex>
#include <vector>

#include "VeltoCore/RecursiveSharedLock.h"

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

class EventReceiver;
class StandaloneEvent;

class EventManager
{
public:
    // Made on first use. The first call must come from one thread before any
    // other thread uses the manager.
    static EventManager* getInstance();
    virtual ~EventManager();

    // A new receiver is entered; registering it again changes nothing but its
    // registration count. Null is ignored.
    void registerObject(EventReceiver* pReceiver);
    // Removes the receiver whatever its count; unknown receivers are ignored.
    // Called outside a broadcast, it waits until broadcasts running on other
    // threads are done, so the receiver may be destroyed when it returns.
    void unregisterObject(EventReceiver* pReceiver);
    bool getIsRegistered(EventReceiver* pReceiver) const;
    int getNumReceivers() const;

    // Calls receiveEvent on every registered receiver (see above). Returns
    // when all have returned.
    void sendEvent(int iEventId, VeltoCore::IBaseObject* pSource);

    // Queues an event for the main window's next tick and takes ownership of
    // it. Any thread. Null is ignored.
    void sendMainThreadEvent(StandaloneEvent* pEvent);
    // Runs and deletes the events queued before the call, oldest first, with
    // no lock held while an event executes.
    void processMainThreadEvents();
    // The main window calls this on every tick, right after the clocks.
    void onTimerTick() { processMainThreadEvents(); }
    int getNumQueuedEvents() const;

private:
    EventManager() = default;

    // Receivers and their registration counts. The map itself is guarded by
    // myReceiversMutex (a leaf lock, never held while a receiver runs);
    // myReceiverLock is held shared for a whole broadcast so that an
    // unregistration from another thread waits for it.
    std::map<EventReceiver*, int> myReceivers;
    mutable VeltoCore::RecursiveSharedLock myReceiverLock;
    mutable std::mutex myReceiversMutex;

    mutable VeltoCore::RecursiveSharedLock myQueueLock;
    std::vector<StandaloneEvent*> myQueue;

    static EventManager* theInstance;
};

} // namespace VeltoUI

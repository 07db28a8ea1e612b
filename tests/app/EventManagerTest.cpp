/*
 * Tests the singleton EventManager's immediate broadcasts to registered EventReceiver objects, its
 * queue of StandaloneEvent objects run on the main thread, and the values that StandaloneEvent and
 * ExecuteActionEvent carry. The broadcast tests use a fixture that registers three logging
 * receivers. Each receiver unregisters itself in its destructor, so every test leaves the manager
 * with no receivers; the next SetUp and the fixture-free empty test rely on that. The queue tests
 * post RecordingEvent objects and run them with onTimerTick or processMainThreadEvents, checking
 * their order and that a batch runs only once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <thread>

#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "Events/ExecuteActionEvent.h"
#include "Events/StandaloneEvent.h"

using namespace VeltoUI;

// One entry of the shared call log: which receiver was called and with which event id, in call
// order.
struct SEventTestCall
{
    EventReceiver* myReceiver;
    int myEventId;
};

// A receiver that records its calls in a shared log and can run an action
// when it is called.
class EventTestReceiver : public EventReceiver
{
public:
    explicit EventTestReceiver(std::vector<SEventTestCall>* pLog) : myLog(pLog) { }
    // Unregistering here keeps the singleton from holding a pointer to a destroyed receiver. It
    // also runs for receivers a test already removed, so unregistering an unknown object must be
    // harmless.
    ~EventTestReceiver() override { EventManager::getInstance()->unregisterObject(this); }

    // Logs the call before running the hook, so a receiver whose hook removes or registers others
    // still shows up as called.
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* /*pSource*/) override
    {
        myLog->push_back({this, iEventId});
        if(myOnReceive)
            myOnReceive(iEventId);
    }

    std::vector<SEventTestCall>* myLog;
    // Optional action run after logging. It is empty by default; tests set it to change
    // registrations or send nested events in the middle of a broadcast.
    std::function<void(int)> myOnReceive;
};

// The receivers of a test in ascending address order (the broadcast order).
std::vector<EventTestReceiver*> eventTestSortedByAddress(std::vector<EventTestReceiver*> vecReceivers)
{
    // std::less gives a total order on pointers even where the built-in < on unrelated objects
    // does not, so the expected order is well defined.
    std::sort(vecReceivers.begin(), vecReceivers.end(), std::less<EventTestReceiver*>());
    return vecReceivers;
}

class EventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myManager = EventManager::getInstance();
        // A failure here means an earlier test left a receiver registered, since the singleton
        // outlives each test.
        ASSERT_EQ(myManager->getNumReceivers(), 0);
        for(auto& pReceiver : myReceivers)
            pReceiver = std::make_unique<EventTestReceiver>(&myLog);
        for(auto& pReceiver : myReceivers)
            myManager->registerObject(pReceiver.get());
        // Taken after the heap allocations, once the addresses exist. Tests name receivers by
        // broadcast position: mySorted[0] is called first.
        mySorted = eventTestSortedByAddress({myReceivers[0].get(), myReceivers[1].get(), myReceivers[2].get()});
    }

    // Reduces the log to receivers only, for order checks that ignore event ids.
    std::vector<EventReceiver*> calledReceivers() const
    {
        std::vector<EventReceiver*> vecResult;
        for(const SEventTestCall& rCall : myLog)
            vecResult.push_back(rCall.myReceiver);
        return vecResult;
    }

    EventManager* myManager = nullptr;
    std::vector<SEventTestCall> myLog;
    // Owned by the fixture so that teardown destroys them, which unregisters each one through its
    // destructor.
    std::unique_ptr<EventTestReceiver> myReceivers[3];
    std::vector<EventTestReceiver*> mySorted;
};

TEST_F(EventManagerTest, BroadcastReachesEveryReceiverInAddressOrder)
{
    myManager->sendEvent(1029, nullptr);
    // Each receiver is called once, lowest address first.
    EXPECT_EQ(calledReceivers(), (std::vector<EventReceiver*>{mySorted[0], mySorted[1], mySorted[2]}));
    for(const SEventTestCall& rCall : myLog)
        EXPECT_EQ(rCall.myEventId, 1029);
}

TEST_F(EventManagerTest, RegisteringTwiceUnregisteringOnceStopsDelivery)
{
    // The second registration must not add a second entry, because one unregister stops delivery
    // entirely, as the check below shows.
    myManager->registerObject(mySorted[1]);
    myManager->unregisterObject(mySorted[1]);
    myManager->sendEvent(1030, nullptr);
    EXPECT_EQ(calledReceivers(), (std::vector<EventReceiver*>{mySorted[0], mySorted[2]}));
    // The destructor at teardown unregisters it yet again, which is one more removal of an unknown
    // object.
    myManager->unregisterObject(mySorted[1]); // unknown now: ignored
}

TEST_F(EventManagerTest, ReceiverRemovingItselfAndALaterOneDuringBroadcast)
{
    // The first receiver removes itself and the last one: the last one must not
    // be called after its removal, and the middle one still is.
    mySorted[0]->myOnReceive = [this](int) {
        // This removal happens during the broadcast. mySorted[2] comes after the current position,
        // so the manager must skip it rather than call a removed receiver, while mySorted[1] is
        // still called.
        myManager->unregisterObject(mySorted[0]);
        myManager->unregisterObject(mySorted[2]);
    };
    myManager->sendEvent(1031, nullptr);
    EXPECT_EQ(calledReceivers(), (std::vector<EventReceiver*>{mySorted[0], mySorted[1]}));
    EXPECT_FALSE(myManager->getIsRegistered(mySorted[0]));
    // Only mySorted[1] remains registered.
    EXPECT_EQ(myManager->getNumReceivers(), 1);
}

TEST_F(EventManagerTest, ReceiverRegisteringAnotherDuringBroadcastIsCalledNextTime)
{
    // A stack object: its destructor unregisters it at the end of the test, before fixture
    // teardown.
    EventTestReceiver rLate(&myLog);
    mySorted[0]->myOnReceive = [&](int) { myManager->registerObject(&rLate); };
    myManager->sendEvent(1032, nullptr);
    // rLate was added mid-broadcast and is not called in this round: 3 calls, not 4.
    EXPECT_EQ(myLog.size(), 3u);
    myLog.clear();
    // Cleared so the second broadcast does not register rLate again.
    mySorted[0]->myOnReceive = nullptr;
    myManager->sendEvent(1032, nullptr);
    // Now 4 calls: the three fixture receivers plus rLate.
    EXPECT_EQ(myLog.size(), 4u);
}

TEST_F(EventManagerTest, ReceiverSendingANestedEvent)
{
    // The id check stops recursion. This receiver also gets 1027, and without the check it would
    // send again on every nested call.
    mySorted[1]->myOnReceive = [this](int iEventId) {
        if(iEventId == 1026)
            myManager->sendEvent(1027, nullptr);
    };
    myManager->sendEvent(1026, nullptr);
    std::vector<int> vecIds;
    for(const SEventTestCall& rCall : myLog)
        vecIds.push_back(rCall.myEventId);
    // Traced: mySorted[0] gets 1026; mySorted[1] gets 1026 and sends 1027, which reaches all three
    // at once; then the outer broadcast resumes with mySorted[2] for 1026. A nested send is
    // therefore delivered in full before the outer one continues.
    EXPECT_EQ(vecIds, (std::vector<int>{1026, 1026, 1027, 1027, 1027, 1026}));
}

// No fixture here: a send with nobody registered must not fail or leave receivers behind.
TEST(EventManagerEmpty, SendWithoutReceiversDoesNothing)
{
    EventManager::getInstance()->sendEvent(1036, nullptr);
    EXPECT_EQ(EventManager::getInstance()->getNumReceivers(), 0);
}

namespace
{
// A queued event that records its run in a shared log.
class RecordingEvent : public StandaloneEvent
{
public:
    // Each event carries the index of the thread that posted it and its serial number within that
    // thread; 2000 is only the type passed to StandaloneEvent.
    RecordingEvent(std::vector<std::pair<int, int>>* pLog, std::mutex* pMutex, int iThread, int iSerial, std::function<void()> fnOnExecute = nullptr)
        : StandaloneEvent(2000), myLog(pLog), myMutex(pMutex), myThread(iThread), mySerial(iSerial), myOnExecute(std::move(fnOnExecute))
    {
    }
    // Writes the log under the lock, then runs the hook after releasing it. A hook that queues and
    // runs another RecordingEvent would otherwise lock the same non-recursive mutex twice on one
    // thread.
    void execute() override
    {
        {
            std::lock_guard<std::mutex> rGuard(*myMutex);
            myLog->push_back({myThread, mySerial});
        }
        if(myOnExecute)
            myOnExecute();
    }

private:
    std::vector<std::pair<int, int>>* myLog;
    std::mutex* myMutex;
    int myThread;
    int mySerial;
    std::function<void()> myOnExecute;
};
} // namespace

TEST(EventManagerQueue, EventsFromSeveralThreadsRunOnceInOrderPerThread)
{
    EventManager* pManager = EventManager::getInstance();
    std::vector<std::pair<int, int>> vecLog;
    std::mutex rMutex;
    // 4 producers × 200 events gives the 800 log entries checked below.
    const int iThreads = 4, iPerThread = 200;

    // The main thread keeps ticking while the others queue.
    std::atomic<int> iFinished{0};
    std::vector<std::thread> vecThreads;
    for(int iThread = 0; iThread < iThreads; iThread++)
    {
        vecThreads.emplace_back([&, iThread] {
            for(int iSerial = 0; iSerial < iPerThread; iSerial++)
                pManager->sendMainThreadEvent(new RecordingEvent(&vecLog, &rMutex, iThread, iSerial));
            iFinished++;
        });
    }
    // Ticks on the main thread while the producers are still queuing, so queuing and running
    // overlap.
    while(iFinished.load() < iThreads)
        pManager->onTimerTick();
    for(auto& rThread : vecThreads)
        rThread.join();
    // One last tick after the joins runs whatever was queued after the loop's final tick; no more
    // events can arrive after this point.
    pManager->onTimerTick();
    EXPECT_EQ(pManager->getNumQueuedEvents(), 0);

    ASSERT_EQ(vecLog.size(), (size_t)(iThreads * iPerThread));
    // Holds the next expected serial for each thread; operator[] starts each one at 0. Thread 2's
    // entries must read 0, 1, 2, … in order, though entries from different threads may interleave.
    std::map<int, int> mapNext;
    for(const auto& rEntry : vecLog)
    {
        EXPECT_EQ(rEntry.second, mapNext[rEntry.first]) << "thread " << rEntry.first;
        mapNext[rEntry.first] = rEntry.second + 1;
    }
}

TEST(EventManagerQueue, EventQueuedWhileRunningWaitsForTheNextTick)
{
    EventManager* pManager = EventManager::getInstance();
    std::vector<std::pair<int, int>> vecLog;
    std::mutex rMutex;
    // The hook queues a second event, then runs the queue itself from inside the first event.
    pManager->sendMainThreadEvent(new RecordingEvent(&vecLog, &rMutex, 0, 0, [&] {
        pManager->sendMainThreadEvent(new RecordingEvent(&vecLog, &rMutex, 0, 1));
        // Even running the queue from inside an event must not run this batch twice.
        pManager->processMainThreadEvents();
    }));
    pManager->onTimerTick();
    // The nested processMainThreadEvents call runs the newly queued event once and does not run
    // the first event again, so the log is exactly {0,0},{0,1}.
    EXPECT_EQ(vecLog, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(pManager->getNumQueuedEvents(), 0);

    vecLog.clear();
    pManager->sendMainThreadEvent(new RecordingEvent(&vecLog, &rMutex, 0, 0, [&] {
        pManager->sendMainThreadEvent(new RecordingEvent(&vecLog, &rMutex, 0, 1));
    }));
    // Without the nested call, the event queued during the tick waits for the next tick: one entry
    // logged, one event still queued.
    pManager->onTimerTick();
    EXPECT_EQ(vecLog.size(), 1u);
    EXPECT_EQ(pManager->getNumQueuedEvents(), 1);
    pManager->onTimerTick();
    EXPECT_EQ(vecLog.size(), 2u);
}

TEST(StandaloneEvent, ValuesAndActionArguments)
{
    // An event built from a type alone has no texts: every value read through getTextOrNull is
    // null.
    StandaloneEvent rEmpty(2001);
    EXPECT_EQ(rEmpty.getType(), 2001);
    EXPECT_EQ(StandaloneEvent::getTextOrNull(rEmpty.getValue1()), nullptr);
    EXPECT_EQ(StandaloneEvent::getTextOrNull(rEmpty.getValue2()), nullptr);

    StandaloneEvent rOne(2002, "hello");
    EXPECT_STREQ(StandaloneEvent::getTextOrNull(rOne.getValue1()), "hello");
    // Values that were not given stay null even when an earlier one is set.
    EXPECT_EQ(StandaloneEvent::getTextOrNull(rOne.getValue3()), nullptr);

    ExecuteActionEvent rAction(42, "uiaShowLayer", nullptr, "second");
    EXPECT_EQ(rAction.getType(), evExecuteAction);
    EXPECT_EQ(rAction.getWindowId(), 42);
    std::string strAction;
    // Preset to non-null so the check below shows that the call overwrites it with null.
    const char* pcsValue = "stale";
    const char* pcsValue2 = nullptr;
    rAction.getActionArguments(strAction, pcsValue, pcsValue2);
    EXPECT_EQ(strAction, "uiaShowLayer");
    EXPECT_EQ(pcsValue, nullptr) << "a null value 2 is passed on as null";
    EXPECT_STREQ(pcsValue2, "second");

    // Empty strings are passed on as empty texts, distinct from null.
    ExecuteActionEvent rEmptyTexts(1, "act", "", "");
    rEmptyTexts.getActionArguments(strAction, pcsValue, pcsValue2);
    EXPECT_STREQ(pcsValue, "") << "an empty text is still a text";
    EXPECT_STREQ(pcsValue2, "");
}

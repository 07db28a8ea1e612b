/*
 * Tests the Application singleton: its four clocks and how ticks, setters and saved resource
 * values change them, its initial flags, its ownership of the window and recent-files factories,
 * its fallback dialog filters, and what switching windows does. SetUp and TearDown reset every
 * clock to 2, so each test starts and ends with the same clock state. The helper classes record
 * factory arguments, deletions, events and switches into objects the test owns, so the test can
 * inspect them afterwards.
 */
#include <gtest/gtest.h>

#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/Window.h"
#include "App/KeyManager.h"
#include "App/TWindowManager.h"
#include "AppTestUserFolder.h"
#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "App/PropertyRegistry.h"
#include "StandardUI/IMenuContentsProviderFactory.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myApp = Application::getInstance();
        myApp->resetAllClocks();
    }
    void TearDown() override { myApp->resetAllClocks(); }

    // Reads every clock by index, 0 to NumClocks - 1, so the whole clock state can be compared at
    // once.
    std::vector<long long> clocks() const
    {
        std::vector<long long> vecValues;
        for(int iClock = 0; iClock < Application::NumClocks; iClock++)
            vecValues.push_back(myApp->getClockValue((ClockType)iClock));
        return vecValues;
    }

    Application* myApp = nullptr;
};

TEST_F(ApplicationTest, ClocksStartAtTwoAndClockOneStopsWhilePaused)
{
    EXPECT_EQ(clocks(), (std::vector<long long>{2, 2, 2, 2}));
    // Ticks with false advance clocks 0 and 2 by one each. With true, clock 1 advances as well.
    // Clock 3 is never moved by ticks.
    for(int iTick = 0; iTick < 10; iTick++)
        myApp->onTimerTickBegin(false);
    EXPECT_EQ(clocks(), (std::vector<long long>{12, 2, 12, 2}));
    myApp->onTimerTickBegin(true);
    EXPECT_EQ(clocks(), (std::vector<long long>{13, 3, 13, 2}));
    myApp->resetAllClocks();
    EXPECT_EQ(clocks(), (std::vector<long long>{2, 2, 2, 2}));
}

TEST_F(ApplicationTest, ClockIndicesAreValidated)
{
    EXPECT_EQ(myApp->getClockValue(ClockNone), 0);
    // Out-of-range indices read as 0 and cannot be set. Only 0 to 3 are valid, and clock 3 is
    // ClockHost.
    EXPECT_EQ(myApp->getClockValue((ClockType)-1), 0);
    EXPECT_FALSE(myApp->setClockValue(ClockNone, 99));
    EXPECT_FALSE(myApp->setClockValue((ClockType)1000, 99));
    EXPECT_TRUE(myApp->setClockValue(ClockHost, 99));
    EXPECT_EQ(clocks(), (std::vector<long long>{2, 2, 2, 99}));
    EXPECT_FALSE(Application::getIsValidClock(4));
    EXPECT_TRUE(Application::getIsValidClock(3));
}

TEST_F(ApplicationTest, LoadClocksFromSavedTicks)
{
    struct SCase
    {
        std::vector<std::string> myValues;
        std::vector<long long> myExpected;
        bool myLogs;
    };
    const SCase aCases[] = {
        // Six values: only the first four are clocks.
        {{"L10", "L11", "L12", "L13", "L14", "L15"}, {10, 11, 12, 13}, false},
        // Two values: clocks 2 and 3 keep theirs.
        {{"L100", "L7"}, {100, 7, 2, 2}, false},
        {{}, {2, 2, 2, 2}, false},
        // Blanks are skipped, parsing stops at the first non-digit, no digits give 0.
        {{"L  42", "L-5", "L12abc", "Lxyz"}, {42, -5, 12, 0}, false},
        // A value without even the marker, or a number out of range, leaves its clock.
        {{"", "L99999999999999999999999", "L3"}, {2, 2, 3, 2}, true},
    };
    for(const SCase& rCase : aCases)
    {
        myApp->resetAllClocks();
        VeltoCore::TResourceItem<int, int> rItem;
        for(const std::string& strValue : rCase.myValues)
            rItem.addToEnumProp(PropertyMenuIds, strValue.c_str());
        VeltoCore::Logger::Capture rCapture;
        myApp->loadClocksFrom(rItem, PropertyMenuIds);
        EXPECT_EQ(clocks(), rCase.myExpected) << rCase.myValues.size() << " values";
        // Only the last case, with its empty value and out-of-range number, should log a warning.
        EXPECT_EQ(!rCapture.linesAtLeast(VeltoCore::LogLevelWarning).empty(), rCase.myLogs);
    }
}

TEST_F(ApplicationTest, FlagsStartFalse)
{
    EXPECT_FALSE(myApp->getShowFrameRates());
    EXPECT_FALSE(myApp->getIsSuspended());
    EXPECT_FALSE(myApp->getIsSimulatingClick());
    EXPECT_FALSE(Application::myIsDebuggingEnabled);
}

namespace
{
struct SFactoryCall
{
    int myCollectionId = 0, myWidth = 0, myHeight = 0;
    bool myIsMain = false;
    int myDeleted = 0;
};

// allocateWindow overwrites the shared record with its arguments while keeping the deletion count.
// It returns the record's own address as the window pointer, which the test only compares. The
// destructor counts into that record, which outlives the factory.
class RecordingWindowFactory : public IWindowFactory
{
public:
    explicit RecordingWindowFactory(SFactoryCall* pCall) : myCall(pCall) { }
    ~RecordingWindowFactory() override { myCall->myDeleted++; }
    Window* allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        *myCall = {iCollectionId, iWidth, iHeight, bIsMainWindow, myCall->myDeleted};
        return reinterpret_cast<Window*>(myCall);
    }
    SFactoryCall* myCall;
};

// Counts its own deletion into an int the test owns, so the test can see when Application deletes
// it.
class CountingProviderFactory : public IMenuContentsProviderFactory
{
public:
    explicit CountingProviderFactory(int* pDeleted) : myDeleted(pDeleted) { }
    ~CountingProviderFactory() override { (*myDeleted)++; }
    IMenuContentsProvider* allocateMenuContentsProvider() override { return nullptr; }
    int* myDeleted;
};
} // namespace

TEST_F(ApplicationTest, WindowFactoryIsOwnedAndForwardedTo)
{
    SFactoryCall rFirst, rSecond;
    // setWindowFactory takes ownership, and allocateWindow passes its arguments on to the current
    // factory.
    myApp->setWindowFactory(new RecordingWindowFactory(&rFirst));
    EXPECT_EQ(myApp->allocateWindow(7, 800, 600, true), reinterpret_cast<Window*>(&rFirst));
    EXPECT_EQ(rFirst.myCollectionId, 7);
    EXPECT_EQ(rFirst.myWidth, 800);
    EXPECT_EQ(rFirst.myHeight, 600);
    EXPECT_TRUE(rFirst.myIsMain);

    myApp->setWindowFactory(new RecordingWindowFactory(&rSecond));
    EXPECT_EQ(rFirst.myDeleted, 1) << "the old factory is deleted";
    // Setting null deletes the current factory. With none set, allocateWindow returns null.
    myApp->setWindowFactory(nullptr);
    EXPECT_EQ(rSecond.myDeleted, 1);
    EXPECT_EQ(myApp->allocateWindow(7, 800, 600, false), nullptr);
}

TEST_F(ApplicationTest, RecentFilesFactoryIsOwned)
{
    // With no factory set, no provider is made.
    EXPECT_EQ(myApp->allocateRecentFilesProvider(), nullptr);
    int iDeleted = 0;
    myApp->setRecentFilesProviderFactory(new CountingProviderFactory(&iDeleted));
    // Replacing the factory with null deletes it exactly once.
    myApp->setRecentFilesProviderFactory(nullptr);
    EXPECT_EQ(iDeleted, 1);
}

TEST(ApplicationDialogs, FiltersWithoutAFormatsManagerOfferAllFiles)
{
    // The stale entry must be replaced, not added to.
    std::vector<std::string> vecExtensions{"stale"}, vecDescriptions;
    Application::getOpenDialogFilters(nullptr, vecExtensions, vecDescriptions);
    EXPECT_EQ(vecExtensions, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(vecDescriptions, (std::vector<std::string>{"All Files"}));
    Application::getSaveDialogFilters(nullptr, true, vecExtensions, vecDescriptions);
    EXPECT_EQ(vecExtensions, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(vecDescriptions, (std::vector<std::string>{"All Files"}));
}

namespace
{
class SwitchCountingWindow : public Window
{
public:
    SwitchCountingWindow() : Window(64, 32, false) { }
    void onSwitchedTo() override { mySwitches++; }
    int mySwitches = 0;
};

class SwitchRecorder : public EventReceiver
{
public:
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override
    {
        myEvents.push_back(iEventId);
        mySources.push_back(pSource);
    }
    std::vector<int> myEvents;
    std::vector<VeltoCore::IBaseObject*> mySources;
};
} // namespace

TEST_F(ApplicationTest, SwitchingWindowsBroadcastsReleasesModifiersAndSetsCurrent)
{
    // VELTOUI_USER_DIR points at a temporary folder for the whole test.
    AppTestUserFolder rFolder;
    SwitchRecorder rRecorder;
    EventManager::getInstance()->registerObject(&rRecorder);
    KeyManager* pKeys = KeyManager::getInstance();
    // All four modifier keys are held down before the switch.
    pKeys->onModifierKeyDown(true, true, true, true);

    SwitchCountingWindow rWindow;
    Window* pWindow = &rWindow;
    myApp->onSwitchedTo(pWindow);
    EXPECT_EQ(rWindow.mySwitches, 1) << "the window hears of it";
    // Unregistered before the checks and before it goes out of scope, so the recorder holds only
    // this switch's events.
    EventManager::getInstance()->unregisterObject(&rRecorder);

    // Exactly one evSwitchedToWindow is sent, with a null source.
    EXPECT_EQ(rRecorder.myEvents, (std::vector<int>{evSwitchedToWindow}));
    EXPECT_EQ(rRecorder.mySources, (std::vector<VeltoCore::IBaseObject*>{nullptr}));
    // The switch releases every modifier key.
    for(int iModifier : {SilentKeyCommand, SilentKeyAlt, SilentKeyShift, SilentKeyControl})
        EXPECT_FALSE(pKeys->getIsModifierKeyDown(iModifier, false)) << std::hex << iModifier;
    EXPECT_EQ(TWindowManager<Window>::getInstance()->getCurrentWindow(), pWindow);

    // Switching to null clears the current window.
    myApp->onSwitchedTo(nullptr);
    EXPECT_EQ(TWindowManager<Window>::getInstance()->getCurrentWindow(), nullptr);
}

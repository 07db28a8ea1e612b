#include <gtest/gtest.h>

#include "App/TWindowManager.h"

using namespace VeltoUI;

namespace
{
// A window as far as the registry cares: it keeps the id it is given.
struct STestWindow
{
    long long myId = -1;
    void setWindowId(long long iId) { myId = iId; }
};

// Each registry test uses its own window type, so each gets a fresh registry
// and a fresh id counter whatever ran before in this process.
template <int N>
struct STestWindowN : STestWindow
{
};
} // namespace

TEST(WindowManager, RegistryTakesOneFirstWindowsGetTwoThreeFourNeverReused)
{
    using Window = STestWindowN<1>;
    auto* pRegistry = TWindowManager<Window>::getInstance();
    EXPECT_EQ(pRegistry->getId(), 1);

    Window rFirst, rSecond, rThird;
    pRegistry->onWindowCreated(&rFirst, true);
    pRegistry->onWindowCreated(&rSecond, false);
    EXPECT_EQ(rFirst.myId, 2);
    EXPECT_EQ(rSecond.myId, 3);

    pRegistry->onWindowDestroyed(&rFirst, false);
    EXPECT_EQ(pRegistry->getWindowById(2), nullptr);
    pRegistry->onWindowCreated(&rThird, false);
    EXPECT_EQ(rThird.myId, 4);

    EXPECT_EQ(pRegistry->getWindowById(3), &rSecond);
    EXPECT_EQ(pRegistry->getWindowById(4), &rThird);
    std::vector<long long> vecIds;
    for(const auto& rEntry : pRegistry->getObjects())
        vecIds.push_back(rEntry.first);
    EXPECT_EQ(vecIds, (std::vector<long long>{3, 4}));
    pRegistry->onWindowDestroyed(&rSecond, false);
    pRegistry->onWindowDestroyed(&rThird, false);
}

TEST(WindowManager, MainAndCurrentWindowRules)
{
    using Window = STestWindowN<2>;
    auto* pRegistry = TWindowManager<Window>::getInstance();

    Window rMain, rOther, rLaterMain, rStranger;
    pRegistry->onWindowCreated(&rOther, false);
    EXPECT_EQ(pRegistry->getMainWindow(), nullptr) << "a window that is not main does not become main";
    pRegistry->onWindowCreated(&rMain, true);
    EXPECT_EQ(pRegistry->getMainWindow(), &rMain);
    pRegistry->onWindowCreated(&rLaterMain, true);
    EXPECT_EQ(pRegistry->getMainWindow(), &rLaterMain) << "a later main window replaces the earlier";

    // An unregistered window only clears the fields that point to it.
    pRegistry->setCurrentWindow(&rStranger);
    pRegistry->onWindowDestroyed(&rStranger, true);
    EXPECT_EQ(pRegistry->getCurrentWindow(), nullptr);
    EXPECT_EQ(pRegistry->getNumObjects(), 3);

    pRegistry->setCurrentWindow(&rLaterMain);
    pRegistry->onWindowDestroyed(&rLaterMain, false);
    EXPECT_EQ(pRegistry->getMainWindow(), nullptr);
    EXPECT_EQ(pRegistry->getCurrentWindow(), nullptr);
    EXPECT_EQ(pRegistry->getNumObjects(), 2);

    pRegistry->onWindowDestroyed(nullptr, true);
    pRegistry->onWindowDestroyed(&rMain, false);
    pRegistry->onWindowDestroyed(&rOther, false);
    EXPECT_EQ(pRegistry->getNumObjects(), 0);
}

TEST(WindowManager, DestroyWithDeleteFreesTheRegisteredWindow)
{
    using Window = STestWindowN<3>;
    auto* pRegistry = TWindowManager<Window>::getInstance();
    Window* pWindow = new Window();
    pRegistry->onWindowCreated(pWindow, true);
    long long iId = pWindow->myId;
    // ASan reports a leak if this does not delete, a double free if it does twice.
    pRegistry->onWindowDestroyed(pWindow, true);
    EXPECT_EQ(pRegistry->getWindowById(iId), nullptr);
    EXPECT_EQ(pRegistry->getMainWindow(), nullptr);
}

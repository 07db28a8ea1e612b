/*
 * Checks how the activity manager answers getIsActiveNoExtraDrawsCounter from its
 * running-animation count, its active flag and an optional callback, and that extra draws play no
 * part in that answer. The tests write the manager's public fields directly. TearDown ends
 * animations until the count is zero, then puts back a null callback, the flag set to true and
 * zero extra draws.
 */
#include <gtest/gtest.h>

#include "App/ActivityManager.h"

using namespace VeltoUI;

namespace
{
class FixedActivity : public IActivityCallback
{
public:
    // Reports whatever myActive holds, which a test can flip between calls.
    explicit FixedActivity(bool bActive) : myActive(bActive) { }
    bool getIsActive() override { return myActive; }
    bool myActive;
};
} // namespace

// The manager is a process singleton: each test leaves it as it found it.
class ActivityManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myManager = ActivityManager::getInstance();
        ASSERT_EQ(myManager->getNumRunningAnimations(), 0);
    }
    void TearDown() override
    {
        while(myManager->getNumRunningAnimations() > 0)
            myManager->endAnimation("teardown");
        myManager->myActivityCallback = nullptr;
        myManager->myIsActive = true;
        myManager->myExtraDraws = 0;
    }
    ActivityManager* myManager = nullptr;
};

TEST_F(ActivityManagerTest, FreshManagerIsActive)
{
    EXPECT_TRUE(myManager->getIsActiveNoExtraDrawsCounter());
}

TEST_F(ActivityManagerTest, AnimationCountKeepsItActiveAndNeverGoesBelowZero)
{
    // With the flag off, only the begun animations keep the answer true. It turns false once both
    // have ended, and an extra end leaves the count at 0 rather than -1.
    myManager->myIsActive = false;
    myManager->beginAnimation("a");
    myManager->beginAnimation("b");
    myManager->endAnimation("a");
    EXPECT_TRUE(myManager->getIsActiveNoExtraDrawsCounter());
    myManager->endAnimation("b");
    EXPECT_FALSE(myManager->getIsActiveNoExtraDrawsCounter());
    myManager->endAnimation("unbalanced");
    EXPECT_EQ(myManager->getNumRunningAnimations(), 0);
    // After the unbalanced end, one new animation still counts.
    myManager->beginAnimation("c");
    EXPECT_TRUE(myManager->getIsActiveNoExtraDrawsCounter());
}

TEST_F(ActivityManagerTest, CallbackDecidesWhenIdleAndExtraDrawsAreNotConsulted)
{
    myManager->myIsActive = false;
    myManager->myExtraDraws = 2;
    // Two pending extra draws do not make the answer true.
    EXPECT_FALSE(myManager->getIsActiveNoExtraDrawsCounter());
    FixedActivity rCallback(true);
    myManager->myActivityCallback = &rCallback;
    // Once set, the callback's answer replaces the false flag.
    EXPECT_TRUE(myManager->getIsActiveNoExtraDrawsCounter());
    rCallback.myActive = false;
    EXPECT_FALSE(myManager->getIsActiveNoExtraDrawsCounter());

    // markActivity sets the flag and leaves the extra-draws counter at 2.
    myManager->markActivity();
    EXPECT_TRUE(myManager->myIsActive.load());
    EXPECT_EQ(myManager->myExtraDraws.load(), 2);
}

#pragma once
// Shared by the animation tests: clocks driven by hand, and a check that
// every scenario gives back every running-animation count it took.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Animation/AnimatedValue.h"
#include "Animation/AnimationOverCallback.h"
#include "App/ActivityManager.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoUITest
{

class AnimationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VeltoCore::ResourceManager* pManager = VeltoCore::ResourceManager::getInstance();
        ASSERT_TRUE(pManager->setCollectionSource(VeltoUI::ResourceCurves, VELTO_FIXTURES_DIR "/ResourceCurves.xml",
                                                  VeltoCore::FileSourceFullPath));
    }

    void SetUp() override
    {
        VeltoUI::Application::getInstance()->resetAllClocks();
        ASSERT_EQ(runningAnimations(), 0);
    }

    // Values live inside the test body, so they are gone by now.
    void TearDown() override { EXPECT_EQ(runningAnimations(), 0) << "every count taken was given back"; }

    static int runningAnimations() { return VeltoUI::ActivityManager::getInstance()->getNumRunningAnimations(); }

    static void setTick(int64_t iTick, VeltoUI::ClockType eClock = VeltoUI::ClockUniversal)
    {
        VeltoUI::Application::getInstance()->setClockValue(eClock, iTick);
    }
};

// Records every end an animated value reports.
struct SEndRecorder : public VeltoUI::AnimationOverCallback
{
    void animationOver(VeltoUI::AnimatedValue*, std::string* pData) override
    {
        myTicks.push_back(VeltoUI::Application::getInstance()->getClockValue(VeltoUI::ClockUniversal));
        myData.push_back(pData ? *pData : std::string("<null>"));
    }

    std::vector<int64_t> myTicks;
    std::vector<std::string> myData;
};

} // namespace VeltoUITest

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace VeltoCore;

TEST(Logger, CaptureCollectsFormattedLinesWithLevels)
{
    Logger::Capture capture;
    Logger::log(LogLevelError, "cannot open '%s' (line %d)", "a.xml", 12);
    gLog("plain %s", "info");
    std::string strLong(2000, 'x');
    Logger::log(LogLevelWarning, "%s", strLong.c_str());

    std::vector<std::string> vecLines = capture.lines();
    ASSERT_EQ(vecLines.size(), 3u);
    EXPECT_EQ(vecLines[0], "cannot open 'a.xml' (line 12)");
    EXPECT_EQ(vecLines[1], "plain info");
    EXPECT_EQ(vecLines[2].size(), 2000u) << "long lines must not be truncated";
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
    EXPECT_TRUE(capture.contains("a.xml"));
    EXPECT_FALSE(capture.contains("b.xml"));
}

TEST(Logger, NestedCaptureRestoresOuterAndThreadsAreCollected)
{
    Logger::Capture outer;
    {
        Logger::Capture inner;
        std::vector<std::thread> vecThreads;
        for(int i = 0; i < 4; i++)
            vecThreads.emplace_back([i] {
                for(int k = 0; k < 50; k++)
                    Logger::log(LogLevelInfo, "t%d-%d", i, k);
            });
        for(std::thread& rThread : vecThreads)
            rThread.join();
        EXPECT_EQ(inner.lines().size(), 200u);
    }
    gLog("after");
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0], "after");
}

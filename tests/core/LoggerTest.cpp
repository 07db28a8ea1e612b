/*
 * Tests Logger. A Capture collects formatted lines with their levels while it lives, and when
 * captures nest, lines go to the inner one and the outer one resumes afterwards. Lines are
 * collected from several threads. parseLevel accepts level names in any letter case and the digits
 * 0 to 4. setMinimumLevelFromEnvironment reads VELTOUI_LOG_LEVEL and keeps the current level when
 * the value names no level or the variable is unset.
 */
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
        // Four threads log 50 lines each, and all 200 must reach the inner capture.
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
    // Only "after" reached the outer capture, so lines logged while the inner capture lived went
    // to the inner one alone.
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0], "after");
}

TEST(Logger, LevelsParseFromNamesAndNumbers)
{
    const struct
    {
        const char* myText;
        // -1 marks text that parseLevel must refuse.
        int myLevel; // -1: refused
    } acCases[] = {
        {"debug", LogLevelDebug}, {"INFO", LogLevelInfo}, {"Notice", LogLevelNotice}, {"warning", LogLevelWarning},
        {"error", LogLevelError}, {"0", LogLevelDebug},   {"4", LogLevelError},       {"5", -1},
        {"", -1},                 {"warn", -1},           {"3 ", -1},                 {"errors", -1},
    };
    for(const auto& rCase : acCases)
    {
        int iLevel = 99;
        EXPECT_EQ(Logger::parseLevel(rCase.myText, iLevel), rCase.myLevel >= 0) << rCase.myText;
        // On refusal the output argument keeps its previous value, 99 here.
        EXPECT_EQ(iLevel, rCase.myLevel >= 0 ? rCase.myLevel : 99) << rCase.myText;
    }
    int iLevel = 99;
    EXPECT_FALSE(Logger::parseLevel(nullptr, iLevel));
}

TEST(Logger, EnvironmentVariableSetsTheMinimumLevel)
{
    // The minimum level persists between tests, so it is saved here and restored at the end.
    const int iBefore = Logger::getMinimumLevel();
    ::setenv("VELTOUI_LOG_LEVEL", "warning", 1);
    Logger::setMinimumLevelFromEnvironment();
    EXPECT_EQ(Logger::getMinimumLevel(), LogLevelWarning);

    // A value that names no level is reported and changes nothing.
    {
        Logger::Capture capture;
        Logger::setMinimumLevel(LogLevelNotice);
        ::setenv("VELTOUI_LOG_LEVEL", "loud", 1);
        Logger::setMinimumLevelFromEnvironment();
        EXPECT_EQ(Logger::getMinimumLevel(), LogLevelNotice);
        ASSERT_EQ(capture.linesAtLeast(LogLevelWarning).size(), 1u);
        // The warning quotes the variable with its refused value.
        EXPECT_TRUE(capture.contains("VELTOUI_LOG_LEVEL=\"loud\""));
    }
    // Unset leaves the level as the program set it.
    ::unsetenv("VELTOUI_LOG_LEVEL");
    Logger::setMinimumLevel(LogLevelError);
    Logger::setMinimumLevelFromEnvironment();
    EXPECT_EQ(Logger::getMinimumLevel(), LogLevelError);
    Logger::setMinimumLevel(iBefore);
}

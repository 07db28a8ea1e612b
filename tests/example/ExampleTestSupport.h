// What the example's tests share: running the example program as a user
// does (a separate process with its own data and user folders), headless
// screenshots, and pixel checks with a tolerance.
#pragma once


#include "Platform/ImageDecoder.h"
#include "Platform/SImageRGBA.h"
#include "support/FrameComparison.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;


namespace ExampleTest
{

struct SExampleRun
{
    int myExitStatus = -1;
    std::string myOutput;
};

struct SExamplePixel
{
    const char* myWhat;
    int myX;
    int myY;
    uint32_t myRGB;
    int myTolerance;
};

// The row of page buttons holds up to twelve buttons of 62 x 28 pixels, 2
// apart, from (12, 73). The left end of button i (from 0), a point of its
// frame left of its text (for colour checks), and its middle (for clicks).
inline int examplePageButtonLeft(int iIndex)
{
    return 12 + 64 * iIndex;
}
inline int examplePageButtonFrameX(int iIndex)
{
    return examplePageButtonLeft(iIndex) + 4;
}
inline std::string examplePageButtonClick(int iFrame, bool bDown, int iIndex)
{
    return std::to_string(iFrame) + (bDown ? ":down:" : ":up:") + std::to_string(examplePageButtonLeft(iIndex) + 31) + ",87";
}
const int g_iExamplePageButtonY = 90;

inline int exampleChannel(uint32_t iRGB, int iShift)
{
    return static_cast<int>((iRGB >> iShift) & 0xFF);
}

inline ::testing::AssertionResult examplePixelIs(const Platform::SImageRGBA& rImage, const SExamplePixel& rPixel)
{
    const uint32_t iActual = rImage.getPixel(rPixel.myX, rPixel.myY) >> 8;
    for(int iShift : {16, 8, 0})
        if(std::abs(exampleChannel(iActual, iShift) - exampleChannel(rPixel.myRGB, iShift)) > rPixel.myTolerance)
        {
            char acText[160];
            std::snprintf(acText, sizeof(acText), "%s at (%d, %d): #%06X, expected #%06X within %d", rPixel.myWhat, rPixel.myX, rPixel.myY,
                          iActual, rPixel.myRGB, rPixel.myTolerance);
            return ::testing::AssertionFailure() << acText;
        }
    return ::testing::AssertionSuccess();
}

// The batched frame and the plain one agree pixel for pixel (the first
// difference is reported).
inline void exampleExpectSamePixels(const Platform::SImageRGBA& rBatched, const Platform::SImageRGBA& rPlain, const std::string& strWhat)
{
    std::string strFirst;
    EXPECT_EQ(VeltoTest::countDifferingPixelsIn(rBatched, rPlain, std::nullopt, &strFirst), 0)
        << strWhat << ": first difference at " << strFirst << " (batched against plain)";
}

// How many pixels of the rectangle [x0, x1) x [y0, y1) pass the test.
inline int exampleCountPixels(const Platform::SImageRGBA& rImage, int iX0, int iY0, int iX1, int iY1,
                       const std::function<bool(int, int, int)>& fnTest)
{
    int iCount = 0;
    for(int iY = iY0; iY < iY1; iY++)
        for(int iX = iX0; iX < iX1; iX++)
        {
            const uint32_t iPixel = rImage.getPixel(iX, iY) >> 8;
            if(fnTest(exampleChannel(iPixel, 16), exampleChannel(iPixel, 8), exampleChannel(iPixel, 0)))
                iCount++;
        }
    return iCount;
}

class ExampleAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "veltoui-example-XXXXXX").string();
        char* pcsMade = mkdtemp(strTemplate.data());
        ASSERT_NE(pcsMade, nullptr);
        myFolder = pcsMade;
    }

    void TearDown() override
    {
        std::error_code ecIgnored;
        if(!myFolder.empty())
            std::filesystem::remove_all(myFolder, ecIgnored);
    }

    // Runs the example with the arguments; the environment is this
    // process's with the overrides (an empty value removes the variable) and
    // a user folder of the test's own. Output and errors are collected.
    SExampleRun runExample(const std::vector<std::string>& vecArgs, const std::map<std::string, std::string>& mapEnv)
    {
        std::map<std::string, std::string> mapAll = mapEnv;
        mapAll["VELTOUI_USER_DIR"] = myFolder + "/user";
        std::vector<std::string> vecEnv;
        for(char** ppcsVar = environ; *ppcsVar; ++ppcsVar)
        {
            std::string strVar(*ppcsVar);
            if(mapAll.count(strVar.substr(0, strVar.find('='))) == 0)
                vecEnv.push_back(strVar);
        }
        for(const auto& rPair : mapAll)
            if(!rPair.second.empty())
                vecEnv.push_back(rPair.first + "=" + rPair.second);

        std::vector<std::string> vecArgv = {VELTO_EXAMPLE_EXE};
        vecArgv.insert(vecArgv.end(), vecArgs.begin(), vecArgs.end());
        std::vector<char*> vecArgPointers;
        for(std::string& rArg : vecArgv)
            vecArgPointers.push_back(rArg.data());
        vecArgPointers.push_back(nullptr);
        std::vector<char*> vecEnvPointers;
        for(std::string& rVar : vecEnv)
            vecEnvPointers.push_back(rVar.data());
        vecEnvPointers.push_back(nullptr);

        const std::string strLog = myFolder + "/run.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        SExampleRun run;
        pid_t iChild = -1;
        const int iError = posix_spawn(&iChild, vecArgv[0].c_str(), &actions, nullptr, vecArgPointers.data(), vecEnvPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        if(iError != 0)
        {
            run.myOutput = std::string("cannot start the example: ") + std::strerror(iError);
            return run;
        }
        int iStatus = 0;
        while(waitpid(iChild, &iStatus, 0) < 0 && errno == EINTR)
        {
        }
        run.myExitStatus = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
        std::ifstream fileLog(strLog);
        std::stringstream ssLog;
        ssLog << fileLog.rdbuf();
        run.myOutput = ssLog.str();
        return run;
    }

    // A headless run of the frames with a screenshot, decoded; the plain
    // drawing path when asked; more arguments after the others. With
    // pPartialFrames, the run reports its window's frame counts
    // (VELTOUI_FRAME_STATS) and the frames drawn partially are stored there
    // (-1 when the report is missing, which fails the test).
    Platform::SImageRGBA headlessScreenshot(int iFrames, bool bPlain = false, const std::vector<std::string>& vecMoreArgs = {},
                                            long long* pPartialFrames = nullptr)
    {
        const std::string strShot = myFolder + "/shot-" + std::to_string(iFrames) + (bPlain ? "-plain" : "") + ".png";
        std::vector<std::string> vecArgs = {"--frames", std::to_string(iFrames), "--screenshot", strShot};
        if(bPlain)
            vecArgs.push_back("--plain-drawing");
        vecArgs.insert(vecArgs.end(), vecMoreArgs.begin(), vecMoreArgs.end());
        std::map<std::string, std::string> mapEnv = {{"VELTOUI_PLATFORM", "headless"}};
        if(pPartialFrames)
            mapEnv["VELTOUI_FRAME_STATS"] = "1";
        SExampleRun run = runExample(vecArgs, mapEnv);
        if(pPartialFrames)
        {
            *pPartialFrames = -1;
            const std::string strMarker = "VeltoUI frame stats: ";
            const size_t iAt = run.myOutput.find(strMarker);
            long long iFrames = 0;
            long long iPartial = 0;
            if(iAt != std::string::npos &&
               std::sscanf(run.myOutput.c_str() + iAt + strMarker.size(), "%lld frames, %lld partial", &iFrames, &iPartial) == 2)
                *pPartialFrames = iPartial;
            EXPECT_GE(*pPartialFrames, 0) << "no frame stats in the output:\n" << run.myOutput;
        }
        EXPECT_EQ(run.myExitStatus, 0) << run.myOutput;
        EXPECT_NE(run.myOutput.find("Screenshot saved to " + strShot), std::string::npos) << run.myOutput;
        Platform::SImageRGBA image;
        EXPECT_TRUE(Platform::ImageDecoder::decodeFile(strShot.c_str(), image)) << strShot;
        return image;
    }

    std::string myFolder;
};

} // namespace ExampleTest

// Replays every input a fuzz target was ever found to fail on
// (tests/fixtures/fuzz/<target>/, each named after what it broke) through
// the target's own code, so that a fault once fixed stays fixed. The
// collection texts the resource loader's target found live in
// tests/fixtures/malformed/ and are replayed by the core tests.

#include <gtest/gtest.h>

#include "AppTestUserFolder.h"
#include "FuzzAppReaders.h"
#include "FuzzLayoutFiles.h"
#include "support/GLTestContext.h"

#include "App/KeyManager.h"
#include "App/SettingsCollection.h"
#include "VeltoCore/Logger.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

TEST(FuzzReproducers, EveryKeptInputRunsCleanThroughItsReader)
{
    ASSERT_TRUE(VeltoTest::useGLContext(800, 600));
    AppTestUserFolder userFolder;
    std::string strUserFolder = userFolder.filePath("");
    strUserFolder.pop_back();
    struct STarget
    {
        const char* myFolder;
        std::function<bool(std::string_view)> myReader;
    };
    const STarget aTargets[] = {
        {"ui", [](std::string_view svInput) { return VeltoFuzz::fuzzUiCollection(svInput); }},
        {"user_files", [&](std::string_view svInput) { return VeltoFuzz::fuzzUserFile(svInput, strUserFolder); }},
        // Strict: every restore keeps each panel once and the original comes back.
        {"layouts", [&](std::string_view svInput) { return VeltoFuzz::fuzzLayoutFiles(svInput, strUserFolder, true); }},
    };
    for(const STarget& rTarget : aTargets)
    {
        std::vector<std::filesystem::path> vecInputs;
        for(const auto& rEntry : std::filesystem::directory_iterator(std::filesystem::path(VELTO_FIXTURES_DIR) / "fuzz" / rTarget.myFolder))
            vecInputs.push_back(rEntry.path());
        std::sort(vecInputs.begin(), vecInputs.end());
        ASSERT_FALSE(vecInputs.empty()) << rTarget.myFolder;
        for(const std::filesystem::path& rInput : vecInputs)
        {
            // The inputs are faulty on purpose: their lines are not the test's output.
            VeltoCore::Logger::Capture capture;
            EXPECT_TRUE(rTarget.myReader(VeltoFuzz::fuzzReadFile(rInput.string()))) << rInput;
        }
    }

    // The user files left the singletons reading faulty files: back to the defaults.
    VeltoCore::Logger::Capture capture;
    VeltoUI::KeyManager::getInstance()->resetToDefaults();
    VeltoUI::SettingsCollection::getInstance()->reload();
    VeltoUI::SettingsCollection::unloadStartupSettings();
}

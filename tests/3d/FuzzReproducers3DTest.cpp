// The 3D readers' fuzz targets run over the malformed fixtures and every
// kept reproducer (tests/fixtures/fuzz/obj, mtl and clip), so that a fault
// once fixed stays fixed.

#include "Fuzz3DReaders.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

TEST(FuzzReproducers3D, MalformedFixturesAndKeptInputsRunCleanThroughTheReaders)
{
    struct STarget
    {
        const char* myFolder;
        const char* myExtension;
        std::function<bool(std::string_view)> myReader;
    };
    // Each reader is paired with its reproducer folder and with the extension it takes from the
    // shared malformed folder.
    const STarget aTargets[] = {
        {"obj", ".obj", VeltoFuzz::fuzzObjText},
        {"mtl", ".mtl", VeltoFuzz::fuzzMtlText},
        {"clip", ".clp", VeltoFuzz::fuzzClipData},
    };
    // Captures the log so the readers' complaints about bad input are not printed during the run.
    VeltoCore::Logger::Capture quiet;
    int iInputs = 0;
    for(const STarget& rTarget : aTargets)
    {
        for(const std::filesystem::path& pathFolder :
            {std::filesystem::path(VELTO_FIXTURES_DIR "/fuzz") / rTarget.myFolder, std::filesystem::path(VELTO_FIXTURES_DIR "/malformed")})
        {
            // A missing folder is skipped, so a target with no kept reproducers still runs over
            // the malformed fixtures.
            if(!std::filesystem::is_directory(pathFolder))
                continue;
            for(const auto& rEntry : std::filesystem::directory_iterator(pathFolder))
            {
                // The malformed folder holds inputs for all three readers, so each target takes
                // only the files with its own extension. Its own fuzz folder is read in full.
                if(pathFolder.filename() == "malformed" && rEntry.path().extension() != rTarget.myExtension)
                    continue;
                std::ifstream fileIn(rEntry.path(), std::ios::binary);
                std::string strInput((std::istreambuf_iterator<char>(fileIn)), std::istreambuf_iterator<char>());
                EXPECT_TRUE(rTarget.myReader(strInput)) << rEntry.path();
                iInputs++;
            }
        }
    }
    // At least five inputs must have run, so an empty or misplaced fixtures directory fails the
    // test instead of passing with nothing checked.
    EXPECT_GE(iInputs, 5);
}

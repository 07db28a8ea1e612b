// The images examples/tools/make_images.py draws for the example: each one
// must read through the toolkit's own decoder without a word, at the size
// its header gives. A drawing whose rows disagree with its header makes a
// PNG the decoder refuses, and the control that shows it draws nothing.
#include "Platform/ImageDecoder.h"
#include "Platform/SImageRGBA.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

TEST(ExampleImagesTest, EveryDrawnImageReadsWithoutAnErrorLine)
{
    const std::filesystem::path pathGraphics = std::filesystem::path(VELTO_EXAMPLE_DATA) / "graphics";
    std::vector<std::filesystem::path> vecImages;
    for(const auto& rEntry : std::filesystem::directory_iterator(pathGraphics))
        if(rEntry.path().extension() == ".png")
            vecImages.push_back(rEntry.path());
    // The example's pages use over fifty of them; an empty or missing folder
    // must not pass as "nothing refused".
    ASSERT_GE(vecImages.size(), 50u) << pathGraphics;

    for(const std::filesystem::path& rPath : vecImages)
    {
        VeltoCore::Logger::Capture capture;
        Platform::SImageRGBA image;
        EXPECT_TRUE(Platform::ImageDecoder::decodeFile(rPath.c_str(), image)) << rPath;
        EXPECT_GT(image.myWidth, 0) << rPath;
        EXPECT_GT(image.myHeight, 0) << rPath;
        EXPECT_TRUE(capture.linesAtLeast(VeltoCore::LogLevelWarning).empty())
            << rPath << ": " << (capture.lines().empty() ? std::string() : capture.lines().front());
    }
}

} // namespace

/*
 * Makes a uniquely named temporary folder when constructed, by handing mkdtemp a template under
 * the system temp directory, and removes the whole tree again when destroyed. Between the two,
 * writeImage fills an RGBA image with one colour and passes it to the platform's PNG writer, and
 * writeText writes raw bytes. Both create any missing parent folders, record a failure as a
 * non-fatal test expectation and return the full path. Copying is deleted, so exactly one object
 * removes the folder.
 */
#pragma once
// Image files made by the tests: a fresh folder of small PNGs, written with
// the platform's PNG writer, removed again when the fixture goes.

#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace VeltoTest
{

class TextureFolder
{
public:
    TextureFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "veltoui-textures-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so the template must be a
        // writable std::string buffer; if it fails, myPath stays empty and the destructor removes
        // nothing.
        if(char* pcsMade = mkdtemp(strTemplate.data()))
            myPath = pcsMade;
    }
    ~TextureFolder()
    {
        // The error_code overload of remove_all reports failure through the code instead of
        // throwing from the destructor.
        std::error_code ecIgnored;
        if(!myPath.empty())
            std::filesystem::remove_all(myPath, ecIgnored);
    }
    // A copy would remove the same folder a second time when it is destroyed.
    TextureFolder(const TextureFolder&) = delete;
    TextureFolder& operator=(const TextureFolder&) = delete;

    const std::string& path() const { return myPath; }

    // Writes a width x height PNG of one colour (0xRRGGBBAA) at the relative
    // path (its folders made as needed); returns the full path.
    std::string writeImage(const std::string& strRelative, int iWidth, int iHeight, uint32_t iColor)
    {
        Platform::SImageRGBA imgImage;
        imgImage.myWidth = iWidth;
        imgImage.myHeight = iHeight;
        // Both sides are cast to size_t before multiplying, so the byte count is not computed in
        // int.
        imgImage.myPixels.resize(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight) * 4);
        for(size_t i = 0; i < imgImage.myPixels.size(); i += 4)
        {
            // Each shift moves one channel into the low byte and the cast keeps only that byte:
            // 0xff0000ff gives R 255, G 0, B 0, A 255.
            imgImage.myPixels[i] = static_cast<unsigned char>(iColor >> 24);
            imgImage.myPixels[i + 1] = static_cast<unsigned char>(iColor >> 16);
            imgImage.myPixels[i + 2] = static_cast<unsigned char>(iColor >> 8);
            imgImage.myPixels[i + 3] = static_cast<unsigned char>(iColor);
        }
        return writeImage(strRelative, imgImage);
    }

    std::string writeImage(const std::string& strRelative, const Platform::SImageRGBA& rImage)
    {
        std::filesystem::path pathFull = std::filesystem::path(myPath) / strRelative;
        std::filesystem::create_directories(pathFull.parent_path());
        // EXPECT rather than ASSERT, so a failed write is recorded and the path is still returned
        // to the caller.
        EXPECT_TRUE(Platform::PngWriter::writeFile(pathFull.string().c_str(), rImage)) << pathFull;
        return pathFull.string();
    }

    std::string writeText(const std::string& strRelative, const std::string& strText)
    {
        std::filesystem::path pathFull = std::filesystem::path(myPath) / strRelative;
        std::filesystem::create_directories(pathFull.parent_path());
        // Binary mode writes the bytes exactly as given.
        FILE* pFile = std::fopen(pathFull.string().c_str(), "wb");
        EXPECT_NE(pFile, nullptr) << pathFull;
        if(pFile)
        {
            std::fwrite(strText.data(), 1, strText.size(), pFile);
            std::fclose(pFile);
        }
        return pathFull.string();
    }

private:
    std::string myPath;
};

} // namespace VeltoTest

/*
 * Tests the PNG decoder by writing small PNGs with libpng into a fresh temporary folder, decoding
 * them with ImageDecoder::decodeFile and comparing every pixel with premultiplied 0xRRGGBBAA
 * values. writeCaseFile turns an SPngCase's raw rows into row pointers and passes them through
 * SPngWriteJob to writeCasePng, which holds the libpng setjmp frame. For failures, hand-built byte
 * streams from pngClaimingSize, whose chunks carry zlib CRCs, and cut copies of a real file are
 * decoded. Each must give false, an emptied image, and exactly one error line naming the path and
 * the reason.
 */
#include "Platform/ImageDecoder.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Platform::ImageDecoder;
using Platform::SImageRGBA;

namespace
{
// One PNG the test writes with libpng: raw rows exactly as PNG stores them
// (packed below 8 bits, 16-bit samples big-endian) and the decoded pixels
// expected, premultiplied, as 0xRRGGBBAA.
struct SPngCase
{
    const char* myName;
    int myWidth;
    int myHeight;
    int myColorType;
    int myBitDepth;
    bool myInterlaced;
    std::vector<unsigned char> myRows;
    std::vector<uint32_t> myExpected;
    // Palette, palette alpha and colour key stay empty unless a case sets them; writeCasePng
    // writes PLTE and tRNS chunks only for those that are set.
    std::vector<png_color> myPalette = {};
    std::vector<unsigned char> myPaletteAlpha = {};
    // When set, myColorKey goes into a tRNS chunk; a grey case fills only the gray field, an RGB
    // case only red, green and blue.
    bool myHasColorKey = false;
    png_color_16 myColorKey = {};
};

// The open file, the case and the row pointers are all owned by writeCaseFile, which must keep
// them alive until writeCasePng returns.
struct SPngWriteJob
{
    FILE* myFile;
    const SPngCase* myCase;
    png_bytep* myRowPointers;
};

// The setjmp frame holds no C++ object with a destructor.
bool writeCasePng(SPngWriteJob& rJob)
{
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is made only when the write struct was, so the single null check below
    // covers both failures.
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    if(!pInfo)
    {
        png_destroy_write_struct(&pPng, nullptr);
        return false;
    }
    // libpng jumps back here on any write error; both structs are freed and the caller gets false.
    if(setjmp(png_jmpbuf(pPng)))
    {
        png_destroy_write_struct(&pPng, &pInfo);
        return false;
    }
    const SPngCase& rCase = *rJob.myCase;
    png_init_io(pPng, rJob.myFile);
    png_set_IHDR(pPng, pInfo, rCase.myWidth, rCase.myHeight, rCase.myBitDepth, rCase.myColorType,
                 rCase.myInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if(!rCase.myPalette.empty())
        png_set_PLTE(pPng, pInfo, rCase.myPalette.data(), static_cast<int>(rCase.myPalette.size()));
    if(!rCase.myPaletteAlpha.empty())
        png_set_tRNS(pPng, pInfo, rCase.myPaletteAlpha.data(), static_cast<int>(rCase.myPaletteAlpha.size()), nullptr);
    // A colour key is written as a tRNS chunk with no palette alpha, separate from the palette
    // case above.
    if(rCase.myHasColorKey)
        png_set_tRNS(pPng, pInfo, nullptr, 0, &rCase.myColorKey);
    png_write_info(pPng, pInfo);
    png_write_image(pPng, rJob.myRowPointers);
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}

bool writeCaseFile(const std::filesystem::path& rPath, const SPngCase& rCase)
{
    // The row length comes from the raw bytes rather than from width and depth: the 4-bit palette
    // case has 2 bytes over 1 row, so 2 bytes per row.
    size_t iRowBytes = rCase.myRows.size() / static_cast<size_t>(rCase.myHeight);
    std::vector<png_bytep> vecRows;
    for(int iRow = 0; iRow < rCase.myHeight; iRow++)
        vecRows.push_back(const_cast<png_bytep>(rCase.myRows.data()) + static_cast<size_t>(iRow) * iRowBytes);
    FILE* pFile = std::fopen(rPath.c_str(), "wb");
    if(!pFile)
        return false;
    SPngWriteJob job{pFile, &rCase, vecRows.data()};
    bool bWritten = writeCasePng(job);
    // The file is closed even when writing failed, and success needs both the write and the close,
    // because buffered bytes may reach the disk only at fclose.
    return std::fclose(pFile) == 0 && bWritten;
}

void writeBytes(const std::filesystem::path& rPath, const std::vector<unsigned char>& rBytes)
{
    std::ofstream file(rPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(rBytes.data()), static_cast<std::streamsize>(rBytes.size()));
}

std::vector<unsigned char> readBytes(const std::filesystem::path& rPath)
{
    std::ifstream file(rPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void appendBigEndian(std::vector<unsigned char>& rOut, uint32_t iValue)
{
    for(int iShift = 24; iShift >= 0; iShift -= 8)
        rOut.push_back(static_cast<unsigned char>(iValue >> iShift));
}

void appendChunk(std::vector<unsigned char>& rOut, const char* pcsType, const std::vector<unsigned char>& rData)
{
    // A PNG chunk's CRC covers its type and data but not its length, so type and data are joined
    // first.
    std::vector<unsigned char> vecTyped(pcsType, pcsType + 4);
    vecTyped.insert(vecTyped.end(), rData.begin(), rData.end());
    appendBigEndian(rOut, static_cast<uint32_t>(rData.size()));
    rOut.insert(rOut.end(), vecTyped.begin(), vecTyped.end());
    appendBigEndian(rOut, static_cast<uint32_t>(crc32(0, vecTyped.data(), static_cast<uInt>(vecTyped.size()))));
}

// A PNG whose RGBA header (valid CRCs throughout) claims the given size,
// followed by a few bytes of image data and the end chunk.
std::vector<unsigned char> pngClaimingSize(uint32_t iWidth, uint32_t iHeight)
{
    std::vector<unsigned char> vecBytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> vecHeader;
    appendBigEndian(vecHeader, iWidth);
    appendBigEndian(vecHeader, iHeight);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace all 0.
    vecHeader.insert(vecHeader.end(), {8, 6, 0, 0, 0});
    appendChunk(vecBytes, "IHDR", vecHeader);
    // Far less image data than the claimed size needs, so a decoder that reads on runs out of
    // data.
    appendChunk(vecBytes, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00});
    appendChunk(vecBytes, "IEND", {});
    return vecBytes;
}

// An opaque interlaced image with a distinct colour per pixel; 9 x 7 touches
// all seven passes.
SPngCase makeInterlacedCase(int iWidth, int iHeight)
{
    SPngCase pngCase{"interlaced RGBA", iWidth, iHeight, PNG_COLOR_TYPE_RGBA, 8, true, {}, {}};
    for(int y = 0; y < iHeight; y++)
        for(int x = 0; x < iWidth; x++)
        {
            // For 9 x 7, red goes up to 8 * 28 = 224 and green up to 6 * 36 = 216, so no value
            // wraps, and each (x, y) gets its own colour. Alpha 255 makes the expected pixel equal
            // the raw bytes.
            unsigned char aPixel[4] = {static_cast<unsigned char>(x * 28), static_cast<unsigned char>(y * 36),
                                       static_cast<unsigned char>(255 - x - y), 255};
            pngCase.myRows.insert(pngCase.myRows.end(), aPixel, aPixel + 4);
            pngCase.myExpected.push_back((uint32_t(aPixel[0]) << 24) | (uint32_t(aPixel[1]) << 16) |
                                         (uint32_t(aPixel[2]) << 8) | 0xff);
        }
    return pngCase;
}
} // namespace

class ImageDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, through the string's writable buffer, so each test
        // gets its own folder, and TearDown removes it.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "veltoui_png_XXXXXX").string();
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        myFolder = strTemplate;
    }
    void TearDown() override { std::filesystem::remove_all(myFolder); }

    std::filesystem::path myFolder;
};

TEST_F(ImageDecoderTest, EveryColourTypeBecomesPremultipliedRGBA8)
{
    // Packed rows are read from the high bits first: grey 2-bit 0x1b holds 0, 1, 2, 3, which scale
    // by 85 to 0x00, 0x55, 0xaa, 0xff. The 4-bit palette row 0x01 0x20 holds indices 0, 1, 2 plus
    // one padding nibble. Premultiplying rounds: grey 200 at alpha 128 gives 200 * 128 / 255 =
    // 100.4, so 0x64. RGBA (255, 0, 10) at alpha 1 gives (1, 0, 0).
    std::vector<SPngCase> vecCases = {
        {"RGB", 2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 255, 0, 128}, {0x0a141eff, 0xff0080ff}},
        // (3, 250, 101) at alpha 128 rounds to (2, 125, 51); cutting would give (1, 125, 50).
        {"RGBA",
         2,
         2,
         PNG_COLOR_TYPE_RGBA,
         8,
         false,
         {200, 100, 50, 255, 3, 250, 101, 128, 255, 255, 255, 0, 255, 0, 10, 1},
         {0xc86432ff, 0x027d3380, 0x00000000, 0x01000001}},
        {"grey", 2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 77}, {0x000000ff, 0x4d4d4dff}},
        {"grey 2-bit", 4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {0x1b}, {0x000000ff, 0x555555ff, 0xaaaaaaff, 0xffffffff}},
        {"grey with alpha", 2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {200, 128, 50, 0}, {0x64646480, 0x00000000}},
        // Indices 0, 1, 2 at 4 bits; tRNS covers only the first two entries.
        {"palette with tRNS",
         3,
         1,
         PNG_COLOR_TYPE_PALETTE,
         4,
         false,
         {0x01, 0x20},
         {0xff0000ff, 0x00800080, 0x0000ffff},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
         {255, 128}},
        {"grey with colour key", 2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {77, 78}, {0x00000000, 0x4e4e4eff}, {}, {}, true,
         png_color_16{0, 0, 0, 0, 77}},
        {"RGB with colour key", 2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 10, 20, 31}, {0x00000000, 0x0a141fff},
         {}, {}, true, png_color_16{0, 10, 20, 30, 0}},
        // 0x12ff scales to 19 (4863 * 255 / 65535 = 18.9); its high byte is 18.
        {"RGBA 16-bit",
         2,
         1,
         PNG_COLOR_TYPE_RGBA,
         16,
         false,
         {0xff, 0xff, 0x80, 0x80, 0x12, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x80, 0x80},
         {0xff8013ff, 0x80808080}},
        {"grey 16-bit", 2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x00, 0x00, 0x4d, 0x4d}, {0x000000ff, 0x4d4d4dff}},
        makeInterlacedCase(9, 7),
    };

    // Every case writes over the same file, so each decode sees only its own case.
    for(const SPngCase& rCase : vecCases)
    {
        SCOPED_TRACE(rCase.myName);
        std::filesystem::path pathPng = myFolder / "case.png";
        ASSERT_TRUE(writeCaseFile(pathPng, rCase));
        SImageRGBA image;
        ASSERT_TRUE(ImageDecoder::decodeFile(pathPng.c_str(), image));
        ASSERT_EQ(image.myWidth, rCase.myWidth);
        ASSERT_EQ(image.myHeight, rCase.myHeight);
        // The buffer size is checked before any getPixel call reads from it.
        ASSERT_EQ(image.myPixels.size(), static_cast<size_t>(rCase.myWidth * rCase.myHeight * 4));
        for(int y = 0; y < rCase.myHeight; y++)
            for(int x = 0; x < rCase.myWidth; x++)
                EXPECT_EQ(image.getPixel(x, y), rCase.myExpected[static_cast<size_t>(y * rCase.myWidth + x)])
                    << "pixel " << x << ", " << y;
    }
}

TEST_F(ImageDecoderTest, UnreadableFilesGiveAnEmptyImageAndALogLine)
{
    // A valid image of incompressible pixels, to be cut short.
    SPngCase noise{"noise", 64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}};
    // A fixed-seed linear congruential sequence gives the same 16384 pixel bytes on every run, and
    // they barely compress, so the file is large enough to cut.
    unsigned int iSeed = 12345;
    for(int i = 0; i < 64 * 64 * 4; i++)
    {
        iSeed = iSeed * 1103515245u + 12345u;
        noise.myRows.push_back(static_cast<unsigned char>(iSeed >> 16));
    }
    ASSERT_TRUE(writeCaseFile(myFolder / "noise.png", noise));
    std::vector<unsigned char> vecNoise = readBytes(myFolder / "noise.png");
    ASSERT_GT(vecNoise.size(), 1000u);
    // Cutting at half the file ends it inside the image data.
    writeBytes(myFolder / "truncated.png", std::vector<unsigned char>(vecNoise.begin(), vecNoise.begin() + vecNoise.size() / 2));
    // 12 bytes is exactly the IEND chunk: a 4-byte length, a 4-byte type, no data and a 4-byte
    // CRC.
    writeBytes(myFolder / "no_end.png", std::vector<unsigned char>(vecNoise.begin(), vecNoise.end() - 12));
    writeBytes(myFolder / "garbage.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', '\n'});
    writeBytes(myFolder / "empty.png", {});
    writeBytes(myFolder / "huge.png", pngClaimingSize(100000, 100000));
    writeBytes(myFolder / "too_wide_for_libpng.png", pngClaimingSize(2000000, 1));
    // Within the size limit, but far too short to hold 16000 x 16000 pixels:
    // refused before a gigabyte is allocated for it.
    writeBytes(myFolder / "short.png", pngClaimingSize(16000, 16000));
    ASSERT_TRUE(writeCaseFile(myFolder / "nine_by_seven.png", makeInterlacedCase(9, 7)));

    struct SFailureCase
    {
        const char* myFile;
        // 0 leaves the decoder's default limit in force; only the last case passes a limit, 8,
        // which the 9-pixel-wide image exceeds.
        int myMaxDimension;
        const char* myReason;
    };
    const SFailureCase aCases[] = {
        {"missing.png", 0, "No such file"},
        {"garbage.png", 0, "not a PNG"},
        {"empty.png", 0, "not a PNG"},
        {"truncated.png", 0, "truncated"},
        {"no_end.png", 0, "truncated"},
        {"huge.png", 0, "100000 x 100000 pixels, larger than the limit of 16384"},
        {"too_wide_for_libpng.png", 0, "width exceeds"},
        {"short.png", 0, "too short for its 16000 x 16000 image"},
        {"nine_by_seven.png", 8, "larger than the limit of 8"},
    };
    for(const SFailureCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myFile);
        std::string strPath = (myFolder / rCase.myFile).string();
        SImageRGBA image;
        // The image is filled with 3 x 3 pixels of 7s (36 bytes) first, so the checks below prove
        // that a failed decode clears it.
        image.myWidth = 3;
        image.myHeight = 3;
        image.myPixels.assign(36, 7);
        // A capture per iteration counts only this case's lines, which must be exactly one error
        // line.
        VeltoCore::Logger::Capture capture;
        EXPECT_FALSE(ImageDecoder::decodeFile(strPath.c_str(), image, rCase.myMaxDimension));
        EXPECT_EQ(image.myWidth, 0);
        EXPECT_EQ(image.myHeight, 0);
        EXPECT_TRUE(image.myPixels.empty());
        ASSERT_EQ(capture.linesAtLeast(VeltoCore::LogLevelError).size(), 1u);
        EXPECT_TRUE(capture.contains(strPath));
        EXPECT_TRUE(capture.contains(rCase.myReason)) << capture.lines()[0];
    }

    // The same image decodes with the default limit.
    SImageRGBA image;
    EXPECT_TRUE(ImageDecoder::decodeFile((myFolder / "nine_by_seven.png").c_str(), image));
    EXPECT_EQ(image.myWidth, 9);
}

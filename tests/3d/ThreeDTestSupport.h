#pragma once
// What the 3D tests share: a fresh temporary folder for files the tests
// write (OBJ, MTL, clip files and clips collections), and a clip file
// writer.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace VeltoTest
{

class TempFolder
{
public:
    TempFolder()
    {
        static std::atomic<int> theCount{0};
        myPath = std::filesystem::temp_directory_path() /
                 ("velto3d_" + std::to_string(::getpid()) + "_" + std::to_string(theCount++));
        std::filesystem::create_directories(myPath);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(myPath, ec);
    }
    std::string file(const std::string& strName) const { return (myPath / strName).string(); }
    std::string write(const std::string& strName, const std::string& strText) const
    {
        std::ofstream(file(strName), std::ios::binary) << strText;
        return file(strName);
    }

private:
    std::filesystem::path myPath;
};

// Little-endian clip data built value by value.
class ClipWriter
{
public:
    ClipWriter& i32(int32_t iValue)
    {
        for(int i = 0; i < 4; i++)
            myBytes.push_back(static_cast<char>((static_cast<uint32_t>(iValue) >> (8 * i)) & 0xff));
        return *this;
    }
    ClipWriter& f32(float fValue)
    {
        int32_t iBits;
        std::memcpy(&iBits, &fValue, 4);
        return i32(iBits);
    }
    // One vertex record: position and normal.
    ClipWriter& vertex(float fX, float fY, float fZ, float fNx = 0.0f, float fNy = 0.0f, float fNz = 1.0f)
    {
        return f32(fX).f32(fY).f32(fZ).f32(fNx).f32(fNy).f32(fNz);
    }
    const std::string& bytes() const { return myBytes; }
    int size() const { return static_cast<int>(myBytes.size()); }

private:
    std::string myBytes;
};

// A triangle 'v', 'vt' and 'vn' block for OBJ texts.
inline const char* objTriangleLists()
{
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
}

} // namespace VeltoTest

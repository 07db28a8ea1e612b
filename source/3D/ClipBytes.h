#pragma once
// Little-endian reads of the binary clip format, whatever the host's byte
// order and alignment. The caller checks the bounds.

#include <cstdint>
#include <cstring>

namespace VeltoUI::ClipBytes
{

inline int32_t readInt32(const char* pData)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pData);
    uint32_t iValue = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
                      (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(iValue);
}

inline float readFloat(const char* pData)
{
    int32_t iBits = readInt32(pData);
    float fValue;
    std::memcpy(&fValue, &iBits, sizeof(fValue));
    return fValue;
}

} // namespace VeltoUI::ClipBytes

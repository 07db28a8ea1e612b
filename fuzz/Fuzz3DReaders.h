#pragma once
// What the 3D readers' fuzz targets do with one input, shared with the test
// that replays kept reproducers (tests/3d/FuzzReproducers3DTest.cpp): an
// OBJ text, an MTL text, and clip data read against a small template
// frame. Each answers false when the input broke a rule the reader
// promises; crashes, undefined behaviour and out-of-range reads are caught
// by the sanitizers.

#include "3D/CachedFrame3D.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VeltoFuzz
{

// Every part holds whole triangles whose values came from the text.
inline bool fuzzObjText(std::string_view svInput)
{
    VeltoUI::CachedFrame3D frame;
    VeltoCore::SVector3D svScale(1.0f, -1.0f, 1.0f);
    frame.loadFromObjText(std::string(svInput), "fuzz.obj", nullptr, true, false, svScale, false);
    for(int i = 0; i < frame.getNumParts(); i++)
        if(frame.getPart(i)->getNumVertices() % 3 != 0)
            return false;
    return true;
}

inline bool fuzzMtlText(std::string_view svInput)
{
    VeltoUI::CachedFrame3D frame;
    frame.loadMaterialsFromText(std::string(svInput), "fuzz.mtl");
    return frame.getNumMaterials() >= 0;
}

// Clip frames read against a one-triangle template: each is read in full
// or refused, and the offset never passes the end of the data.
inline bool fuzzClipData(std::string_view svInput)
{
    VeltoUI::CachedFrame3D frameTemplate;
    VeltoCore::SVector3D svScale(1.0f, 1.0f, 1.0f);
    frameTemplate.loadFromObjText("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1/1/1 2/2/2 3/3/3\n",
                                  "template.obj", nullptr, false, false, svScale, false);
    int iOffset = 4;
    if(svInput.size() < 4 || svInput.size() > (1u << 24))
        return true;
    int32_t iFrames = static_cast<int32_t>(static_cast<unsigned char>(svInput[0]) | (static_cast<unsigned char>(svInput[1]) << 8) |
                                           (static_cast<unsigned char>(svInput[2]) << 16) |
                                           (static_cast<uint32_t>(static_cast<unsigned char>(svInput[3])) << 24));
    const int iSize = static_cast<int>(svInput.size());
    for(int i = 0; i < iFrames && i < 64; i++)
    {
        VeltoUI::CachedFrame3D frame;
        if(!frame.loadFromClipFile(svInput.data(), iSize, iOffset, &frameTemplate, "fuzz.clp"))
            return true;
        if(iOffset > iSize)
            return false;
    }
    return true;
}

} // namespace VeltoFuzz

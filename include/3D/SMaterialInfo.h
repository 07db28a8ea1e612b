#pragma once
// One material of an MTL file: its name, the texture files of its diffuse,
// second and third textures (the MTL reader fills only the diffuse one), its
// colours and its specular power. Copied field by field.

#include "VeltoCore/TColor.h"

#include <string>

namespace VeltoUI
{

struct SMaterialInfo
{
    using Color = VeltoCore::TColor<float, 1>;

    std::string myName;
    std::string myDiffuseTextureFile;
    std::string mySecondTextureFile;
    std::string myThirdTextureFile;
    Color myDiffuseColor { 1.0f, 1.0f, 1.0f, 1.0f };
    Color myAmbientColor { 1.0f, 1.0f, 1.0f, 1.0f };
    Color mySpecularColor { 1.0f, 1.0f, 1.0f, 1.0f };
    float mySpecularPower = 0.0f;

    SMaterialInfo() { reset(); }

    // Empty names and files, white colours, power 0.
    void reset()
    {
        myName.clear();
        myDiffuseTextureFile.clear();
        mySecondTextureFile.clear();
        myThirdTextureFile.clear();
        myDiffuseColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        myAmbientColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        mySpecularColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        mySpecularPower = 0.0f;
    }
};

} // namespace VeltoUI

#pragma once
// One saved layout as the layout indexes list it.

#include <string>

namespace VeltoUI
{

struct SLayoutInfo
{
    // Shown to the user.
    std::string myName;
    // The layout file's name, without folder and extension.
    std::string myFile;
    std::string myLayoutId;
    // Listed by the application's own index (else by the user's).
    bool myIsBuiltIn = false;
};

} // namespace VeltoUI

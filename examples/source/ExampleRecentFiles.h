#pragma once
// The example's recent files: a fixed list of two files, which the main
// menu lists under File > Recent and the window's own Recent submenu shows.
// Choosing one sends "uiaOpenRecentFile" with the file's path.

#include "StandardUI/IMenuContentsProviderFactory.h"

namespace VeltoExample
{

class ExampleRecentFiles : public VeltoUI::IMenuContentsProviderFactory
{
public:
    // A new provider of the list, owned by the caller.
    VeltoUI::IMenuContentsProvider* allocateMenuContentsProvider() override;
};

} // namespace VeltoExample

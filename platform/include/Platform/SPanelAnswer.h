#pragma once
// How a panel ended: the outcome and what was chosen. The headless backend
// also takes these as scripted answers for the panels a test opens.

#include "Platform/SColorRGBA.h"
#include "Platform/SPanelRequest.h"

#include <string>
#include <vector>

namespace Platform
{

struct SPanelAnswer
{
    PanelResultType myResult = PanelResultCancelled;
    // Chosen paths (UTF-8 bytes as the file system has them), in order.
    std::vector<std::string> myPaths;
    // Chosen colour (colour panels).
    SColorRGBA myColor;
};

} // namespace Platform

#pragma once
// Open, folder, save and colour panels: the system's dialogs (zenity with
// the SDL2 backend), or the scripted answers of the headless one. Main
// thread only.

#include "Platform/SPanelRequest.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform
{

class Panels
{
public:
    // Runs an open, folder or save panel (rRequest.myKind) until the user
    // closes it. On PanelResultChosen rPaths holds the chosen paths (one for
    // a save panel), byte for byte as the file system names them; on any
    // other result it is empty. Colour requests fail here.
    static PanelResultType runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths);
    // Shows the colour panel and returns at once; fnChosen runs later on the
    // main thread with the colour chosen (not when the panel is cancelled).
    // A new request replaces a panel still open. False (logged) when no
    // panel can be shown.
    static bool showColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen);
};

} // namespace Platform

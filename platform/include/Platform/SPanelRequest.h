#pragma once
// What a file or colour panel is asked to show.

#include "Platform/SColorRGBA.h"

#include <string>
#include <vector>

namespace Platform
{

enum PanelKindType : int
{
    PanelKindOpen = 0,   // choose existing files (and folders when allowed)
    PanelKindFolder = 1, // choose existing folders
    PanelKindSave = 2,   // choose a file name to write
    PanelKindColor = 3,  // choose a colour
};

enum PanelResultType : int
{
    PanelResultChosen = 0,    // the user confirmed a choice
    PanelResultCancelled = 1, // the user closed the panel without choosing
    PanelResultFailed = 2,    // no panel could be shown (logged)
};

struct SPanelRequest
{
    PanelKindType myKind = PanelKindOpen;
    // Window title (UTF-8); empty for the panel's own.
    std::string myTitle;
    // Open and folder panels: the folder to start in. Save panels: the
    // proposed path, a folder and a file name ("dir/Untitled") or a name
    // alone. Empty: the panel's own choice.
    std::string myInitialPath;
    // Open and folder panels: several entries may be chosen.
    bool myAllowMultiple = false;
    // Open panels: whether folders may be chosen besides files.
    bool myCanChooseFolders = false;
    // Allowed file name extensions without the dot ("png"); empty allows
    // every file. myDescriptions names them for the panel's filter, one per
    // extension or one for all.
    std::vector<std::string> myExtensions;
    std::vector<std::string> myDescriptions;
    // Colour panels: the colour shown first.
    SColorRGBA myColor;
};

} // namespace Platform

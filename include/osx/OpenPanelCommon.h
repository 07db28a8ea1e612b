#pragma once
// The open panel behind the open-file and open-folder operations of the
// Application, and the filter conversion shared with the save panel.

#include <string>
#include <vector>

namespace VeltoUI
{

class FormatsManager;

// Runs the open panel. rPaths is emptied first; for each chosen entry the
// path is bookmarked, a folder adds its files (not recursing into
// subfolders) when files can be chosen, then the path itself is added. An
// initial folder that is null, empty or "__none__" leaves the panel's own
// choice. True when rPaths holds anything.
bool gShowOpenFileDialogCommon(const char* pcsInitialFolder, bool bAllowMultiple, std::vector<std::string>& rPaths,
                               std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions,
                               bool bCanChooseDirectories, bool bCanChooseFiles, FormatsManager* pManager);

// Extensions as the panels take them: "*.png", ".png" and "png" become
// "png"; an entry of "*" or "*.*" allows every file, which empties the list.
void gNormalizePanelExtensions(const std::vector<std::string>& vecIn, std::vector<std::string>& rOut);

} // namespace VeltoUI

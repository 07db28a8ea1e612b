#pragma once
// File and colour panels of the SDL2 backend, shown by the desktop's dialog
// program, zenity, run with an argument vector (ChildProcess: no shell).
//
// - Paths go to zenity as "--filename=<path>" (one argument, whatever bytes
//   the path holds) and come back as zenity prints them. Several chosen
//   paths are separated by g_pcsZenitySeparator, the ASCII unit separator,
//   which file names do not contain in practice (a newline, unlike it, is a
//   legal and occasionally seen file-name byte).
// - zenity is started with a UTF-8 character type when the environment's is
//   not, so that it prints non-ASCII file names as their UTF-8 bytes
//   instead of escaping them.
// - Exit status 0 is a choice, 1 a cancel; anything else, a zenity that
//   cannot be found or run, or one that cannot open the display is a
//   failure, logged with what zenity wrote to standard error.
// Folders cannot be chosen together with files: an open panel that allows
// both chooses files (zenity offers one or the other).

#include "Platform/ChildProcess.h"
#include "Platform/SPanelRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

inline constexpr const char* g_pcsZenitySeparator = "\x1f";

class ZenityPanels
{
public:
    ZenityPanels() = default;
    ~ZenityPanels();
    ZenityPanels(const ZenityPanels&) = delete;
    ZenityPanels& operator=(const ZenityPanels&) = delete;

    // Runs an open, folder or save panel until zenity ends.
    static PanelResultType runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths);

    // Starts zenity's colour chooser; pollColorPanel delivers the choice.
    // An open chooser is closed first.
    bool startColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen);
    // Reads the chooser's answer without waiting; when it has ended with a
    // colour, posts fnChosen with it to the event loop. True while it is
    // still open.
    bool pollColorPanel();
    bool isColorPanelOpen() const;
    void closeColorPanel();

    // ---- The parts, for tests --------------------------------------------
    static std::vector<std::string> buildFileArguments(const SPanelRequest& rRequest);
    static std::vector<std::string> buildColorArguments(const SPanelRequest& rRequest);
    // The paths in zenity's output: its final newline removed, split at the
    // separator when bAllowMultiple, empty entries dropped.
    static void parseFileOutput(const std::string& strOutput, bool bAllowMultiple, std::vector<std::string>& rPaths);
    // "rgb(r,g,b)", "rgba(r,g,b,a)" (0-255 channels, alpha 0-1) or
    // "#rrggbb"; false for anything else (rColor untouched).
    static bool parseColor(const std::string& strText, SColorRGBA& rColor);
    // The result of a finished zenity run (logs failures).
    static PanelResultType interpretResult(const SProcessResult& rResult);
    // This process's environment with a UTF-8 character type for zenity.
    static std::vector<std::string> buildEnvironment();

private:
    std::unique_ptr<ChildProcess> myColorProcess;
    std::function<void(const SColorRGBA&)> myColorCallback;
};

} // namespace Platform

/*
 * Shows file and colour choosers by running the external zenity program. Requests become command
 * lines through buildFileArguments and buildColorArguments, and buildEnvironment supplies an
 * environment with a UTF-8 character type. The file panel runs to completion through
 * ChildProcess::run. The colour panel is started as a child kept in myColorProcess together with
 * myColorCallback, and pollColorPanel is called repeatedly until the child exits. interpretResult
 * maps the process outcome to chosen, cancelled or failed and logs failures, while parseFileOutput
 * and parseColor turn zenity's standard output into paths or an SColorRGBA; a chosen colour
 * reaches its callback later through EventLoop::post.
 */
#include "Platform/ZenityPanels.h"

#include "Platform/EventLoop.h"

#include "VeltoCore/Logger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The process environment, which buildEnvironment copies so the child inherits every variable
// except the locale ones it overrides.
extern char** environ;

namespace Platform
{

namespace
{
bool zenityIsUtf8Locale(const char* pcsValue)
{
    // A null value counts as not UTF-8.
    if(!pcsValue)
        return false;
    std::string strLower(pcsValue);
    for(char& rChar : strLower)
        rChar = static_cast<char>(std::tolower(static_cast<unsigned char>(rChar)));
    // Case is folded first, so both "en_US.UTF-8" and "C.utf8" match.
    return strLower.find("utf-8") != std::string::npos || strLower.find("utf8") != std::string::npos;
}

// The value that decides the character type: LC_ALL, else LC_CTYPE, else
// LANG (the first that is set and not empty).
const char* zenityCharacterTypeVariable()
{
    // Returns the variable's name, not its value, so the caller looks the value up again.
    for(const char* pcsName : {"LC_ALL", "LC_CTYPE", "LANG"})
    {
        const char* pcsValue = std::getenv(pcsName);
        if(pcsValue && *pcsValue)
            return pcsName;
    }
    return nullptr;
}

int zenityChannel(float fValue)
{
    // Clamps to 0..1 and then rounds to 0..255: 0.5 gives 128 because lround sends 127.5 away from
    // zero, and -0.2 gives 0.
    return static_cast<int>(std::lround(std::clamp(fValue, 0.0f, 1.0f) * 255.0f));
}

// zenity reads a filter as "name | pattern pattern ...".
std::string zenityFilterArgument(const SPanelRequest& rRequest)
{
    std::string strPatterns;
    for(const std::string& rExtension : rRequest.myExtensions)
    {
        // An extension containing '|' or whitespace would break the "name | patterns" syntax or
        // split a pattern, so it is skipped with a warning.
        bool bUsable = !rExtension.empty() && std::none_of(rExtension.begin(), rExtension.end(), [](char cChar) {
            return cChar == '|' || std::isspace(static_cast<unsigned char>(cChar));
        });
        if(!bUsable)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "ZenityPanels: file extension \"%s\" left out of the filter",
                                   rExtension.c_str());
            continue;
        }
        std::string strUpper = rExtension;
        for(char& rChar : strUpper)
            rChar = static_cast<char>(std::toupper(static_cast<unsigned char>(rChar)));
        // Each extension adds *.ext, plus *.EXT when uppercasing changes it: "png" yields "*.png
        // *.PNG", while "123" yields only "*.123".
        strPatterns += (strPatterns.empty() ? "*." : " *.") + rExtension;
        if(strUpper != rExtension)
            strPatterns += " *." + strUpper;
    }
    // With no usable extension no filter argument is produced, and the caller then adds none.
    if(strPatterns.empty())
        return std::string();
    std::string strName;
    for(const std::string& rDescription : rRequest.myDescriptions)
        if(!rDescription.empty())
            strName += (strName.empty() ? "" : ", ") + rDescription;
    if(strName.empty())
        strName = "Supported files";
    // A '|' inside the name would be read as the separator, so it becomes '/'.
    std::replace(strName.begin(), strName.end(), '|', '/');
    // Descriptions "Images" with extensions png and jpg give "--file-filter=Images | *.png *.PNG
    // *.jpg *.JPG".
    return "--file-filter=" + strName + " | " + strPatterns;
}
} // namespace

ZenityPanels::~ZenityPanels()
{
    // Terminates a colour panel that is still running, so the child does not outlive this object.
    closeColorPanel();
}

std::vector<std::string> ZenityPanels::buildEnvironment()
{
    std::vector<std::string> vecEnvironment;
    const char* pcsDeciding = zenityCharacterTypeVariable();
    // When no locale variable is set at all, the character type counts as not UTF-8.
    bool bIsUtf8 = pcsDeciding && zenityIsUtf8Locale(std::getenv(pcsDeciding));
    for(char** ppEntry = environ; ppEntry && *ppEntry; ppEntry++)
    {
        // A non-UTF-8 LC_ALL would override the LC_CTYPE added below.
        if(!bIsUtf8 && std::strncmp(*ppEntry, "LC_ALL=", 7) == 0)
            continue;
        // LC_CTYPE is dropped as well, so no duplicate entry sits beside the one appended below.
        if(!bIsUtf8 && std::strncmp(*ppEntry, "LC_CTYPE=", 9) == 0)
            continue;
        vecEnvironment.push_back(*ppEntry);
    }
    if(!bIsUtf8)
        vecEnvironment.push_back("LC_CTYPE=C.UTF-8");
    return vecEnvironment;
}

std::vector<std::string> ZenityPanels::buildFileArguments(const SPanelRequest& rRequest)
{
    std::vector<std::string> vecArguments = {"zenity", "--file-selection"};
    if(!rRequest.myTitle.empty())
        vecArguments.push_back("--title=" + rRequest.myTitle);
    switch(rRequest.myKind)
    {
    case PanelKindSave:
        vecArguments.push_back("--save");
        vecArguments.push_back("--confirm-overwrite");
        if(!rRequest.myInitialPath.empty())
            vecArguments.push_back("--filename=" + rRequest.myInitialPath);
        break;
    case PanelKindFolder:
    case PanelKindOpen:
    default:
        // Folder and open panels share this branch, and only --directory tells them apart.
        if(rRequest.myKind == PanelKindFolder)
            vecArguments.push_back("--directory");
        if(rRequest.myAllowMultiple)
        {
            vecArguments.push_back("--multiple");
            // This separator must be the one parseFileOutput splits on.
            vecArguments.push_back(std::string("--separator=") + g_pcsZenitySeparator);
        }
        // A trailing slash makes the chooser open inside the folder instead
        // of selecting it in its parent.
        if(!rRequest.myInitialPath.empty())
            vecArguments.push_back("--filename=" + rRequest.myInitialPath +
                                   (rRequest.myInitialPath.back() == '/' ? "" : "/"));
        break;
    }
    // Folder choosers get no file filter.
    if(rRequest.myKind != PanelKindFolder)
    {
        std::string strFilter = zenityFilterArgument(rRequest);
        if(!strFilter.empty())
            vecArguments.push_back(strFilter);
    }
    return vecArguments;
}

std::vector<std::string> ZenityPanels::buildColorArguments(const SPanelRequest& rRequest)
{
    std::vector<std::string> vecArguments = {"zenity", "--color-selection"};
    if(!rRequest.myTitle.empty())
        vecArguments.push_back("--title=" + rRequest.myTitle);
    char acColor[64];
    // Red 1.0, green 0.5 and blue 0 give "--color=rgb(255,128,0)"; 64 bytes hold the longest case,
    // three three-digit channels.
    std::snprintf(acColor, sizeof(acColor), "--color=rgb(%d,%d,%d)", zenityChannel(rRequest.myColor.myRed),
                  zenityChannel(rRequest.myColor.myGreen), zenityChannel(rRequest.myColor.myBlue));
    vecArguments.push_back(acColor);
    return vecArguments;
}

void ZenityPanels::parseFileOutput(const std::string& strOutput, bool bAllowMultiple, std::vector<std::string>& rPaths)
{
    rPaths.clear();
    std::string strText = strOutput;
    // Only a single trailing newline is removed.
    if(!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    if(!bAllowMultiple)
    {
        // Single mode keeps the whole text, so a path containing the separator character is not
        // split.
        if(!strText.empty())
            rPaths.push_back(strText);
        return;
    }
    size_t iStart = 0;
    // The <= bound lets the piece after the last separator be read, and empty pieces are skipped:
    // with '|' as separator, "a|b" gives "a" and "b", and "a||b" gives the same.
    while(iStart <= strText.size())
    {
        size_t iEnd = strText.find(g_pcsZenitySeparator, iStart);
        if(iEnd == std::string::npos)
            iEnd = strText.size();
        if(iEnd > iStart)
            rPaths.push_back(strText.substr(iStart, iEnd - iStart));
        iStart = iEnd + 1;
    }
}

bool ZenityPanels::parseColor(const std::string& strText, SColorRGBA& rColor)
{
    std::string strColor;
    // Whitespace is stripped first, so "rgb(1, 2, 3)" matches the compact formats.
    for(char cChar : strText)
        if(!std::isspace(static_cast<unsigned char>(cChar)))
            strColor += cChar;
    int iRed = 0;
    int iGreen = 0;
    int iBlue = 0;
    double dAlpha = 1.0;
    int iUsed = 0;
    bool bParsed = false;
    // %n records how many characters were consumed, so requiring it to equal the length rejects
    // trailing text such as "rgb(1,2,3)x".
    if(std::sscanf(strColor.c_str(), "rgb(%d,%d,%d)%n", &iRed, &iGreen, &iBlue, &iUsed) == 3)
        bParsed = static_cast<size_t>(iUsed) == strColor.size();
    else if(std::sscanf(strColor.c_str(), "rgba(%d,%d,%d,%lf)%n", &iRed, &iGreen, &iBlue, &dAlpha, &iUsed) == 4)
        bParsed = static_cast<size_t>(iUsed) == strColor.size() && std::isfinite(dAlpha);
    else if(strColor.size() == 7 && strColor[0] == '#' &&
            std::all_of(strColor.begin() + 1, strColor.end(), [](char cChar) { return std::isxdigit(static_cast<unsigned char>(cChar)); }))
    {
        unsigned long iValue = std::strtoul(strColor.c_str() + 1, nullptr, 16);
        iRed = static_cast<int>((iValue >> 16) & 0xFF);
        iGreen = static_cast<int>((iValue >> 8) & 0xFF);
        iBlue = static_cast<int>(iValue & 0xFF);
        bParsed = true;
    }
    if(!bParsed)
        return false;
    // Channels outside 0..255 are clamped before being scaled to 0..1; alpha stays 1 unless an
    // rgba value supplied another.
    rColor.myRed = static_cast<float>(std::clamp(iRed, 0, 255)) / 255.0f;
    rColor.myGreen = static_cast<float>(std::clamp(iGreen, 0, 255)) / 255.0f;
    rColor.myBlue = static_cast<float>(std::clamp(iBlue, 0, 255)) / 255.0f;
    rColor.myAlpha = static_cast<float>(std::clamp(dAlpha, 0.0, 1.0));
    return true;
}

PanelResultType ZenityPanels::interpretResult(const SProcessResult& rResult)
{
    if(!rResult.myIsStarted)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ZenityPanels: cannot show a panel, zenity does not run (%s); it is optional: "
                               "install zenity (scripts/install-deps.sh --with-dialogs) for open, save and colour panels",
                               rResult.myFailure.c_str());
        return PanelResultFailed;
    }
    // zenity exits with 1 both for a cancel and when GTK finds no display.
    bool bNoDisplay = rResult.myErrors.find("cannot open display") != std::string::npos;
    // Exit 0 means a choice was made; exit 1 counts as a cancel unless stderr reports that the
    // display could not be opened, and then it falls through to failure.
    if(rResult.myHasExited && rResult.myExitCode == 0)
        return PanelResultChosen;
    if(rResult.myHasExited && rResult.myExitCode == 1 && !bNoDisplay)
        return PanelResultCancelled;
    // Any other exit status, or an end by signal, is logged and reported as failed.
    if(rResult.myHasExited)
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ZenityPanels: zenity failed with exit status %d: %s",
                               rResult.myExitCode, rResult.myErrors.c_str());
    else
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ZenityPanels: zenity ended by signal %d: %s", rResult.mySignal,
                               rResult.myErrors.c_str());
    return PanelResultFailed;
}

PanelResultType ZenityPanels::runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths)
{
    rPaths.clear();
    SProcessResult result;
    // Blocks until zenity exits, with its output collected in result.
    ChildProcess::run(buildFileArguments(rRequest), result, buildEnvironment());
    PanelResultType eResult = interpretResult(result);
    if(eResult != PanelResultChosen)
        return eResult;
    // A save panel yields one path, so its output is never split.
    bool bMultiple = rRequest.myKind != PanelKindSave && rRequest.myAllowMultiple;
    parseFileOutput(result.myOutput, bMultiple, rPaths);
    // A chosen result with no path, for example empty output, is reported as cancelled.
    return rPaths.empty() ? PanelResultCancelled : PanelResultChosen;
}

bool ZenityPanels::startColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen)
{
    // Only one colour panel exists at a time: an earlier one is terminated and its callback
    // dropped without being called.
    closeColorPanel();
    auto pProcess = std::make_unique<ChildProcess>();
    if(!pProcess->start(buildColorArguments(rRequest), buildEnvironment()))
    {
        // interpretResult is called only to log why the start failed, and its value is ignored.
        interpretResult(pProcess->getResult());
        return false;
    }
    // The state is stored only after a successful start, so a failure leaves no panel open.
    myColorProcess = std::move(pProcess);
    myColorCallback = std::move(fnChosen);
    return true;
}

bool ZenityPanels::pollColorPanel()
{
    if(!myColorProcess)
        return false;
    // While the child is still running, true tells the caller to keep polling.
    if(!myColorProcess->poll())
        return true;
    SProcessResult result = myColorProcess->getResult();
    // The callback is moved out and the state cleared before the result is handled, so the panel
    // counts as closed on every return path below.
    std::function<void(const SColorRGBA&)> fnChosen = std::move(myColorCallback);
    myColorProcess.reset();
    myColorCallback = nullptr;
    if(interpretResult(result) != PanelResultChosen)
        return false;
    SColorRGBA color;
    if(!parseColor(result.myOutput, color))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ZenityPanels: cannot read the colour \"%s\" zenity gave",
                               result.myOutput.c_str());
        return false;
    }
    if(fnChosen)
        EventLoop::post([fnChosen, color] { fnChosen(color); });
    // False once the panel has ended, whatever the outcome.
    return false;
}

bool ZenityPanels::isColorPanelOpen() const
{
    return myColorProcess != nullptr;
}

void ZenityPanels::closeColorPanel()
{
    // The child is terminated before its handle is released, and the pending callback is dropped
    // without being called.
    if(myColorProcess)
        myColorProcess->terminate();
    myColorProcess.reset();
    myColorCallback = nullptr;
}

} // namespace Platform

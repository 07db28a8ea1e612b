/*
 * Keeps the process-wide folders the core reads and writes files from, in one mutex-guarded state:
 * the application name, an override data folder, a shared folder and the executable's folder,
 * which is looked up from /proc/self/exe on first use and then kept. Setters turn what they are
 * given into absolute folders ending in '/', or into empty for none, so getters can append file
 * names directly. resolvePath builds a full path from a relative one according to its source: the
 * data folder, the user files folder taken from VELTOUI_USER_DIR, XDG_CONFIG_HOME or HOME, or the
 * path as given. The free functions at the end forward to AppPaths.
 */
#include "VeltoCore/AppPaths.h"

#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace VeltoCore
{

namespace
{
// Used when the name given is null or empty; getUserFilesPath also uses the application name as
// the last folder under the config folder.
const char* const g_pcsAppPathsDefaultName = "VeltoUI";

// Every AppPaths call reads or writes this state while holding myMutex, and getters return copies,
// so no caller keeps a reference into it.
struct SAppPathsState
{
    std::mutex myMutex;
    std::string myAppName = g_pcsAppPathsDefaultName;
    // Absolute, ending in '/', or empty for none.
    std::string myOverridePath;
    // Absolute, ending in '/', or empty for none.
    std::string mySharedFolder;
    // Absolute, ending in '/', or empty while not looked up yet.
    std::string myExecutableFolder;
    // True means the executable's folder serves as the data folder; with false, only an override
    // path gives a data folder (see getHasDataFolder).
    bool myIsExecutableFolderData = true;
};

SAppPathsState& appPathsState()
{
    // Built on first call, and thread-safely because it is a function-local static, so it is ready
    // however early a path is first asked for.
    static SAppPathsState theState;
    return theState;
}

void appPathsAddSlash(std::string& rstrPath)
{
    // "foo" becomes "foo/", "foo/" is left alone, and an empty string becomes "/".
    if(rstrPath.empty() || rstrPath.back() != '/')
        rstrPath += '/';
}

std::string appPathsCurrentFolder()
{
    // The error_code overload is used so a failing current_path does not throw; "/" is returned in
    // that case.
    std::error_code ec;
    std::filesystem::path pathCurrent = std::filesystem::current_path(ec);
    if(ec)
        return "/";
    std::string strPath = pathCurrent.string();
    appPathsAddSlash(strPath);
    return strPath;
}

std::string appPathsFindExecutableFolder()
{
    std::error_code ec;
    // On Linux this link names the running executable's file, so its parent is the program folder:
    // /opt/app/bin/velto gives /opt/app/bin/.
    std::filesystem::path pathExe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if(ec || pathExe.empty())
    {
        std::string strFallback = appPathsCurrentFolder();
        Logger::log(LogLevelWarning, "AppPaths: cannot read /proc/self/exe (%s); using %s as the application folder",
                    ec.message().c_str(), strFallback.c_str());
        return strFallback;
    }
    std::string strFolder = pathExe.parent_path().string();
    appPathsAddSlash(strFolder);
    return strFolder;
}

// An environment variable that is set and not empty.
const char* appPathsGetEnv(const char* pcsName)
{
    const char* pcsValue = std::getenv(pcsName);
    return (pcsValue && pcsValue[0]) ? pcsValue : nullptr;
}

std::string appPathsHomeFolder()
{
    if(const char* pcsHome = appPathsGetEnv("HOME"))
        return pcsHome;
    // HOME comes first; without it the password database is asked. sysconf returns -1 when it has
    // no limit, and 16384 bytes is used then.
    long iSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> vecBuffer(iSize > 0 ? static_cast<size_t>(iSize) : 16384);
    struct passwd rEntry;
    struct passwd* pResult = nullptr;
    // getpwuid_r can return 0 with a null result when no entry exists, so the result pointer is
    // checked as well, and an empty pw_dir counts as missing.
    if(getpwuid_r(getuid(), &rEntry, vecBuffer.data(), vecBuffer.size(), &pResult) == 0 && pResult &&
       pResult->pw_dir && pResult->pw_dir[0])
        return pResult->pw_dir;
    std::string strFallback = appPathsCurrentFolder();
    Logger::log(LogLevelWarning, "AppPaths: no home folder known (HOME unset, no password entry); using %s",
                strFallback.c_str());
    return strFallback;
}

std::string appPathsMakeAbsolute(const std::string& strPath)
{
    std::error_code ec;
    // absolute resolves against the current folder, and lexically_normal then drops "." and ".."
    // parts without touching the disk: "a/../b" run from /home/u gives /home/u/b. On error the
    // path is kept as given.
    std::filesystem::path pathAbs = std::filesystem::absolute(strPath, ec);
    if(ec)
        return strPath;
    return pathAbs.lexically_normal().string();
}
} // namespace

void AppPaths::setApplicationName(const char* pcsName)
{
    // The name is passed through FileUtils::ensureIsGoodFileName because it becomes a folder name
    // in the user files path.
    std::string strName = (pcsName && pcsName[0]) ? pcsName : g_pcsAppPathsDefaultName;
    FileUtils::ensureIsGoodFileName(strName);
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.myAppName = strName;
}

std::string AppPaths::getApplicationName()
{
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    return rState.myAppName;
}

void AppPaths::setOverridePath(const char* pcsPath)
{
    std::string strFolder;
    // A null or empty path clears the override. A path naming an existing file is replaced by that
    // file's folder, so a file's path can be given to make its folder the data folder.
    if(pcsPath && pcsPath[0])
    {
        strFolder = appPathsMakeAbsolute(pcsPath);
        std::error_code ec;
        if(std::filesystem::is_regular_file(strFolder, ec))
            strFolder = std::filesystem::path(strFolder).parent_path().string();
        appPathsAddSlash(strFolder);
    }
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.myOverridePath = strFolder;
}

void AppPaths::setIsExecutableFolderData(bool bIsData)
{
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.myIsExecutableFolderData = bIsData;
}

bool AppPaths::getHasDataFolder()
{
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    // The executable folder counts only while it is flagged as data; an override always counts.
    return rState.myIsExecutableFolderData || !rState.myOverridePath.empty();
}

void AppPaths::setSharedFolder(const char* pcsPath)
{
    std::string strFolder;
    if(pcsPath && pcsPath[0])
    {
        strFolder = appPathsMakeAbsolute(pcsPath);
        appPathsAddSlash(strFolder);
    }
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.mySharedFolder = strFolder;
}

std::string AppPaths::getSharedFolder()
{
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    return rState.mySharedFolder;
}

std::string AppPaths::getFullAppPath()
{
    SAppPathsState& rState = appPathsState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    // The override wins. Otherwise the executable folder is looked up once under the lock and
    // cached, so later calls do not read /proc again.
    if(!rState.myOverridePath.empty())
        return rState.myOverridePath;
    if(rState.myExecutableFolder.empty())
        rState.myExecutableFolder = appPathsFindExecutableFolder();
    return rState.myExecutableFolder;
}

std::string AppPaths::getStandardDataPathPrefix()
{
    return std::string();
}

std::string AppPaths::getAppStartupPath()
{
    // Trailing slashes are removed, so "/opt/app/" gives "/opt/app"; a path made only of slashes,
    // such as "/", becomes empty.
    std::string strPath = getFullAppPath() + getStandardDataPathPrefix();
    while(!strPath.empty() && strPath.back() == '/')
        strPath.pop_back();
    return strPath;
}

std::string AppPaths::getUserFilesPath()
{
    std::string strFolder;
    // VELTOUI_USER_DIR is taken as the whole folder, with no application name added. The other two
    // sources get the application name as a last part: HOME=/home/u gives
    // /home/u/.config/VeltoUI/.
    if(const char* pcsOverride = appPathsGetEnv("VELTOUI_USER_DIR"))
        strFolder = appPathsMakeAbsolute(pcsOverride);
    else
    {
        // XDG says a relative value is invalid and must be ignored.
        const char* pcsConfig = appPathsGetEnv("XDG_CONFIG_HOME");
        if(pcsConfig && pcsConfig[0] == '/')
            strFolder = pcsConfig;
        else
        {
            strFolder = appPathsHomeFolder();
            appPathsAddSlash(strFolder);
            strFolder += ".config";
        }
        appPathsAddSlash(strFolder);
        strFolder += getApplicationName();
    }
    // Every branch ends in '/', so callers append file names directly.
    appPathsAddSlash(strFolder);
    return strFolder;
}

std::string AppPaths::resolvePath(const char* pcsPath, FileSourceType eSource)
{
    if(!pcsPath)
        return std::string();
    switch(eSource)
    {
    case FileSourceAppData:
        // Without a data folder (a script that gave none) a relative path
        // means what it means to the script itself: the current folder, not
        // the interpreter's program folder.
        if(!getHasDataFolder())
            return appPathsCurrentFolder() + pcsPath;
        // The prefix is currently empty, so "img/a.png" with the folder /opt/app/ gives
        // /opt/app/img/a.png.
        return getFullAppPath() + getStandardDataPathPrefix() + pcsPath;
    case FileSourceUserFiles: return getUserFilesPath() + pcsPath;
    case FileSourceFullPath: return pcsPath;
    }
    // Reached only for a value none of the cases names, because each case returns.
    Logger::log(LogLevelError, "AppPaths: unknown file source %d for '%s'; using the path as given",
                static_cast<int>(eSource), pcsPath);
    return pcsPath;
}

void setSharedFolderAppName(const char* pcsAppName)
{
    AppPaths::setApplicationName(pcsAppName);
}

void setOverrideAppPathName(const char* pcsOverridePath)
{
    AppPaths::setOverridePath(pcsOverridePath);
}

void initialize(const char* pcsAppName, int iInterfaceVersion, const char* pcsSharedFolder)
{
    // A version mismatch is logged and start-up goes on.
    if(iInterfaceVersion != CoreInterfaceVersion)
        Logger::log(LogLevelWarning, "VeltoCore::initialize: the caller expects interface version %d, this core has version %d; starting anyway",
                    iInterfaceVersion, CoreInterfaceVersion);
    // The shared folder is set before the log line so the line shows its absolute form. The
    // getFullAppPath call in that line also does the one-time executable folder lookup. pcsAppName
    // appears only in the log line.
    AppPaths::setSharedFolder(pcsSharedFolder);
    std::string strShared = AppPaths::getSharedFolder();
    Logger::log(LogLevelDebug, "VeltoCore: '%s' starts; data folder %s, user files %s, shared folder %s", pcsAppName ? pcsAppName : "",
                AppPaths::getFullAppPath().c_str(), AppPaths::getUserFilesPath().c_str(), strShared.empty() ? "(none)" : strShared.c_str());
}

std::string getFullAppPath()
{
    return AppPaths::getFullAppPath();
}

std::string getAppStartupPath()
{
    return AppPaths::getAppStartupPath();
}

std::string getStandardDataPathPrefix()
{
    return AppPaths::getStandardDataPathPrefix();
}

std::string getCommonAppDataPath()
{
    // The common app data path is the user files folder.
    return AppPaths::getUserFilesPath();
}

} // namespace VeltoCore

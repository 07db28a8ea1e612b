#pragma once
// Where the application's files live.
//
// Four places matter:
// - the application's own data folder (read-only data: UI collections,
//   graphics, fonts, skins, built-in layouts): the override path given at
//   start-up, else the folder of the running executable;
// - the user's files folder (settings, shortcuts, saved layouts):
//   $VELTOUI_USER_DIR when set, else $XDG_CONFIG_HOME/<application name>, else
//   ~/.config/<application name>. It is looked up on every call, so a test can
//   point VELTOUI_USER_DIR at a fresh temporary folder at any time;
// - the shared folder, data that several applications of one maker share,
//   given to the core's initialize; nothing in the core reads from it, it is
//   kept for the application (getSharedFolder);
// - full paths, used as they are.
// FileSourceType picks one of them when a relative path is resolved.
//
// The names are set once at start-up (before other threads run), but every
// accessor is thread safe.

#include <string>

namespace VeltoCore
{

enum FileSourceType : int
{
    // Relative to the application's data folder plus the standard data prefix.
    FileSourceAppData = 0,
    // Relative to the user's files folder.
    FileSourceUserFiles = 1,
    // The path is used as given.
    FileSourceFullPath = 2,
};

class AppPaths
{
public:
    // The application name names the user's files folder. A null or empty
    // name restores the default "VeltoUI". The name is made a safe single
    // folder name (see FileUtils::ensureIsGoodFileName), so "../x" cannot move
    // the folder elsewhere.
    static void setApplicationName(const char* pcsName);
    static std::string getApplicationName();

    // The application's data folder given at start-up. A relative path is made
    // absolute against the current folder at the time of the call; a path
    // naming an existing file (a script, say) stands for the file's folder. A
    // null or empty path removes the override.
    static void setOverridePath(const char* pcsPath);
    // Whether, without an override path, the executable's folder is the
    // data folder (true by default). An application run by an interpreter
    // (a Python script) turns it off: the interpreter's folder holds none of
    // its data, so without an override it has no data folder at all.
    static void setIsExecutableFolderData(bool bIsData);
    // False when the application has no data folder: no override path and
    // the executable's folder is not one. Nothing should then be looked for
    // in getFullAppPath(), which still answers the executable's folder; a
    // relative path resolved for the data folder is then taken from the
    // current folder.
    static bool getHasDataFolder();

    // The application's data folder, absolute, always ending in '/'.
    static std::string getFullAppPath();
    // Inserted between the data folder and a data file's relative path. Data
    // files sit directly in the data folder on this platform, so it is "".
    static std::string getStandardDataPathPrefix();
    // The data folder with the prefix, without the trailing '/', so that
    // getAppStartupPath() + "/cursors" names the cursors folder (the root
    // folder gives "", and the same concatenation still works).
    static std::string getAppStartupPath();
    // The shared folder given at start-up, absolute and ending in '/'; "" when
    // none was given. A relative path is made absolute against the current
    // folder at the time of the call; a null or empty path removes it.
    static void setSharedFolder(const char* pcsPath);
    static std::string getSharedFolder();
    // The user's files folder, absolute, always ending in '/'. It may not
    // exist yet: FileUtils creates it when the first user file is written.
    static std::string getUserFilesPath();

    // The file system path of a path of the given source. Relative paths of
    // sources 0 and 1 are appended to their folder; source 2 returns the path
    // unchanged. A null path gives "".
    static std::string resolvePath(const char* pcsPath, FileSourceType eSource);
    static std::string resolvePath(const std::string& strPath, FileSourceType eSource)
    {
        return resolvePath(strPath.c_str(), eSource);
    }
};

// The names the start-up code and the toolkit call.
// Sets the application name (see AppPaths::setApplicationName).
void setSharedFolderAppName(const char* pcsAppName);
// Sets the data folder override (see AppPaths::setOverridePath).
void setOverrideAppPathName(const char* pcsOverridePath);
// The version of the start-up interface below that callers are written
// against.
constexpr int CoreInterfaceVersion = 1;
// Starts the core once the names above are set: keeps the shared folder
// (see AppPaths::setSharedFolder) and logs, at debug level, where the
// application's files are. iInterfaceVersion is the caller's
// CoreInterfaceVersion; another value is logged as a warning and start-up
// goes on. A later call sets the shared folder again.
void initialize(const char* pcsAppName, int iInterfaceVersion, const char* pcsSharedFolder);
std::string getFullAppPath();
std::string getAppStartupPath();
std::string getStandardDataPathPrefix();
// The user's files folder (see AppPaths::getUserFilesPath).
std::string getCommonAppDataPath();

} // namespace VeltoCore

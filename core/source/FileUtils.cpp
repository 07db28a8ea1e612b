/*
 * Reads, writes, lists and deletes files under the roots that AppPaths::resolvePath maps a
 * FileSourceType to, and also checks paths and cleans up names. Text and binary loads share one
 * template that reads the whole descriptor in chunks and clears the buffer on any failure. Saves
 * go through fileUtilsWriteAtomically: a new temporary file beside the target is written, synced
 * and renamed over it, so a reader sees either the old content or the new. Listings skip dot
 * names, sort by name and recurse only to a fixed depth. Failures are logged through Logger,
 * except a plainly missing path.
 */
#include "VeltoCore/FileUtils.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/PathUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace VeltoCore
{

namespace
{

// Bounds the recursion of fileUtilsList so that a very deep tree cannot exhaust the stack; links
// to folders are not followed either.
constexpr int g_iFileUtilsMaxListDepth = 64;
// The limit for one name within a folder, counted in bytes rather than characters; used by
// ensureIsGoodFileName.
constexpr size_t g_iFileUtilsMaxNameBytes = 255;

// Shared by all threads. Together with the process id it makes each temporary name unique within
// this process, and O_EXCL catches any name left over from earlier runs.
std::atomic<unsigned> g_iFileUtilsTempCounter{0};

// An empty path counts as a failure and is never passed to stat.
bool fileUtilsStat(const std::string& strPath, struct stat& rInfo)
{
    return !strPath.empty() && ::stat(strPath.c_str(), &rInfo) == 0;
}

// Reads everything from an open descriptor.
template <typename TBuffer>
bool fileUtilsReadAll(int iFd, TBuffer& rOut, const std::string& strPath)
{
    // Uses 64 KiB of stack per call. Each chunk is appended at the end of the buffer, which works
    // for std::string and std::vector alike.
    char acChunk[65536];
    for(;;)
    {
        ssize_t iRead = ::read(iFd, acChunk, sizeof(acChunk));
        if(iRead == 0)
            return true;
        if(iRead < 0)
        {
            // A read cut short by a signal is retried; it is not taken as an error or as the end
            // of the data.
            if(errno == EINTR)
                continue;
            Logger::log(LogLevelError, "FileUtils: cannot read '%s': %s", strPath.c_str(), std::strerror(errno));
            return false;
        }
        rOut.insert(rOut.end(), acChunk, acChunk + iRead);
    }
}

template <typename TBuffer>
bool fileUtilsLoad(const char* pcsPath, TBuffer& rOut, FileSourceType eSource)
{
    // Cleared first, so a failed load leaves an empty buffer even when it fails before the path is
    // checked.
    rOut.clear();
    if(!pcsPath || !pcsPath[0])
        return false;
    std::string strPath = AppPaths::resolvePath(pcsPath, eSource);
    int iFd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if(iFd < 0)
    {
        // A missing file, or a missing folder on the way to it, is an expected outcome and stays
        // silent; other errors, such as a denied permission, are logged.
        if(errno != ENOENT && errno != ENOTDIR)
            Logger::log(LogLevelError, "FileUtils: cannot open '%s' for reading: %s", strPath.c_str(),
                        std::strerror(errno));
        return false;
    }
    struct stat info;
    bool bOk = ::fstat(iFd, &info) == 0;
    // Opening a folder read-only succeeds, so fstat is what catches it, before read could fail
    // with a less clear error.
    if(bOk && S_ISDIR(info.st_mode))
    {
        Logger::log(LogLevelError, "FileUtils: cannot read '%s': it is a folder, a file was expected",
                    strPath.c_str());
        bOk = false;
    }
    if(bOk)
    {
        // The size is only a hint, and only for regular files. The loop still reads until the end
        // of the data, whatever the size says.
        if(S_ISREG(info.st_mode) && info.st_size > 0)
            rOut.reserve(static_cast<size_t>(info.st_size));
        bOk = fileUtilsReadAll(iFd, rOut, strPath);
    }
    ::close(iFd);
    if(!bOk)
        rOut.clear();
    return bOk;
}

// Loops because write may accept fewer bytes than asked. Example: for 10 bytes, a first write that
// takes 6 is followed by one asked for the remaining 4.
bool fileUtilsWriteAll(int iFd, const unsigned char* pData, size_t iSize)
{
    while(iSize > 0)
    {
        ssize_t iWritten = ::write(iFd, pData, iSize);
        if(iWritten < 0)
        {
            if(errno == EINTR)
                continue;
            return false;
        }
        pData += iWritten;
        iSize -= static_cast<size_t>(iWritten);
    }
    return true;
}

// Syncing the folder makes the rename itself durable, not just the content. An empty folder means
// the current one. A failure is ignored, since the new file is already in place.
void fileUtilsSyncFolder(const std::string& strFolder)
{
    int iFd = ::open(strFolder.empty() ? "." : strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if(iFd < 0)
        return;
    ::fsync(iFd);
    ::close(iFd);
}

// Writes to a fresh temporary file beside the target, then renames it over
// the target.
bool fileUtilsWriteAtomically(std::string strTarget, const void* pData, size_t iSize)
{
    // Write through a symbolic link to the file it names, so the link stays.
    std::error_code ec;
    // weakly_canonical resolves every link on the path. On error the link path is kept, and the
    // rename then replaces the link with a plain file.
    if(std::filesystem::is_symlink(strTarget, ec))
    {
        std::filesystem::path pathResolved = std::filesystem::weakly_canonical(strTarget, ec);
        if(!ec)
            strTarget = pathResolved.string();
    }
    std::string strFolder = PathUtils::extractPathFromFullFilename(strTarget);
    std::string strName = PathUtils::extractPureFileNameFromPath(strTarget);
    if(strName.empty())
    {
        Logger::log(LogLevelError, "FileUtils: cannot write '%s': the path names no file", strTarget.c_str());
        return false;
    }

    std::string strTemp;
    int iFd = -1;
    // Tries up to 16 names. Only EEXIST moves on to the next counter value; any other error ends
    // the loop at once, and its errno is what gets logged.
    for(int iAttempt = 0; iAttempt < 16 && iFd < 0; iAttempt++)
    {
        // The leading dot hides the temporary from the listings here. Example: "cfg.json" in
        // process 4242 with counter 7 gives ".cfg.json.tmp4242-7".
        strTemp = PathUtils::joinPaths(strFolder, "." + strName + ".tmp" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(g_iFileUtilsTempCounter.fetch_add(1)));
        // Mode 0666 lets the process umask decide, as for any new file.
        iFd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if(iFd < 0 && errno != EEXIST)
            break;
    }
    if(iFd < 0)
    {
        Logger::log(LogLevelError, "FileUtils: cannot write '%s': cannot create a temporary file in its folder: %s",
                    strTarget.c_str(), std::strerror(errno));
        return false;
    }

    bool bOk = fileUtilsWriteAll(iFd, static_cast<const unsigned char*>(pData), iSize);
    // errno is saved right after the failing write, because the later stat, fchmod and close calls
    // may change it.
    int iError = bOk ? 0 : errno;
    // A file that is replaced keeps its permissions.
    struct stat infoOld;
    // Only the permission bits of an existing regular file are copied. A new file keeps the mode
    // set at creation, as limited by the umask.
    if(bOk && fileUtilsStat(strTarget, infoOld) && S_ISREG(infoOld.st_mode))
        ::fchmod(iFd, infoOld.st_mode & 07777);
    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // empty or partial file.
    if(bOk && ::fsync(iFd) != 0)
    {
        bOk = false;
        iError = errno;
    }
    // A close error still counts, since some file systems report write errors only at close; it is
    // never allowed to hide an earlier error.
    if(::close(iFd) != 0 && bOk)
    {
        bOk = false;
        iError = errno;
    }
    if(bOk && ::rename(strTemp.c_str(), strTarget.c_str()) != 0)
    {
        bOk = false;
        iError = errno;
    }
    // On any failure the temporary is removed. Because no rename took place, the target was never
    // touched.
    if(!bOk)
    {
        ::unlink(strTemp.c_str());
        Logger::log(LogLevelError, "FileUtils: cannot write '%s': %s; the previous file, if any, is unchanged",
                    strTarget.c_str(), std::strerror(iError));
        return false;
    }
    fileUtilsSyncFolder(strFolder);
    return true;
}

bool fileUtilsEnsureUserFolder()
{
    std::string strFolder = AppPaths::getUserFilesPath();
    std::error_code ec;
    // Creates every missing level, and an existing folder is no error, so only the is_directory
    // check decides the result.
    std::filesystem::create_directories(strFolder, ec);
    if(std::filesystem::is_directory(strFolder, ec))
        return true;
    Logger::log(LogLevelError, "FileUtils: cannot create the user files folder '%s': %s", strFolder.c_str(),
                ec ? ec.message().c_str() : "a file of that name is in the way");
    return false;
}

enum FileUtilsListKindType
{
    FileUtilsListFolders,
    FileUtilsListFiles,
};

bool fileUtilsList(const std::string& strFolder, const std::string& strRelative, FileUtilsListKindType eKind,
                   bool bNamesOnly, bool bRecursive, int iDepth, std::vector<std::string>& rOut)
{
    std::error_code ec;
    // A missing folder fails without a log line, so the public list calls can also serve as a
    // test.
    std::filesystem::directory_iterator itEntry(strFolder, ec);
    if(ec)
    {
        if(ec != std::errc::no_such_file_or_directory)
            Logger::log(LogLevelError, "FileUtils: cannot list the folder '%s': %s", strFolder.c_str(),
                        ec.message().c_str());
        return false;
    }

    struct SFileUtilsListEntry
    {
        std::string myName;
        bool myIsFolder;
        bool myIsFile;
        bool myIsLink;
    };
    std::vector<SFileUtilsListEntry> vecEntries;
    // increment(ec) reports errors without throwing. After an error the loop ends with what it
    // gathered so far, and a warning is logged.
    for(; itEntry != std::filesystem::directory_iterator(); itEntry.increment(ec))
    {
        std::string strName = itEntry->path().filename().string();
        // Skipping names that start with '.' also covers "." and "..", and the temporary files
        // left by saves.
        if(strName.empty() || strName[0] == '.')
            continue;
        std::error_code ecEntry;
        // One error code serves all three tests. A failed test just reads false, so a broken entry
        // is listed as neither a folder nor a file.
        SFileUtilsListEntry entry{strName, itEntry->is_directory(ecEntry), itEntry->is_regular_file(ecEntry),
                                  itEntry->is_symlink(ecEntry)};
        vecEntries.push_back(std::move(entry));
    }
    if(ec)
        Logger::log(LogLevelWarning, "FileUtils: listing of '%s' stopped early: %s", strFolder.c_str(),
                    ec.message().c_str());
    // directory_iterator gives no fixed order. Sorting by bytes makes results repeatable, with
    // each folder's children following that folder's own entry.
    std::sort(vecEntries.begin(), vecEntries.end(),
              [](const SFileUtilsListEntry& rA, const SFileUtilsListEntry& rB) { return rA.myName < rB.myName; });

    for(const SFileUtilsListEntry& rEntry : vecEntries)
    {
        std::string strFull = PathUtils::joinPaths(strFolder, rEntry.myName);
        std::string strRel = PathUtils::joinPaths(strRelative, rEntry.myName);
        // is_directory and is_regular_file follow links, so a link to a folder or file is listed
        // as one; only descent into folders skips links.
        bool bWanted = (eKind == FileUtilsListFolders) ? rEntry.myIsFolder : rEntry.myIsFile;
        if(bWanted)
            rOut.push_back(bNamesOnly ? strRel : strFull);
        if(bRecursive && rEntry.myIsFolder && !rEntry.myIsLink)
        {
            // Depth is 0 for the given folder, so at most 64 levels are walked. Deeper folders are
            // logged and left out without failing the listing.
            if(iDepth + 1 >= g_iFileUtilsMaxListDepth)
                Logger::log(LogLevelWarning, "FileUtils: not listing below '%s': deeper than %d levels",
                            strFull.c_str(), g_iFileUtilsMaxListDepth);
            else
                fileUtilsList(strFull, strRel, eKind, bNamesOnly, bRecursive, iDepth + 1, rOut);
        }
    }
    return true;
}

bool fileUtilsListTop(const char* pcsFolder, std::vector<std::string>& rOut, FileUtilsListKindType eKind,
                      bool bNamesOnly, bool bRecursive)
{
    if(!pcsFolder || !pcsFolder[0])
        return false;
    std::string strFolder = pcsFolder;
    // "a/" and "a" list the same entries, with one '/' in the paths.
    while(strFolder.size() > 1 && strFolder.back() == '/')
        strFolder.pop_back();
    // Collected apart and appended only on success, so rOut keeps its earlier entries and gains
    // nothing when the top folder cannot be listed.
    std::vector<std::string> vecFound;
    if(!fileUtilsList(strFolder, std::string(), eKind, bNamesOnly, bRecursive, 0, vecFound))
        return false;
    rOut.insert(rOut.end(), vecFound.begin(), vecFound.end());
    return true;
}
} // namespace

// stat follows links, so a link to a file counts; a folder or a missing path does not.
bool FileUtils::doesFileExist(const char* pcsPath, FileSourceType eSource)
{
    struct stat info;
    return pcsPath && pcsPath[0] && fileUtilsStat(AppPaths::resolvePath(pcsPath, eSource), info) &&
           S_ISREG(info.st_mode);
}

bool FileUtils::doesFolderExist(const char* pcsPath, FileSourceType eSource)
{
    struct stat info;
    return pcsPath && pcsPath[0] && fileUtilsStat(AppPaths::resolvePath(pcsPath, eSource), info) &&
           S_ISDIR(info.st_mode);
}

bool FileUtils::listSubfoldersOf(const char* pcsFolder, std::vector<std::string>& rOut, bool bNamesOnly,
                                 bool bRecursive)
{
    return fileUtilsListTop(pcsFolder, rOut, FileUtilsListFolders, bNamesOnly, bRecursive);
}

bool FileUtils::listFilesOf(const char* pcsFolder, std::vector<std::string>& rOut, bool bNamesOnly, bool bRecursive)
{
    return fileUtilsListTop(pcsFolder, rOut, FileUtilsListFiles, bNamesOnly, bRecursive);
}

bool FileUtils::loadFromFile(const char* pcsPath, std::string& rOut, FileSourceType eSource)
{
    return fileUtilsLoad(pcsPath, rOut, eSource);
}

bool FileUtils::loadFromFileBinary(const char* pcsPath, std::vector<unsigned char>& rOut, FileSourceType eSource)
{
    return fileUtilsLoad(pcsPath, rOut, eSource);
}

bool FileUtils::saveToFile(const char* pcsPath, std::string_view svText, bool bIsFullPath)
{
    // The text is passed as raw bytes with no terminator. bIsFullPath chooses between using the
    // path as given and placing it under the user files folder.
    return saveToFileBinary(pcsPath, svText.data(), svText.size(),
                            bIsFullPath ? FileSourceFullPath : FileSourceUserFiles);
}

bool FileUtils::saveToFileBinary(const char* pcsPath, const void* pData, size_t iSize, FileSourceType eSource)
{
    if(!pcsPath || !pcsPath[0])
    {
        Logger::log(LogLevelError, "FileUtils: cannot write a file without a path");
        return false;
    }
    // A null pointer is accepted only with zero bytes, which writes an empty file.
    if(!pData && iSize > 0)
    {
        Logger::log(LogLevelError, "FileUtils: cannot write '%s': no data given for %zu bytes", pcsPath, iSize);
        return false;
    }
    if(eSource == FileSourceUserFiles && !fileUtilsEnsureUserFolder())
        return false;
    static const unsigned char s_cNothing = 0;
    return fileUtilsWriteAtomically(AppPaths::resolvePath(pcsPath, eSource), pData ? pData : &s_cNothing, iSize);
}

bool FileUtils::deleteFile(const char* pcsPath, FileSourceType eSource)
{
    if(!pcsPath || !pcsPath[0])
        return false;
    std::string strPath = AppPaths::resolvePath(pcsPath, eSource);
    struct stat info;
    // lstat rather than stat, so a link is removed itself, even when it points to a folder or to
    // nothing.
    if(::lstat(strPath.c_str(), &info) != 0)
        return false;
    if(S_ISDIR(info.st_mode))
    {
        Logger::log(LogLevelError, "FileUtils: not deleting '%s': it is a folder, a file was expected",
                    strPath.c_str());
        return false;
    }
    if(::unlink(strPath.c_str()) != 0)
    {
        Logger::log(LogLevelError, "FileUtils: cannot delete '%s': %s", strPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Tests the given path directly, without AppPaths. An existing path must be a writable regular
// file. A missing one needs a folder that allows new entries, which takes both write and search
// permission.
bool FileUtils::canAccessFileForWriting(const char* pcsPath)
{
    if(!pcsPath || !pcsPath[0])
        return false;
    struct stat info;
    if(::stat(pcsPath, &info) == 0)
        return S_ISREG(info.st_mode) && ::access(pcsPath, W_OK) == 0;
    // Any error other than a missing path, such as search being denied on the way, means the
    // answer is no.
    if(errno != ENOENT)
        return false;
    std::string strFolder = PathUtils::extractPathFromFullFilename(pcsPath);
    // One character assigned as a count: GCC 12's overlap check misreads
    // assigning a literal here in optimised builds.
    if(strFolder.empty())
        strFolder.assign(1, '.');
    return ::stat(strFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(strFolder.c_str(), W_OK | X_OK) == 0;
}

bool FileUtils::createFolderIn(const char* pcsParentFolder, const char* pcsName)
{
    std::string_view svName = pcsName ? pcsName : "";
    // Only a single plain name is accepted, so the new folder lands directly inside the parent and
    // never anywhere else.
    if(svName.empty() || svName == "." || svName == ".." || svName.find('/') != std::string_view::npos)
    {
        Logger::log(LogLevelError, "FileUtils: refusing to create the folder '%s' in '%s': a single folder name "
                                   "was expected",
                    pcsName ? pcsName : "(null)", pcsParentFolder ? pcsParentFolder : "(null)");
        return false;
    }
    std::string strFolder = PathUtils::joinPaths(pcsParentFolder ? pcsParentFolder : "", std::string(svName));
    std::error_code ec;
    // Missing parents are created too, and an existing folder of that name counts as success.
    std::filesystem::create_directories(strFolder, ec);
    if(std::filesystem::is_directory(strFolder, ec))
        return true;
    Logger::log(LogLevelError, "FileUtils: cannot create the folder '%s': %s", strFolder.c_str(),
                ec ? ec.message().c_str() : "a file of that name is in the way");
    return false;
}

bool FileUtils::ensureIsGoodFileName(std::string& rstrName)
{
    bool bChanged = false;
    for(char& rChar : rstrName)
    {
        unsigned char cByte = static_cast<unsigned char>(rChar);
        // Control bytes, DEL and characters reserved on common file systems become '_'. Bytes of
        // 128 and above are kept, so UTF-8 names survive.
        if(cByte < 32 || cByte == 127 || std::strchr("/\\:*?\"<>|", rChar))
        {
            rChar = '_';
            bChanged = true;
        }
    }
    // An empty name becomes "_" and is reported as changed.
    if(rstrName.empty())
    {
        rstrName.assign(1, '_');
        return true;
    }
    // A leading dot would hide the file from the listings here.
    if(rstrName[0] == '.')
    {
        rstrName[0] = '_';
        bChanged = true;
    }
    if(rstrName.size() > g_iFileUtilsMaxNameBytes)
    {
        // Example: a name of 256 bytes with a two-byte sequence at 254 and 255. Byte 255 is a
        // continuation, so iCut falls to 254, the lead byte, and resize(254) drops the whole
        // sequence.
        size_t iCut = g_iFileUtilsMaxNameBytes;
        // Step back over continuation bytes so that no sequence is split; the
        // byte there starts a sequence that would be cut, so it goes too.
        while(iCut > 0 && (static_cast<unsigned char>(rstrName[iCut]) & 0xC0) == 0x80)
            iCut--;
        rstrName.resize(iCut);
        bChanged = true;
    }
    return bChanged;
}

} // namespace VeltoCore

#pragma once
// Reading, writing and listing files.
//
// Paths take a FileSourceType that says what they are relative to (see
// AppPaths.h); a null path is treated as a missing file. Nothing throws: every
// operation answers success or failure, and failures other than a plain
// missing file are logged at level 4 with the path and the system's reason.
//
// Writes are atomic: the data goes to a temporary file in the target's folder,
// is flushed to disk and then renamed over the target, so a crash or a full
// disk leaves either the old file or the new one, never half of it.

#include "VeltoCore/AppPaths.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoCore
{

class FileUtils
{
public:
    // True when the path names a regular file (symbolic links are followed).
    static bool doesFileExist(const char* pcsPath, FileSourceType eSource = FileSourceFullPath);
    static bool doesFileExist(const std::string& strPath, FileSourceType eSource = FileSourceFullPath)
    {
        return doesFileExist(strPath.c_str(), eSource);
    }
    // True when the path names a folder (symbolic links are followed).
    static bool doesFolderExist(const char* pcsPath, FileSourceType eSource = FileSourceFullPath);
    static bool doesFolderExist(const std::string& strPath, FileSourceType eSource = FileSourceFullPath)
    {
        return doesFolderExist(strPath.c_str(), eSource);
    }

    // Appends the subfolders (listSubfoldersOf) or regular files (listFilesOf)
    // of a folder given by full path, sorted by name byte by byte. Entries whose
    // names start with '.' are skipped. Without bNamesOnly the entries are full
    // paths (the folder joined with the name); with it, names relative to the
    // folder. bRecursive also lists the contents of subfolders, depth first,
    // each folder's entries sorted; it does not descend through symbolic links
    // (no cycles) nor deeper than 64 levels. Returns false, with a log line,
    // when the folder cannot be read (a missing folder is not logged); rOut then
    // keeps what it held.
    static bool listSubfoldersOf(const char* pcsFolder, std::vector<std::string>& rOut, bool bNamesOnly = false,
                                 bool bRecursive = false);
    static bool listFilesOf(const char* pcsFolder, std::vector<std::string>& rOut, bool bNamesOnly = false,
                            bool bRecursive = false);

    // Reads a whole file. rOut is cleared first. A missing file answers false
    // without a log line (callers treat that as "use the defaults"); a file
    // that exists and cannot be read answers false with one.
    static bool loadFromFile(const char* pcsPath, std::string& rOut, FileSourceType eSource = FileSourceFullPath);
    static bool loadFromFile(const std::string& strPath, std::string& rOut,
                             FileSourceType eSource = FileSourceFullPath)
    {
        return loadFromFile(strPath.c_str(), rOut, eSource);
    }
    static bool loadFromFileBinary(const char* pcsPath, std::vector<unsigned char>& rOut,
                                   FileSourceType eSource = FileSourceFullPath);

    // Writes text atomically. bIsFullPath true: the path is used as given;
    // false: it is relative to the user's files folder, which is created when
    // missing (its subfolders are not: see createFolderIn).
    static bool saveToFile(const char* pcsPath, std::string_view svText, bool bIsFullPath);
    static bool saveToFile(const std::string& strPath, std::string_view svText, bool bIsFullPath)
    {
        return saveToFile(strPath.c_str(), svText, bIsFullPath);
    }
    // Writes bytes atomically to a path of any source (the user's files folder
    // is created when missing; the application's data folder never is).
    static bool saveToFileBinary(const char* pcsPath, const void* pData, size_t iSize, FileSourceType eSource);

    // Removes a file (a symbolic link itself, not what it points to). False
    // when there was no file; a folder is refused with a log line.
    static bool deleteFile(const char* pcsPath, FileSourceType eSource = FileSourceFullPath);

    // Whether a file could be written at this full path: an existing file
    // that is writable, or a missing file whose folder exists and is writable.
    static bool canAccessFileForWriting(const char* pcsPath);

    // Makes sure the folder pcsName exists inside pcsParentFolder (missing
    // parents are created too). pcsName must be a single folder name: an empty
    // name, ".", "..", or a name holding '/' is refused with a log line. True
    // when the folder exists afterwards.
    static bool createFolderIn(const char* pcsParentFolder, const char* pcsName);

    // Rewrites a name that came from outside (a layout's display name, an
    // application name) into one safe file name inside some folder:
    // - '/', '\\', the control bytes 0..31 and 127, and the characters
    //   : * ? " < > | (not allowed on other systems the files may travel to)
    //   become '_';
    // - a leading '.' becomes '_' (so ".", ".." and hidden names cannot occur);
    // - an empty name becomes "_";
    // - a name longer than 255 bytes is cut to at most 255 without splitting a
    //   UTF-8 sequence.
    // Every other byte, including UTF-8 multi-byte text, passes unchanged.
    // Returns true when the name was changed.
    static bool ensureIsGoodFileName(std::string& rstrName);
};

} // namespace VeltoCore

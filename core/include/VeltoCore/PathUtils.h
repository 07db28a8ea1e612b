#pragma once
// Splitting and joining path texts. Pure text operations on '/'-separated
// paths: nothing here touches the file system, and bytes other than '/' and
// '.' (UTF-8 included) pass through unchanged. A null path reads as "".

#include <string>

namespace VeltoCore
{

class PathUtils
{
public:
    // The extension of the last path component, without the dot: "a/b.tar.gz"
    // gives "gz". No dot, a dot only at the start of the name (".profile"),
    // or a dot at the very end ("a.") gives "". Dots in folder names are not
    // extensions ("a.d/b" gives "").
    static std::string extractExtensionFromPath(const char* pcsPath);
    static std::string extractExtensionFromPath(const std::string& strPath)
    {
        return extractExtensionFromPath(strPath.c_str());
    }

    // The folder part: everything before the last '/', without that '/'.
    // "a/b/c.txt" gives "a/b", "c.txt" gives "", "/c.txt" gives "/", and
    // "a/b/" gives "a/b".
    static std::string extractPathFromFullFilename(const char* pcsPath);
    static std::string extractPathFromFullFilename(const std::string& strPath)
    {
        return extractPathFromFullFilename(strPath.c_str());
    }

    // The file name part, extension included: everything after the last '/'
    // ("a/b/c.txt" gives "c.txt"; "a/b/" gives "").
    static std::string extractPureFileNameFromPath(const char* pcsPath);
    static std::string extractPureFileNameFromPath(const std::string& strPath)
    {
        return extractPureFileNameFromPath(strPath.c_str());
    }

    // The path without the extension and its dot, by the same rule as
    // extractExtensionFromPath ("a/b.tar.gz" gives "a/b.tar").
    static std::string removeExtension(const char* pcsPath);
    static std::string removeExtension(const std::string& strPath)
    {
        return removeExtension(strPath.c_str());
    }

    // Joins two parts with exactly one '/' between them. An empty part gives
    // the other one unchanged.
    static std::string joinPaths(const std::string& strFirst, const std::string& strSecond);

    // Appends '/' unless the path is empty or already ends in one.
    static void ensureTrailingSlash(std::string& rstrPath);
};

} // namespace VeltoCore

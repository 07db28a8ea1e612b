/*
 * String helpers for '/'-separated paths that split off the extension, directory or file name and
 * join two paths; each takes null as an empty path and none touches the file system.
 */
#include "VeltoCore/PathUtils.h"

#include <string_view>

namespace VeltoCore
{

namespace
{
std::string_view pathUtilsView(const char* pcsPath)
{
    return pcsPath ? std::string_view(pcsPath) : std::string_view();
}

// Position of the extension's dot in the path, or npos.
size_t pathUtilsFindExtensionDot(std::string_view svPath)
{
    // Only a dot inside the last path component counts, and not one that starts that component or
    // ends the path: "a/.profile", "file." and "dir.d/file" have no extension, while "a/b.tar.gz"
    // gives the dot before "gz".
    size_t iNameStart = svPath.rfind('/');
    iNameStart = (iNameStart == std::string_view::npos) ? 0 : iNameStart + 1;
    size_t iDot = svPath.rfind('.');
    if(iDot == std::string_view::npos || iDot <= iNameStart || iDot + 1 >= svPath.size())
        return std::string_view::npos;
    return iDot;
}
} // namespace

std::string PathUtils::extractExtensionFromPath(const char* pcsPath)
{
    std::string_view svPath = pathUtilsView(pcsPath);
    size_t iDot = pathUtilsFindExtensionDot(svPath);
    if(iDot == std::string_view::npos)
        return std::string();
    return std::string(svPath.substr(iDot + 1));
}

std::string PathUtils::extractPathFromFullFilename(const char* pcsPath)
{
    std::string_view svPath = pathUtilsView(pcsPath);
    size_t iSlash = svPath.rfind('/');
    if(iSlash == std::string_view::npos)
        return std::string();
    // A file directly under the root keeps "/" as its directory, for example "/a.txt" gives "/",
    // while "a.txt" with no slash gives "".
    if(iSlash == 0)
        return "/";
    return std::string(svPath.substr(0, iSlash));
}

std::string PathUtils::extractPureFileNameFromPath(const char* pcsPath)
{
    std::string_view svPath = pathUtilsView(pcsPath);
    size_t iSlash = svPath.rfind('/');
    // Without a slash the whole path is the file name; a path ending in '/' gives "".
    if(iSlash == std::string_view::npos)
        return std::string(svPath);
    return std::string(svPath.substr(iSlash + 1));
}

std::string PathUtils::removeExtension(const char* pcsPath)
{
    std::string_view svPath = pathUtilsView(pcsPath);
    size_t iDot = pathUtilsFindExtensionDot(svPath);
    if(iDot == std::string_view::npos)
        return std::string(svPath);
    return std::string(svPath.substr(0, iDot));
}

// Exactly one slash ends up between the parts: "a/" and "/b" give "a/b", "a" and "b" give "a/b";
// an empty part returns the other one unchanged.
std::string PathUtils::joinPaths(const std::string& strFirst, const std::string& strSecond)
{
    if(strFirst.empty())
        return strSecond;
    if(strSecond.empty())
        return strFirst;
    bool bFirstSlash = strFirst.back() == '/';
    bool bSecondSlash = strSecond.front() == '/';
    if(bFirstSlash && bSecondSlash)
        return strFirst + strSecond.substr(1);
    if(bFirstSlash || bSecondSlash)
        return strFirst + strSecond;
    return strFirst + "/" + strSecond;
}

void PathUtils::ensureTrailingSlash(std::string& rstrPath)
{
    // An empty path stays empty rather than becoming "/".
    if(!rstrPath.empty() && rstrPath.back() != '/')
        rstrPath += '/';
}

} // namespace VeltoCore

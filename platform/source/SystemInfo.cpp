/*
 * Gathers host facts from the operating system: kernel identity from uname, the distribution name
 * from os-release, CPU model and frequency from cpufreq files and /proc/cpuinfo, and memory size
 * and processor count from sysconf. Anonymous helpers read whole files as text, trim whitespace
 * and unquote os-release values. The getters read a file and hand its text to the static parsers
 * parseCpuInfo and parseOSRelease, which work on plain strings. A missing source gives empty text,
 * zero or false rather than an error.
 */
#include "Platform/SystemInfo.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace Platform
{

namespace
{
bool systemInfoReadFile(const char* pcsPath, std::string& rText)
{
    // /proc and /sys files report no size: read them as streams.
    std::ifstream file(pcsPath);
    // The stream fails to open when the file is missing or unreadable, and rText is then left
    // unchanged.
    if(!file)
        return false;
    std::ostringstream stream;
    stream << file.rdbuf();
    rText = stream.str();
    return true;
}

std::string systemInfoTrim(const std::string& strText)
{
    // Example: "  abc \n" gives start 2 and end 4, so the result is "abc"; a string of only blanks
    // gives npos and an empty result.
    size_t iStart = strText.find_first_not_of(" \t\r\n");
    if(iStart == std::string::npos)
        return std::string();
    size_t iEnd = strText.find_last_not_of(" \t\r\n");
    return strText.substr(iStart, iEnd - iStart + 1);
}

// A value of a shell-style os-release line: quotes removed, backslash
// escapes resolved.
std::string systemInfoUnquote(const std::string& strValue)
{
    std::string strTrimmed = systemInfoTrim(strValue);
    // Only a value wrapped in a matching pair of the same quote character is unquoted; a value
    // shorter than two characters or with unbalanced quotes comes back merely trimmed.
    if(strTrimmed.size() < 2 || (strTrimmed.front() != '"' && strTrimmed.front() != '\'') ||
       strTrimmed.back() != strTrimmed.front())
        return strTrimmed;
    std::string strResult;
    // A backslash is dropped and the character after it is kept literally, so the quoted a\"b
    // becomes a"b; a backslash just before the closing quote fails the i + 2 test and is kept.
    for(size_t i = 1; i + 1 < strTrimmed.size(); i++)
    {
        if(strTrimmed[i] == '\\' && i + 2 < strTrimmed.size())
            i++;
        strResult += strTrimmed[i];
    }
    return strResult;
}

// Reads a number of kHz from a cpufreq file, in Hz; 0 when absent.
double systemInfoFrequencyFile(const char* pcsPath)
{
    std::string strText;
    if(!systemInfoReadFile(pcsPath, strText))
        return 0.0;
    char* pcsEnd = nullptr;
    double dKilohertz = std::strtod(strText.c_str(), &pcsEnd);
    // strtod stops at the first non-numeric character, so a trailing newline is harmless:
    // "3600000\n" gives 3.6e9 Hz, and unparsable or non-positive text gives 0.
    return (pcsEnd != strText.c_str() && dKilohertz > 0.0) ? dKilohertz * 1000.0 : 0.0;
}
} // namespace

bool SystemInfo::getKernel(std::string& rName, std::string& rRelease, std::string& rVersion, std::string& rMachine)
{
    utsname names;
    // All four outputs are cleared on failure, so callers never see stale text.
    if(uname(&names) != 0)
    {
        rName.clear();
        rRelease.clear();
        rVersion.clear();
        rMachine.clear();
        return false;
    }
    rName = names.sysname;
    rRelease = names.release;
    rVersion = names.version;
    rMachine = names.machine;
    return true;
}

std::string SystemInfo::getOSVersionText()
{
    std::string strName;
    std::string strRelease;
    std::string strVersion;
    std::string strMachine;
    // An empty release is treated like a failed uname; otherwise the result reads "name release
    // (version)".
    if(!getKernel(strName, strRelease, strVersion, strMachine) || strRelease.empty())
        return std::string();
    std::string strText = strName + " " + strRelease;
    if(!strVersion.empty())
        strText += " (" + strVersion + ")";
    return strText;
}

std::string SystemInfo::getDistributionName()
{
    std::string strText;
    // /etc/os-release takes precedence, and /usr/lib/os-release is read only when the first cannot
    // be opened.
    if(!systemInfoReadFile("/etc/os-release", strText) && !systemInfoReadFile("/usr/lib/os-release", strText))
        return std::string();
    return parseOSRelease(strText);
}

std::string SystemInfo::getCpuModel()
{
    std::string strText;
    std::string strModel;
    // The frequency parsed alongside is discarded here.
    double dMegahertz = 0.0;
    if(systemInfoReadFile("/proc/cpuinfo", strText))
        parseCpuInfo(strText, strModel, dMegahertz);
    return strModel;
}

double SystemInfo::getCpuFrequency()
{
    // Only cpu0 is consulted, and the first file giving a positive value wins.
    for(const char* pcsPath : {"/sys/devices/system/cpu/cpu0/cpufreq/base_frequency",
                               "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"})
    {
        double dHertz = systemInfoFrequencyFile(pcsPath);
        if(dHertz > 0.0)
            return dHertz;
    }
    std::string strText;
    std::string strModel;
    double dMegahertz = 0.0;
    if(systemInfoReadFile("/proc/cpuinfo", strText))
        parseCpuInfo(strText, strModel, dMegahertz);
    // Falls back to the first processor block's "cpu MHz": 2400.5 MHz gives 2.4005e9 Hz, and the
    // result is 0 when no such line exists.
    return dMegahertz * 1.0e6;
}

unsigned long long SystemInfo::getPhysicalMemory()
{
    long iPages = sysconf(_SC_PHYS_PAGES);
    long iPageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when a value is unavailable, so any non-positive result reports 0 bytes.
    if(iPages <= 0 || iPageSize <= 0)
        return 0;
    // The product is formed in unsigned long long so it cannot overflow long: 4194304 pages of
    // 4096 bytes give 17179869184 bytes.
    return static_cast<unsigned long long>(iPages) * static_cast<unsigned long long>(iPageSize);
}

int SystemInfo::getProcessorCount()
{
    long iCount = sysconf(_SC_NPROCESSORS_ONLN);
    return iCount > 0 ? static_cast<int>(iCount) : 0;
}

void SystemInfo::parseCpuInfo(const std::string& strText, std::string& rModel, double& rMegahertz)
{
    // The outputs are reset first, so empty input yields an empty model and 0 MHz.
    rModel.clear();
    rMegahertz = 0.0;
    std::string strFallbackModel;
    std::istringstream lines(strText);
    std::string strLine;
    bool bSeenProcessor = false;
    while(std::getline(lines, strLine))
    {
        size_t iColon = strLine.find(':');
        if(iColon == std::string::npos)
            continue;
        std::string strKey = systemInfoTrim(strLine.substr(0, iColon));
        std::string strValue = systemInfoTrim(strLine.substr(iColon + 1));
        // Only the first processor's block: a second "processor" line ends it.
        if(strKey == "processor")
        {
            // The break needs a model already found; a second processor line seen before any model
            // line lets scanning go on.
            if(bSeenProcessor && !rModel.empty())
                break;
            bSeenProcessor = true;
            // ARM kernels give the model itself as "Processor".
            bool bIsNumber = !strValue.empty() && strValue.find_first_not_of("0123456789") == std::string::npos;
            // A purely numeric value such as "0" is only an index; a non-numeric one is taken as
            // the model.
            if(!bIsNumber && rModel.empty())
                rModel = strValue;
            continue;
        }
        // Each model key fills rModel only while it is still empty, so the earliest matching line
        // wins.
        if((strKey == "model name" || strKey == "Processor" || strKey == "cpu model") && rModel.empty())
            rModel = strValue;
        else if(strKey == "Hardware" && strFallbackModel.empty())
            strFallbackModel = strValue;
        else if(strKey == "cpu MHz" && rMegahertz == 0.0)
        {
            char* pcsEnd = nullptr;
            double dValue = std::strtod(strValue.c_str(), &pcsEnd);
            // A value that does not parse or is not positive leaves rMegahertz at 0, so a later
            // "cpu MHz" line can still set it.
            if(pcsEnd != strValue.c_str() && dValue > 0.0)
                rMegahertz = dValue;
        }
    }
    if(rModel.empty())
        rModel = strFallbackModel;
}

std::string SystemInfo::parseOSRelease(const std::string& strText)
{
    std::string strPretty;
    std::string strName;
    std::string strVersion;
    std::istringstream lines(strText);
    std::string strLine;
    while(std::getline(lines, strLine))
    {
        size_t iEquals = strLine.find('=');
        // An empty line has no '=', so the short-circuit means strLine[0] is never read on it.
        if(iEquals == std::string::npos || strLine[0] == '#')
            continue;
        std::string strKey = systemInfoTrim(strLine.substr(0, iEquals));
        std::string strValue = systemInfoUnquote(strLine.substr(iEquals + 1));
        // A later duplicate of a key overwrites the earlier one.
        if(strKey == "PRETTY_NAME")
            strPretty = strValue;
        else if(strKey == "NAME")
            strName = strValue;
        else if(strKey == "VERSION")
            strVersion = strValue;
    }
    // Otherwise NAME and VERSION are joined by a space, or whichever one is present is used:
    // NAME=Foo with VERSION="2 (x)" gives "Foo 2 (x)".
    if(!strPretty.empty())
        return strPretty;
    if(strName.empty())
        return strVersion;
    return strVersion.empty() ? strName : strName + " " + strVersion;
}

} // namespace Platform

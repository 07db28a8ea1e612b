/*
 * Gathers host details as text: the OS version from the platform layer, a 10.x version string
 * built from a release and build string, a CPU, RAM and OS summary, and a logged backtrace of the
 * calling thread. The functions keep no shared state; getHardwareInfo builds its OS line through
 * getOSVersionInfo.
 */
#include "osx/SystemInformation.h"

#include <execinfo.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "Platform/SystemInfo.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

std::string getOSVersionInfo()
{
    return Platform::SystemInfo::getOSVersionText();
}

// Splits the release at punctuation into fields and subtracts 4 from the first field to get the
// middle number: release "19.6.0" with build "B1" gives "10.15.6 (B1)". A missing second field
// becomes "0". It returns false, with rOut left empty, on a null input, an empty build, or a
// release that has no fields.
bool computeDarwinVersionText(const char* pcsRelease, const char* pcsBuild, std::string& rOut)
{
    rOut.clear();
    if(!pcsRelease || !pcsBuild || !pcsBuild[0])
        return false;
    std::vector<std::string> vecParts;
    std::string strPart;
    for(const char* pcsChar = pcsRelease;; ++pcsChar)
    {
        const unsigned char cChar = static_cast<unsigned char>(*pcsChar);
        // Every punctuation character and the terminating NUL end a field, and the empty check
        // below means runs of punctuation add no empty fields.
        if(cChar == 0 || std::ispunct(cChar))
        {
            if(!strPart.empty())
                vecParts.push_back(strPart);
            strPart.clear();
            if(cChar == 0)
                break;
        }
        else
            strPart += static_cast<char>(cChar);
    }
    if(vecParts.empty())
        return false;
    const long iMajor = std::strtol(vecParts[0].c_str(), nullptr, 10) - 4;
    const std::string strMinor = vecParts.size() > 1 ? vecParts[1] : std::string("0");
    rOut = "10." + std::to_string(iMajor) + "." + strMinor + " (" + pcsBuild + ")";
    return true;
}

void getHardwareInfo(std::string& rOut)
{
    rOut = "CPU: ";
    rOut += Platform::SystemInfo::getCpuModel();
    rOut += " ";
    rOut += VeltoCore::StringUtils::numberToNiceString(Platform::SystemInfo::getCpuFrequency() / 1e9, 2);
    rOut += "GHz\n";
    rOut += "System RAM: ";
    // Shifting the byte count right by 20 gives whole mebibytes, truncated.
    rOut += VeltoCore::StringUtils::longNumberToString(static_cast<long long>(Platform::SystemInfo::getPhysicalMemory() >> 20));
    rOut += "Mb\n";
    rOut += "OS: ";
    const std::string strDistribution = Platform::SystemInfo::getDistributionName();
    if(!strDistribution.empty())
        rOut += strDistribution + ", ";
    rOut += getOSVersionInfo();
}

void printStack()
{
    void* pFrames[64];
    const int iCount = backtrace(pFrames, 64);
    // With fewer than three frames there is nothing beyond this function and its caller to print,
    // so the symbol lookup is skipped.
    if(iCount < 3)
        return;
    char** ppSymbols = backtrace_symbols(pFrames, iCount);
    if(!ppSymbols)
        return;
    // Frame 0 is this function; frame 1 its caller asking for the stack.
    for(int i = 2; i < iCount; ++i)
        VeltoCore::Logger::log(0, "%s\n", ppSymbols[i]);
    // backtrace_symbols returns one malloc'd block that holds both the array and its strings, so a
    // single free releases all of it.
    std::free(ppSymbols);
}

} // namespace VeltoUI

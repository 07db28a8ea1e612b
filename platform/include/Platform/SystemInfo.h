#pragma once
// Facts about the machine and the system, for the "about" and diagnostics
// texts: what sysctl gives on macOS, from uname, /proc, /sys and sysconf
// here. Every query answers empty or 0 when the system does not tell.

#include <string>

namespace Platform
{

class SystemInfo
{
public:
    // uname's fields: "Linux", "6.1.0-18-amd64", "#1 SMP PREEMPT_DYNAMIC
    // Debian 6.1.76-1 (2024-02-01)", "x86_64". False (all empty) when uname
    // fails.
    static bool getKernel(std::string& rName, std::string& rRelease, std::string& rVersion, std::string& rMachine);
    // The system's version line: kernel name, release and, in brackets, its
    // build text ("Linux 6.1.0-18-amd64 (#1 SMP ...)"); empty when unknown.
    static std::string getOSVersionText();
    // The distribution's name ("Debian GNU/Linux 12 (bookworm)") from
    // /etc/os-release; empty when unknown.
    static std::string getDistributionName();
    // The processor's model name; empty when unknown.
    static std::string getCpuModel();
    // The processor's nominal (else highest, else current) clock in Hz.
    static double getCpuFrequency();
    static unsigned long long getPhysicalMemory();
    static int getProcessorCount();

    // ---- Parsers, for tests ----------------------------------------------
    // The first processor's "model name" (or "Processor", "cpu model",
    // "Hardware" on other architectures) and "cpu MHz" in /proc/cpuinfo
    // text; empty and 0 when absent.
    static void parseCpuInfo(const std::string& strText, std::string& rModel, double& rMegahertz);
    // PRETTY_NAME of os-release text (quotes and escapes removed), else NAME
    // and VERSION; empty when there are none.
    static std::string parseOSRelease(const std::string& strText);
};

} // namespace Platform

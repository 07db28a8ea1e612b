/*
 * Tests the platform's system queries. parseCpuInfo and parseOSRelease are fed fixed text, so
 * their parsing is checked independently of the machine running the test. The last test calls the
 * live queries and checks only what holds on any Linux host.
 */
#include "Platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>

using Platform::SystemInfo;

// Each architecture names its model on a different line: "model name" in the first processor
// block, a "Processor" line, a "cpu model" line, or only a "Hardware" line after a blank line.
// Only the first block counts, so the second x86 processor's model and 800 MHz are ignored, and a
// non-numeric "cpu MHz" gives 0.
TEST(SystemInfo, ReadsTheFirstProcessorOfCpuInfoOnSeveralArchitectures)
{
    struct SCase
    {
        const char* myName;
        const char* myText;
        const char* myModel;
        double myMegahertz;
    };
    const SCase aCases[] = {
        {"x86", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
                "cpu MHz\t\t: 3192.000\n\nprocessor\t: 1\nmodel name\t: Other\ncpu MHz\t\t: 800.000\n",
         "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", 3192.0},
        {"armv7", "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\nBogoMIPS\t: 38.40\nHardware\t: BCM2835\n",
         "ARMv7 Processor rev 4 (v7l)", 0.0},
        {"aarch64 with only the board", "processor\t: 0\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd\n\nHardware\t: BCM2711\n",
         "BCM2711", 0.0},
        {"mips", "system type\t\t: MT7621\nprocessor\t\t: 0\ncpu model\t\t: MIPS 1004Kc V2.15\n", "MIPS 1004Kc V2.15", 0.0},
        {"nothing known", "flags : fpu\ncpu MHz : fast\n", "", 0.0},
    };
    for(const SCase& rCase : aCases)
    {
        // Both outputs start with values no case expects, which proves parseCpuInfo overwrites
        // them, even with an empty model and 0.0 when it recognises nothing.
        std::string strModel = "stale";
        double dMegahertz = -1.0;
        SystemInfo::parseCpuInfo(rCase.myText, strModel, dMegahertz);
        EXPECT_EQ(strModel, rCase.myModel) << rCase.myName;
        EXPECT_EQ(dMegahertz, rCase.myMegahertz) << rCase.myName;
    }
}

// PRETTY_NAME is used when present. Without it, NAME and VERSION are joined with a space, with
// quotes stripped and backslash escapes undone, and lines starting with '#' are skipped. Text with
// neither name key gives an empty string.
TEST(SystemInfo, ReadsTheDistributionNameFromOsRelease)
{
    EXPECT_EQ(SystemInfo::parseOSRelease("NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n"
                                         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(SystemInfo::parseOSRelease("# comment=x\nNAME=Alpine\nVERSION='3.19 \\\"edge\\\"'\n"), "Alpine 3.19 \"edge\"");
    EXPECT_EQ(SystemInfo::parseOSRelease("ID=arch\n"), "");
}

// Runs against the real machine, so it checks only Linux invariants: the kernel name, a non-empty
// release, version text built from the release and version, more than 16 MiB of memory, at least
// one processor, and a non-negative frequency.
TEST(SystemInfo, AnswersForThisMachine)
{
    std::string strName, strRelease, strVersion, strMachine;
    ASSERT_TRUE(SystemInfo::getKernel(strName, strRelease, strVersion, strMachine));
    EXPECT_EQ(strName, "Linux");
    EXPECT_FALSE(strRelease.empty());
    // Where macOS shows "10.11.6 (15G31)", this shows the kernel release and build.
    EXPECT_EQ(SystemInfo::getOSVersionText(), "Linux " + strRelease + " (" + strVersion + ")");
    EXPECT_GT(SystemInfo::getPhysicalMemory(), 16ull * 1024 * 1024);
    EXPECT_GE(SystemInfo::getProcessorCount(), 1);
    EXPECT_GE(SystemInfo::getCpuFrequency(), 0.0);
}

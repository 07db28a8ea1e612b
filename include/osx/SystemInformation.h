#pragma once
// Text about the machine and the system for "about" boxes and bug reports.

#include <string>

namespace VeltoUI
{

// The system's version line: on this platform the kernel's name, release and
// build text ("Linux 6.1.0-18-amd64 (#1 SMP ...)"); empty when unknown.
std::string getOSVersionInfo();

// The marketing version of a Darwin kernel: release "15.6.0" with build
// "15G31" gives "10.11.6 (15G31)" (10, the major release minus 4, the minor
// release, the build in brackets). The release splits at punctuation; a
// release without a minor part counts it as 0. False (rOut empty) for a null
// or empty build or a release without any part.
bool computeDarwinVersionText(const char* pcsRelease, const char* pcsBuild, std::string& rOut);

// "CPU: <model> <clock>GHz\nSystem RAM: <MiB>Mb\nOS: <version line>", with
// the distribution's name before the version line when the system names one.
void getHardwareInfo(std::string& rOut);

// Logs the caller's call stack, one frame a line, without this function's
// own frames.
void printStack();

} // namespace VeltoUI

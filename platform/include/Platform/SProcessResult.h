#pragma once
// How a child process ended and what it wrote.

#include <string>

namespace Platform
{

struct SProcessResult
{
    // False when the program could not be started (see myFailure).
    bool myIsStarted = false;
    // True when it ended by exiting (myExitCode valid), false when a signal
    // ended it (mySignal) or it has not ended.
    bool myHasExited = false;
    int myExitCode = -1;
    int mySignal = 0;
    // Its standard output and standard error, as bytes.
    std::string myOutput;
    std::string myErrors;
    // Why it could not be started or read; empty otherwise.
    std::string myFailure;
};

} // namespace Platform

#pragma once
// Runs a program with an argument vector, never through a shell: no word
// splitting, no quoting, no expansion; arguments reach the program byte for
// byte. Standard input is /dev/null; standard output and standard error are
// collected (each up to g_iChildProcessMaxOutput bytes, the rest dropped).
//
// The program is searched on PATH when its name has no '/'. A program that
// cannot be found or started is reported by start() returning false, with
// the reason in the result; nothing crashes.

#include "Platform/SProcessResult.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace Platform
{

inline constexpr size_t g_iChildProcessMaxOutput = 16u * 1024u * 1024u;

class ChildProcess
{
public:
    ChildProcess() = default;
    // Ends a child still running (terminate()).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts vecArguments[0] with vecArguments as its argument vector. The
    // child's environment is vecEnvironment ("NAME=value" entries), or this
    // process's environment when it is empty. False (logged, reason in
    // getResult().myFailure) when there is no program name, when one is
    // already running, or when it cannot be started.
    bool start(const std::vector<std::string>& vecArguments, const std::vector<std::string>& vecEnvironment = {});
    // Reads whatever output is ready without waiting; true once the child
    // has ended and everything it wrote has been read.
    bool poll();
    // Reads its output until it ends.
    void wait();
    // Asks it to end (SIGTERM) and waits for that.
    void terminate();
    bool isRunning() const { return myPid > 0; }
    const SProcessResult& getResult() const { return myResult; }

    // start() and wait() in one.
    static bool run(const std::vector<std::string>& vecArguments, SProcessResult& rResult,
                    const std::vector<std::string>& vecEnvironment = {});

private:
    // Reads from the pipes, waiting up to iTimeoutMs (-1: until both
    // close); true when both are closed.
    bool readOutput(int iTimeoutMs);
    bool reap(bool bWait);
    void closePipes();

    pid_t myPid = -1;
    int myOutFd = -1;
    int myErrFd = -1;
    SProcessResult myResult;
};

} // namespace Platform

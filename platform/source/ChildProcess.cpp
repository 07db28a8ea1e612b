/*
 * Runs one external program with stdin from /dev/null and its stdout and stderr captured through
 * two pipes, then gathers its output and exit status into an SProcessResult. start spawns the
 * child and keeps the pid and the two pipe read ends. readOutput drains both pipes until each
 * reaches end of file, and reap collects the status with waitpid. poll does both steps without
 * blocking, wait does both blocking, and terminate sends SIGTERM, then SIGKILL, before waiting.
 * run wraps start and wait for a one-shot call.
 */
#include "Platform/ChildProcess.h"

#include "VeltoCore/Logger.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{

namespace
{
// Owns the spawn attributes and file actions for one start.
struct SChildSpawnSetup
{
    posix_spawn_file_actions_t myActions;
    posix_spawnattr_t myAttributes;
    // Each flag is set only when the matching init succeeded, so the destructor destroys only what
    // was made, on every return path of start.
    bool myHasActions = false;
    bool myHasAttributes = false;

    ~SChildSpawnSetup()
    {
        if(myHasActions)
            posix_spawn_file_actions_destroy(&myActions);
        if(myHasAttributes)
            posix_spawnattr_destroy(&myAttributes);
    }
};

// Appends at most what fits under g_iChildProcessMaxOutput and drops the rest; with a cap of 10
// and 8 bytes held, a 5-byte read would add 2, and later reads would add nothing.
void childProcessAppend(std::string& rTarget, const char* pData, size_t iSize)
{
    if(rTarget.size() >= g_iChildProcessMaxOutput)
        return;
    rTarget.append(pData, std::min(iSize, g_iChildProcessMaxOutput - rTarget.size()));
}
} // namespace

ChildProcess::~ChildProcess()
{
    // terminate ends in wait, which already closes the pipes; closePipes covers the case where
    // terminate is not called.
    if(isRunning())
        terminate();
    closePipes();
}

bool ChildProcess::start(const std::vector<std::string>& vecArguments, const std::vector<std::string>& vecEnvironment)
{
    if(isRunning())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ChildProcess: a child is already running");
        return false;
    }
    // Leftover read ends and the previous result are discarded, so each start begins with an empty
    // result.
    closePipes();
    myResult = SProcessResult();
    if(vecArguments.empty() || vecArguments[0].empty())
    {
        myResult.myFailure = "no program to run";
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ChildProcess: no program to run");
        return false;
    }

    int aOut[2] = {-1, -1};
    int aErr[2] = {-1, -1};
    // If the second pipe fails, the ends of the first are still closed below, because the loop
    // skips only descriptors left at -1.
    if(pipe2(aOut, O_CLOEXEC) != 0 || pipe2(aErr, O_CLOEXEC) != 0)
    {
        myResult.myFailure = std::string("cannot make pipes: ") + std::strerror(errno);
        for(int iFd : {aOut[0], aOut[1], aErr[0], aErr[1]})
            if(iFd >= 0)
                close(iFd);
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ChildProcess: %s", myResult.myFailure.c_str());
        return false;
    }

    SChildSpawnSetup setup;
    setup.myHasActions = posix_spawn_file_actions_init(&setup.myActions) == 0;
    setup.myHasAttributes = posix_spawnattr_init(&setup.myAttributes) == 0;
    // A failed init is reported as ENOMEM, which reaches the caller as its strerror text in the
    // failure message.
    int iError = (setup.myHasActions && setup.myHasAttributes) ? 0 : ENOMEM;
    if(iError == 0)
    {
        // The pipes' own descriptors close at exec (O_CLOEXEC); the copies
        // made by dup2 stay open in the child.
        iError = posix_spawn_file_actions_addopen(&setup.myActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if(iError == 0)
            iError = posix_spawn_file_actions_adddup2(&setup.myActions, aOut[1], STDOUT_FILENO);
        if(iError == 0)
            iError = posix_spawn_file_actions_adddup2(&setup.myActions, aErr[1], STDERR_FILENO);
    }
    if(iError == 0)
    {
        // The child starts with no blocked signals and default handling of
        // those a host program commonly changes.
        sigset_t emptySet;
        sigset_t defaultSet;
        sigemptyset(&emptySet);
        sigemptyset(&defaultSet);
        for(int iSignal : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP, SIGQUIT})
            sigaddset(&defaultSet, iSignal);
        posix_spawnattr_setsigmask(&setup.myAttributes, &emptySet);
        posix_spawnattr_setsigdefault(&setup.myAttributes, &defaultSet);
        iError = posix_spawnattr_setflags(&setup.myAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    // argv and envp point into the caller's strings, which outlive the posix_spawnp call; the
    // trailing nullptr ends each array.
    std::vector<char*> vecArgv;
    for(const std::string& rArgument : vecArguments)
        vecArgv.push_back(const_cast<char*>(rArgument.c_str()));
    vecArgv.push_back(nullptr);
    std::vector<char*> vecEnvp;
    for(const std::string& rEntry : vecEnvironment)
        vecEnvp.push_back(const_cast<char*>(rEntry.c_str()));
    vecEnvp.push_back(nullptr);

    pid_t iPid = -1;
    // posix_spawnp searches PATH when argv[0] has no slash. An empty vecEnvironment makes the
    // child inherit this process's environment, so a wholly empty environment cannot be requested.
    if(iError == 0)
        iError = posix_spawnp(&iPid, vecArgv[0], &setup.myActions, &setup.myAttributes, vecArgv.data(),
                              vecEnvironment.empty() ? environ : vecEnvp.data());
    // The parent closes its write ends in every case; otherwise the read ends would never report
    // end of file, because the parent itself would still hold a writer.
    close(aOut[1]);
    close(aErr[1]);
    if(iError != 0)
    {
        close(aOut[0]);
        close(aErr[0]);
        myResult.myFailure = "cannot run '" + vecArguments[0] + "': " + std::strerror(iError);
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "ChildProcess: %s", myResult.myFailure.c_str());
        return false;
    }
    myPid = iPid;
    myOutFd = aOut[0];
    myErrFd = aErr[0];
    myResult.myIsStarted = true;
    return true;
}

// Returns true only once both pipes have hit end of file or a read error and are closed. Returns
// false when poll times out or fails, so a timeout of 0 never blocks. Each ready pipe gets at most
// one 4096-byte read per round.
bool ChildProcess::readOutput(int iTimeoutMs)
{
    char acBuffer[4096];
    while(myOutFd >= 0 || myErrFd >= 0)
    {
        pollfd aFds[2];
        int iCount = 0;
        for(int iFd : {myOutFd, myErrFd})
            if(iFd >= 0)
                aFds[iCount++] = pollfd{iFd, POLLIN, 0};
        int iReady = ::poll(aFds, static_cast<nfds_t>(iCount), iTimeoutMs);
        // A signal during poll restarts the wait with the full timeout.
        if(iReady < 0 && errno == EINTR)
            continue;
        if(iReady <= 0)
            return false; // nothing more for now (or poll failed: try again later)
        for(int i = 0; i < iCount; i++)
        {
            if(aFds[i].revents == 0)
                continue;
            ssize_t iRead = ::read(aFds[i].fd, acBuffer, sizeof(acBuffer));
            // An interrupted or empty read leaves the descriptor open for the next round.
            if(iRead < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            bool bIsOut = aFds[i].fd == myOutFd;
            // Zero bytes means the child closed its end; any other read error also closes that
            // side for good.
            if(iRead <= 0)
            {
                close(aFds[i].fd);
                (bIsOut ? myOutFd : myErrFd) = -1;
                continue;
            }
            childProcessAppend(bIsOut ? myResult.myOutput : myResult.myErrors, acBuffer, static_cast<size_t>(iRead));
        }
    }
    return true;
}

// Returns false only when bWait is false and the child still runs. Otherwise it records either the
// status or the waitpid failure text and sets myPid to -1, so later calls return true at once.
bool ChildProcess::reap(bool bWait)
{
    if(myPid <= 0)
        return true;
    int iStatus = 0;
    pid_t iDone;
    do
        iDone = waitpid(myPid, &iStatus, bWait ? 0 : WNOHANG);
    while(iDone < 0 && errno == EINTR);
    if(iDone == 0)
        return false;
    if(iDone < 0)
    {
        myResult.myFailure = std::string("cannot wait for the child: ") + std::strerror(errno);
    }
    else if(WIFEXITED(iStatus))
    {
        myResult.myHasExited = true;
        myResult.myExitCode = WEXITSTATUS(iStatus);
    }
    else if(WIFSIGNALED(iStatus))
        myResult.mySignal = WTERMSIG(iStatus);
    myPid = -1;
    return true;
}

// Reaping starts only after both pipes reach end of file, so this stays false while the child
// holds its output open. True means the output is complete and the status is recorded.
bool ChildProcess::poll()
{
    if(!readOutput(0))
        return false;
    return reap(false);
}

// Blocks until both pipes close, then until the child exits; a child that closes its output but
// keeps running is waited for in the reap step.
void ChildProcess::wait()
{
    readOutput(-1);
    reap(true);
    closePipes();
}

void ChildProcess::terminate()
{
    if(myPid > 0)
    {
        kill(myPid, SIGTERM);
        // A child that ignores the request is killed after two seconds.
        for(int iTry = 0; iTry < 20 && !reap(false); iTry++)
        {
            // Each of up to twenty rounds lasts about 100 ms. Draining output meanwhile lets a
            // child that is blocked on a full pipe reach its exit. With both pipes closed, poll on
            // no descriptors serves as a plain 100 ms sleep.
            if(myOutFd >= 0 || myErrFd >= 0)
                readOutput(100);
            else
                ::poll(nullptr, 0, 100);
        }
        if(myPid > 0)
            kill(myPid, SIGKILL);
    }
    // wait collects the status of the stopped child and closes any pipes still open; it also runs
    // when no child is live.
    wait();
}

void ChildProcess::closePipes()
{
    for(int* pFd : {&myOutFd, &myErrFd})
    {
        if(*pFd >= 0)
            close(*pFd);
        *pFd = -1;
    }
}

// rResult is filled even when start fails, so it carries myFailure; the return value tells only
// whether the program started.
bool ChildProcess::run(const std::vector<std::string>& vecArguments, SProcessResult& rResult,
                       const std::vector<std::string>& vecEnvironment)
{
    ChildProcess process;
    bool bStarted = process.start(vecArguments, vecEnvironment);
    if(bStarted)
        process.wait();
    rResult = process.getResult();
    return bStarted;
}

} // namespace Platform

/*
 * Spawns a program with its standard output on a pipe and gathers that output whenever the caller
 * polls. Start leaves a pid and a non-blocking read end behind; Poll drains the pipe, then reaps
 * the child, which sets pid_ back to -1 and settles the exit code. Kill is the short way to that
 * same idle state, and Start and the destructor both go through it before the old pid and
 * descriptor are lost.
 */
#include "engine/platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace sc {

namespace {
constexpr std::size_t kMaxOutput = 1 << 20;
}  // namespace

ChildProcess::~ChildProcess() {
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment) {
    Kill();
    output_.clear();
    exitCode_ = -1;
    if (argv.empty()) return false;
    int fds[2];
    // Close-on-exec keeps both ends out of the spawned program, where only the dup2 copy on
    // standard output survives. A write end leaked into another child would hold back the end of
    // file.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Log::Error("Can't start {}: no pipe ({})", argv[0], std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e) env.push_back(*e);
    for (const std::string& e : extraEnvironment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, which is what lets Kill signal -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While our own write end is open, read can't return 0 and the end of the output would go
    // unseen.
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        Log::Error("Can't start {}: {}", argv[0], std::strerror(error));
        return false;
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    outputFd_ = fds[0];
    return true;
}

void ChildProcess::ReadAvailable() {
    char buffer[4096];
    while (outputFd_ >= 0) {
        const ssize_t n = read(outputFd_, buffer, sizeof buffer);
        if (n > 0) {
            // A runaway child cannot fill our memory; what is past the limit is dropped.
            if (output_.size() < kMaxOutput) output_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) CloseOutput();  // the child closed its output: it is ending
        return;
    }
}

void ChildProcess::CloseOutput() {
    if (outputFd_ >= 0) close(outputFd_);
    outputFd_ = -1;
}

void ChildProcess::Reap(bool wait) {
    if (pid_ <= 0) return;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
    // 0 comes only with WNOHANG: the child still runs, so pid_ has to stay.
    if (done == 0) return;
    exitCode_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
}

bool ChildProcess::Poll() {
    if (pid_ <= 0) return false;
    ReadAvailable();
    // Once its output is closed the child is at its end; waiting for it is short.
    Reap(outputFd_ < 0);
    if (pid_ <= 0) {
        // The child may have written between the first read and its exit; those bytes are still in
        // the pipe.
        ReadAvailable();
        CloseOutput();
    }
    return pid_ > 0;
}

void ChildProcess::Kill() {
    if (pid_ > 0) {
        // The whole group: a check's forked workers must not play on for nobody.
        kill(-pid_, SIGKILL);
        Reap(true);
    }
    CloseOutput();
}

}  // namespace sc

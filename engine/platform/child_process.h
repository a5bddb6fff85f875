#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace sc {

// Another program run beside this one, without a shell: its arguments are passed as they are,
// its standard output is collected without ever blocking the caller (Poll), its standard
// error goes nowhere. The child leads a process group of its own: ending it (Kill, or destroying
// a running child) ends the processes it started too.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program's path; the child gets this process's environment and the
    // "NAME=value" entries of `extraEnvironment`. False, logged, when it cannot be started; a
    // child that is still running is ended first.
    bool Start(const std::vector<std::string>& argv,
               const std::vector<std::string>& extraEnvironment = {});
    // Takes in what the child wrote since the last call; true while it still runs.
    bool Poll();
    // Ends the child now, if it runs.
    void Kill();

    bool Running() const { return pid_ > 0; }
    // The exit status once the child has ended; -1 when it was ended by a signal or never ran.
    int ExitCode() const { return exitCode_; }
    const std::string& Output() const { return output_; }

  private:
    void ReadAvailable();
    void CloseOutput();
    void Reap(bool wait);

    pid_t pid_ = -1;
    int outputFd_ = -1;
    int exitCode_ = -1;
    std::string output_;
};

}  // namespace sc

/*
 * Runs a command through the shell and gathers its stdout until the pipe ends, then takes the exit
 * code from pclose; if popen fails, the defaults come back.
 */
#include "tests/support/command_output.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace sc::test {

CommandOutput CommandOutput::Of(const std::string& command) {
    CommandOutput result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace sc::test

/*
 * Runs a program through a shell pipe and gathers its output and exit code.
 */
#include "tests/support/run_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace sc::test {

CommandResult RunProgram(const std::string& program, const std::string& arguments) {
    const std::string command = "'" + program + "' " + arguments + " 2>/dev/null";
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // When no pipe opens, the result keeps exitCode -1 and an empty out.
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
    const int status = pclose(pipe);
    // Without a normal exit there is no status to read, so -1 is reported.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace sc::test

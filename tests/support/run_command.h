#pragma once

#include <string>

namespace sc::test {

struct CommandResult {
    int exitCode = -1;
    std::string out;
};

// Runs `program` with `arguments` (already quoted for the shell); stdout is captured, the log
// (stderr) is dropped.
CommandResult RunProgram(const std::string& program, const std::string& arguments);

}  // namespace sc::test

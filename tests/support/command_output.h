#pragma once

#include <string>

namespace sc::test {

// What a shell command printed on stdout and the code it exited with (-1: it did not exit).
struct CommandOutput {
    int exitCode = -1;
    std::string out;

    static CommandOutput Of(const std::string& command);
};

}  // namespace sc::test

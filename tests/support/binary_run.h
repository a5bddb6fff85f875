#pragma once

#include <string>
#include <vector>

namespace sc::test {

// The game binary run as a player or a script would run it, with its output captured.
struct BinaryRun {
    int exitCode = -1;  // -1 when it did not exit normally (a signal)
    int signal = 0;
    std::string out;
    std::string err;

    // Lines of stderr that are not empty.
    std::vector<std::string> ErrLines() const;
};

// Runs SHIELDCLIMB_BINARY with `arguments` (no shell: each is passed as it is).
BinaryRun RunGameBinary(const std::string& binary, const std::vector<std::string>& arguments);

}  // namespace sc::test

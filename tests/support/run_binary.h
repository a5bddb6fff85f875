#pragma once

#include <string>

namespace sc::test {

struct BinaryResult {
    int exitCode = -1;
    std::string out;
};

// Runs the game program with `arguments` (already quoted as a shell would need them); stdout
// is captured, the log on stderr is dropped.
BinaryResult RunGameBinary(const std::string& binary, const std::string& arguments);

}  // namespace sc::test

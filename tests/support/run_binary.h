#pragma once

#include <string>

#include "tests/support/command_output.h"

namespace sc::test {

using BinaryResult = CommandOutput;

// Runs the game program with `arguments` (already quoted as a shell would need them); stdout
// is captured, the log on stderr is dropped.
BinaryResult RunGameBinary(const std::string& binary, const std::string& arguments);

}  // namespace sc::test

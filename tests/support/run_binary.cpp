/*
 * Builds a shell line with the program's path in single quotes and hands it to CommandOutput.
 */
#include "tests/support/run_binary.h"

namespace sc::test {

BinaryResult RunGameBinary(const std::string& binary, const std::string& arguments) {
    return CommandOutput::Of("'" + binary + "' " + arguments + " 2>/dev/null");
}

}  // namespace sc::test

#include "tests/support/run_binary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace sc::test {

BinaryResult RunGameBinary(const std::string& binary, const std::string& arguments) {
    const std::string command = "'" + binary + "' " + arguments + " 2>/dev/null";
    BinaryResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace sc::test

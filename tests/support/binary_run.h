#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sc::test {

// The game binary run as a player or a script would run it, with its output captured.
struct BinaryRun {
    int exitCode = -1;  // -1 when it did not exit normally (a signal)
    int signal = 0;
    bool timedOut = false;  // ended by the runner after the time it was given
    std::string out;
    std::string err;

    // Lines of stderr that are not empty.
    std::vector<std::string> ErrLines() const;
    // Both streams, stdout first (for texts that may be on either).
    std::string All() const { return out + err; }
};

// Variables to set for the run; a variable without a value is removed.
using BinaryEnvironment = std::map<std::string, std::optional<std::string>>;

// Runs `binary` with `arguments` (no shell: each is passed as it is). With a time limit
// (seconds above 0) a run that has not ended by then is killed and marked timedOut.
BinaryRun RunGameBinary(const std::string& binary, const std::vector<std::string>& arguments,
                        const BinaryEnvironment& environment = {}, double timeLimitSeconds = 0.0);

// The same with the arguments in one line, split at spaces; a part in single quotes is kept
// whole (a path with spaces). Nothing else is interpreted.
BinaryRun RunGameBinary(const std::string& binary, const std::string& arguments,
                        const BinaryEnvironment& environment = {});

// "a 'b c' d" -> {"a", "b c", "d"}
std::vector<std::string> SplitArguments(const std::string& line);

}  // namespace sc::test

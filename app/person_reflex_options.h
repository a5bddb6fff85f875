#pragma once

namespace CLI {
class App;
}

namespace sc {

// The person model's options, shared by the commands that play with it: --reaction-ms (its
// mean reaction time) and --jitter-ms (the spread, one standard deviation).
void AddPersonReflexOptions(CLI::App& command, float& reactionMs, float& jitterMs);
// False, with a line on stderr naming the command and the option, when a value is out of range.
bool PersonReflexesValid(const char* command, float reactionMs, float jitterMs);

}  // namespace sc

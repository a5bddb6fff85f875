#pragma once

namespace sc {

// The program is two: `shieldclimb` runs every headless command itself and loads no window,
// GL or sound library, and `shieldclimb-window` (beside it, or in ../libexec/shieldclimb)
// holds the window, the renderer and the sound device. A command that needs them is handed
// on to the second program with the same arguments.
class WindowProgram {
  public:
    // main() keeps its arguments here before anything parses them.
    static void KeepArguments(int argc, char** argv);
    // Replaces this process with the window program given the kept arguments; returns (with
    // the exit code to use) only when that program cannot be started, after saying why.
    static int HandOver();
};

}  // namespace sc

#pragma once

#include <cstdint>
#include <string>

namespace sc {

// Options every command shares.
struct AppOptions {
    std::string dataDir;    // empty: the XDG data folder
    std::string assetsDir;  // empty: found beside the program or in the build tree
    std::uint64_t seed = 1;
    bool seedGiven = false;  // the window picks a fresh seed unless one was asked for
    std::string logLevel = "info";
    bool logLevelGiven = false;  // --log-level was on the command line
};

}  // namespace sc

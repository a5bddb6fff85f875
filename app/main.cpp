#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    CLI::App app{"Shieldclimb: hold to climb the castle tower, release to raise the shield."};
    app.set_version_flag("--version", std::string("shieldclimb ") + SHIELDCLIMB_VERSION);
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "debug, info, warn or error");
    CLI11_PARSE(app, argc, argv);
    if (!sc::Log::SetLevel(logLevel)) {
        std::fprintf(stderr, "unknown log level '%s'\n", logLevel.c_str());
        return 2;
    }
    std::printf("%s", app.help().c_str());
    return 0;
}

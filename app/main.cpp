/*
 * Starts the program: it collects the commands that registered themselves, parses the command line
 * and runs the chosen command, or the windowed game when none is named. Commands marked as handed
 * on go to the other program before anything is parsed. For the rest, each setup declares its
 * options and returns a function, which is called only after the shared options have been checked
 * and applied.
 */
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/app_options.h"
#include "app/command_play.h"
#include "app/commands.h"
#include "app/option_checks.h"
#include "app/version_info.h"
#include "app/window_program.h"
#include "common/game_layers.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"

namespace sc {

// The list is a local static because the registrars fill it from other source files before main
// starts, in no fixed order; the first call creates it.
std::vector<Command>& CommandList() {
    static std::vector<Command> commands;
    return commands;
}

namespace {

// The options before the command that take a value of their own.
bool TakesValue(const std::string& option) {
    return option == "--data-dir" || option == "--assets-dir" || option == "--seed" ||
           option == "--log-level";
}

// The command the arguments name, skipping the options before it; empty for none.
std::string CommandNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') return arg;
        // Skips the option's value as well, or "--seed 7 sim" would name the command "7". In
        // "--seed=7 sim" the value is part of the same argument. A new shared option with a value
        // has to be added to TakesValue too.
        if (arg.find('=') == std::string::npos && TakesValue(arg)) ++i;
    }
    return {};
}

// An unknown or empty name gives false, so it stays in this program and the parser deals with it.
bool HandedOn(const std::string& name) {
    for (const Command& command : CommandList())
        if (command.name == name) return command.handedOn;
    return false;
}

}  // namespace

}  // namespace sc

int main(int argc, char** argv) {
    sc::WindowProgram::KeepArguments(argc, argv);
    if (sc::HandedOn(sc::CommandNamed(argc, argv))) return sc::WindowProgram::HandOver();
    // Before any command builds a template or a mask by name.
    sc::GameLayers::Define();
    CLI::App app{"Shieldclimb: hold to climb the castle tower, release to raise the shield."};
    app.set_version_flag("--version", std::string("shieldclimb ") + sc::VersionInfo::Version() +
                                          " (commit " + sc::VersionInfo::Commit() + ")");
    sc::AppOptions options;
    CLI::Option* dataDirOption =
        app.add_option("--data-dir", options.dataDir,
                       "where preferences, saves and editor files live (default: XDG data folder)")
            ->capture_default_str();
    CLI::Option* assetsDirOption =
        app.add_option("--assets-dir", options.assetsDir, "the shipped assets (default: found)");
    CLI::Option* seedOption = app.add_option("--seed", options.seed, "seed of the random source")
                                  ->check(sc::OptionChecks::Unsigned());
    CLI::Option* logLevelOption =
        app.add_option("--log-level", options.logLevel, "debug, info, warn or error");
    // Lets shared options follow the command too, as in "sim --seed 7".
    app.fallthrough();

    std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
    for (auto& command : sc::CommandList()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        // The setup keeps references to options, which therefore has to outlive the runners. Its
        // values are not final yet and must not be read here.
        runners.emplace_back(sub, command.setup(*sub, options));
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end the parse too, and succeed.
        if (error.get_exit_code() == 0) return app.exit(error);
        std::fprintf(stderr, "shieldclimb: %s\n", sc::OptionChecks::ErrorLine(error).c_str());
        return sc::OptionChecks::kBadCommandLine;
    }
    // Only the parser can tell a typed value from an equal default, so this is noted before any
    // command runs.
    options.seedGiven = seedOption->count() > 0;
    options.logLevelGiven = logLevelOption->count() > 0;
    // A mistyped folder must not quietly fall back to the player's real save or assets.
    if (dataDirOption->count() > 0 && options.dataDir.empty()) {
        std::fprintf(stderr, "--data-dir is empty; name a folder\n");
        return 2;
    }
    std::error_code ec;
    // With the error_code form, a missing folder gives false instead of an exception.
    if (assetsDirOption->count() > 0 && !std::filesystem::is_directory(options.assetsDir, ec)) {
        std::fprintf(stderr, "--assets-dir %s is not a folder\n", options.assetsDir.c_str());
        return 2;
    }
    if (!sc::Log::SetLevel(options.logLevel)) {
        std::fprintf(stderr, "unknown log level '%s'\n", options.logLevel.c_str());
        return 2;
    }
    sc::DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
    if (!options.dataDir.empty()) sc::DataPaths::SetDataDir(options.dataDir);
    if (!options.assetsDir.empty()) sc::DataPaths::SetAssetsDir(options.assetsDir);
    // Goes through the commands in the order they registered and returns from the first one that
    // was parsed.
    for (auto& [sub, run] : runners)
        if (sub->parsed()) return run();
    // No command: play, in whichever program holds the window.
    return sc::RunWindowedGame(options);
}

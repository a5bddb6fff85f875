// The headless program's side of the window commands: they are listed with the others and
// handed on, options and all, to the window program.
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/command_play.h"
#include "app/commands.h"
#include "app/window_commands.h"
#include "app/window_program.h"

namespace sc {

namespace {

// Listed in the help; main() hands the command on before parsing, so its options (--help
// included) are the window program's to read.
Command HandedOn(const char* name, const char* about) {
    return Command{name, about,
                   [](CLI::App&, AppOptions&) -> std::function<int()> {
                       return [] { return WindowProgram::HandOver(); };
                   },
                   true};
}

const CommandRegistrar kPlay{HandedOn(WindowCommands::kPlay, WindowCommands::kPlayAbout)};
const CommandRegistrar kScreenshot{
    HandedOn(WindowCommands::kScreenshot, WindowCommands::kScreenshotAbout)};

}  // namespace

int RunWindowedGame(const AppOptions&) {
    return WindowProgram::HandOver();
}

int RunWindowedScene(const AppOptions&, const std::string&) {
    return WindowProgram::HandOver();
}

}  // namespace sc

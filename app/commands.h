#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/app_options.h"

namespace CLI {
class App;
}

namespace sc {

// A sub-command: it declares its options on `sub` and returns the code to exit with.
struct Command {
    std::string name;
    std::string description;
    std::function<std::function<int()>(CLI::App& sub, AppOptions& options)> setup;
    // Run by the other program (app/window_program.h): handed on before anything is parsed.
    bool handedOn = false;
};

// Commands register through a static CommandRegistrar in their own .cpp file.
std::vector<Command>& CommandList();

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { CommandList().push_back(std::move(command)); }
};

}  // namespace sc

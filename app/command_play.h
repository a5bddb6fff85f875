#pragma once

#include "app/app_options.h"

namespace sc {

// Opens the game window and plays until it is closed; without a display, says so in one
// line and names the headless commands. Returns the exit code.
int RunWindowedGame(const AppOptions& options);

}  // namespace sc

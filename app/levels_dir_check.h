#pragma once

#include <string>

#include "app/app_options.h"

namespace sc {

// "levels check --dir D" and "levels check --file F": reads each editor file with the game's
// own reader (naming the bad field of a broken one) and has the bot play every good one.
// Exits 0 when every file is valid and beaten at least once.
int RunLevelsDirCheck(const AppOptions& options, const std::string& dir, const std::string& file,
                      bool json);

}  // namespace sc

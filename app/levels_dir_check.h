#pragma once

#include <string>

#include "app/app_options.h"

namespace sc {

// "levels check --dir D" and "levels check --file F": reads each editor file with the game's
// own reader (naming the bad field of a broken one) and gives every good one the fairness
// verdict: the reaction-window rule and the person model over ten seeds. Exits 0 when every
// file is valid and fair.
struct LevelsDirCheck {
    bool json = false;
    int runs = 10;  // the person's seeds per file
    float reactionSeconds = 0.25f;
    float jitterSeconds = 0.05f;
    int jobs = 1;  // worker processes for the runs of all the files together
};
int RunLevelsDirCheck(const AppOptions& options, const std::string& dir, const std::string& file,
                      const LevelsDirCheck& check);

}  // namespace sc

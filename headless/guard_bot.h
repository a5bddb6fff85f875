#pragma once

namespace sc {

// The test driver's idea of a player: climb, and raise the shield while a shot flies close to
// the knight. Headless runs and previews of play use it.
class GuardBot {
  public:
    // How near a flying shot must come before the bot lets go and blocks.
    static constexpr float kGuardDistance = 4.0f;

    static bool ShotIsClose();
};

}  // namespace sc

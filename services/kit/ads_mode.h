#pragma once

#include <optional>
#include <string_view>

namespace sc {

// How the rewarded-video stand-in answers: the `--ads` option of the game and the sim.
enum class AdsMode {
    Complete,    // the video plays to its end
    Skip,        // the viewer closes it early
    NeverReady,  // no ad ever loads
    Offline,     // the device has no internet
    Interactive  // the window shows an overlay and the player decides
};

std::optional<AdsMode> AdsModeFromString(std::string_view name);
std::string_view ToString(AdsMode mode);

}  // namespace sc

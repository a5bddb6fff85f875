/*
 * Converts between ad modes and their option names; the two functions must keep the same spellings
 * so that a name survives the round trip.
 */
#include "services/kit/ads_mode.h"

namespace sc {

std::optional<AdsMode> AdsModeFromString(std::string_view name) {
    if (name == "complete") return AdsMode::Complete;
    if (name == "skip") return AdsMode::Skip;
    if (name == "never-ready") return AdsMode::NeverReady;
    if (name == "offline") return AdsMode::Offline;
    if (name == "interactive") return AdsMode::Interactive;
    // Matching is exact and case-sensitive: "Skip" with a capital gives no mode.
    return std::nullopt;
}

std::string_view ToString(AdsMode mode) {
    switch (mode) {
        case AdsMode::Complete:
            return "complete";
        case AdsMode::Skip:
            return "skip";
        case AdsMode::NeverReady:
            return "never-ready";
        case AdsMode::Offline:
            return "offline";
        case AdsMode::Interactive:
            return "interactive";
    }
    // Reached only by a value outside the enumerators.
    return "complete";
}

}  // namespace sc

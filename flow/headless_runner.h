#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/kit/ads_mode.h"

namespace sc {

// Plays one stage headless, the way a player would: from the lobby through the start, the
// play (with scripted or bot input), a revive offer, the clear and its claim, back to the
// lobby. Frames have a fixed step and every draw comes from the seed, so the same options
// give the same result.
class HeadlessRunner {
  public:
    // Bot: climbs, and raises the shield while a shot flies close to the knight.
    // BotUntilKill: the same until the first kill, then climbs without guarding.
    enum class InputMode { Script, Hold, Release, Tap, Bot, BotUntilKill };

    struct Options {
        int stage = 0;  // 0: the stored stage
        std::string dataDir;
        std::uint64_t seed = 1;
        InputMode inputMode = InputMode::Release;
        std::string inputFile;  // Script: times in seconds from the start of play
        float tapHz = 4.0f;
        AdsMode ads = AdsMode::Complete;
        bool claimVideo = false;
        float maxSeconds = 180.0f;  // of game time from the start of play
        float frameSeconds = 1.0f / 60.0f;
        bool fromSplash = false;  // boot through the splash (build position 0) as the game does
    };

    struct Result {
        std::string result = "timeout";  // clear | gameover | timeout | error (no master scene)
        int stage = 0;
        std::string kind = "NORMAL";
        int sections = 0;
        int kills = 0;
        int blocks = 0;
        int bodyHits = 0;
        bool revived = false;
        int reward = 0;
        int coins = 0;
        int nextStage = 0;
        double simSeconds = 0.0;  // game time from the start of play to the result
        std::int64_t frames = 0;
        std::vector<std::string> events;
        // Measured on the wall clock, so they change from run to run; printed on request only.
        double wallSeconds = 0.0;  // building the engine to back at the lobby
        double bootSeconds = 0.0;  // building the engine to the start of play
        double tickP50Us = 0.0;    // engine ticks during play
        double tickP99Us = 0.0;
        double allocationsPerFrame = 0.0;   // heap allocations per tick during play
        std::vector<float> playTickMicros;  // every tick of play, in order
    };

    // Parses "hold", "release", "tap:HZ", "bot", "first-kill" or a script file name.
    static bool ParseInput(const std::string& text, Options& options, std::string& error);
    static Result Run(const Options& options);
    // The value below which `fraction` of the values lie (nearest rank); 0 for none.
    static double Percentile(std::vector<float> values, double fraction);
    // With `timing`, also the wall-clock figures (which make the text differ between runs).
    static std::string ToJson(const Result& result, bool timing = false);
};

}  // namespace sc

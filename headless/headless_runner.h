#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/headless_frame.h"
#include "levels/level_data.h"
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
    // PlayerBot: a careful player who reads the enemy's wind-up and the traps
    // (headless/player_bot) from the game's own state, frame-perfect.
    // Person: the same careful player with a person's eyes and reflexes
    // (headless/person_sight): it sees only what is drawn and reacts a reaction time late.
    enum class InputMode { Script, Hold, Release, Tap, Bot, BotUntilKill, PlayerBot, Person };

    // A person's reaction time and its spread, by default.
    static constexpr float kPersonReactionSeconds = 0.25f;
    static constexpr float kPersonJitterSeconds = 0.05f;

    struct Options {
        int stage = 0;  // 0: the stored stage
        std::string dataDir;
        std::uint64_t seed = 1;
        InputMode inputMode = InputMode::Release;
        std::string inputFile;  // Script: times in seconds from the start of play
        float tapHz = 4.0f;
        // Person: the mean reaction time and its spread (one standard deviation).
        float reactionSeconds = kPersonReactionSeconds;
        float jitterSeconds = kPersonJitterSeconds;
        AdsMode ads = AdsMode::Complete;
        bool claimVideo = false;
        float maxSeconds = 180.0f;  // of game time from the start of play
        // Frames of play before a timeout whatever the game time: a game whose time stands
        // still (a freeze that never lifts) still ends. 0: derived from maxSeconds.
        std::int64_t maxFrames = 0;
        float frameSeconds = HeadlessFrame::kSeconds;
        bool fromSplash = false;  // boot through the splash (build position 0) as the game does
        // Not empty: these sections are played in place of the stage's draw (the stage number
        // still sets the kind of play: tutorial cards, the arrow lesson).
        LevelDataList levels;
        // When set, says every frame of play whether the button is held (given the real time
        // of the frame); it replaces inputMode. A level check plays its bot through it.
        std::function<bool(double)> bot;
        // The random source is seeded from the seed and the stage together, so that one seed
        // draws different levels on different stages.
        bool seedByStage = false;
        // Not empty: the run's input events (and its seed and stage) are written here as a
        // script that replays the run.
        std::string recordFile;
        // A proof needs only how the play ended: the first death ends it (no revive), and
        // there is no claim and no way back to the lobby.
        bool stopAtResult = false;
    };

    struct Result {
        std::string result = "timeout";  // clear | gameover | timeout | error (no master scene)
        int stage = 0;
        std::string kind = "NORMAL";
        int sections = 0;
        int kills = 0;
        int blocks = 0;
        int bodyHits = 0;
        int revives = 0;
        bool revived = false;
        int reward = 0;
        int coins = 0;
        int nextStage = 0;
        double simSeconds = 0.0;  // game time from the start of play to the result
        std::int64_t frames = 0;
        std::vector<std::string> events;
        // False when the progress of the run did not reach the data folder; then saveProblem
        // says why.
        bool saved = true;
        std::string saveProblem;
        // Why the record asked for (recordFile) could not be written; empty when it was.
        std::string recordProblem;
        bool eventsSaved = true;
        // Measured on the wall clock, so they change from run to run; printed on request only.
        double wallSeconds = 0.0;  // building the engine to back at the lobby
        double bootSeconds = 0.0;  // building the engine to the start of play
        double tickP50Us = 0.0;    // engine ticks during play
        double tickP99Us = 0.0;
        // Of each tick, what the bot or script deciding the input took, and the rest: the
        // game's own share.
        double inputP50Us = 0.0;
        double inputP99Us = 0.0;
        double gameTickP50Us = 0.0;
        double gameTickP99Us = 0.0;
        double allocationsPerFrame = 0.0;                // heap allocations per tick during play
        std::vector<float> playTickMicros;               // every tick of play, in order
        std::vector<std::uint32_t> playTickAllocations;  // heap allocations of each of them
        // Of those, the ones the input (a bot, the person model) made while polled.
        std::vector<std::uint32_t> playTickInputAllocations;
        double inputAllocationsPerFrame = 0.0;
    };

    // Parses "hold", "release", "tap:HZ", "bot", "first-kill", "player-bot", "person" or a
    // script file.
    static bool ParseInput(const std::string& text, Options& options, std::string& error);
    static Result Run(const Options& options);
    // The value below which `fraction` of the values lie (nearest rank); 0 for none.
    static double Percentile(std::vector<float> values, double fraction);
    // With `timing`, also the wall-clock figures (which make the text differ between runs).
    static std::string ToJson(const Result& result, bool timing = false);
    // The "# seed N" and "# stage N" lines at the head of a record made with recordFile; what a
    // record does not name is left as it is. Empty, or why the record cannot be replayed (it
    // cannot be read, or names a seed or a stage, 1 to highestStage, that is none).
    static std::string ReadRecordHeader(const std::string& file, std::uint64_t& seed, int& stage,
                                        int highestStage);
    // The seed of a run of `stage` under `seed` when draws differ by stage.
    static std::uint64_t StageSeed(std::uint64_t seed, int stage);
    static std::int64_t MaxPlayFrames(const Options& options);

    // The longest --max-seconds a run may ask for.
    static constexpr float kMaxPlaySeconds = 3600.0f;
    // How long the lobby is left to settle (the camera, the panels' show effects) once it is up,
    // before a run or a preview goes on.
    static constexpr float kLobbySettleSeconds = 1.0f;
};

}  // namespace sc

/*
 * Registers the sim command, which plays one run without a window and reports it on stdout as text
 * or as JSON. The setup lambda binds the command's options to a shared SimArgs; after parsing,
 * RunSim checks them, turns them into HeadlessRunner::Options and hands these to
 * HeadlessRunner::Run. Every check comes before the run, so a bad option costs no play time.
 * Complaints go to stderr, and the exit code separates a refused option, a failed run or record,
 * and a run whose progress was not saved.
 */
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/option_checks.h"
#include "app/person_reflex_options.h"
#include "headless/headless_runner.h"
#include "scenes/sound_bank.h"
#include "services/kit/ads_mode.h"

namespace sc {

namespace {

// The run played, but what it earned did not reach the data folder.
constexpr int kNotSavedExitCode = 3;

// The option values as typed, in milliseconds and plain words; RunSim checks and converts them.
// Stage 0 stands for "not given", which works because the option's own check accepts only 1 and
// up.
struct SimArgs {
    int stage = 0;
    std::string input = "release";
    std::string ads = "complete";
    std::string claim = "single";
    float maxSeconds = 180.0f;
    float reactionMs = HeadlessRunner::kPersonReactionSeconds * 1000.0f;
    float jitterMs = HeadlessRunner::kPersonJitterSeconds * 1000.0f;
    bool json = false;
    bool timing = false;
    std::string record;
};

// What is wrong with the place a record is asked to go, found before the run is played; a
// write that fails later (a full disk) is told after it.
std::string RecordTargetProblem(const std::string& record) {
    // Without --record there is nothing to check. The error_code forms below return false on a
    // file system error instead of throwing, so a path that does not exist yet passes the folder
    // test.
    if (record.empty()) return {};
    std::error_code ec;
    if (std::filesystem::is_directory(record, ec)) return "is a folder, not a file";
    // Made absolute first because a bare name such as "run.txt" has an empty parent path, which
    // would fail the folder test; this way its parent is the current folder.
    const std::filesystem::path folder = std::filesystem::absolute(record, ec).parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        return "cannot be written: its folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0)
        return "cannot be written: its folder " + folder.string() + " is not writable";
    return {};
}

int RunSim(const AppOptions& options, const SimArgs& args) {
    HeadlessRunner::Options run;
    std::string error;
    // Fills run with the input mode, and with the file to read when the input is a script, so it
    // has to come before the mode is looked at below.
    if (!HeadlessRunner::ParseInput(args.input, run, error)) {
        std::fprintf(stderr, "sim: --input %s: %s\n", args.input.c_str(), error.c_str());
        return 2;
    }
    const auto ads = AdsModeFromString(args.ads);
    if (!ads) {
        std::fprintf(stderr,
                     "sim: --ads must be complete, skip, never-ready, offline or interactive\n");
        return 2;
    }
    if (args.claim != "single" && args.claim != "video") {
        std::fprintf(stderr, "sim: --claim must be single or video\n");
        return 2;
    }
    if (!PersonReflexesValid("sim", args.reactionMs, args.jitterMs))
        return OptionChecks::kBadCommandLine;
    run.stage = args.stage;
    run.dataDir = options.dataDir;
    run.seed = options.seed;
    // A record names the seed and stage it was made with; the command line may override them.
    if (run.inputMode == HeadlessRunner::InputMode::Script) {
        // ReadRecordHeader writes into these copies, so run keeps the command line's values until
        // it is known which of them were really given.
        std::uint64_t seed = run.seed;
        int stage = run.stage;
        const std::string problem = HeadlessRunner::ReadRecordHeader(run.inputFile, seed, stage,
                                                                     OptionChecks::kHighestStage);
        if (!problem.empty()) {
            std::fprintf(stderr, "sim: --input %s: %s\n", run.inputFile.c_str(), problem.c_str());
            return OptionChecks::kBadCommandLine;
        }
        // The seed needs a flag because every number, 0 included, is a valid seed, while the stage
        // can use 0 as its mark. A record made with seed 7 on stage 20, replayed with --seed 9,
        // plays seed 9 on stage 20.
        if (!options.seedGiven) run.seed = seed;
        if (args.stage == 0) run.stage = stage;
    }
    if (const std::string problem = RecordTargetProblem(args.record); !problem.empty()) {
        std::fprintf(stderr, "sim: --record %s %s\n", args.record.c_str(), problem.c_str());
        return OptionChecks::kBadCommandLine;
    }
    // Left until the options have passed, so a refused command line changes neither the logger nor
    // the folders. It must still come before the run, or log lines could mix with the result on
    // stdout.
    PrepareHeadlessCommand(options);
    // Nothing is heard headless: the clips need their names and lengths, not their samples.
    SetSharedSoundDetail(SharedSoundDetail::LengthsOnly);
    // One seed plays different levels on different stages.
    run.seedByStage = true;
    run.recordFile = args.record;
    // The window's overlay does not exist headless; an interactive video plays to its end.
    run.ads = *ads == AdsMode::Interactive ? AdsMode::Complete : *ads;
    // Anything but "video" is "single" here, since other words were refused above.
    run.claimVideo = args.claim == "video";
    run.maxSeconds = args.maxSeconds;
    // The runner counts in seconds: 250 ms becomes 0.25.
    run.reactionSeconds = args.reactionMs / 1000.0f;
    run.jitterSeconds = args.jitterMs / 1000.0f;
    const HeadlessRunner::Result result = HeadlessRunner::Run(run);
    // The result is printed before the exit code is chosen, so a run that ended in an error or was
    // not saved still reports its figures.
    if (args.json) {
        std::printf("%s\n", HeadlessRunner::ToJson(result, args.timing).c_str());
    } else {
        std::printf(
            "%s on stage %d (%s, %d sections): %d kills, %d blocks, %d body hits, "
            "reward %d, coins %d, next stage %d, %.2f s in %lld frames\n",
            result.result.c_str(), result.stage, result.kind.c_str(), result.sections, result.kills,
            result.blocks, result.bodyHits, result.reward, result.coins, result.nextStage,
            result.simSeconds, static_cast<long long>(result.frames));
        if (args.timing)
            std::printf(
                "wall %.3f s (boot %.3f s), tick p50 %.1f us p99 %.1f us (input p50 %.1f us "
                "p99 %.1f us, the game p50 %.1f us p99 %.1f us), %.2f allocations per frame\n",
                result.wallSeconds, result.bootSeconds, result.tickP50Us, result.tickP99Us,
                result.inputP50Us, result.inputP99Us, result.gameTickP50Us, result.gameTickP99Us,
                result.allocationsPerFrame);
    }
    // The first problem found decides the code: a run whose record and progress both failed to be
    // written returns 1 and names only the record.
    if (result.result == "error") return 1;
    if (!result.recordProblem.empty()) {
        std::fprintf(stderr, "sim: --record %s could not be written: %s\n", args.record.c_str(),
                     result.recordProblem.c_str());
        return 1;
    }
    if (!result.saved) {
        std::fprintf(stderr, "sim: the progress of this run was not saved: %s\n",
                     result.saveProblem.c_str());
        return kNotSavedExitCode;
    }
    return 0;
}

const CommandRegistrar registrar{
    {"sim", "plays one stage headless with a fixed frame step and a seed",
     [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
         // Shared because CLI11 keeps references to these fields until it parses, and the returned
         // function reads them later still, long after this lambda has ended.
         auto args = std::make_shared<SimArgs>();
         sub.add_option("--stage", args->stage, "stored as the current stage before the run")
             ->check(OptionChecks::Whole(1, OptionChecks::kHighestStage));
         sub.add_option("--input", args->input,
                        "hold, release, tap:HZ, bot (blocks shots that come close), player-bot "
                        "(a careful, frame-perfect player), person (a careful player who sees "
                        "only what is drawn and reacts late), or a script file (times from the "
                        "start of play; a "
                        "--record file replays its run with its seed and stage)");
         AddPersonReflexOptions(sub, args->reactionMs, args->jitterMs);
         sub.add_option("--record", args->record,
                        "write the run's input events, seed and stage to this file (times "
                        "from the start of play, not from the program's start)");
         sub.add_option(
             "--ads", args->ads,
             "complete, skip, never-ready, offline, interactive (headless: plays to its end)");
         sub.add_option("--claim", args->claim, "single or video");
         sub.add_option("--max-seconds", args->maxSeconds, "game seconds of play before a timeout")
             ->check(OptionChecks::FiniteAbove(0.0, HeadlessRunner::kMaxPlaySeconds));
         sub.add_flag("--json", args->json, "print the result as JSON");
         sub.add_flag("--timing", args->timing,
                      "also print wall-clock figures: wall and boot seconds, tick p50/p99 with "
                      "the input's (the bot's) share and the game's, allocations per frame "
                      "(these differ from run to run)");
         // The options are held by reference, not copied: main fills them, seedGiven included,
         // after this function is made and before it is called.
         return [&options, args] { return RunSim(options, *args); };
     }}};

}  // namespace

}  // namespace sc

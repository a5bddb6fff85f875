/*
 * Adds the "levels" command, which judges the shipped levels or editor files (check), plays levels
 * or whole stages over many seeds (prove) and tabulates expected stage difficulty (report). The
 * registrar at the end binds options to shared argument structs, and the function it returns picks
 * the run to start. A run turns down bad arguments first, then prepares headless play, gathers its
 * results and prints them as text or JSON. Check collects its findings in one CatalogueReport and
 * passes when both lists in it are empty. Exit codes are 0 for a pass, 1 for a failed verdict,
 * scratch folder or plot, and 2 for arguments it cannot use.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/difficulty_plot.h"
#include "app/levels_dir_check.h"
#include "app/option_checks.h"
#include "app/person_reflex_options.h"
#include "engine/core/engine.h"
#include "engine/platform/scratch_dir.h"
#include "headless/difficulty_report.h"
#include "headless/level_prover.h"
#include "headless/level_verdict.h"
#include "headless/worker_pool.h"
#include "levels/asset_bundle_manager.h"
#include "levels/level_data_mgr.h"
#include "levels/reaction_window.h"

namespace sc {

namespace {

// Checked by name and not by count: CheckCatalogue asks for tuto stages 1 to 20 one at a time, so
// twenty loaded levels with a gap in their numbers still fail.
constexpr int kTutorialLevelsNeeded = 20;
// Compared with the number of loaded normal levels, whatever their names: three fail, four pass.
constexpr int kNormalLevelsNeeded = 4;
// What the prover and the report can be asked for in one run.
constexpr int kMostSeeds = 10000;
// The upper bound of --jobs in check, prove and report alike.
constexpr int kMostJobs = 64;
// Bounds the report's --stages, which is a count from stage 1. The prover's --stages is a range
// and has its own limit in kMostStages.
constexpr int kMostReportStages = 10000;

// Faults of single levels go into rejected and faults of the catalogue as a whole into problems;
// an entry in either makes the check exit with 1. The three counts are of levels that loaded, and
// a level rejected later by the rule or the person's runs stays counted.
struct CatalogueReport {
    std::size_t tuto = 0;
    std::size_t normal = 0;
    std::size_t hard = 0;
    std::vector<LevelDataMgr::Rejection> rejected;
    std::vector<std::string> problems;  // what keeps the stage rule from being served
    int personRuns = 0;                 // runs the person played (none with --rule-only)
};

// Compares whole names, case included, by a linear scan; the lists are short enough to be walked
// once per name asked for.
bool HasLevel(const LevelDataList& list, const std::string& name) {
    for (const auto& level : list)
        if (level->m_strName == name) return true;
    return false;
}

// Walks the numbers from 1 to the highest, noting each hole, then compares what it found with the
// bundle's own count. With stages 1, 2 and 4 and a count of 4, the highest number is 4, three are
// found, 3 is reported missing, and 4 - 3 = 1 asset is reported as having another name.
void CheckNumbering(const AssetBundleManager& bundles, const std::string& kind,
                    CatalogueReport& report) {
    int found = 0;
    // A highest number of 0 skips the loop; CheckCatalogue reports that case itself before it
    // calls here.
    for (int k = 1; k <= bundles.HighestStageNumber(kind); ++k) {
        if (bundles.GetStage(kind, k))
            ++found;
        else
            report.problems.push_back(AssetBundleManager::StageAssetName(kind, k) +
                                      " is missing from the numbering");
    }
    // A kind that is neither tuto nor normal is counted as hard, so a new kind needs its own
    // branch here.
    const int count = kind == "tuto"     ? bundles.TutoStageCount()
                      : kind == "normal" ? bundles.NormalStageCount()
                                         : bundles.HardStageCount();
    if (count != found)
        report.problems.push_back(AssetBundleManager::BundleName(kind) + " holds " +
                                  std::to_string(count - found) + " asset(s) with other names");
}

// Every shot of a shipped level must be seen coming in time to raise the shield.
void CheckReactionWindows(const LevelDataList& levels, CatalogueReport& report) {
    for (const auto& level : levels) {
        // The rule works on the level's data alone, so no run is played and no seed matters at
        // this point.
        const ReactionWindow::Verdict verdict = ReactionWindow::Check(*level);
        if (verdict.fair) continue;
        // Relies on an unfair verdict carrying at least one finding. The first is spelled out and
        // the others are counted: three findings give the first one's text and "(and 2 more)".
        std::string reason = "reaction window: " + ReactionWindow::Describe(verdict.findings[0]);
        if (verdict.findings.size() > 1)
            reason += " (and " + std::to_string(verdict.findings.size() - 1) + " more)";
        // One entry per level, however many findings it has. The name matters beyond the printout:
        // CheckPersonRuns uses it to leave the level out of the runs.
        report.rejected.push_back({level->m_strName, reason});
    }
}

// Reads the level and bundle singletons, so RunLevelsCheck calls it while its Engine is alive. The
// report comes back by value and can be used after that engine is gone.
CatalogueReport CheckCatalogue() {
    CatalogueReport report;
    LevelDataMgr* store = LevelDataMgr::getInstance();
    AssetBundleManager* bundles = AssetBundleManager::getInstance();
    report.tuto = store->TutoLevels().size();
    report.normal = store->NormalLevels().size();
    report.hard = store->HardLevels().size();
    // An assignment, so it has to come before the reaction-window checks, which append to the same
    // list; done later it would wipe out their rejections.
    report.rejected = store->Rejections();
    for (const LevelDataList* levels :
         {&store->TutoLevels(), &store->NormalLevels(), &store->HardLevels()})
        CheckReactionWindows(*levels, report);
    for (const char* kind : {"tuto", "normal", "hard"}) {
        // CheckNumbering still runs after this, so a bundle whose assets are all misnamed is
        // reported here and again with their number.
        if (bundles->HighestStageNumber(kind) == 0)
            report.problems.push_back("bundle " + AssetBundleManager::BundleName(kind) +
                                      " is missing or holds no levels");
        CheckNumbering(*bundles, kind, report);
    }
    // CheckNumbering looks at the assets in the bundle, while this loop looks at the levels that
    // loaded. An asset that is present under the right name but did not load is caught here and
    // not there.
    for (int n = 1; n <= kTutorialLevelsNeeded; ++n) {
        const std::string name = AssetBundleManager::StageAssetName("tuto", n);
        if (!HasLevel(store->TutoLevels(), name))
            report.problems.push_back("stages 1-12 need " + name + ", which did not load");
    }
    if (report.normal < kNormalLevelsNeeded)
        report.problems.push_back("stages from 13 on need at least " +
                                  std::to_string(kNormalLevelsNeeded) + " normal levels, found " +
                                  std::to_string(report.normal));
    return report;
}

// Standard output gets one JSON document and nothing else, so a caller can parse it whole. The
// problems go to standard error and are not part of the document; a caller sees them in the exit
// code too.
void PrintJson(const CatalogueReport& report) {
    nlohmann::ordered_json out;
    out["tuto"] = report.tuto;
    out["normal"] = report.normal;
    out["hard"] = report.hard;
    out["person_runs"] = report.personRuns;
    // Set to an array up front so that a catalogue with no rejections prints [] and not null.
    out["rejected"] = nlohmann::ordered_json::array();
    for (const auto& r : report.rejected)
        out["rejected"].push_back({{"name", r.name}, {"reason", r.reason}});
    std::printf("%s\n", out.dump().c_str());
    for (const auto& problem : report.problems) std::fprintf(stderr, "%s\n", problem.c_str());
}

// Unlike PrintJson, this sends the problems to standard output with the rest. The last line uses
// the same condition as the exit code of RunLevelsCheck, and the two must change together.
void PrintText(const CatalogueReport& report) {
    std::printf("tuto %zu\nnormal %zu\nhard %zu\nrejected %zu\n", report.tuto, report.normal,
                report.hard, report.rejected.size());
    for (const auto& r : report.rejected)
        std::printf("rejected %s: %s\n", r.name.c_str(), r.reason.c_str());
    for (const auto& problem : report.problems) std::printf("problem %s\n", problem.c_str());
    std::printf("%s\n", report.rejected.empty() && report.problems.empty() ? "ok" : "FAILED");
}

// The workers' data folders go under the asked data folder, else in memory where the system
// has a folder for it.
std::filesystem::path ScratchBase(const AppOptions& options) {
    return options.dataDir.empty() ? WorkerPool::ScratchBase()
                                   : std::filesystem::path(options.dataDir);
}

// Returns the exit code as well as printing, so that a caller can report and leave in one
// statement.
int NoScratch(const char* command) {
    std::fprintf(stderr, "%s: no scratch folder for the runs could be made\n", command);
    return 1;
}

// Who plays a proof: "person" (the default) or the frame-perfect "player-bot".
struct PlayerArgs {
    // Free text until Player() checks it. Where --input is not offered it keeps this default,
    // which is how check stays with the person.
    std::string input = "person";
    // Kept in milliseconds, as the command line gives them; Player() turns them into seconds for
    // the prover.
    float reactionMs = HeadlessRunner::kPersonReactionSeconds * 1000.0f;
    float jitterMs = HeadlessRunner::kPersonJitterSeconds * 1000.0f;

    // `withInput`: the frame-perfect player may stand in for the person (proofs only; a
    // fairness check is always the person's).
    void Add(CLI::App& command, bool withInput) {
        // CLI11 keeps a reference to the field and writes to it when it parses, so this object
        // must stay at its address until then.
        if (withInput)
            command.add_option("--input", input,
                               "person (sees only what is drawn and reacts late; the default) or "
                               "player-bot (frame-perfect)");
        AddPersonReflexOptions(command, reactionMs, jitterMs);
    }
    // The player, or none (with a line on stderr) when an option is out of range.
    std::optional<LevelProver::Player> Player(const char* command) const {
        // The person needs no assignment below: the mode a new Player starts with is kept unless
        // player-bot was asked for.
        LevelProver::Player player;
        if (input == "player-bot") {
            player.mode = HeadlessRunner::InputMode::PlayerBot;
        } else if (input != "person") {
            std::fprintf(stderr, "%s: --input must be person or player-bot, not %s\n", command,
                         input.c_str());
            return std::nullopt;
        }
        // Reached for both kinds of player, so a reflex value out of range is refused even when
        // the player-bot was chosen.
        if (!PersonReflexesValid(command, reactionMs, jitterMs)) return std::nullopt;
        // For example, 250 ms becomes 0.25 s.
        player.reactionSeconds = reactionMs / 1000.0f;
        player.jitterSeconds = jitterMs / 1000.0f;
        return player;
    }
};

// Serves both forms of check: RunLevelsCheck for the shipped catalogue and RunFileCheck for editor
// files.
struct CheckArgs {
    bool json = false;
    bool ruleOnly = false;
    // The default is also the least that --seeds accepts here, so the command line cannot ask for
    // a verdict on fewer runs.
    int seeds = LevelVerdict::kFairRuns;
    int jobs = 4;
    PlayerArgs player;
};

// The person plays every level that passed the rule over the seeds; a level it clears fewer
// than nine times in ten is rejected with its count.
void CheckPersonRuns(const AppOptions& options, const CheckArgs& args,
                     const LevelProver::Player& player, CatalogueReport& report) {
    LevelDataList levels;
    // Loads the levels anew, because the engine that CheckCatalogue read them with has been
    // destroyed by now.
    for (const auto& level : LevelProver::ShippedLevels(options.seed)) {
        // A level that was already rejected is not played, which saves its runs and keeps it from
        // being listed a second time with another reason.
        const bool rejected =
            std::any_of(report.rejected.begin(), report.rejected.end(),
                        [&](const auto& r) { return r.name == level->m_strName; });
        if (!rejected) levels.push_back(level);
    }
    // A local that lives to the end of the function, since the runs use its path until Prove
    // returns.
    const ScratchDir scratch("levels-check", ScratchBase(options));
    // An empty path means that the folder could not be made. This goes into problems and not into
    // rejected, because no level is to blame, and the check still fails.
    if (scratch.Path().empty()) {
        report.problems.push_back("no scratch folder for the person's runs could be made");
        return;
    }
    for (const LevelProver::Proof& proof :
         LevelProver::Prove(levels, args.seeds, args.jobs, scratch.Path(), player)) {
        report.personRuns += proof.runs;
        // Whole-number arithmetic, so no rounding can tip the verdict. With nine needed in ten, 9
        // of 10 runs passes (90 >= 90) and 8 of 10 does not (80 < 90). The test for runs > 0 is
        // needed because a level with no runs at all would otherwise pass with 0 >= 0.
        if (proof.runs > 0 && proof.clears * 10 >= proof.runs * LevelVerdict::kClearsPerTen)
            continue;
        // The count needed is rounded up to match the test above: 25 runs at nine in ten need (225
        // + 9) / 10 = 23, as 22 clears give 220, less than 225.
        report.rejected.push_back(
            {proof.name,
             fmt::format("a person clears {} of {} runs, {} needed", proof.clears, proof.runs,
                         (proof.runs * LevelVerdict::kClearsPerTen + 9) / 10)});
    }
}

int RunLevelsCheck(const AppOptions& options, const CheckArgs& args) {
    // Checked before anything is loaded, and also with --rule-only, where a bad reflex value still
    // ends the command with 2.
    const std::optional<LevelProver::Player> player = args.player.Player("levels check");
    if (!player) return 2;
    PrepareHeadlessPlay(options);
    CatalogueReport report;
    {
        Engine engine(options.seed);
        report = CheckCatalogue();
    }
    // The workers fork from a process with no engine; a catalogue the stage rule cannot serve
    // is not played.
    if (report.problems.empty() && !args.ruleOnly) CheckPersonRuns(options, args, *player, report);
    if (args.json)
        PrintJson(report);
    else
        PrintText(report);
    return report.rejected.empty() && report.problems.empty() ? 0 : 1;
}

// "levels check --file/--dir": the same verdict for editor files, one by one.
int RunFileCheck(const AppOptions& options, const std::string& dir, const std::string& file,
                 const CheckArgs& args) {
    // Used here to validate the reflex options and convert them to seconds. The mode is not handed
    // on, as check offers no choice of player.
    const std::optional<LevelProver::Player> player = args.player.Player("levels check");
    if (!player) return 2;
    LevelsDirCheck check;
    check.json = args.json;
    check.runs = args.seeds;
    check.reactionSeconds = player->reactionSeconds;
    check.jitterSeconds = player->jitterSeconds;
    check.jobs = args.jobs;
    // When both a file and a folder are given, RunLevelsDirCheck takes the file and leaves the
    // folder alone.
    return RunLevelsDirCheck(options, dir, file, check);
}

// A non-empty stages takes precedence: RunLevelsProve turns to RunStagesProve before it looks at
// names.
struct ProveArgs {
    bool json = false;
    int seeds = 10;
    int jobs = 4;
    double minRate = 0.9;
    std::vector<std::string> names;  // empty: every shipped level
    std::string stages;              // "A-B" or "N": play these stages whole instead
    PlayerArgs player;
};

// The longest stage range one proof plays.
constexpr int kMostStages = 1000;

// "12" or "1-100" into its first and last stage; false for anything else.
bool ParseStageRange(const std::string& text, int& first, int& last) {
    // Accepts plain digits, so signs and spaces are refused. Six digits at most keep std::stoi
    // within an int (999999 at the highest), and 0 is turned down by the last test.
    const auto number = [](const std::string& part, int& out) {
        if (part.empty() || part.size() > 6 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(part);
        return out >= 1;
    };
    // Splits at the first dash and leaves the rest to the digit test: "5-" and "-5" fail on an
    // empty part, and "1-2-3" fails because "2-3" is not a number.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!number(text, first)) return false;
        last = first;
        return true;
    }
    // Both ends count, so the difference must stay below the limit: "1-1000" differs by 999 and
    // passes, "1-1001" differs by 1000 and is refused.
    return number(text.substr(0, dash), first) && number(text.substr(dash + 1), last) &&
           first <= last && last - first < kMostStages;
}

int RunStagesProve(const AppOptions& options, const ProveArgs& args,
                   const LevelProver::Player& player) {
    int first = 0;
    int last = 0;
    // Parsed before the headless setup, so a mistyped range ends at once with exit code 2.
    if (!ParseStageRange(args.stages, first, last)) {
        std::fprintf(stderr,
                     "levels prove: --stages must be a stage N or a range A-B (1 <= A <= B, at "
                     "most %d stages), not %s\n",
                     kMostStages, args.stages.c_str());
        return 2;
    }
    PrepareHeadlessPlay(options);
    const ScratchDir scratch("levels-prove", ScratchBase(options));
    if (scratch.Path().empty()) return NoScratch("levels prove");
    const std::vector<LevelProver::StageProof> proofs =
        LevelProver::ProveStages(first, last, args.seeds, args.jobs, scratch.Path(), player);
    bool all = true;
    nlohmann::ordered_json out;
    out["stages"] = nlohmann::ordered_json::array();
    // The header's widths repeat those of the row format below, so change them together. JSON
    // output skips it to keep standard output a single document.
    if (!args.json)
        std::printf("%5s %-6s %8s %5s %6s %8s  %s\n", "stage", "kind", "sections", "runs", "clears",
                    "mean_s", "lost seeds");
    for (const auto& proof : proofs) {
        // The same test as Proven, written out because a stage has its own proof type; keep the
        // two in step.
        const bool proven = proof.runs == args.seeds && proof.ClearRate() >= args.minRate - 1e-9;
        all = all && proven;
        if (args.json) {
            out["stages"].push_back(
                {{"stage", proof.stage},
                 {"kind", proof.kind},
                 {"sections", proof.sections},
                 {"runs", proof.runs},
                 {"clears", proof.clears},
                 {"mean_seconds", std::round(proof.meanSeconds * 100.0) / 100.0},
                 {"lost_seeds", proof.lostSeeds},
                 {"proven", proven}});
            continue;
        }
        std::string lost;
        // Joins the seeds with single spaces: seeds 3 and 7 give "3 7", and a stage without losses
        // gives an empty column.
        for (int seed : proof.lostSeeds) lost += (lost.empty() ? "" : " ") + std::to_string(seed);
        std::printf("%5d %-6s %8d %5d %6d %8.2f  %s%s\n", proof.stage, proof.kind.c_str(),
                    proof.sections, proof.runs, proof.clears, proof.meanSeconds, lost.c_str(),
                    proven ? "" : "  NOT PROVEN");
    }
    if (args.json)
        std::printf("%s\n", out.dump().c_str());
    else
        std::printf("%s\n", all ? "ok" : "FAILED");
    return all ? 0 : 1;
}

// The shipped levels to prove; the engine that reads them is gone before the workers start.
LevelDataList LevelsToProve(const AppOptions& options, const std::vector<std::string>& names,
                            std::vector<std::string>& unknown) {
    const LevelDataList all = LevelProver::ShippedLevels(options.seed);
    if (names.empty()) return all;
    LevelDataList chosen;
    // Keeps the order in which the names were asked for, and a name given twice is proven twice.
    // Names that match no level are gathered for the caller to report.
    for (const std::string& name : names) {
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const auto& level) { return level->m_strName == name; });
        if (it == all.end())
            unknown.push_back(name);
        else
            chosen.push_back(*it);
    }
    return chosen;
}

bool Proven(const LevelProver::Proof& proof, const ProveArgs& args) {
    // Runs that did not come back count against the level: with 10 asked and 9 reported, it is not
    // proven even if all 9 were cleared. The tiny slack forgives a rate that floating-point
    // division left a hair below the asked one.
    return proof.runs == args.seeds && proof.ClearRate() >= args.minRate - 1e-9;
}

int RunLevelsProve(const AppOptions& options, const ProveArgs& args) {
    const std::optional<LevelProver::Player> player = args.player.Player("levels prove");
    if (!player) return 2;
    // Branches off before PrepareHeadlessPlay because RunStagesProve calls it itself, after
    // checking the range.
    if (!args.stages.empty()) return RunStagesProve(options, args, *player);
    PrepareHeadlessPlay(options);
    std::vector<std::string> unknown;
    const LevelDataList levels = LevelsToProve(options, args.names, unknown);
    // Names every unknown level before giving up, so one attempt shows all the mistakes.
    for (const auto& name : unknown)
        std::fprintf(stderr, "levels prove: no shipped level is named %s\n", name.c_str());
    // A single unknown name stops the whole proof; proving the others could pass for an answer to
    // what was asked. An empty list leaves nothing to prove and ends the same way.
    if (!unknown.empty() || levels.empty()) return 2;
    const ScratchDir scratch("levels-prove", ScratchBase(options));
    if (scratch.Path().empty()) return NoScratch("levels prove");
    const std::vector<LevelProver::Proof> proofs =
        LevelProver::Prove(levels, args.seeds, args.jobs, scratch.Path(), *player);
    bool all = true;
    nlohmann::ordered_json out;
    out["levels"] = nlohmann::ordered_json::array();
    if (!args.json)
        std::printf("%-18s %5s %6s %8s %7s %5s %7s\n", "level", "runs", "clears", "mean_s",
                    "blocks", "hits", "revives");
    for (const auto& proof : proofs) {
        // One unproven level settles the result, but the loop goes on so that each level still
        // gets its row.
        all = all && Proven(proof, args);
        if (args.json) {
            out["levels"].push_back(
                {{"name", proof.name},
                 {"runs", proof.runs},
                 {"clears", proof.clears},
                 {"mean_seconds", std::round(proof.meanSeconds * 100.0) / 100.0},
                 {"blocks", proof.blocks},
                 {"hits", proof.hits},
                 {"revives", proof.revives},
                 {"proven", Proven(proof, args)}});
        } else {
            std::printf("%-18s %5d %6d %8.2f %7d %5d %7d%s\n", proof.name.c_str(), proof.runs,
                        proof.clears, proof.meanSeconds, proof.blocks, proof.hits, proof.revives,
                        Proven(proof, args) ? "" : "  NOT PROVEN");
        }
    }
    if (args.json)
        std::printf("%s\n", out.dump().c_str());
    else
        std::printf("%s\n", all ? "ok" : "FAILED");
    return all ? 0 : 1;
}

// There is no PlayerArgs here: the report offers no choice of player or reflexes.
struct ReportArgs {
    bool json = false;
    int stages = 100;
    int seeds = 5;
    int jobs = 1;
    // Empty: no picture is drawn.
    std::string plot;
};

// Describes and does not judge, so hard stages do not change the exit code; a missing scratch
// folder or a failed plot does.
int RunLevelsReport(const AppOptions& options, const ReportArgs& args) {
    PrepareHeadlessPlay(options);
    const ScratchDir scratch("levels-prove", ScratchBase(options));
    if (scratch.Path().empty()) return NoScratch("levels report");
    // Two different inputs: options.seed is one seed value, while args.seeds is how many runs a
    // drawn level gets.
    const std::vector<DifficultyReport::Stage> stages =
        DifficultyReport::Build(args.stages, options.seed, args.seeds, args.jobs, scratch.Path());
    // Two decimals for the JSON numbers, so 0.6666 becomes 0.67; the text table gets the same from
    // its %.2f formats.
    const auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
    if (args.json) {
        nlohmann::ordered_json out;
        out["stages"] = nlohmann::ordered_json::array();
        for (const auto& s : stages)
            out["stages"].push_back({{"stage", s.stage},
                                     {"kind", std::string(ToString(s.kind))},
                                     {"sections", s.sections},
                                     {"clear_rate", round2(s.clearRate)},
                                     {"seconds", round2(s.seconds)},
                                     {"shots_per_floor", round2(s.shotsPerFloor)},
                                     {"tightest_window", round2(s.tightestWindow)},
                                     {"difficulty", round2(s.difficulty)}});
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::printf("%5s %-6s %5s %8s %6s %7s %6s  %s\n", "stage", "kind", "clear", "seconds",
                    "shots/f", "window", "diff", "sections");
        for (const auto& s : stages) {
            std::string names;
            for (const auto& n : s.sections) names += (names.empty() ? "" : " ") + n;
            std::printf("%5d %-6s %5.2f %8.2f %6.2f %7.2f %6.2f  %s\n", s.stage,
                        ToString(s.kind).data(), s.clearRate, s.seconds, s.shotsPerFloor,
                        s.tightestWindow, s.difficulty, names.c_str());
        }
    }
    // Comes after the printing, so the figures are out even when the picture cannot be written.
    if (!args.plot.empty() && !DifficultyPlot::Write(stages, args.plot)) return 1;
    return 0;
}

const CommandRegistrar registrar{
    {"levels", "the shipped level catalogue",
     [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
         auto* check = sub.add_subcommand(
             "check",
             "validate every shipped level, read from the bundles as the game does, by the "
             "reaction-window rule and the person model's runs");
         // Shared ownership because CLI11 writes into these fields during parsing, after this
         // setup function has returned. The function returned below holds copies of the pointers
         // and keeps them alive until the run.
         auto checkArgs = std::make_shared<CheckArgs>();
         auto dir = std::make_shared<std::string>();
         auto file = std::make_shared<std::string>();
         check->add_flag("--json", checkArgs->json, "print the counts and rejections as JSON");
         check
             ->add_option("--seeds", checkArgs->seeds,
                          "the person's runs per level, seeds 1 to N (10 or more)")
             ->check(OptionChecks::Whole(LevelVerdict::kFairRuns, kMostSeeds));
         check->add_option("--jobs", checkArgs->jobs, "worker processes for the person's runs")
             ->check(OptionChecks::Whole(1, kMostJobs));
         check->add_flag("--rule-only", checkArgs->ruleOnly,
                         "the catalogue's structure and the reaction-window rule only, without "
                         "the person's runs (a quick check; not the fairness verdict)");
         checkArgs->player.Add(*check, false);
         check->add_option(
             "--dir", *dir,
             "check the editor's level files in this folder instead: each is "
             "read as the game reads it, judged by the rule and played by the person model");
         check->add_option("--file", *file, "the same for one level file");
         auto prove = sub.add_subcommand(
             "prove", "play every shipped level alone with the person model over several seeds");
         auto proveArgs = std::make_shared<ProveArgs>();
         prove->add_flag("--json", proveArgs->json, "print the proofs as JSON");
         // One run is enough here, whereas check insists on at least LevelVerdict::kFairRuns.
         prove->add_option("--seeds", proveArgs->seeds, "runs per level, seeds 1 to N")
             ->check(OptionChecks::Whole(1, kMostSeeds));
         prove->add_option("--jobs", proveArgs->jobs, "worker processes")
             ->check(OptionChecks::Whole(1, kMostJobs));
         prove->add_option("--min-rate", proveArgs->minRate, "clear rate a level must reach")
             ->check(OptionChecks::Finite(0.0, 1.0));
         prove->add_option("--level", proveArgs->names, "only these levels (repeatable)");
         prove->add_option("--stages", proveArgs->stages,
                           "play these stages whole as the stage rule serves them (N or A-B), "
                           "each over the seeds, instead of the levels alone");
         proveArgs->player.Add(*prove, true);
         auto report = sub.add_subcommand(
             "report", "the expected difficulty of stages 1-100 from the stage rule's draws");
         auto reportArgs = std::make_shared<ReportArgs>();
         report->add_flag("--json", reportArgs->json, "print the stages as JSON");
         report->add_option("--stages", reportArgs->stages, "how many stages, from 1")
             ->check(OptionChecks::Whole(1, kMostReportStages));
         report->add_option("--seeds", reportArgs->seeds, "runs per drawn level, seeds 1 to N")
             ->check(OptionChecks::Whole(1, kMostSeeds));
         report->add_option("--jobs", reportArgs->jobs, "worker processes")
             ->check(OptionChecks::Whole(1, kMostJobs));
         report->add_option("--plot", reportArgs->plot, "also draw the report into this PNG");
         // Exactly one subcommand must be named, which lets the function below treat check as what
         // remains when neither prove nor report was parsed.
         sub.require_subcommand(1);
         // The options are held by reference and the subcommands by pointer, so both must still
         // exist when the command runs.
         return [&options, checkArgs, dir, file, check, prove, proveArgs, report,
                 reportArgs]() -> int {
             if (prove->parsed()) return RunLevelsProve(options, *proveArgs);
             if (report->parsed()) return RunLevelsReport(options, *reportArgs);
             (void)check;
             // Either option turns check away from the shipped catalogue and to editor files.
             if (!dir->empty() || !file->empty())
                 return RunFileCheck(options, *dir, *file, *checkArgs);
             return RunLevelsCheck(options, *checkArgs);
         };
     }}};

}  // namespace

}  // namespace sc

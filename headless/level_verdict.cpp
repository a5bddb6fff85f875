/*
 * Judges whether a level is fair by joining a rule check of its data with played runs over
 * consecutive seeds. JudgeAll sets aside levels that cannot be played, has the rest played in this
 * process or in workers, and folds the runs of each into a verdict. During a run the bot callback
 * does double duty: it lets a TrialWatch look at the scene, then asks the player for the input.
 * What the watch saw becomes the loss of a run that was not cleared, and Reasons and Line put the
 * verdict into words.
 */
#include "headless/level_verdict.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "common/child_slots.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/scratch_dir.h"
#include "gameplay/enemy.h"
#include "gameplay/player.h"
#include "gameplay/stage_stats.h"
#include "headless/guard_bot.h"
#include "headless/headless_runner.h"
#include "headless/person_sight.h"
#include "headless/player_bot.h"
#include "headless/worker_pool.h"
#include "levels/level_data_mgr.h"
#include "levels/level_file.h"
#include "stage/castle.h"
#include "stage/castle_factory.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {

// A stage past the tutorial, so that no lesson card or slowed arrow changes the play.
constexpr int kCheckStage = LevelDataMgr::kLastTutorialStage + 1;
// About the knight's chest, where a shot strikes him.
const glm::vec3 kChest{0.0f, 1.0f, 0.0f};

// Watches one run from the bot's seat: numbers the shots as they leave the enemy and, when
// the knight falls, names what brought him down.
class TrialWatch {
  public:
    // Runs once for each polled frame, before the input is decided. The first failure is final;
    // later frames change nothing.
    void Observe() {
        if (failure_.kind != LevelVerdict::Loss::Kind::None) return;
        GameObject* knightObject = Knight();
        if (!knightObject) return;
        const glm::vec3 chest = knightObject->GetTransform().Position() + kChest;
        TakeNewShots();
        const StageStats& stats = StageStats::Current();
        // Hits are tested before death, so that a knight killed by a shot is not put down to a
        // trap. The frame returns before NoteNearestShot, so the shot named is the one that was
        // nearest on the frame before, even if it has vanished on striking.
        if (stats.bodyHits > 0) {
            failure_ = ShotFailure();
            return;
        }
        if (auto* player = knightObject->GetComponent<Player>(); player && player->IsDead()) {
            // Dead without a body hit is taken for a trap; the height of the knight tells which
            // floor to search.
            failure_ = TrapFailure(knightObject->GetTransform().Position().y);
            return;
        }
        NoteNearestShot(chest);
    }

    const LevelVerdict::Loss& Failure() const { return failure_; }

  private:
    struct Shot {
        // A handle rather than a pointer, because shots are destroyed while the list still names
        // them.
        Handle<GameObject> object;
        int number = 0;  // the pattern value it came from (1-based), or its order without one
    };

    GameObject* Knight() {
        // Looked up by name only while the handle is empty, then kept.
        if (!knight_) knight_ = GameObject::Find("Player");
        return knight_.Get();
    }

    // Finds shots by comparing the children of the "Flying" object with those already listed, so a
    // shot is numbered once, on the first frame it is seen active.
    void TakeNewShots() {
        if (!flying_) flying_ = GameObject::Find("Flying");
        GameObject* flying = flying_.Get();
        if (!flying) return;
        // Drops entries whose object is gone, so the list does not grow with the length of the
        // run.
        std::erase_if(shots_, [](const Shot& s) { return !s.object; });
        for (Transform* child : flying->GetTransform().Children()) {
            GameObject& shot = child->GetGameObject();
            if (!shot.ActiveInHierarchy() || Known(shot)) continue;
            // Counted before PatternNumber is asked, because that falls back on this count: the
            // first shot of an enemy without a pattern is number 1.
            ++fired_;
            shots_.push_back({Handle<GameObject>(&shot), PatternNumber()});
        }
    }

    bool Known(const GameObject& shot) const {
        for (const Shot& s : shots_)
            if (s.object.Get() == &shot) return true;
        return false;
    }

    // The enemy moves on to its next pattern value only after the shot has left.
    int PatternNumber() const {
        LevelMgr* level = LevelMgr::InLevelScene();
        GameObject* object = level ? level->EnemyObject(level->CurrentEnemyIdx()) : nullptr;
        Enemy* enemy = object ? object->GetComponent<Enemy>() : nullptr;
        if (!enemy || enemy->GetEnemyData().m_listFirePattern.empty()) return fired_;
        // The index counts from 0 and still points at the value just fired, so the first value of
        // the pattern gives 1.
        return enemy->FirePatternIdx() + 1;
    }

    // With no active shot in flight, nearest_ keeps its last value; it is 0 only until a first
    // shot has been seen.
    void NoteNearestShot(const glm::vec3& chest) {
        float best = std::numeric_limits<float>::max();
        for (const Shot& s : shots_) {
            GameObject* shot = s.object.Get();
            if (!shot || !shot->ActiveInHierarchy()) continue;
            const float d = glm::distance(shot->GetTransform().Position(), chest);
            if (d < best) {
                best = d;
                nearest_ = s.number;
            }
        }
    }

    LevelVerdict::Loss ShotFailure() const {
        LevelVerdict::Loss loss;
        loss.kind = LevelVerdict::Loss::Kind::Shot;
        loss.shot = nearest_;
        return loss;
    }

    // Names the trap nearest to where the knight died, by searching the castle floors around his
    // height. When none is found the loss is still a trap, but without a floor.
    static LevelVerdict::Loss TrapFailure(float knightY) {
        LevelVerdict::Loss loss;
        loss.kind = LevelVerdict::Loss::Kind::Trap;
        LevelMgr* level = LevelMgr::InLevelScene();
        Transform* castle =
            level ? level->GetTransform().GetChild(LevelChildren::kCastle) : nullptr;
        const int at = static_cast<int>(std::floor(knightY / CastleFactory::kFloorHeight));
        // The order is the order of preference. A knight at 2.4 floor heights has `at` = 2, so
        // castle indices 3, 2, 4 and 1 are tried in turn. A trap at index 3 ends the search and is
        // reported as floor 2, since reported floors are one below the castle index.
        if (castle)
            for (int index : {at + 1, at, at + 2, at - 1})
                for (Transform* child : castle->Children()) {
                    const Castle* floor = child->GetGameObject().GetComponent<Castle>();
                    if (!floor || floor->Index() != index) continue;
                    // Floors of other categories cannot be the cause, so the search goes on past
                    // them.
                    if (floor->m_castleCategory != CASTLE_CATEGORY::SPEAR &&
                        floor->m_castleCategory != CASTLE_CATEGORY::ROLLER)
                        continue;
                    loss.trap = floor->m_castleCategory;
                    loss.floor = index - 1;
                    return loss;
                }
        return loss;
    }

    Handle<GameObject> knight_;
    Handle<GameObject> flying_;
    std::vector<Shot> shots_;
    int fired_ = 0;
    int nearest_ = 0;
    LevelVerdict::Loss failure_;
};

}  // namespace

// Returning true holds the button, which climbs; letting go raises the shield. So the button is
// released just while a shot is close.
LevelVerdict::Bot LevelVerdict::GuardingBot() {
    return [](double) { return !GuardBot::ShotIsClose(); };
}

LevelVerdict::Bot LevelVerdict::CarefulBot() {
    // std::function needs a target that can be copied, so the player sits behind a shared pointer.
    // Copies of the bot then share one memory of what was seen.
    auto careful = std::make_shared<PlayerBot>();
    return [careful](double now) { return careful->WantsToClimb(now); };
}

// The careful player again, but looking through PersonSight, which has the reaction time, its
// spread and the seed for its draws. As with CarefulBot, copies share one player, so a new run
// needs a new call.
LevelVerdict::Bot LevelVerdict::PersonBot(float reactionSeconds, float jitterSeconds,
                                          std::uint64_t seed) {
    auto person = std::make_shared<PlayerBot>(
        std::make_unique<PersonSight>(PersonSight::Reflexes{reactionSeconds, jitterSeconds, seed}));
    return [person](double now) { return person->WantsToClimb(now); };
}

namespace {

// How one run of a verdict ended, and what its watch saw stop the knight.
struct Trial {
    std::string result;  // as HeadlessRunner's: clear, gameover, timeout or error
    double seconds = 0.0;
    LevelVerdict::Loss loss;
};

// Plays one run and returns its outcome with what the watch noted. The watch and the player are
// locals that the callback holds by reference, which works because the run is over before this
// returns.
Trial PlayTrial(const LevelData& level, const LevelVerdict::Options& options, int run,
                const std::filesystem::path& dataDir) {
    TrialWatch watch;
    HeadlessRunner::Options trial;
    trial.stage = kCheckStage;
    trial.dataDir = dataDir.string();
    // Consecutive seeds: with firstSeed 5, run 2 plays under seed 7. The default person gets the
    // same seed, so a run can be repeated from that number alone.
    trial.seed = options.firstSeed + static_cast<std::uint64_t>(run);
    // A fresh player for each run: the careful one remembers what it saw.
    const LevelVerdict::Bot player =
        options.bot
            ? options.bot
            : LevelVerdict::PersonBot(options.reactionSeconds, options.jitterSeconds, trial.seed);
    trial.maxSeconds = options.maxSeconds;
    trial.levels = {std::make_shared<LevelData>(level)};
    trial.stopAtResult = true;
    // Set, this replaces the runner's input mode. The watch looks first, so it sees the scene as
    // it stands before this frame's input takes effect.
    trial.bot = [&watch, &player](double now) {
        watch.Observe();
        return player(now);
    };
    const HeadlessRunner::Result result = HeadlessRunner::Run(trial);
    return {result.result, result.simSeconds, watch.Failure()};
}

// A trial as one line of a worker's answers, and back; the seconds round-trip exactly.
std::string TrialLine(const Trial& trial) {
    // The loss's own seconds are left out, since FromTrials fills them from the options. Enums
    // travel as integers, and the result must stay a single word for ReadTrial.
    const LevelVerdict::Loss& loss = trial.loss;
    return fmt::format("{} {} {} {} {} {}", trial.result, trial.seconds,
                       static_cast<int>(loss.kind), loss.shot, loss.floor,
                       static_cast<int>(loss.trap));
}

// Reads the fields in the order TrialLine wrote them. An empty or cut-off line gives false and may
// leave the trial half filled, so it must not be used then.
bool ReadTrial(const std::string& line, Trial& trial) {
    std::istringstream fields(line);
    int kind = 0;
    int trap = 0;
    if (!(fields >> trial.result >> trial.seconds >> kind >> trial.loss.shot >> trial.loss.floor >>
          trap))
        return false;
    trial.loss.kind = static_cast<LevelVerdict::Loss::Kind>(kind);
    trial.loss.trap = static_cast<CASTLE_CATEGORY>(trap);
    return true;
}

// The verdict from the rule and the runs, in the order of their seeds.
LevelVerdict FromTrials(const LevelData& level, const LevelVerdict::Options& options,
                        const std::vector<Trial>& trials) {
    LevelVerdict verdict;
    // The rule looks at the level alone, so its findings are there even when no run was finished.
    verdict.rule = ReactionWindow::Check(level);
    double wonSeconds = 0.0;
    for (const Trial& trial : trials) {
        ++verdict.runs;
        if (trial.result == "clear") {
            ++verdict.wins;
            wonSeconds += trial.seconds;
        } else if (verdict.failure.kind == LevelVerdict::Loss::Kind::None) {
            // Only the first lost run explains the verdict. A loss noted by the watch in a run
            // that was cleared after all is never taken.
            verdict.failure = trial.loss;
            if (trial.result == "timeout") {
                // Running out of time overrides what the watch saw, and the limit is kept for the
                // message.
                verdict.failure.kind = LevelVerdict::Loss::Kind::Timeout;
                verdict.failure.seconds = options.maxSeconds;
            } else if (verdict.failure.kind == LevelVerdict::Loss::Kind::None) {
                // Lost, yet the watch saw neither a hit nor a death: an unexplained fall, so that
                // a lost run never leaves the kind at None.
                verdict.failure.kind = LevelVerdict::Loss::Kind::Fall;
            }
        }
    }
    // Over the cleared runs only; lost runs would mix in the time of a death or the time limit.
    if (verdict.wins > 0) verdict.averageSeconds = wonSeconds / verdict.wins;
    return verdict;
}

// Every run of every level here, one after another, in one scratch data folder.
std::vector<std::vector<Trial>> PlayHere(const std::vector<const LevelData*>& levels,
                                         const LevelVerdict::Options& options,
                                         const std::filesystem::path& dataDir) {
    // The runs use the scratch folder as this process's data folder, so the caller's folder and
    // the state of its preferences are noted first and put back at the end.
    const std::filesystem::path previousDataDir = DataPaths::DataDir();
    const bool prefsWereOpen = Prefs::IsOpen();
    std::vector<std::vector<Trial>> trials(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (int run = 0; run < options.runs; ++run)
            trials[i].push_back(PlayTrial(*levels[i], options, run, dataDir));
    DataPaths::SetDataDir(previousDataDir);
    // Reopened after the folder is restored, and only if they were open before, so the caller
    // finds things as they were.
    if (prefsWereOpen) Prefs::Open(previousDataDir);
    return trials;
}

// The same runs spread over forked workers; a run a worker did not finish is left out.
std::vector<std::vector<Trial>> PlayInWorkers(const std::vector<const LevelData*>& levels,
                                              const LevelVerdict::Options& options,
                                              const std::filesystem::path& scratch) {
    // The runs of a level are consecutive tasks. With 10 runs each, task 23 is run 3 of the third
    // level, level 2 counting from 0.
    const auto runs = static_cast<std::size_t>(options.runs);
    const std::vector<std::string> answers =
        WorkerPool::Run(levels.size() * runs, options.jobs, scratch,
                        [&](std::size_t task, const std::filesystem::path& dataDir) {
                            return TrialLine(PlayTrial(*levels[task / runs], options,
                                                       static_cast<int>(task % runs), dataDir));
                        });
    std::vector<std::vector<Trial>> trials(levels.size());
    // Answers stand in task order whichever worker finished first, so the trials of a level stay
    // in seed order. A skipped answer shortens that level's list, which JudgeAll notices by its
    // length.
    for (std::size_t task = 0; task < answers.size(); ++task)
        if (Trial trial; ReadTrial(answers[task], trial))
            trials[task / runs].push_back(std::move(trial));
    return trials;
}

}  // namespace

// JudgeAll returns one verdict for each level given, so front() exists.
LevelVerdict LevelVerdict::Judge(const LevelData& level, const Options& options) {
    return JudgeAll({&level}, options).front();
}

// Verdicts come back in the order of the levels, including those that could not be played. The
// pointers must not be null and have to stay valid until this returns.
std::vector<LevelVerdict> LevelVerdict::JudgeAll(const std::vector<const LevelData*>& levels,
                                                 const Options& options) {
    std::vector<LevelVerdict> verdicts(levels.size());
    std::vector<const LevelData*> playable;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (auto problem = LevelFile::PlayProblem(*levels[i]))
            verdicts[i].problem = *problem;
        else
            playable.push_back(levels[i]);
    // With nothing to play, no scratch folder is made.
    if (playable.empty()) return verdicts;
    ScratchDir scratch("shieldclimb-check", options.scratchBase.empty() ? WorkerPool::ScratchBase()
                                                                        : options.scratchBase);
    // An empty path means the folder could not be made. The rule needs no run, so its findings are
    // still given, but the problem marks the level as not judged by play.
    if (scratch.Path().empty()) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (!verdicts[i].problem.empty()) continue;
            verdicts[i].rule = ReactionWindow::Check(*levels[i]);
            verdicts[i].problem = "no scratch folder for the runs could be made";
        }
        return verdicts;
    }
    // A player given by the caller may remember one run in the next: its runs stay in order
    // here.
    const bool here = options.bot || options.jobs <= 1;
    const std::vector<std::vector<Trial>> trials =
        here ? PlayHere(playable, options, scratch.Path())
             : PlayInWorkers(playable, options, scratch.Path());
    // Walks `playable` and `trials`, which skip the levels with a problem. If the second of three
    // levels is unplayable, the third has verdict index 2 but trials index 1, so `next` moves on
    // only for levels that were played.
    std::size_t next = 0;
    for (LevelVerdict& verdict : verdicts) {
        if (!verdict.problem.empty()) continue;
        const std::vector<Trial>& played = trials[next];
        // Replaces the whole verdict, so the problem for missing runs can only be set after it.
        verdict = FromTrials(*playable[next], options, played);
        // Runs are missing when workers gave no readable answer: 8 trials out of 10 report 2
        // unfinished. The wins and findings of the others are kept beside the problem.
        if (played.size() < static_cast<std::size_t>(options.runs))
            verdict.problem =
                fmt::format("{} of its {} runs could not be played to their end",
                            static_cast<std::size_t>(options.runs) - played.size(), options.runs);
        ++next;
    }
    return verdicts;
}

// Falls back to a general sentence where the watch could not name the shot or the floor, and gives
// an empty text for None.
std::string LevelVerdict::Loss::Describe() const {
    switch (kind) {
        case Kind::Shot:
            return shot > 0 ? fmt::format("shot {} cannot be blocked in time", shot)
                            : "a shot strikes the knight";
        case Kind::Trap:
            if (floor <= 0) return "a trap catches the knight";
            // TrapFailure sets a floor only together with a spear or a roller, so whatever is not
            // a roller here is a spear.
            return fmt::format("the {} trap on floor {} catches the knight",
                               trap == CASTLE_CATEGORY::ROLLER ? "roller" : "spear", floor);
        case Kind::Timeout:
            return fmt::format("the player does not reach the top in {} s", seconds);
        case Kind::Fall:
            return "the knight falls";
        case Kind::None:
            break;
    }
    return {};
}

// The names are literals, so the view stays valid. The switch has no default, which lets a
// compiler warn when a new kind is not handled.
std::string_view LevelVerdict::Loss::KindName(Kind kind) {
    switch (kind) {
        case Kind::Shot:
            return "shot";
        case Kind::Trap:
            return "trap";
        case Kind::Timeout:
            return "timeout";
        case Kind::Fall:
            return "fall";
        case Kind::None:
            break;
    }
    return "none";
}

// A problem stands alone, since the other figures would rest on runs that are missing or were
// never played. An entry in the list does not by itself mean unfair: a level that clears often
// enough still names what its first lost run died of.
std::vector<std::string> LevelVerdict::Reasons() const {
    std::vector<std::string> reasons;
    if (!problem.empty()) return {"not playable: " + problem};
    for (const ReactionWindow::Finding& finding : rule.findings)
        reasons.push_back(ReactionWindow::Describe(finding));
    // The needed count is rounded up by adding 9 before the division by ten. If nine in ten were
    // asked for, 5 runs would give (45 + 9) / 10 = 5, not 4.
    if (!ClearsEnough())
        reasons.push_back(fmt::format("a person clears {} of {} runs, {} needed", wins, runs,
                                      (runs * kClearsPerTen + 9) / 10));
    if (wins < runs && failure.kind != Loss::Kind::None)
        reasons.push_back("lost to: " + failure.Describe());
    return reasons;
}

// Builds the verdict as a single line: the judgement, then how the play went, then the first loss
// if a run was lost. For example, the play part can read "a person clears 9 of 10 runs, 31.2 s on
// average (lost to: the knight falls)".
std::string LevelVerdict::Line() const {
    if (!problem.empty()) return "not playable: " + problem;
    // No average is shown without a win, as there is nothing to average.
    const std::string play = wins > 0
                                 ? fmt::format("a person clears {} of {} runs, {:.1f} s on average",
                                               wins, runs, averageSeconds)
                                 : fmt::format("a person clears 0 of {} runs", runs);
    const std::string lost = wins < runs ? " (lost to: " + failure.Describe() + ")" : "";
    if (!rule.fair) {
        // The rule outweighs the play: a level that breaks it is not fair however many runs were
        // cleared. front() relies on an unfair rule having at least one finding.
        std::string line = "not fair: " + ReactionWindow::Describe(rule.findings.front());
        if (rule.findings.size() > 1)
            line += fmt::format(" (and {} more)", rule.findings.size() - 1);
        return line + "; " + play + lost;
    }
    // The rule is met here, so the share of cleared runs alone decides.
    return (ClearsEnough() ? "fair: " : "not fair: ") + play + lost;
}

}  // namespace sc

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "headless/level_verdict.h"

namespace sc::test {

namespace {

LevelData Tower(int height, ENEMY_CATEGORY enemy, std::vector<float> pattern,
                std::vector<CASTLE_CATEGORY> kinds = {},
                LADDER_CATEGORY ladder = LADDER_CATEGORY::NORMAL) {
    LevelData level;
    level.m_iTowerHeight = height;
    if (kinds.empty()) kinds.assign(static_cast<std::size_t>(height - 1), CASTLE_CATEGORY::CASTLE);
    kinds.push_back(CASTLE_CATEGORY::FOOTHOLD);
    level.m_listCastleCategory = kinds;
    level.m_listLadderCategory.assign(kinds.size(), ladder);
    level.m_enemyData = EnemyData{enemy, std::move(pattern)};
    return level;
}

struct VerdictCase {
    const char* name;
    LevelData level;
    LevelVerdict::Bot bot;  // none: the person model
    float maxSeconds;
    int runs;
    bool fair;
    const char* line;  // how the verdict line begins
};

class LevelVerdictTest : public ::testing::TestWithParam<VerdictCase> {
  protected:
    void SetUp() override { DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS); }
};

// A bot that never lets go of the button: it never raises the shield.
bool NeverGuards(double) {
    return true;
}

// A bot that never climbs.
bool NeverClimbs(double) {
    return false;
}

// Wins some runs only: every other run it climbs carefully, the others it never guards.
LevelVerdict::Bot HalfTheTime() {
    auto run = std::make_shared<int>(0);
    auto careful = std::make_shared<LevelVerdict::Bot>();
    return [run, careful](double now) {
        // A new run starts with its clock near zero again.
        static thread_local double last = 0.0;
        if (now < last || !*careful) {
            ++*run;
            *careful = LevelVerdict::PersonBot(0.25f, 0.05f, static_cast<std::uint64_t>(*run));
        }
        last = now;
        return *run % 2 == 0 ? (*careful)(now) : true;
    };
}

constexpr auto S = CASTLE_CATEGORY::SPEAR;
constexpr auto C = CASTLE_CATEGORY::CASTLE;

}  // namespace

TEST_P(LevelVerdictTest, TheRuleAndThePersonsRunsGiveTheVerdict) {
    const VerdictCase& c = GetParam();
    LevelVerdict::Options options;
    options.runs = c.runs;
    options.maxSeconds = c.maxSeconds;
    options.bot = c.bot;
    const LevelVerdict verdict = LevelVerdict::Judge(c.level, options);
    EXPECT_EQ(verdict.Beaten(), c.fair) << verdict.Line();
    EXPECT_EQ(verdict.Line().rfind(c.line, 0), 0u) << verdict.Line();
    EXPECT_EQ(verdict.Reasons().empty(), c.fair) << verdict.Line();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelVerdictTest,
    ::testing::Values(
        VerdictCase{"SlowArcher",
                    Tower(5, ENEMY_CATEGORY::ARCHER, {2.0f}),
                    {},
                    30.0f,
                    10,
                    true,
                    "fair: a person clears 10 of 10 runs, "},
        // The rule names the shot and the floor; the person's runs follow.
        VerdictCase{"ASnapShotAWindUpOfAFrameOrThree",
                    Tower(8, ENEMY_CATEGORY::ARCHER, {0.05f}),
                    {},
                    30.0f,
                    10,
                    false,
                    "not fair: shot 2 at floor 7 gives "},
        VerdictCase{"CannonballsWithoutPauseOnMovingLadders",
                    Tower(40, ENEMY_CATEGORY::CANNON, {0.01f}, {}, LADDER_CATEGORY::MOVE),
                    {},
                    20.0f,
                    3,
                    false,
                    "not fair: shot 2 at floor 39 gives "},
        // Nothing the rule can see; the runs decide, and a level lost now and then is not fair.
        VerdictCase{"LostNowAndThen", Tower(5, ENEMY_CATEGORY::ARCHER, {2.0f}), HalfTheTime(),
                    30.0f, 10, false, "not fair: a person clears "},
        VerdictCase{"ABotThatNeverClimbs", Tower(4, ENEMY_CATEGORY::ARCHER, {2.0f}), NeverClimbs,
                    5.0f, 3, false,
                    "not fair: a person clears 0 of 3 runs (lost to: the player does not reach "
                    "the top in 5 s)"},
        VerdictCase{"NoGuardAgainstAQuickShot", Tower(30, ENEMY_CATEGORY::ARCHER, {0.1f}),
                    NeverGuards, 30.0f, 3, false, "not fair: shot 2 at floor 29 gives "},
        VerdictCase{"SpearsUnderAQuickBulky",
                    Tower(8, ENEMY_CATEGORY::BULKY, {0.4f, 1.0f, 0.3f}, {C, S, C, S, C, S, C}),
                    {},
                    60.0f,
                    10,
                    false,
                    "not fair: "},
        VerdictCase{"NoEnemy",
                    [] {
                        LevelData level = Tower(4, ENEMY_CATEGORY::ARCHER, {});
                        level.m_enemyData.reset();
                        return level;
                    }(),
                    {},
                    30.0f,
                    3,
                    false,
                    "not playable: \"EnemyData\" is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// The person's runs played side by side in forked workers give the verdict of the same runs
// played one after another here: every count, time and loss the same.
struct WorkersCase {
    const char* name;
    LevelData level;
    float maxSeconds;
};

class LevelVerdictWorkersTest : public ::testing::TestWithParam<WorkersCase> {
  protected:
    void SetUp() override { DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS); }
};

TEST_P(LevelVerdictWorkersTest, RunsInWorkersGiveTheVerdictOfTheRunsPlayedHere) {
    const WorkersCase& c = GetParam();
    LevelVerdict::Options options;
    options.maxSeconds = c.maxSeconds;
    options.jobs = 4;
    // Forked first: this process must run no engine before its workers are forked.
    const std::vector<LevelVerdict> inWorkers =
        LevelVerdict::JudgeAll({&c.level, &c.level}, options);
    options.jobs = 1;
    const LevelVerdict here = LevelVerdict::Judge(c.level, options);
    ASSERT_EQ(inWorkers.size(), 2u);
    for (const LevelVerdict& verdict : inWorkers) {
        EXPECT_EQ(verdict.runs, LevelVerdict::kFairRuns);
        EXPECT_EQ(verdict.runs, here.runs);
        EXPECT_EQ(verdict.wins, here.wins);
        EXPECT_EQ(verdict.averageSeconds, here.averageSeconds);
        EXPECT_EQ(verdict.failure.kind, here.failure.kind);
        EXPECT_EQ(verdict.failure.Describe(), here.failure.Describe());
        EXPECT_EQ(verdict.Line(), here.Line());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelVerdictWorkersTest,
    ::testing::Values(WorkersCase{"Cleared", Tower(5, ENEMY_CATEGORY::ARCHER, {2.0f}), 30.0f},
                      // Spears the person is caught by now and then, and a timeout.
                      WorkersCase{"LostToTraps",
                                  Tower(8, ENEMY_CATEGORY::BULKY, {0.4f, 1.0f, 0.3f},
                                        {C, S, C, S, C, S, C}),
                                  60.0f},
                      WorkersCase{"OutOfTime", Tower(30, ENEMY_CATEGORY::ARCHER, {2.0f}), 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace sc::test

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
    LevelVerdict::Bot bot;  // none: the careful player bot
    float maxSeconds;
    bool beaten;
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

}  // namespace

TEST_P(LevelVerdictTest, TheBotsRunsGiveTheVerdict) {
    const VerdictCase& c = GetParam();
    LevelVerdict::Options options;
    options.runs = 3;
    options.maxSeconds = c.maxSeconds;
    options.bot = c.bot;
    const LevelVerdict verdict = LevelVerdict::Judge(c.level, options);
    EXPECT_EQ(verdict.Beaten(), c.beaten) << verdict.Line();
    EXPECT_EQ(verdict.Line().rfind(c.line, 0), 0u) << verdict.Line();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelVerdictTest,
    ::testing::Values(
        VerdictCase{"SlowArcher",
                    Tower(5, ENEMY_CATEGORY::ARCHER, {2.0f}),
                    {},
                    30.0f,
                    true,
                    "beaten by the bot in 3 of 3 runs, "},
        VerdictCase{"CannonballsWithoutPauseOnMovingLadders",
                    Tower(40, ENEMY_CATEGORY::CANNON, {0.01f}, {}, LADDER_CATEGORY::MOVE),
                    {},
                    20.0f,
                    false,
                    // The careful bot waits the burst out rather than climb into it.
                    "not beaten: "},
        VerdictCase{"ABotThatNeverClimbs", Tower(4, ENEMY_CATEGORY::ARCHER, {2.0f}), NeverClimbs,
                    5.0f, false, "not beaten: the bot does not reach the top in 5 s"},
        VerdictCase{"NoGuardAgainstAQuickShot", Tower(30, ENEMY_CATEGORY::ARCHER, {0.1f}),
                    NeverGuards, 30.0f, false, "not beaten: shot 1 cannot be blocked in time"},
        VerdictCase{"NoEnemy",
                    [] {
                        LevelData level = Tower(4, ENEMY_CATEGORY::ARCHER, {});
                        level.m_enemyData.reset();
                        return level;
                    }(),
                    {},
                    30.0f,
                    false,
                    "not playable: \"EnemyData\" is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace sc::test

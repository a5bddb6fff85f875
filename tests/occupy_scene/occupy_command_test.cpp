/*
 * Runs the game program as a separate process and checks the JSON printed by its occupy status and
 * occupy balance commands. Tests of status first write a player's state into a temporary data
 * directory, which the program then opens itself. Run() passes the stores from the test to the
 * program and back, so seeding must come before it and checks of stored values after it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/game_mgr.h"
#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "occupy/castle_tax.h"
#include "occupy/elapse_timer.h"
#include "occupy/occupy_manager.h"
#include "tests/support/binary_run.h"
#include "tests/support/test_data_dir.h"

namespace sc::test {

namespace {

class OccupyCommand : public ::testing::Test {
  protected:
    void SetUp() override { data = std::make_unique<TestDataDir>("sc_occupy_command"); }
    void TearDown() override { data.reset(); }

    // The stores are closed for the duration of the run and opened again before returning. Parsing
    // is told not to throw: bad output gives a discarded value, which is why callers assert
    // is_discarded() before indexing.
    nlohmann::json Run(const std::string& command) {
        Prefs::Close();  // the program opens the same stores
        const BinaryRun result =
            RunGameBinary(SHIELDCLIMB_BINARY, "--data-dir '" + data->String() + "' " + command);
        Prefs::Open(data->Path());
        EXPECT_EQ(result.exitCode, 0) << command;
        return nlohmann::json::parse(result.out, nullptr, false);
    }

    std::unique_ptr<TestDataDir> data;
};

// A player with two castles, one of them half an hour into its tax, and a tampered level that
// the game reads back as the highest level.
TEST_F(OccupyCommand, StatusReadsTheStoresAsTheGameDoes) {
    Engine engine;
    Prefs& store = Prefs::Secure();
    store.SetInt(GameMgr::kCoinKey, 777);
    store.SetInt(OccupyManager::kPopulationKey, 150);
    store.SetInt(OccupyManager::CastleLevelKey(0), 3);
    store.SetInt(OccupyManager::CastleLandLevelKey(0), 2);
    store.SetInt(OccupyManager::CastleLevelKey(1), 99);
    ElapseTimer::Add(CastleTax::TimerName(0));
    // The timer is started at the present and then moved back 1800 seconds, which gives half an
    // hour of tax without waiting.
    ElapseTimer::AddSeconds(CastleTax::TimerName(0), -1800);

    const nlohmann::json status = Run("occupy status --json");
    ASSERT_FALSE(status.is_discarded());
    EXPECT_EQ(status["population"], 150);
    // 150 experience is past 100 but short of 400, hence level 2 with slots 0 and 1 open and slot
    // 2 closed.
    EXPECT_EQ(status["pop_level"], 2);
    EXPECT_EQ(status["coins"], 777);
    ASSERT_EQ(status["castles"].size(), 5u);
    const auto& first = status["castles"][0];
    EXPECT_EQ(first["level"], 3);
    EXPECT_EQ(first["land"], 2);
    EXPECT_EQ(first["open"], true);
    // Level 1 earns 120 an hour and each further level 30, so level 3 gives 120 + 2 * 30 = 180.
    // Land adds 12 for its one step above level 1, and half of 192 is 96.
    EXPECT_EQ(first["castle_income_per_hour"], 180);
    EXPECT_EQ(first["land_income_per_hour"], 12);
    EXPECT_EQ(first["tax"], 96) << "half of 192 an hour";
    EXPECT_EQ(first["upgrade_price"], 460);
    EXPECT_EQ(status["castles"][1]["level"], 10) << "a tampered level reads as the game reads it";
    // The stored 99 is read as 10, the top level, so there is no next price to report.
    EXPECT_TRUE(status["castles"][1]["upgrade_price"].is_null());
    EXPECT_EQ(status["castles"][2]["open"], false);
    EXPECT_EQ(status["castles"][4]["open"], false) << "the coming-soon slot";
    EXPECT_FALSE(ElapseTimer::HasKey(CastleTax::TimerName(1))) << "asking starts no timer";
}

// A status command only reads: a damaged or far-future timer that the game would repair
// is left as it was stored.
TEST_F(OccupyCommand, StatusWritesNothing) {
    Engine engine;
    Prefs& store = Prefs::Secure();
    store.SetInt(OccupyManager::CastleLevelKey(0), 1);
    store.SetInt(OccupyManager::CastleLevelKey(1), 1);
    store.SetInt(OccupyManager::kPopulationKey, 150);
    store.SetString("TIMER_TAX_0", "not a date");
    store.SetString("TIMER_TAX_1", "2200/12/31 23:59:59");
    const nlohmann::json status = Run("occupy status --json");
    ASSERT_FALSE(status.is_discarded());
    // Run() has reopened the stores by now, so these reads show what the program left behind.
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_0"), "not a date");
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_1"), "2200/12/31 23:59:59");
    EXPECT_FALSE(ElapseTimer::HasKey(CastleTax::TimerName(2)));
}

TEST_F(OccupyCommand, BalanceListsEveryLevelWithTheStagesToAffordIt) {
    const nlohmann::json balance = Run("occupy balance --json");
    ASSERT_FALSE(balance.is_discarded());
    const int reward = balance["typical_stage_reward"];
    EXPECT_GE(reward, 2 * 26 * 5);
    EXPECT_LE(reward, 4 * 33 * 5);
    ASSERT_EQ(balance["castles"].size(), 4u);
    for (const auto& castle : balance["castles"]) {
        ASSERT_EQ(castle["levels"].size(), 10u);
        // Both stage counts round up, since part of a stage cannot be played. With a reward of
        // 260, a price of 100 gives 359 / 260 = 1 stage, and the first two prices together, 280,
        // give 539 / 260 = 2. The running total starts again for each castle.
        int total = 0;
        for (const auto& level : castle["levels"]) {
            const int price = level["price"];
            total += price;
            EXPECT_EQ(level["stages"], (price + reward - 1) / reward);
            EXPECT_EQ(level["stages_from_start"], (total + reward - 1) / reward);
        }
        // Land starts at level 1, so a maximum of 5 means four upgrades in the list.
        EXPECT_EQ(castle["lands"].size(), castle["max_land"].get<std::size_t>() - 1);
        EXPECT_EQ(castle["lands"][0]["video"], false) << "the first land upgrade is free";
    }
    EXPECT_EQ(balance["castles"][0]["levels"][0]["price"], 100);
    // Index 9 is level 10: 120 + 9 * 30 = 390.
    EXPECT_EQ(balance["castles"][0]["levels"][9]["income_per_hour"], 390);
}

}  // namespace

}  // namespace sc::test

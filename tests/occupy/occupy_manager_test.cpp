/*
 * Checks the manager that holds population experience, castle levels and land levels, driving it
 * through the preference stores and the occupy tables. Tests usually seed or delete stored keys,
 * call ReadyOccupy() to get a manager whose tables have arrived, change its state, then compare
 * the memory view with what was stored. The two can differ on purpose: population is stored at
 * once but may be shown later, when its tokens land. Keys seeded before ReadyOccupy() test
 * loading, while keys changed after it test what a later call writes.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/collect_request.h"

#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "occupy/elapse_timer.h"
#include "occupy/ui_collect_token.h"
#include "occupy_fixture.h"

namespace sc {

namespace {

using OccupyManagerTest = OccupyFixture;

// The two kinds of level start differently: castle level 0 means not built, while land starts at
// 1. An upgrade count for land is therefore its level minus one.
TEST_F(OccupyManagerTest, AFreshInstallStartsAtTheDefaults) {
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_EQ(occupy.GetPopLevel(), 1);
    EXPECT_EQ(occupy.ShownPopulation(), 0);
    EXPECT_EQ(occupy.CastleCount(), 5);
    EXPECT_EQ(occupy.CastleLevels(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(occupy.CastleLandLevels(), (std::vector<int>{1, 1, 1, 1, 1}));
}

// Comparing the raw pointers proves the lists are shared. A copy with equal rows would fail here.
TEST_F(OccupyManagerTest, TheTablesAreTheDataManagersOwnLists) {
    OccupyManager& occupy = ReadyOccupy();
    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(occupy.OccupyData().get(), data->OccupyDOBs().get());
    EXPECT_EQ(occupy.CastleData().get(), data->CastleDOBs().get());
}

// Experience comes from the stores and is readable at once, but turning it into a level needs the
// rows. With the shipped rows the level steps lie at 100, 400, 1100, 2600 and 5100, so 5000
// becomes level 5 once the tables are in.
TEST_F(OccupyManagerTest, BeforeTheTablesArriveTheLevelIsOne) {
    Prefs::Secure().SetInt("iPopulationExp", 5000);
    OccupyManager* occupy = OccupyManager::getInstance();
    EXPECT_FALSE(occupy->IsValueSet());
    EXPECT_EQ(occupy->ShownPopulation(), 5000);
    EXPECT_EQ(occupy->GetPopLevel(), 1);
    EXPECT_FALSE(occupy->IsCastleOpen(1));
    Step(3);
    EXPECT_EQ(occupy->GetPopLevel(), 5);
}

TEST_F(OccupyManagerTest, PopulationLevelWalksTheRows) {
    // Three rows of 100, 200 and 300, as cached sheets.
    std::filesystem::create_directories(dataDir / "tables");
    // The stream is a temporary, so each file is closed and flushed at the end of its statement,
    // before ReadyOccupy() reads the directory.
    for (const std::string& sheet : OccupyTables::SheetNames())
        std::ofstream(dataDir / "tables" / (sheet + ".csv")) << ReadShipped(sheet);
    // This replaces the shipped copy just written. Each row gives the experience needed to leave
    // its own level, not a running total: level 2 starts at 100, level 3 at 100 + 200 = 300 and
    // level 4 at 600. The last row has no successor, so a million still gives 4.
    std::ofstream(dataDir / "tables" / "Occupy Data.csv")
        << "Level,Max_iPopulationExp,Max_iCastleLandLevel,Tax_iDefault,Tax_iPerCastleLevel,"
           "Tax_iPerCastleLandLevel\n1,100,5,1,1,1\n2,200,5,1,1,1\n3,300,5,1,1,1\n4,400,5,1,1,1\n";
    OccupyManager& occupy = ReadyOccupy();
    const struct {
        int population;
        int level;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {599, 3}, {600, 4}, {1'000'000, 4}};
    int had = 0;
    for (const auto& c : cases) {
        // AddPopulation takes an increase, so the wanted total is turned into a difference, for
        // example 100 - 99 = 1. The cases must stay in rising order because a negative amount is
        // ignored.
        occupy.AddPopulation(c.population - had);
        had = c.population;
        EXPECT_EQ(occupy.GetPopLevel(), c.level) << c.population;
    }
}

TEST_F(OccupyManagerTest, AddPopulationStoresEveryKey) {
    Prefs::Secure().SetInt("iPopulationExp", 120);
    Prefs::Secure().SetInt("iCastleLevel_02", 3);
    Prefs::Secure().SetInt("iCastleLandLevel_02", 2);
    OccupyManager& occupy = ReadyOccupy();
    // Deleting the keys after loading means that whatever reappears below was written from the
    // manager's memory, including slots that AddPopulation did not change.
    for (int i = 0; i < 5; ++i) {
        Prefs::Secure().DeleteKey(OccupyManager::CastleLevelKey(i));
        Prefs::Secure().DeleteKey(OccupyManager::CastleLandLevelKey(i));
    }
    occupy.AddPopulation(50);
    EXPECT_EQ(Prefs::Secure().GetInt("iPopulationExp"), 170);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Prefs::Secure().HasKey(fmt::format("iCastleLevel_{:02}", i)));
        EXPECT_TRUE(Prefs::Secure().HasKey(fmt::format("iCastleLandLevel_{:02}", i)));
    }
    EXPECT_EQ(Prefs::Secure().GetInt("iCastleLevel_02"), 3);
    EXPECT_EQ(Prefs::Secure().GetInt("iCastleLandLevel_02"), 2);
    EXPECT_EQ(Prefs::Secure().GetInt("iCastleLandLevel_04"), 1);
}

TEST_F(OccupyManagerTest, TheStateSurvivesARestart) {
    {
        OccupyManager& occupy = ReadyOccupy();
        // 150 passes the 100 experience that opens slot 1, which the last raise of this block
        // needs.
        occupy.AddPopulation(150);
        ASSERT_TRUE(occupy.RaiseCastleLevel(0));
        ASSERT_TRUE(occupy.RaiseCastleLevel(0));
        ASSERT_TRUE(occupy.RaiseCastleLandLevel(0));
        ASSERT_TRUE(occupy.RaiseCastleLevel(1));
    }
    // Closing and reopening the stores, then filling a separate manager object, makes sure the
    // values come from storage and not from the first manager's memory.
    Prefs::Close();
    Prefs::Open(dataDir);
    OccupyManager restarted;
    restarted.GetSavedValues();
    EXPECT_EQ(restarted.ShownPopulation(), 150);
    EXPECT_EQ(restarted.CastleLevels(), (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_EQ(restarted.CastleLandLevels(), (std::vector<int>{2, 1, 1, 1, 1}));
}

TEST_F(OccupyManagerTest, OutOfRangeStoredValuesAreBroughtBackAndLogged) {
    Prefs::Secure().SetInt("iPopulationExp", -40);
    Prefs::Secure().SetInt("iCastleLevel_01", 57);
    Prefs::Secure().SetInt("iCastleLevel_02", -3);
    Prefs::Secure().SetInt("iCastleLandLevel_03", 0);
    // The capture has to exist before ReadyOccupy(), since the range messages are logged while the
    // saved values are being read.
    LogCapture log;
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_EQ(occupy.ShownPopulation(), 0);
    // Values move to the nearer bound: 57 becomes 10 and -3 becomes 0.
    EXPECT_EQ(occupy.CastleLevels(), (std::vector<int>{0, 10, 0, 0, 0}));
    EXPECT_EQ(occupy.CastleLandLevels()[3], 1);
    EXPECT_TRUE(log.Contains("\"iCastleLevel_01\" holds 57, outside 0..10"));
    EXPECT_TRUE(log.Contains("\"iCastleLandLevel_03\" holds 0"));
}

TEST_F(OccupyManagerTest, ATamperedEntryReadsAsItsDefault) {
    Prefs::Secure().SetInt("iCastleLevel_00", 4);
    Prefs::Close();
    {
        // Edit the stored value behind the tamper check's back.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        // The new value 10 lies inside 0..10, so the range check alone would accept it. Reading 0
        // afterwards shows that the entry itself was refused, and not merely clamped.
        sqlite3_exec(db, "UPDATE secure_prefs SET value='10' WHERE key='iCastleLevel_00'", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    Prefs::Open(dataDir);
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_EQ(occupy.CastleLevel(0), 0);
}

// Slot i opens at population level i + 1. The rows add up to 100, 400 and 1100 for levels 2, 3 and
// 4, which open slots 1, 2 and 3. Slot 4 stays closed at a million, so its state does not follow
// from the level.
TEST_F(OccupyManagerTest, CastlesOpenByPopulationLevelAndSlotFourNever) {
    OccupyManager& occupy = ReadyOccupy();
    // Shipped rows: 100, 300, 700, 1500, 2500 … experience per level.
    const struct {
        int population;
        bool open[5];
    } cases[] = {
        {0, {true, false, false, false, false}},  {99, {true, false, false, false, false}},
        {100, {true, true, false, false, false}}, {400, {true, true, true, false, false}},
        {1100, {true, true, true, true, false}},  {1'000'000, {true, true, true, true, false}}};
    int had = 0;
    for (const auto& c : cases) {
        occupy.AddPopulation(c.population - had);
        had = c.population;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(occupy.IsCastleOpen(i), c.open[i]) << c.population << " slot " << i;
    }
    EXPECT_FALSE(occupy.IsCastleOpen(-1));
    EXPECT_FALSE(occupy.IsCastleOpen(5));
}

TEST_F(OccupyManagerTest, UpgradeCostsFollowTheCastleLevel) {
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_EQ(occupy.CastleUpgradePrice(0), 100);
    EXPECT_EQ(occupy.CastleUpgradePopReward(0), 30);
    // The second argument is the coins in hand, and holding exactly the price is enough.
    EXPECT_FALSE(occupy.CanUpgradeCastle(0, 99));
    EXPECT_TRUE(occupy.CanUpgradeCastle(0, 100));
    EXPECT_FALSE(occupy.CastleUpgradePrice(1)) << "slot 1 is closed";
    EXPECT_FALSE(occupy.CastleUpgradePrice(4));
    const int prices[] = {100, 180, 300, 460, 680, 950, 1300, 1750, 2300, 3000};
    // The price is read before the raise, so entry n is the cost of going from level n to n + 1.
    // The last price, 3000, leads from 9 to 10. Raising does not ask for coins; affording it is a
    // separate question for CanUpgradeCastle.
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(occupy.CastleUpgradePrice(0), prices[level]) << level;
        ASSERT_TRUE(occupy.RaiseCastleLevel(0));
    }
    EXPECT_EQ(occupy.CastleLevel(0), 10);
    EXPECT_FALSE(occupy.CastleUpgradePrice(0)) << "10 is the top level";
    LogCapture log;
    EXPECT_FALSE(occupy.RaiseCastleLevel(0));
    EXPECT_EQ(occupy.CastleLevel(0), 10);
    EXPECT_EQ(Prefs::Secure().GetInt("iCastleLevel_00"), 10);
}

TEST_F(OccupyManagerTest, LandNeedsABuiltCastleAndStopsAtTheTablesMaximum) {
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_FALSE(occupy.CanUpgradeCastleLand(0)) << "not built";
    EXPECT_FALSE(occupy.RaiseCastleLandLevel(0));
    ASSERT_TRUE(occupy.RaiseCastleLevel(0));
    EXPECT_FALSE(occupy.LandUpgradeNeedsVideo(0)) << "the first land upgrade is free";
    EXPECT_EQ(occupy.CastleLandUpgradePopReward(0), 15);
    // Land begins at 1 and the first castle's maximum is 5, so four raises reach the top.
    for (int land = 1; land < 5; ++land) ASSERT_TRUE(occupy.RaiseCastleLandLevel(0)) << land;
    // This answer looks at the land level and not at whether another upgrade exists: it is true
    // even at the maximum. A caller has to ask CanUpgradeCastleLand as well.
    EXPECT_TRUE(occupy.LandUpgradeNeedsVideo(0));
    EXPECT_EQ(occupy.CastleLandLevel(0), 5);
    EXPECT_FALSE(occupy.CanUpgradeCastleLand(0));
    EXPECT_FALSE(occupy.RaiseCastleLandLevel(0));
    EXPECT_EQ(Prefs::Secure().GetInt("iCastleLandLevel_00"), 5);
}

TEST_F(OccupyManagerTest, BuildingStartsTheTaxTimerAfresh) {
    OccupyManager& occupy = ReadyOccupy();
    // A timer left over from an earlier install of the slot must not pay.
    Prefs::Secure().SetString("TIMER_TAX_0", "2024/03/01 08:00:00");
    // Going from level 0 to 1 replaces the 08:00 stamp with 10:00, which drops the two hours the
    // old stamp would have counted as taxable time.
    ASSERT_TRUE(occupy.RaiseCastleLevel(0));
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_0"), "2024/03/01 10:00:00");
}

TEST_F(OccupyManagerTest, PopulationEffectOfZeroDoesNothing) {
    OccupyManager& occupy = ReadyOccupy();
    // Removing the key makes a write visible: AddPopulation stores the keys even when nothing else
    // changed, so a key that is still absent shows that the zero amount stopped earlier.
    Prefs::Secure().DeleteKey("iPopulationExp");
    occupy.AddPopulationEffect(0, {});
    EXPECT_FALSE(Prefs::Secure().HasKey("iPopulationExp"));
    EXPECT_EQ(occupy.ShownPopulation(), 0);
}

TEST_F(OccupyManagerTest, PopulationEffectGoesToTheEffectPanel) {
    OccupyManager& occupy = ReadyOccupy();
    struct Panel : Component {
        void Awake() override {
            // The panel has to be listening before the effect is requested, because the request is
            // delivered as a message and kept here for the checks.
            RegisterMessage("CollectStart",
                            [this](const MessageArg& arg) { request = arg.Get<CollectRequest>(); });
        }
        CollectRequest request;
    };
    auto& panel = GameObject::Create("EffectPanel")->AddComponent<Panel>();
    occupy.AddPopulationEffect(30, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(panel.request.iAmount, 30);
    EXPECT_EQ(panel.request.collectCategory, COLLECT_CATEGORY::POPULATION);
    EXPECT_EQ(panel.request.startPos.y, 2.0f);
    EXPECT_EQ(occupy.ShownPopulation(), 0) << "shown when the first token lands";
    EXPECT_EQ(Prefs::Secure().GetInt("iPopulationExp"), 30) << "stored before it flies";
}

// With nobody to fly the tokens, no landing would ever reveal the amount, so the shown value must
// catch up immediately.
TEST_F(OccupyManagerTest, WithoutAnEffectPanelThePopulationIsAddedAtOnce) {
    OccupyManager& occupy = ReadyOccupy();
    LogCapture log;
    occupy.AddPopulationEffect(30, {});
    EXPECT_EQ(occupy.ShownPopulation(), 30);
    EXPECT_EQ(Prefs::Secure().GetInt("iPopulationExp"), 30);
    EXPECT_TRUE(log.Contains("no collect effect"));
}

TEST_F(OccupyManagerTest, PopulationIsStoredBeforeItsTokensFlyAndTheyOnlyShowIt) {
    OccupyManager& occupy = ReadyOccupy();
    occupy.AddPopulationEffect(45, {});  // no effect panel: shown at once
    EXPECT_EQ(occupy.ShownPopulation(), 45);
    EXPECT_EQ(Prefs::Secure().GetInt("iPopulationExp"), 45);
    auto* tokenObject = GameObject::Create("Token");
    tokenObject->SetTag(UICollectToken::kCarrierTag);
    auto& token = tokenObject->AddComponent<UICollectToken>();
    token.SetToken(COLLECT_CATEGORY::POPULATION, 45);
    // Deactivating the token ends it. If it paid out its 45 as well, the totals below would be 90.
    tokenObject->SetActive(false);
    EXPECT_EQ(occupy.ShownPopulation(), 45) << "a token pays nothing of its own";
    EXPECT_EQ(Prefs::Secure().GetInt("iPopulationExp"), 45);
}

TEST_F(OccupyManagerTest, PopulationNeverFallsOrWraps) {
    OccupyManager& occupy = ReadyOccupy();
    occupy.AddPopulation(10);
    occupy.AddPopulation(-5);
    EXPECT_EQ(occupy.ShownPopulation(), 10);
    // 10 plus the largest int would overflow, so the sum has to stop at the maximum instead of
    // turning negative.
    occupy.AddPopulation(std::numeric_limits<int>::max());
    EXPECT_EQ(occupy.ShownPopulation(), std::numeric_limits<int>::max());
}

// Bad slots read like an untouched one, level 0 and land 1, so callers need no separate error
// path. CastleRow(4, 0) is null because there are four castle tables, and CastleRow(0, 11) because
// levels end at 10.
TEST_F(OccupyManagerTest, OutOfRangeSlotsAreHarmless) {
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_EQ(occupy.CastleLevel(9), 0);
    EXPECT_EQ(occupy.CastleLandLevel(-1), 1);
    EXPECT_EQ(occupy.CastleRow(4, 0), nullptr);
    EXPECT_EQ(occupy.CastleRow(0, 11), nullptr);
    EXPECT_FALSE(occupy.RaiseCastleLevel(7));
    EXPECT_FALSE(occupy.RaiseCastleLandLevel(-2));
}

}  // namespace

}  // namespace sc

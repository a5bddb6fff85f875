/*
 * Adds the "occupy" command, which prints the stored population, coins and castles (status) or the
 * price and income tables with the stages needed to afford them (balance). Both build an Engine,
 * let ReadyOccupy tick it until the tables are attached, and gather the numbers into one JSON
 * object. That object is either dumped or laid out as text, so the two forms share their figures.
 * Status must open its scratch copy of the preferences before ReadyOccupy runs, because
 * ReadyOccupy opens the data folder itself when no store is open.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "flow/master_manager.h"
#include "levels/level_data_mgr.h"
#include "occupy/castle_tax.h"
#include "occupy/elapse_timer.h"
#include "occupy/occupy_manager.h"

namespace sc {

namespace {

using Json = nlohmann::ordered_json;

// A limit on the wait in ReadyOccupy, so tables that fail to load end in an error and not in an
// endless loop.
constexpr int kMaxFramesForTables = 600;
// One turn of the stage rule: after the tutorial the section count follows the stage's last
// digit.
constexpr int kFirstRuleStage = LevelDataMgr::kLastTutorialStage + 1;
// Ten stages in a row meet each last digit once, so their average does not depend on where the
// turn starts.
constexpr int kRuleCycle = 10;
// The middle of the clear reward's draw, as a typical clear pays.
constexpr int kTypicalDraw =
    (MasterManager::kRewardMin + MasterManager::kRewardMaxExclusive - 1) / 2;

struct OccupyArgs {
    bool json = false;
};

// The occupy state as the game has it once its tables are attached.
OccupyManager* ReadyOccupy(Engine& engine) {
    // The test keeps the scratch copy that RunStatus has opened; RunBalance opens none, so for it
    // the data folder is opened here.
    if (!Prefs::IsOpen()) Prefs::Open(DataPaths::DataDir());
    OccupyManager* occupy = OccupyManager::getInstance();
    // The tables arrive while frames pass, so the engine is ticked until they are set. A null
    // manager skips the loop and is reported below like tables that did not load.
    for (int i = 0; i < kMaxFramesForTables && occupy && !occupy->IsValueSet(); ++i)
        engine.Tick(HeadlessFrame::kSeconds);
    if (!occupy || !occupy->IsValueSet()) {
        std::fprintf(stderr, "occupy: the occupy tables could not be read\n");
        return nullptr;
    }
    return occupy;
}

// What the bubble would show now, without starting a timer that does not exist yet.
int TaxNow(const OccupyManager& occupy, int slot) {
    // The timer's key is looked up before Accrued is called, and the order matters: a slot without
    // a timer must answer 0 without reaching it.
    if (occupy.CastleLevel(slot) < 1 || !ElapseTimer::HasKey(CastleTax::TimerName(slot))) return 0;
    return CastleTax::Accrued(occupy, slot);
}

Json StatusOf(const OccupyManager& occupy) {
    Json out;
    out["population"] = occupy.ShownPopulation();
    out["pop_level"] = occupy.GetPopLevel();
    // Read straight from the stored preferences, with 0 when no coins have been saved yet.
    out["coins"] = Prefs::Secure().GetInt(GameMgr::kCoinKey, 0);
    out["castles"] = Json::array();
    // Lists closed slots too; "open" tells them apart.
    for (int slot = 0; slot < OccupyManager::kCastleSlots; ++slot) {
        const CastleTaxRate rate = CastleTax::RateOf(occupy, slot);
        const auto price = occupy.CastleUpgradePrice(slot);
        Json castle;
        castle["slot"] = slot;
        castle["level"] = occupy.CastleLevel(slot);
        castle["land"] = occupy.CastleLandLevel(slot);
        castle["open"] = occupy.IsCastleOpen(slot);
        castle["tax"] = TaxNow(occupy, slot);
        castle["castle_income_per_hour"] = rate.CastleIncomePerHour();
        castle["land_income_per_hour"] = rate.LandIncomePerHour();
        // A slot with no upgrade price gets null, not 0, so that it cannot be taken for a free
        // upgrade.
        castle["upgrade_price"] = price ? Json(*price) : Json(nullptr);
        out["castles"].push_back(castle);
    }
    return out;
}

// Reads the keys that StatusOf writes. Looking up an absent key in a const Json is not allowed, so
// a key renamed there must be renamed here.
void PrintStatus(const Json& status) {
    std::printf("population %d (level %d), coins %d\n", status["population"].get<int>(),
                status["pop_level"].get<int>(), status["coins"].get<int>());
    std::printf("slot  open  level  land  tax  castle/h  land/h  upgrade\n");
    for (const Json& c : status["castles"]) {
        // Null has to be caught first, because get<int>() on it throws.
        const std::string price =
            c["upgrade_price"].is_null() ? "-" : std::to_string(c["upgrade_price"].get<int>());
        std::printf("%4d  %4s  %5d  %4d  %3d  %8d  %6d  %7s\n", c["slot"].get<int>(),
                    c["open"].get<bool>() ? "yes" : "no", c["level"].get<int>(),
                    c["land"].get<int>(), c["tax"].get<int>(),
                    c["castle_income_per_hour"].get<int>(), c["land_income_per_hour"].get<int>(),
                    price.c_str());
    }
}

int RunStatus(const AppOptions& options, const OccupyArgs& args) {
    PrepareHeadlessCommand(options);
    // A status only reads: what the game would repair as it reads (a damaged or early timer)
    // is repaired in a scratch copy, never in the player's folder.
    Prefs::OpenScratchCopyOf(DataPaths::DataDir());
    // Created after the scratch copy is open, so what the engine and the tables read or repair
    // goes to the copy.
    Engine engine(options.seed);
    OccupyManager* occupy = ReadyOccupy(engine);
    if (!occupy) return 1;
    const Json status = StatusOf(*occupy);
    if (args.json)
        std::printf("%s\n", status.dump().c_str());
    else
        PrintStatus(status);
    return 0;
}

// The average clear reward over one turn of the stage rule, at the middle of the draw.
int TypicalStageReward() {
    // Moves the level manager from stage to stage and leaves it at the last one, which does no
    // harm in a command that plays nothing afterwards.
    LevelDataMgr* levels = LevelDataMgr::getInstance();
    int total = 0;
    // With 12 as the last tutorial stage, this walks stages 13 to 22.
    for (int stage = kFirstRuleStage; stage < kFirstRuleStage + kRuleCycle; ++stage) {
        levels->SetStageLevel(stage);
        total += MasterManager::RewardFor(static_cast<int>(levels->CurrentLevels().size()),
                                          kTypicalDraw);
    }
    // Whole-number division drops the fraction: a total of 1234 gives 123.
    return total / kRuleCycle;
}

int StagesFor(int price, int reward) {
    // Rounds up, since a part of a stage pays nothing: a price of 100 at 30 a stage needs (100 +
    // 29) / 30 = 4. A reward of 0 or less gives 0 and avoids dividing by zero.
    return reward > 0 ? (price + reward - 1) / reward : 0;
}

// Uses the game's tables and not the player's progress. They are dereferenced unchecked, so
// ReadyOccupy must have succeeded first.
Json BalanceOf(const OccupyManager& occupy, int reward) {
    Json out;
    out["typical_stage_reward"] = reward;
    out["pop_levels"] = Json::array();
    const auto& rows = *occupy.OccupyData();
    for (std::size_t r = 0; r < rows.size(); ++r)
        out["pop_levels"].push_back(
            Json{{"level", static_cast<int>(r) + 1}, {"exp", rows[r].Max_iPopulationExp}});
    out["castles"] = Json::array();
    const int tables = static_cast<int>(occupy.CastleData()->size());
    // Stops at the table count or the coming-soon slot, whichever is lower.
    for (int slot = 0; slot < tables && slot < OccupyManager::kComingSoonSlot; ++slot) {
        const OccupyDOB* row = occupy.OccupyRow(slot);
        // A skipped slot shifts the array, so readers must go by the "slot" field and not by
        // position.
        if (!row) continue;
        Json castle{{"slot", slot}, {"max_land", row->Max_iCastleLandLevel}};
        castle["levels"] = Json::array();
        // Sums the prices from level 0 and is rounded once per row. At 100 a stage, prices of 50
        // and 250 need 1 and 3 stages, but 300 together needs 3, not 4.
        int cumulative = 0;
        for (int level = 0; level < OccupyManager::kMaxCastleLevel; ++level) {
            const CastleDOB* c = occupy.CastleRow(slot, level);
            if (!c) break;
            cumulative += c->Price_iCastle;
            // The row at a level holds the price of leaving it, while the income shown is that of
            // the level reached, with land at 1.
            const CastleTaxRate rate = CastleTax::Rate(*row, level + 1, 1);
            castle["levels"].push_back(Json{{"from", level},
                                            {"to", level + 1},
                                            {"price", c->Price_iCastle},
                                            {"pop_reward", c->PopReward_iCastle},
                                            {"income_per_hour", rate.CastleIncomePerHour()},
                                            {"stages", StagesFor(c->Price_iCastle, reward)},
                                            {"stages_from_start", StagesFor(cumulative, reward)}});
        }
        castle["lands"] = Json::array();
        // Land starts at level 1, so a maximum of 5 gives the steps 1 to 2 up to 4 to 5. The same
        // castle rows are read, indexed by land level this time.
        for (int land = 1; land < row->Max_iCastleLandLevel; ++land) {
            const CastleDOB* c = occupy.CastleRow(slot, land);
            if (!c) break;
            // The first step, from land 1, is free; from land 2 on, a step is paid with a video.
            castle["lands"].push_back(Json{
                {"from", land},
                {"to", land + 1},
                {"pop_reward", c->PopReward_iCastleLand},
                {"video", land >= 2},
                {"land_income_per_hour", CastleTax::Rate(*row, 1, land + 1).LandIncomePerHour()}});
        }
        out["castles"].push_back(castle);
    }
    return out;
}

// The population levels are left out of the text and appear in the JSON form alone.
void PrintBalance(const Json& balance) {
    std::printf("typical stage reward %d coins\n", balance["typical_stage_reward"].get<int>());
    for (const Json& castle : balance["castles"]) {
        std::printf("\nslot %d (land up to %d)\n", castle["slot"].get<int>(),
                    castle["max_land"].get<int>());
        std::printf("  level     price  pop  income/h  stages  from start\n");
        for (const Json& l : castle["levels"])
            std::printf("  %2d -> %-2d %6d  %3d  %8d  %6d  %10d\n", l["from"].get<int>(),
                        l["to"].get<int>(), l["price"].get<int>(), l["pop_reward"].get<int>(),
                        l["income_per_hour"].get<int>(), l["stages"].get<int>(),
                        l["stages_from_start"].get<int>());
        std::printf("  land      pop  land income/h  paid with\n");
        for (const Json& l : castle["lands"])
            std::printf("  %2d -> %-2d  %3d  %13d  %s\n", l["from"].get<int>(), l["to"].get<int>(),
                        l["pop_reward"].get<int>(), l["land_income_per_hour"].get<int>(),
                        l["video"].get<bool>() ? "video" : "free");
    }
}

int RunBalance(const AppOptions& options, const OccupyArgs& args) {
    PrepareHeadlessCommand(options);
    Engine engine(options.seed);
    OccupyManager* occupy = ReadyOccupy(engine);
    if (!occupy) return 1;
    // Needs the live Engine above, as the typical reward is worked out from the level manager's
    // stages.
    const Json balance = BalanceOf(*occupy, TypicalStageReward());
    if (args.json)
        std::printf("%s\n", balance.dump().c_str());
    else
        PrintBalance(balance);
    return 0;
}

const CommandRegistrar registrar{
    {"occupy", "the occupy meta-game: the stored state (status) or the balance sheet (balance)",
     [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
         sub.require_subcommand(1);
         auto statusArgs = std::make_shared<OccupyArgs>();
         auto balanceArgs = std::make_shared<OccupyArgs>();
         // Filled by a subcommand's callback while the command line is parsed and called later by
         // the function returned below, so it is shared between them.
         auto chosen = std::make_shared<std::function<int()>>();
         CLI::App* status = sub.add_subcommand(
             "status", "population, coins and every castle as the game reads them");
         status->add_flag("--json", statusArgs->json, "print the result as JSON");
         status->callback([&options, statusArgs, chosen] {
             *chosen = [&options, statusArgs] { return RunStatus(options, *statusArgs); };
         });
         CLI::App* balance = sub.add_subcommand(
             "balance", "price, reward, income and stages to afford every castle level");
         balance->add_flag("--json", balanceArgs->json, "print the result as JSON");
         balance->callback([&options, balanceArgs, chosen] {
             *chosen = [&options, balanceArgs] { return RunBalance(options, *balanceArgs); };
         });
         // An empty holder means that no subcommand was chosen, which ends with 2 as a usage
         // error.
         return [chosen] { return *chosen ? (*chosen)() : 2; };
     }}};

}  // namespace

}  // namespace sc

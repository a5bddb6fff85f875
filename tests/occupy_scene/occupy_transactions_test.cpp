#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "occupy_scene_fixture.h"
#include "services/kit/system_browser.h"

namespace sc::test {

namespace {

constexpr int kStartCoins = 1'000'000;

// What a tax collect and a castle upgrade leave in the store, as one line.
std::string StoredState() {
    Prefs& store = Prefs::Secure();
    return fmt::format(
        "coins {} population {} castle {} timer {}", store.GetInt(GameMgr::kCoinKey, -1),
        store.GetInt(OccupyManager::kPopulationKey, -1),
        store.GetInt(OccupyManager::CastleLevelKey(0), -1), store.GetString("TIMER_TAX_0", "none"));
}

// A built castle on slot 0 with an hour of tax waiting, and coins for every upgrade.
void StoreBuiltCastle() {
    Prefs::Secure().SetInt(GameMgr::kCoinKey, kStartCoins);
    Prefs::Secure().SetInt(OccupyManager::CastleLevelKey(0), 1);
    Prefs::Secure().SetInt(OccupyManager::CastleLandLevelKey(0), 2);
    Prefs::Secure().SetInt(OccupyManager::kPopulationKey, 0);
    Prefs::Secure().SetString("TIMER_TAX_0", "2026/05/01 09:00:00");
}

class OccupyTransactions : public OccupySceneFixture {
  protected:
    void Store() override {
        if (!stored) StoreBuiltCastle();
        stored = true;
    }
    // The window closes with everything still flying, and the game starts again on the
    // store as it was left.
    void CloseWindowAndStartAgain() { Restart(); }
    bool stored = false;
};

TEST_F(OccupyTransactions, AWindowClosedJustAfterATaxTapKeepsTheTaxAndTheNewTimer) {
    EnterOccupy();
    Step(0.2f);
    const int amount = Tax(0).ShownAmount();
    ASSERT_GT(amount, 0);
    Tap(TaxBubble(0));
    EXPECT_EQ(Game().CurrentCoin(), kStartCoins) << "shown as the first token lands";
    Step(0.3f);
    CloseWindowAndStartAgain();
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), kStartCoins + amount);
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_0"), kStart) << "restarted at the tap";
    EXPECT_EQ(Game().CurrentCoin(), kStartCoins + amount);
}

TEST_F(OccupyTransactions, AWindowClosedJustAfterAnUpgradeKeepsItsPriceLevelAndPopulation) {
    EnterOccupy();
    OpenSlot(0);
    ASSERT_NE(Occupy().CastleRow(0, 1), nullptr);
    const CastleDOB row = *Occupy().CastleRow(0, 1);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(0.25f);
    CloseWindowAndStartAgain();
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), kStartCoins - row.Price_iCastle);
    EXPECT_EQ(Prefs::Secure().GetInt(OccupyManager::CastleLevelKey(0)), 2);
    EXPECT_EQ(Prefs::Secure().GetInt(OccupyManager::kPopulationKey), row.PopReward_iCastle);
}

TEST_F(OccupyTransactions, TheFlyingTokensOnlyShowWhatIsStored) {
    EnterOccupy();
    OpenSlot(0);
    const CastleDOB* row = Occupy().CastleRow(0, 1);
    ASSERT_NE(row, nullptr);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    EXPECT_EQ(Occupy().ShownPopulation(), 0) << "the reward is still flying";
    Step(1.5f);
    EXPECT_EQ(Occupy().ShownPopulation(), row->PopReward_iCastle);
    EXPECT_EQ(Prefs::Secure().GetInt(OccupyManager::kPopulationKey), row->PopReward_iCastle)
        << "the landing paid nothing more";
    EXPECT_EQ(Game().CurrentCoin(), kStartCoins - row->Price_iCastle);
}

// The child of the kill trials below: on the data folder it is given, it collects the tax of
// slot 0 and upgrades its castle, an hour apart, its frames paced in real time so that a kill
// can land anywhere in the second the tokens fly. Once they have landed it writes what the
// store holds to "states": the reference run's list of whole states.
constexpr const char* kTrialDirVariable = "SC_OCCUPY_KILL_TRIAL_DIR";
constexpr int kTrialCycles = 3;

class OccupyKillTrialChild : public OccupySceneFixture {
  protected:
    void SetUp() override {
        const char* dir = std::getenv(kTrialDirVariable);
        if (!dir) GTEST_SKIP() << "run as the child of OccupyKillTrials";
        trialDir = dir;
        DataPaths::SetDataDir(trialDir);
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        Prefs::Open(trialDir);
        SystemBrowser::SetLaunchEnabled(false);
        Clock::SetFixed(*Clock::Parse(kStart));
        Screen::SetSize(1080, 1920);
        Boot();
    }
    void TearDown() override {
        if (engine) OccupySceneFixture::TearDown();
        Clock::UseSystem();
    }
    // A quarter of real time: a frame of 1/60 s every 4 ms.
    void PacedStep(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine->Tick(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    void RecordWhenLanded() {
        PacedStep(1.2f);
        std::ofstream(trialDir / "states", std::ios::app) << StoredState() << "\n";
    }
    std::filesystem::path trialDir;
};

TEST_F(OccupyKillTrialChild, CollectsAndUpgradesUntilKilled) {
    EnterOccupy();
    OpenSlot(0);
    for (int cycle = 0; cycle < kTrialCycles; ++cycle) {
        Tax(0).EarnTax();
        RecordWhenLanded();
        Upgrade().RefreshPanel(0);
        Upgrade().UpgradeCastle();
        RecordWhenLanded();
        PassTime(3600);
    }
}

// Runs the child test in a process of its own on `dir`, killing it with SIGKILL after
// `killAfter` (never when it is zero). Returns how long it ran.
std::chrono::duration<double> RunChild(const std::filesystem::path& dir,
                                       std::chrono::duration<double> killAfter) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv(kTrialDirVariable, dir.c_str(), 1);
        const char* argv[] = {"occupy_scene_tests",
                              "--gtest_filter=OccupyKillTrialChild.CollectsAndUpgradesUntilKilled",
                              nullptr};
        const int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv("/proc/self/exe", const_cast<char* const*>(argv));
        _exit(127);
    }
    if (killAfter.count() > 0) {
        std::this_thread::sleep_for(killAfter);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::steady_clock::now() - started;
}

// kill -9 at random moments of tax collects and castle upgrades: the store is always one of
// the states a whole run passes through, never coins without the timer's restart or a level
// without its price and population.
TEST(OccupyKillTrials, AKillAtAnyMomentOfACollectOrAnUpgradeLeavesAWholeState) {
    const std::filesystem::path root = TestScratchPath("sc_occupy_kill");
    std::filesystem::remove_all(root);
    const std::filesystem::path pristine = root / "pristine";
    std::filesystem::create_directories(pristine);
    std::string initial;
    {
        DataPaths::SetDataDir(pristine);
        Prefs::Open(pristine);
        StoreBuiltCastle();
        initial = StoredState();
        Prefs::Close();
    }
    const auto copyOf = [&](const std::string& name) {
        const std::filesystem::path dir = root / name;
        std::filesystem::copy(pristine, dir, std::filesystem::copy_options::recursive);
        return dir;
    };
    const std::filesystem::path reference = copyOf("reference");
    const double runSeconds = RunChild(reference, {}).count();
    std::set<std::string> consistent = {initial};
    std::ifstream states(reference / "states");
    for (std::string line; std::getline(states, line);) consistent.insert(line);
    ASSERT_GE(consistent.size(), static_cast<std::size_t>(2 * kTrialCycles))
        << "the reference run did not get through its cycles";

    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> moment(0.0, runSeconds);
    // tools/kill9_trials.sh asks for more.
    const char* asked = std::getenv("SC_OCCUPY_KILL_TRIALS");
    const int trials = asked ? std::max(1, std::atoi(asked)) : 12;
    for (int trial = 0; trial < trials; ++trial) {
        const std::filesystem::path dir = copyOf(fmt::format("trial{}", trial));
        const double killAfter = moment(random);
        RunChild(dir, std::chrono::duration<double>(killAfter));
        DataPaths::SetDataDir(dir);
        Prefs::Open(dir);
        const std::string stored = StoredState();
        Prefs::Close();
        EXPECT_TRUE(consistent.count(stored))
            << "killed after " << killAfter << " s of " << runSeconds << " s: " << stored;
    }
    std::filesystem::remove_all(root);
}

}  // namespace

}  // namespace sc::test

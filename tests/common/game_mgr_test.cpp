/*
 * Checks what GameMgr reads from the preference stores when it is created, what it writes back at
 * once and what it only shows. Each StartGame call stands for a new master scene, so a value seen
 * again after a second call must have passed through a store. Secure holds the stage, coins and
 * language, Plain the sound and vibration toggles, and tests plant values there before creation
 * reads them. Coin effects go to an object named EffectPanel if one exists, and a probe component
 * takes that place to record the requests.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/analytics_seam.h"
#include "common/collect_request.h"
#include "common/game_mgr.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/localization.h"
#include "tests/support/level_data_fixture.h"

namespace sc::test {

namespace {

// Each column serves a case: French is the device language from SetUp, Korean a stored choice and
// English the fallback.
constexpr const char* kTable =
    "Key,English,French,Korean\n"
    "UIHoldToMove,Hold to move,Maintenez pour avancer,누르고 있으면 이동\n";

class GameMgrTest : public LevelDataFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first and the base tear-down last, so the steps between them run
        // while the base fixture is in place.
        LevelDataFixture::SetUp();
        WriteStandardCatalogue();
        ASSERT_TRUE(Localization::LoadFromText(kTable, "test table"));
        DeviceLocale::SetPreferred("fr_FR.UTF-8");
    }
    void TearDown() override {
        // A test's sender may hold references to its local variables, which are gone once the body
        // returns, so it must not stay installed.
        SetAnalyticsSender(nullptr);
        DeviceLocale::SetPreferred("");
        LevelDataFixture::TearDown();
    }

    // A new master scene's GameMgr: it reads the stores again.
    GameMgr& StartGame() {
        StartStore();
        return *GameMgr::getInstance();
    }
};

TEST_F(GameMgrTest, AFreshInstallStartsAtStageOneWithTheDeviceLanguage) {
    GameMgr& game = StartGame();
    EXPECT_EQ(game.CurrentStage(), 1);
    EXPECT_EQ(game.CurrentCoin(), 0);
    EXPECT_TRUE(game.SoundOn());
    EXPECT_TRUE(game.VibrateOn());
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    // With no key stored, the next start maps the device locale again and follows a changed device
    // language; a stored key would win over it.
    EXPECT_FALSE(Prefs::Secure().HasKey("Localization")) << "the mapped name is not stored";
    EXPECT_EQ(Names(LevelDataMgr::getInstance()->CurrentLevels()),
              (std::vector<std::string>{"Stage_tuto_0001"}));
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_FALSE(Application::MultiTouchEnabled());
}

TEST_F(GameMgrTest, AnUnmappedDeviceLanguageGivesEnglish) {
    DeviceLocale::SetPreferred("nl_NL");
    StartGame();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(GameMgrTest, AStoredLanguageWinsOverTheDevice) {
    Prefs::Secure().SetString("Localization", "Korean");
    StartGame();
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
}

TEST_F(GameMgrTest, ProgressIsWrittenThroughAndReadBackByTheNextMasterScene) {
    GameMgr& game = StartGame();
    game.AddCoin(120);
    game.UseCoin(200);
    EXPECT_EQ(game.CurrentCoin(), -80) << "callers check the balance; no floor here";
    game.SetCoin(75);
    game.SetStage(3);
    // SetStage also renews the level list at once: stage 3 has two sections where stage 1 has one.
    EXPECT_EQ(Names(LevelDataMgr::getInstance()->CurrentLevels()),
              (std::vector<std::string>{"Stage_tuto_0003", "Stage_tuto_0004"}));

    GameMgr& again = StartGame();
    // 75 and 3 differ from the fresh values 0 and 1, so they can only have come from the store.
    EXPECT_EQ(again.CurrentCoin(), 75);
    EXPECT_EQ(again.CurrentStage(), 3);
    EXPECT_EQ(LevelDataMgr::getInstance()->CurrentStageCategory(), STAGE_CATEGORY::RARE);
}

TEST_F(GameMgrTest, NextStageFromTwelveStoresThirteenAndDrawsItsSections) {
    Prefs::Secure().SetInt("Stage", 12);
    std::vector<std::string> events;
    // Installed before StartGame, so the comparison below also shows that starting on stage 12
    // sends no event; only the step to 13 does.
    SetAnalyticsSender([&](const std::string& name) { events.push_back(name); });
    GameMgr& game = StartGame();
    LevelDataMgr& store = *LevelDataMgr::getInstance();
    EXPECT_EQ(store.CurrentStageCategory(), STAGE_CATEGORY::EPIC);
    game.NextStage();
    EXPECT_EQ(game.CurrentStage(), 13);
    EXPECT_EQ(Prefs::Secure().GetInt("Stage", 0), 13);
    EXPECT_EQ(events, (std::vector<std::string>{"Stage_record_0013"}));
    EXPECT_EQ(store.CurrentStageCategory(), STAGE_CATEGORY::NORMAL);
    const auto names = Names(store.CurrentLevels());
    // The sections of stage 13 are drawn, not fixed, so the test checks their number, their prefix
    // and that they differ instead of exact names.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with the prefix.
    for (const auto& name : names) EXPECT_EQ(name.rfind("Stage_normal_", 0), 0u) << name;
    EXPECT_EQ(store.DecideCastleDesign(), 0);
}

TEST_F(GameMgrTest, TheStageIsReadOnFirstUseBeforeCreationAndKept) {
    Prefs::Secure().SetInt("Stage", 7);
    StartStore();
    GameMgr* game = nullptr;
    {
        BuildScope scope;  // holds Awake back, so the stage is still unread
        game = &GameObject::Create("GameMgr")->AddComponent<GameMgr>();
        EXPECT_EQ(game->CurrentStage(), 7);
        Prefs::Secure().SetInt("Stage", 9);
        // The first call kept the 7 it read, so the 9 now in the store stays unseen. When the
        // scope closes, Awake runs and reads the store over the kept value.
        EXPECT_EQ(game->CurrentStage(), 7);
    }
    EXPECT_EQ(game->CurrentStage(), 9) << "creation re-reads the store";
}

TEST_F(GameMgrTest, ASoundChangeNotifiesFirstAndIsNotStored) {
    GameMgr& game = StartGame();
    std::vector<std::string> calls;
    game.OnSoundMuted().Subscribe(
        [&] { calls.push_back(game.SoundOn() ? "muted:on" : "muted:off"); });
    game.OnSoundUnmuted().Subscribe(
        [&] { calls.push_back(game.SoundOn() ? "unmuted:on" : "unmuted:off"); });
    game.SetSoundOn(false);
    game.SetSoundOn(true);
    // Both events are raised before the flag changes: on muting, SoundOn still answers true. A
    // subscriber must go by which event was raised, not by asking SoundOn.
    EXPECT_EQ(calls, (std::vector<std::string>{"muted:on", "unmuted:off"}));
    EXPECT_FALSE(Prefs::Plain().HasKey("Toggle_Sound"));
    game.SetVibrateOn(false);
    EXPECT_FALSE(game.VibrateOn());
}

TEST_F(GameMgrTest, TogglesComeFromThePlainStoreWithoutNotifying) {
    Prefs::Plain().SetInt("Toggle_Sound", 0);
    Prefs::Plain().SetInt("Toggle_Vibrate", 0);
    // A contrary value in the other store: reading the toggle from Secure would turn the sound on
    // and fail the test.
    Prefs::Secure().SetInt("Toggle_Sound", 1);
    GameMgr& game = StartGame();
    int notified = 0;
    game.OnSoundMuted().Subscribe([&] { ++notified; });
    // The subscription came after creation had already read the toggles, so this second read is
    // the one that the count of 0 covers.
    game.CheckToggles();
    EXPECT_FALSE(game.SoundOn());
    EXPECT_FALSE(game.VibrateOn());
    EXPECT_EQ(notified, 0);
}

// Keeps a copy of each request and never reports a coin as landed, so a test decides itself when
// CoinArrived is called. The handler is registered in Awake, so the component must be awake before
// a request is sent.
class CollectEffectProbe : public Component {
  public:
    void Awake() override {
        RegisterMessage("CollectStart", [this](const MessageArg& arg) {
            requests.push_back(arg.Get<CollectRequest>());
        });
    }
    std::vector<CollectRequest> requests;
};

TEST_F(GameMgrTest, CoinEffectStartsOnTheEffectPanelOrCreditsAtOnceWithoutIt) {
    GameMgr& game = StartGame();
    LogCapture log;
    // A zero amount ends before the panel is looked up, so not even the missing panel is logged.
    game.AddCoinEffect(0, {1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(log.Lines().empty());
    game.AddCoinEffect(40, {1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(log.Contains("\"EffectPanel\""));
    EXPECT_EQ(game.CurrentCoin(), 40) << "no panel to show them: the coins are not lost";
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), 40);
    game.SetCoin(0);

    auto& probe = GameObject::Create("EffectPanel")->AddComponent<CollectEffectProbe>();
    game.AddCoinEffect(0, {});
    game.AddCoinEffect(40, {1.0f, 2.0f, 0.0f});
    ASSERT_EQ(probe.requests.size(), 1u);
    EXPECT_EQ(probe.requests[0].iAmount, 40);
    EXPECT_EQ(probe.requests[0].collectCategory, COLLECT_CATEGORY::COIN);
    EXPECT_EQ(probe.requests[0].startPos.y, 2.0f);
    // With a panel present the amount travels in the request, and this call leaves the balance
    // alone.
    EXPECT_EQ(game.CurrentCoin(), 0);
}

// A forged or wrapped store must never make the save unplayable or the balance negative.
TEST_F(GameMgrTest, StoredStagesBelowOnePlayStageOneAndSumsStopAtTheLimit) {
    // Stages count from 1, so zero and negative stored values, down to the smallest int, are read
    // as 1.
    for (const int stored : {0, -5, std::numeric_limits<int>::min()}) {
        Prefs::Secure().SetInt(GameMgr::kStageKey, stored);
        EXPECT_EQ(StartGame().CurrentStage(), 1) << stored;
    }
    Prefs::Secure().SetInt(GameMgr::kStageKey, std::numeric_limits<int>::max());
    // 47 below the largest int, 2147483647: adding 290 would pass it by 243, and signed overflow
    // is undefined in C++, so the sum has to stop at the limit.
    Prefs::Secure().SetInt(GameMgr::kCoinKey, 2147483600);
    GameMgr& game = StartGame();
    game.NextStage();
    EXPECT_EQ(game.CurrentStage(), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), std::numeric_limits<int>::max());
    game.AddCoin(290);
    EXPECT_EQ(game.CurrentCoin(), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), std::numeric_limits<int>::max());
}

// The claim stores the clear's coins with the next stage; the tokens then only show them.
TEST_F(GameMgrTest, AClaimStoresItsCoinsWithTheNextStageAndTheTokensPayNothingMore) {
    Prefs::Secure().SetInt(GameMgr::kStageKey, 4);
    Prefs::Secure().SetInt(GameMgr::kCoinKey, 100);
    GameMgr& game = StartGame();
    auto& effect = GameObject::Create("EffectPanel")->AddComponent<CollectEffectProbe>();
    game.ClaimClearReward(290, {});
    ASSERT_EQ(effect.requests.size(), 1u);
    EXPECT_EQ(effect.requests[0].iAmount, 290);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 5);
    // The store already holds 100 + 290 = 390 while the balance on show is still 100. A stop
    // before the tokens land therefore loses nothing.
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 390);
    ASSERT_EQ(effect.requests.size(), 1u);
    EXPECT_EQ(game.CurrentCoin(), 100) << "shown as the tokens land";
    // The shown balance climbs 100 + 200 = 300, then + 90 = 390, where it meets the stored one.
    game.CoinArrived(200);
    game.CoinArrived(90);
    EXPECT_EQ(game.CurrentCoin(), 390);
    game.CoinArrived(50);  // a token that would show more than was stored
    EXPECT_EQ(game.CurrentCoin(), 390);
    game.AddCoin(10);  // a later credit of its own
    EXPECT_EQ(game.CurrentCoin(), 400);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey), 400);
    // The claim has already stored stage 5, so this must bring the game to 5 and not advance a
    // second time to 6.
    game.NextStage();
    EXPECT_EQ(game.CurrentStage(), 5);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey), 5);
}

}  // namespace

}  // namespace sc::test

/*
 * Plays the master scene from the lobby through a run to its death or clear and back, checking the
 * panel shown, the coins, the stage number and the level scene along the way. The tests call
 * `master` and `ui` directly instead of sending input. Where an effect comes with a delay, Step
 * moves the game clock and the checks sit just before and just after the moment it is due. What
 * has to differ at load time, such as the saved stage, is set in a fixture hook, while what a test
 * needs mid-run is forced through the ForTest setters.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "gameplay/enemy.h"
#include "gameplay/main_cam.h"
#include "scenes/master_scene.h"
#include "tests/support/case_names.h"
#include "tests/support/master_fixture.h"

namespace sc::test {

namespace {

class MasterRunTest : public MasterFixture {};

TEST_F(MasterRunTest, TheSceneStartsInTheLobbyWithThePanelsInOrder) {
    EXPECT_EQ(engine.Scenes().NameOfBuildIndex(MasterScene::kBuildIndex), MasterScene::kName);
    EXPECT_TRUE(master->InLobby());
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    // The count is asserted, not just expected, because the loop below indexes one child per enum
    // value and would run past the end if a panel were missing.
    ASSERT_EQ(Fx().GetTransform().ChildCount(), static_cast<int>(MASTER_UI_PANEL::END));
    for (int i = 0; i < static_cast<int>(MASTER_UI_PANEL::END); ++i) {
        auto& panel = Fx().GetTransform().GetChild(i)->GetGameObject();
        EXPECT_NE(panel.GetComponent<CanvasGroup>(), nullptr) << i;
        EXPECT_EQ(panel.ActiveSelf(), i == 0) << i;
    }
    for (const char* name :
         {"Root", "Objects", "Player", "LevelGenerator", "Projectiles", "EffectPanel", "CoinSprite",
          "Cameras", "SFX", "ExternalFunctions", "SoundManager", "SkinManager"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_EQ(Camera::Main()->orthographicSize, 4.0f);
    EXPECT_EQ(GameObject::Find("Objects")->GetTransform().Find("Projectiles")->ChildCount(), 2);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(1.5f);
    EXPECT_NE(GameObject::Find("FeverInner"), nullptr) << "the fever gauge is on the play panel";
}

// Stage one's card holds the attack back until it is dismissed; this is a stage past it.
class MasterRunPastTheHoldLessonTest : public MasterFixture {
  protected:
    // The stage is written in this hook because `master` already exists by the time a test body
    // runs.
    void BeforeMasterLoads() override { Prefs::Secure().SetInt(GameMgr::kStageKey, 3); }
};

TEST_F(MasterRunPastTheHoldLessonTest, StartZoomsOutAndArmsTheStageASecondLater) {
    master->GameStart();
    EXPECT_FALSE(master->InLobby());
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::IN_GAME);
    master->GameStart();  // a double tap changes nothing
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::IN_GAME);
    MainCam& mainCam = *Camera::Main()->GetGameObject().GetComponent<MainCam>();
    // The two steps bracket the arming delay. At 0.55 s the camera has finished its zoom from 4 to
    // 6 but offsetY is not yet set, and at 1.05 s it is.
    Step(0.55f);
    EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, 6.0f);
    EXPECT_NE(Controller().offsetY, 0.625f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Controller().offsetY, 0.625f);
    // The merge routine decides from now on: the inset shows while the enemy is far above.
    const bool farAbove = Camera::Main()->GetTransform().Position().y < mainCam.GetBoundary();
    // The expected state comes from the live camera height, so the test accepts the inset shown or
    // hidden, as long as the camera and its border both agree with the boundary.
    EXPECT_EQ(mainCam.m_enemyCam->Enabled(), farAbove);
    EXPECT_EQ(mainCam.m_objEnemyCamBorder->ActiveSelf(), farAbove);
    EXPECT_TRUE(mainCam.IsRoutineRunning("CamMergeRoutine"));
    int firing = 0;
    for (Enemy* enemy : engine.FindObjectsOfType<Enemy>())
        if (enemy->IsRoutineRunning("FireRoutine")) ++firing;
    EXPECT_EQ(firing, Level().EnemyCount()) << "\"AttackStart\" reached every enemy";
}

struct DeathCase {
    bool killed;
    bool revived;
    MASTER_UI_PANEL expected;
};

// Each case is a kill and revive record plus the panel that must follow the death. Only a kill
// without an earlier revive leads to REVIVE.
class MasterDeathTest : public MasterFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(MasterDeathTest, ARunIsRevivedOnlyAfterAKillAndOnce) {
    EnterPlayPanel();
    Knight().SetRunRecordForTest(GetParam().killed, GetParam().revived);
    // The flag is raised first so that finding it false afterwards shows that GameOver itself
    // lowers it.
    master->SetClearedForTest(true);
    master->GameOver();
    EXPECT_EQ(ui->CurrentPanel(), GetParam().expected);
    EXPECT_FALSE(master->IsCleared());
    master->GameOver();  // a second hit changes no panel
    EXPECT_EQ(ui->CurrentPanel(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, MasterDeathTest,
                         ::testing::Values(DeathCase{false, false, MASTER_UI_PANEL::GAMEOVER},
                                           DeathCase{true, false, MASTER_UI_PANEL::REVIVE},
                                           DeathCase{true, true, MASTER_UI_PANEL::GAMEOVER},
                                           DeathCase{false, true, MASTER_UI_PANEL::GAMEOVER}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                             // Builds names such as AfterAKill_NotRevived. Both flags go into the
                             // name because test names within a suite must be unique, and only
                             // letters, digits and underscores are used.
                             const auto& p = info.param;
                             return std::string(
                                 std::string(p.killed ? "AfterAKill" : "WithoutAKill") +
                                 (p.revived ? "_RevivedBefore" : "_NotRevived"));
                         });

// Observed on the clear panel over many clears: sections × a draw of 26 to 33 × 5 coins.
TEST_F(MasterRunTest, ClearsPayFiveTimesADrawOfTwentySixToThirtyThreePerSection) {
    EnterPlayPanel();
    const int sections = Level().EnemyCount();
    ASSERT_GT(sections, 0);
    std::set<int> seen;
    // If the eight draws are equally likely, one given value is missed by all 80 clears with a
    // chance of about 0.00002, so seeing the full range is a fair demand.
    for (int i = 0; i < 80; ++i) {
        master->Clear();
        seen.insert(ui->ClearReward());
    }
    // The set is sorted, so its first and last entries are the lowest and highest pay: 26 × 5 =
    // 130 and 33 × 5 = 165 per section. With 3 sections that is 390 and 495.
    EXPECT_EQ(*seen.begin(), 130 * sections);
    EXPECT_EQ(*seen.rbegin(), 165 * sections);
    EXPECT_EQ(seen.size(), 8u) << "every draw from 26 to 33 shows up";
    // One draw is shared by all the sections. With 3 sections a draw of 30 pays 450, a multiple of
    // 15, whereas separate draws per section could add up to sums that are not.
    for (int v : seen) EXPECT_EQ(v % (5 * sections), 0) << v;
}

TEST_F(MasterRunTest, AClearShowsAnInRangeRewardAndPaysOnlyWhenClaimed) {
    EnterPlayPanel();
    const int coins = Game().CurrentCoin();
    const int sections = Level().EnemyCount();
    ASSERT_GT(sections, 0);
    master->Clear();
    EXPECT_TRUE(master->IsCleared());
    const int reward = ui->ClearReward();
    EXPECT_GE(reward, 130 * sections);
    EXPECT_LE(reward, 165 * sections);
    EXPECT_EQ(reward % 5, 0);
    // Longer than the two seconds or so in which a claimed clear pays out and returns, so a
    // payment made without a claim would have shown by now.
    Step(3.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins) << "coins come with the claim";
}

TEST_F(MasterRunTest, TheRatingRequestComesFromTheSixthClear) {
    for (int clear = 1; clear <= 6; ++clear) {
        // The previous clear left another panel up, so the play panel is put back before each new
        // one.
        ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
        master->Clear();
        EXPECT_EQ(RatingRequests(), clear >= 6 ? 1 : 0) << "clear " << clear;
    }
    EXPECT_EQ(master->ClearCount(), 6);
}

TEST_F(MasterRunTest, AGameOverKeepsTheStageAndRebuildsTheLevel) {
    const int stage = Game().CurrentStage();
    // A handle, not the address: a new manager may well be made where the old one was.
    Handle<LevelMgr> before(&Level());
    EnterPlayPanel();
    master->GameOver();
    Step(2.0f);
    master->ReturnLobby();
    master->ReturnLobby();  // a second press while returning changes nothing
    EXPECT_FALSE(master->InLobby());
    // The return is not immediate: the master is still out of the lobby right after the press and
    // has to be in it 1.1 s later.
    Step(1.1f);
    EXPECT_TRUE(master->InLobby());
    Step(0.2f);
    EXPECT_EQ(Game().CurrentStage(), stage);
    // Both checks are needed. A manager must exist again, and the handle to the earlier one must
    // have gone empty, which together show a replacement and not the same level kept.
    ASSERT_NE(LevelMgr::InLevelScene(), nullptr);
    EXPECT_FALSE(before) << "the level scene is loaded again";
}

TEST_F(MasterRunTest, AClaimedClearReturnsToTheLobbyAndAdvancesTheStage) {
    const int stage = Game().CurrentStage();
    const int coins = Game().CurrentCoin();
    EnterPlayPanel();
    master->Clear();
    const int reward = ui->ClearReward();
    Step(1.0f);
    ui->GetCoin(false);
    // Times count from the claim. At 1.05 s the whole reward is in the balance, at 2.05 s the
    // lobby panel is back with the old stage number, and at 3.1 s the stage has moved on. The
    // extra 0.05 s keeps the checks off the exact moment of change.
    Step(1.05f);
    EXPECT_EQ(Game().CurrentCoin(), coins + reward) << "the first token has landed";
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::CLEAR);
    Step(1.0f);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY) << "2 s after the claim";
    EXPECT_EQ(Game().CurrentStage(), stage);
    Step(1.05f);
    EXPECT_EQ(Game().CurrentStage(), stage + 1) << "1 s after the return";
    EXPECT_TRUE(master->InLobby());
}

TEST_F(MasterRunTest, AnEpicStageOpensTheRouletteWithTheRewardSet) {
    Level().SetStageCategoryForTest(STAGE_CATEGORY::EPIC);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    // SetClearUI is called directly, not through Clear, so the reward is a known 300 and not a
    // random draw.
    ui->SetClearUI(300);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::ROULETTE);
    EXPECT_EQ(ui->m_text_coinReward->text, "300");
    EXPECT_FALSE(ui->m_stageClear_claim->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->m_stageClear_sunsetUI->GetGameObject().ActiveSelf());
}

// Both kinds run on the same panel, so the second call must also undo what the first one showed
// and hid.
TEST_F(MasterRunTest, TheClaimGroupFollowsTheStageKind) {
    Level().SetStageCategoryForTest(STAGE_CATEGORY::RARE);
    ui->SetClearUI(150);
    EXPECT_FALSE(ui->m_stageClear_claim->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui->m_stageClear_sunsetUI->GetGameObject().ActiveSelf());
    Level().SetStageCategoryForTest(STAGE_CATEGORY::NORMAL);
    ui->SetClearUI(150);
    EXPECT_TRUE(ui->m_stageClear_claim->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->m_stageClear_sunsetUI->GetGameObject().ActiveSelf());
}

TEST_F(MasterRunTest, ThePreviewOfTheEditorChangesNoPanelAndPaysNothing) {
    EnterPlayPanel();
    Scene* level = engine.Scenes().GetSceneByName("Level");
    // With the level scene active in place of the master's, GameOver and Clear must both leave the
    // run as it was.
    engine.Scenes().SetActiveScene(level);
    master->GameOver();
    master->Clear();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::IN_GAME);
    EXPECT_FALSE(master->IsCleared());
}

}  // namespace

}  // namespace sc::test

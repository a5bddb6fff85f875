/*
 * Plays real runs headlessly on GameFixture and checks what the player sees: the fever bar, stage
 * badge, wind-up alert, hand hint, inset view and the arming of spear traps. A test begins in the
 * lobby, starts a run, moves the engine on by simulated time and then reads the live UI objects
 * and cameras. Fixtures that need a certain stage set it before the master scene loads, because
 * the level is already there when the test body begins. Conditions without a fixed moment are
 * awaited with StepUntil and a time limit.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"
#include "gameplay/enemy.h"
#include "gameplay/fever_gauge.h"
#include "gameplay/spear_trap.h"
#include "headless/guard_bot.h"
#include "tests/support/case_names.h"

namespace sc::test {
namespace {

class PlayScreenTest : public GameFixture {
  protected:
    GameObject& Gauge() { return Named(PanelObject(MASTER_UI_PANEL::IN_GAME), "FeverGauge"); }
    Image& FeverFill() { return *Named(Gauge(), "FeverInner").GetComponent<Image>(); }
    // Searches the scene on each call, matching the level's current index. The result is null when
    // no enemy carries that index, so callers check it before use.
    Enemy* CurrentEnemy() {
        for (Enemy* enemy : engine.FindObjectsOfType<Enemy>())
            if (enemy->EnemyIdx() == Level().CurrentEnemyIdx()) return enemy;
        return nullptr;
    }
};

TEST_F(PlayScreenTest, TheFeverBarFillsStepByStepWhileTheKnightClimbs) {
    ASSERT_NE(Gauge().GetComponent<FeverGauge>(), nullptr);
    StartPlay();
    EXPECT_FLOAT_EQ(FeverFill().fillAmount, 0.0f);
    HoldSpace(true);
    // Samples the bar after 0.4 s and again after 1.0 s of climbing, so a bar that only jumps once
    // at the end fails the first check.
    Step(0.4f);
    const float early = FeverFill().fillAmount;
    Step(0.6f);
    const float later = FeverFill().fillAmount;
    EXPECT_GT(early, 0.0f) << "the first steps show on the bar";
    EXPECT_GT(later, early);
    // The fill moves in steps and may differ a little from the fuel: with fuel at 0.32, a fill of
    // 0.30 passes and one of 0.25 does not.
    EXPECT_NEAR(later, Knight().FeverFuel(), 0.05f) << "within one step of the fuel";
}

// Expected active flags for one stage: badge is the parent object, rare and epic are its two
// children.
struct BadgeCase {
    int stage;
    STAGE_CATEGORY kind;
    bool badge, rare, epic;
};

class StageBadgeTest : public PlayScreenTest, public ::testing::WithParamInterface<BadgeCase> {
  protected:
    void BeforeMasterLoads() override {
        stage = GetParam().stage;
        PlayScreenTest::BeforeMasterLoads();
    }
};

TEST_P(StageBadgeTest, TheBadgeBesideTheBarShowsTheStageKind) {
    const BadgeCase& c = GetParam();
    // Checks the table against the level first, so a stage whose kind has changed fails here and
    // not as a wrong badge.
    ASSERT_EQ(Level().StageCategory(), c.kind);
    StartPlay();
    Transform& badge = *Gauge().GetComponent<FeverGauge>()->m_stageCategory;
    // ActiveSelf reads an object's own flag, so on stage 4 both children must be switched off
    // themselves, not merely hidden by their parent.
    EXPECT_EQ(badge.GetGameObject().ActiveSelf(), c.badge);
    EXPECT_EQ(badge.GetChild(StageBadgeChildren::kRare)->GetGameObject().ActiveSelf(), c.rare);
    EXPECT_EQ(badge.GetChild(StageBadgeChildren::kEpic)->GetGameObject().ActiveSelf(), c.epic);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StageBadgeTest,
    ::testing::Values(BadgeCase{4, STAGE_CATEGORY::NORMAL, false, false, false},
                      BadgeCase{3, STAGE_CATEGORY::RARE, true, true, false},
                      BadgeCase{12, STAGE_CATEGORY::EPIC, true, false, true}),
    [](const ::testing::TestParamInfo<BadgeCase>& info) {
        const auto& p = info.param;
        return std::string("Stage" + std::to_string(p.stage) + "_" + CaseName(ToString(p.kind)));
    });

// The alert must be seen where the player looks: on the screen's edge, also after the view
// has climbed with the knight.
TEST_F(PlayScreenTest, TheWindUpAlertShowsOnTheScreenEdgeAfterTheViewClimbed) {
    StartPlay();
    const float startY = Camera::Main()->GetTransform().Position().y;
    HoldSpace(true);
    Step(1.0f);
    // Letting go puts the shield up, which guards the knight during the wait for the wind-up.
    HoldSpace(false);
    ASSERT_GT(Camera::Main()->GetTransform().Position().y, startY + 1.0f) << "the view climbed";
    // Stops on the first frame above half strength, so the marker is measured while the alert is
    // showing.
    ASSERT_TRUE(StepUntil([&] { return Cam().AlertStrength() > 0.5f; }, 6.0f))
        << "no wind-up alert seen";
    SpriteRenderer& alert = *Cam().AlertMarker();
    EXPECT_TRUE(alert.visible);
    // Viewport x and y run from 0 to 1 across the view: x = 0.1 is a tenth of the width from the
    // left. A marker left at its starting height would drop out of the y range once the camera has
    // climbed.
    const glm::vec3 at = Camera::Main()->WorldToViewportPoint(alert.GetTransform().Position());
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, 0.25f) << "on the left edge";
    EXPECT_GT(at.y, 0.2f);
    EXPECT_LT(at.y, 0.8f);
    EXPECT_GT(at.z, 0.0f) << "in front of the camera";
    Enemy* enemy = CurrentEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->IsRoutineRunning("FireRoutine")) << "\"AttackStart\" reached the enemies";
}

TEST_F(PlayScreenTest, TheAlertIsGoneBetweenShotsAndInTheLobby) {
    EXPECT_EQ(Cam().AlertStrength(), 0.0f) << "the lobby shows no alert";
    StartPlay();
    Step(0.5f);
    // The alert has to be seen first; without this wait, the next one would be met at once by a
    // strength that never rose.
    ASSERT_TRUE(StepUntil([&] { return Cam().AlertStrength() > 0.0f; }, 6.0f));
    ASSERT_TRUE(StepUntil([&] { return Cam().AlertStrength() == 0.0f; }, 6.0f))
        << "the alert goes when the shot leaves";
}

// The level is rebuilt on the way back while an enemy may be mid wind-up: the lobby after a
// lost run shows no alert either, for as long as it shows, run after run.
TEST_F(PlayScreenTest, TheLobbyAfterAGameOverShowsNoAlert) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        StartPlay();
        // Ends the run in the middle of a wind-up, the moment at which an alert could be left
        // over.
        ASSERT_TRUE(StepUntil([&] { return Cam().AlertStrength() > 0.2f; }, 6.0f));
        master->GameOver();
        ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER) << "no kill: no revive offer";
        Step(kSettleSeconds);
        Press(MASTER_UI_PANEL::GAMEOVER, "BackToLobbyButton");
        float worst = 0.0f;
        // Ticks frame by frame and keeps the highest strength, since a look at the end alone would
        // miss a short flash.
        for (int i = 0; i < static_cast<int>(2.0f * kSettleSeconds / kFrame); ++i) {
            engine.Tick(kFrame);
            if (master->InLobby()) worst = std::max(worst, Cam().AlertStrength());
        }
        // Without this, a lobby that never came would leave worst at zero and pass.
        ASSERT_TRUE(master->InLobby());
        EXPECT_EQ(worst, 0.0f) << "a stale alert over the lobby";
    }
}

// The hand hint comes up when the player waits, and it stands clear of the knight it teaches.
TEST_F(PlayScreenTest, TheHandHintDoesNotCoverTheKnight) {
    StartPlay();
    ASSERT_TRUE(StepUntil([&] { return Tutorial().ActiveInHierarchy(); }, 5.0f)) << "no hint";
    Step(0.5f);
    // Body and head are compared as screen points with the hint's screen rectangles; the depth in
    // z is dropped.
    const glm::vec3 knight = Camera::Main()->WorldToScreenPoint(Knight().GetTransform().Position());
    const glm::vec3 head = Camera::Main()->WorldToScreenPoint(Knight().HeadTransform()->Position());
    for (const char* part : {"Hand", "Caption"}) {
        const UiRect rect = RectTransform::Of(Named(Tutorial(), part)).ScreenRect();
        for (const glm::vec3& at : {knight, head})
            EXPECT_FALSE(rect.Contains(glm::vec2(at))) << part << " over the knight";
    }
}

// The inset camera and its frame sit under every panel but the play screen.
TEST_F(PlayScreenTest, TheInsetViewGivesWayToThePanelsAfterPlay) {
    StartPlay();
    MainCam& cam = Cam();
    Step(0.2f);
    // The inset shows while the camera is below this boundary, so the test first makes sure that
    // the stage offers that situation.
    const bool farAbove = Camera::Main()->GetTransform().Position().y < cam.GetBoundary();
    ASSERT_TRUE(farAbove) << "stage 3 starts with its enemy far above the view";
    EXPECT_TRUE(cam.m_enemyCam->Enabled());
    EXPECT_TRUE(cam.m_objEnemyCamBorder->ActiveSelf());
    master->GameOver();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
    EXPECT_FALSE(cam.m_enemyCam->Enabled());
    EXPECT_FALSE(cam.m_objEnemyCamBorder->ActiveSelf());
}

class TrapStageTest : public PlayScreenTest {
  protected:
    void BeforeMasterLoads() override {
        stage = 5;
        PlayScreenTest::BeforeMasterLoads();
    }
};

TEST_F(TrapStageTest, TheStageStartArmsTheTrapsOnlyASecondAfterStart) {
    std::vector<SpearTrap*> spears = engine.FindObjectsOfType<SpearTrap>();
    ASSERT_FALSE(spears.empty()) << "stage 5 has a spear floor";
    // Presses the button directly, so the time counted below runs from the press.
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    Step(0.5f);
    for (SpearTrap* spear : spears) EXPECT_FALSE(spear->IsRoutineRunning("Trap"));
    // 0.5 s and 0.6 s make 1.1 s, just past the one-second delay.
    Step(0.6f);
    for (SpearTrap* spear : spears)
        EXPECT_TRUE(spear->IsRoutineRunning("Trap")) << "\"ActiveTrap\" reached the floors";
}

}  // namespace
}  // namespace sc::test

namespace sc::test {
namespace {

// A fever running when the run ends must not colour the next run's bar.
TEST_F(PlayScreenTest, TheNextRunStartsWithTheFillOutOfFeverColours) {
    StartPlay();
    // Climbs, and raises the shield while a shot is close, as a careful player does.
    bool held = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const bool hold = !GuardBot::ShotIsClose();
            // Passes a change of the key on only when the wish differs from the last one, and
            // remembers it in the same expression.
            if (hold != held) HoldSpace(held = hold);
            // Death ends the wait too, so the next check reports a missing fever at once instead
            // of after 20 s.
            return Knight().IsFever() || Knight().IsDead();
        },
        20.0f));
    ASSERT_TRUE(Knight().IsFever()) << "no fever from climbing";
    // One more frame lets the gauge show the fever that has just begun.
    engine.Tick(kFrame);
    EXPECT_TRUE(Named(Gauge(), "FeverCaption").ActiveInHierarchy()) << "\"Fever!\" in a fever";
    // The fill's colour outside a fever; it must differ now and be exactly this in the next run.
    const glm::vec4 between = {255.0f / 255.0f, 73.0f / 255.0f, 65.0f / 255.0f, 1.0f};
    EXPECT_NE(FeverFill().color, between) << "the fever colours the fill";
    // Releases the key so that the next run does not begin with a climb, which would fill the bar.
    HoldSpace(false);
    master->GameOver();
    // The revive offer runs out by itself.
    ASSERT_TRUE(StepUntil([&] { return ui->CurrentPanel() == MASTER_UI_PANEL::GAMEOVER; }, 20.0f));
    Step(kSettleSeconds);
    Press(MASTER_UI_PANEL::GAMEOVER, "BackToLobbyButton");
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    StartPlay();
    EXPECT_FALSE(Knight().IsFever());
    EXPECT_EQ(FeverFill().color, between);
    EXPECT_FLOAT_EQ(FeverFill().fillAmount, 0.0f);
    EXPECT_FALSE(Named(Gauge(), "FeverCaption").ActiveInHierarchy()) << "\"Fever!\" on no fever";
}

}  // namespace
}  // namespace sc::test

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game_fixture.h"
#include "gameplay/enemy.h"
#include "levels/enemy_data.h"
#include "tests/support/case_names.h"

namespace sc::test {
namespace {

// The first two stages as a new player meets them, with the mouse: a tap on "Tap to start", a
// tap on the card's OK once it is up, then the button held as the card says.
class LessonFixture : public GameFixture {
  protected:
    GameObject& ConfirmButton() { return Ingame().m_tutoConfirmBtn->GetGameObject(); }
    void TapToStart() { Tap(Named(PanelObject(MASTER_UI_PANEL::MAIN_LOBBY), "StartButton")); }
    bool WaitForTheCardsOk() {
        return StepUntil([&] { return ConfirmButton().ActiveInHierarchy(); }, 5.0f);
    }
    void HoldTheButton() {
        Input().QueueEvent(InputEvent::PointerMove({540.0f, 1400.0f}));
        Input().QueueEvent(InputEvent::PointerDown(0, {540.0f, 1400.0f}));
    }
    bool RunEnded() {
        const MASTER_UI_PANEL panel = ui->CurrentPanel();
        return panel == MASTER_UI_PANEL::CLEAR || panel == MASTER_UI_PANEL::GAMEOVER ||
               panel == MASTER_UI_PANEL::REVIVE;
    }
    Enemy& Archer() {
        Enemy* archer = engine.FindObjectsOfType<Enemy>().front();
        EXPECT_EQ(archer->EnemyIdx(), 0);
        return *archer;
    }
};

class StageOneTest : public LessonFixture {
  protected:
    void BeforeMasterLoads() override {
        stage = 1;
        LessonFixture::BeforeMasterLoads();
    }
};

class HoldLessonTest : public StageOneTest, public ::testing::WithParamInterface<int> {};

// Stage 1 teaches that holding climbs: doing just that, from the moment the card closes, takes
// the top before the archer's first arrow, whatever the draws.
TEST_P(HoldLessonTest, HoldingAsTheCardSaysClearsStageOne) {
    engine.GetRandom().Seed(static_cast<std::uint64_t>(GetParam()));
    TapToStart();
    ASSERT_TRUE(WaitForTheCardsOk()) << "no OK on the card";
    Step(0.3f);
    Tap(ConfirmButton());
    ASSERT_FLOAT_EQ(Time::Scale(), 1.0f) << "the card did not close";
    HoldTheButton();
    ASSERT_TRUE(StepUntil([&] { return RunEnded(); }, 12.0f)) << "the run never ended";
    EXPECT_EQ(ToString(ui->CurrentPanel()), "CLEAR");
    EXPECT_EQ(Stats().bodyHits, 0);
    EXPECT_EQ(Stats().kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HoldLessonTest, ::testing::Values(1, 2, 3, 5, 6, 7, 9, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const auto p = info.param;
                             return std::string("Seed" + std::to_string(p));
                         });

// A retry of stage 1 once its card was passed: no card comes, and a player who taps to start
// and holds a moment later, as the card taught, still takes the top before the first arrow.
class HoldLessonRetryTest : public StageOneTest, public ::testing::WithParamInterface<int> {
  protected:
    void BeforeMasterLoads() override {
        StageOneTest::BeforeMasterLoads();
        Prefs::Plain().SetInt("LessonPassed_1", 1);
    }
};

TEST_P(HoldLessonRetryTest, HoldingAMomentAfterTheStartClearsStageOne) {
    engine.GetRandom().Seed(static_cast<std::uint64_t>(GetParam()));
    TapToStart();
    Step(0.6f);
    ASSERT_FALSE(ConfirmButton().ActiveInHierarchy()) << "the passed card came again";
    HoldTheButton();
    ASSERT_TRUE(StepUntil([&] { return RunEnded(); }, 12.0f)) << "the run never ended";
    EXPECT_EQ(ToString(ui->CurrentPanel()), "CLEAR");
    EXPECT_EQ(Stats().bodyHits, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HoldLessonRetryTest, ::testing::Values(1, 2, 3, 5, 6, 7, 9, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string("Seed" + std::to_string(info.param));
                         });

// The pause's way to the lobby, taken while the card is up, must not let the held attack loose
// on the way back.
TEST_F(StageOneTest, LeavingWhileTheCardIsUpStartsNoAttack) {
    TapToStart();
    ASSERT_TRUE(WaitForTheCardsOk());
    TapKey(Key::Escape);
    Named(*GameObject::Find("Pause"), "ToLobbyButton").GetComponent<Button>()->Click();
    for (int frame = 0; frame < static_cast<int>(kSettleSeconds / kFrame); ++frame) {
        engine.Tick(kFrame);
        for (Enemy* enemy : engine.FindObjectsOfType<Enemy>())
            ASSERT_FALSE(enemy->IsRoutineRunning("FireRoutine")) << "frame " << frame;
    }
    EXPECT_TRUE(master->InLobby());
}

struct CardAttackCase {
    int stage;
    bool bWindsUpBehindTheCard;
};

class CardAttackTest : public LessonFixture, public ::testing::WithParamInterface<CardAttackCase> {
  protected:
    void BeforeMasterLoads() override {
        stage = GetParam().stage;
        LessonFixture::BeforeMasterLoads();
    }
};

// The hold lesson's archer stands still until its card is dismissed and then keeps his level's
// rhythm; the release lesson keeps the random first wind-up that starts before its card.
TEST_P(CardAttackTest, OnlyTheHoldLessonsCardHoldsTheAttackBack) {
    TapToStart();
    ASSERT_TRUE(WaitForTheCardsOk());
    EXPECT_EQ(Archer().IsWindingUp(), GetParam().bWindsUpBehindTheCard);
    Tap(ConfirmButton());
    Step(0.1f);
    ASSERT_TRUE(Archer().IsWindingUp());
    const float windUp = Archer().CurrentWindUp();
    if (GetParam().bWindsUpBehindTheCard) {
        EXPECT_GE(windUp, EnemyData::kFirstWindUpMin);
        EXPECT_LT(windUp, EnemyData::kFirstWindUpMax);
    } else {
        EXPECT_FLOAT_EQ(windUp, Archer().GetEnemyData().m_listFirePattern.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, CardAttackTest,
                         ::testing::Values(CardAttackCase{1, false}, CardAttackCase{2, true}),
                         [](const ::testing::TestParamInfo<CardAttackCase>& info) {
                             const auto& p = info.param;
                             return std::string("Stage" + std::to_string(p.stage));
                         });

}  // namespace
}  // namespace sc::test

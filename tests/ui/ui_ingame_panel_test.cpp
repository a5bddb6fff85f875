#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/time.h"
#include "tests/support/master_fixture.h"
#include "ui/ui_ingame_panel.h"

namespace sc::test {

namespace {

template <int Stage>
class StageHudTest : public MasterFixture {
  protected:
    void BeforeMasterLoads() override { Prefs::Secure().SetInt("Stage", Stage); }
    void TearDown() override {
        // Needed because the last test ends with the card up and the global time scale lowered,
        // which would carry over to later tests.
        Time::SetScale(1.0f);
        MasterFixture::TearDown();
    }
    UIIngamePanel& Hud() {
        return *PanelObject(MASTER_UI_PANEL::IN_GAME).GetComponent<UIIngamePanel>();
    }
    GameObject& Card() {
        return Hud().m_objTutorial->GetChild(TutorialChildren::kCard)->GetGameObject();
    }
};

using NightStageHudTest = StageHudTest<12>;
using FirstStageHudTest = StageHudTest<1>;

TEST_F(NightStageHudTest, AnEpicStageShowsTheStars) {
    ASSERT_EQ(Level().StageCategory(), STAGE_CATEGORY::EPIC);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(0.5f);
    EXPECT_TRUE(Hud().m_starParticle->GetGameObject().ActiveSelf());
}

// Confirmed once, the card does not come back when play resumes after a revive: the hand hint
// stands in for it and play goes on at full speed.
TEST_F(FirstStageHudTest, ThePassedCardStaysAwayWhenPlayResumesAfterARevive) {
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(2.0f);  // 0.25 s of the lobby's hide, then 1.5 s
    ASSERT_TRUE(Card().ActiveInHierarchy());
    Hud().ConfirmTutorial();
    Step(1.0f);
    EXPECT_FALSE(Hud().m_objTutorial->GetGameObject().ActiveSelf());
    ui->ChangePanel(MASTER_UI_PANEL::REVIVE);
    Step(1.0f);
    ui->ChangePanel(MASTER_UI_PANEL::REVIVE_AWAIT);
    Step(1.0f);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(0.3f);  // the wait's hide and the frame after it
    ASSERT_TRUE(Shown(MASTER_UI_PANEL::IN_GAME));
    Step(3.5f);
    EXPECT_FALSE(Card().ActiveInHierarchy());
    EXPECT_TRUE(Hud().m_objTutorial->GetGameObject().ActiveSelf()) << "the hand hint";
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

}  // namespace

}  // namespace sc::test

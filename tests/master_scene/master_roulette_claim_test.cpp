/*
 * Follows the reward of an epic stage through the roulette: clear the stage, spin, press the next
 * button, and return to the lobby. The tests check that a single button claims the reward, that it
 * stays hidden until the spin is over, and that repeated clicks pay once.
 */
#include <gtest/gtest.h>

#include "tests/support/master_scene_fixture.h"
#include "ui/skin_manager.h"
#include "ui/ui_roulette.h"

namespace sc::test {

namespace {

// Stage 12 is the scripted roulette: the first spin needs no video and wins the next skin,
// which ends the roulette with its next button.
class MasterRouletteClaim : public MasterSceneFixture {
  protected:
    void BeforeMasterLoads() override {
        // Set before the base's preparation runs, so that the master scene loads with the scripted
        // stage and not the fixture's usual one.
        stage = UIRoulette::kScriptedStage;
        MasterSceneFixture::BeforeMasterLoads();
    }
    void ClearAnEpicStage(int reward) {
        // The category must be EPIC before the clear is reported, because the clear is then
        // expected to lead to the roulette.
        Level().SetStageCategoryForTest(STAGE_CATEGORY::EPIC);
        EnterPlayPanel();
        ui->SetClearUI(reward);
        Step(kSettleSeconds);
        ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::ROULETTE);
    }
    GameObject& NextButton() { return Named(PanelObject(MASTER_UI_PANEL::ROULETTE), "NextButton"); }
};

TEST_F(MasterRouletteClaim, ThereIsOneClaimAndItWaitsForTheSpin) {
    ClearAnEpicStage(300);
    int claims = 0;
    // Passing true includes inactive objects; the next button is still inactive at this point and
    // would otherwise not be counted.
    for (Button* b : PanelObject(MASTER_UI_PANEL::ROULETTE).GetComponentsInChildren<Button>(true))
        if (b->GetGameObject().Name() == "ClaimButton" || b->GetGameObject().Name() == "NextButton")
            ++claims;
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(NextButton().ActiveSelf());
}

TEST_F(MasterRouletteClaim, TheNextButtonPaysTheClearOnceAndLeavesForTheLobby) {
    const int coins = Game().CurrentCoin();
    const int unlocked = SkinManager::getInstance()->UnlockedSkin();
    ClearAnEpicStage(300);
    Press(MASTER_UI_PANEL::ROULETTE, "SpinButton");
    Step(6.0f);
    EXPECT_EQ(SkinManager::getInstance()->UnlockedSkin(), unlocked + 1) << "the scripted skin";
    ASSERT_TRUE(NextButton().ActiveInHierarchy());

    Button& next = *NextButton().GetComponent<Button>();
    // Two clicks in the same frame and a third a second later: the coins must grow by 300, not by
    // 600 or 900.
    next.Click();
    next.Click();
    Step(1.0f);
    next.Click();
    Step(MasterUIManager::kReturnLobbyDelaySeconds + kSettleSeconds + 2.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins + 300);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
}

}  // namespace

}  // namespace sc::test

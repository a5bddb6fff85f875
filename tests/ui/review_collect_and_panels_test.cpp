/*
 * Drives the loaded master scene in simulated time and checks coin streams, the counting coin
 * text, panel shows and the tutorial card. A test triggers an action through the UI or a manager,
 * advances the engine with Step, then samples scene objects. The expectations read moments of
 * running animations, so the Step lengths add up: changing one moves every later sample in that
 * test. The fixtures at the end choose the stage by writing it to the saved preferences before the
 * scene loads, and restore the global time scale afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../flow/master_fixture.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "occupy/ui_collect_effect.h"
#include "ui/ui_ingame_panel.h"
#include "ui/ui_stage.h"

namespace sc::test {

namespace {

class ReviewCollect : public MasterFixture {
  protected:
    // Looked up on each call rather than kept, so no reference has to survive a scene reload.
    UICollectEffect& Effect() {
        return *GameObject::Find("EffectPanel")->GetComponent<UICollectEffect>();
    }
    Text& CoinText() { return *GameObject::Find("CoinText")->GetComponent<Text>(); }
    SilentAudioBackend& Audio() { return *AudioEngine::Current().Silent(); }
};

struct ReleaseCase {
    float after;  // seconds since the stream started
    int tokens;   // tokens out by then
};

class ReviewCollectRelease : public ReviewCollect,
                             public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReviewCollectRelease, SevenCoinsLeaveOneEverySeventhOfHalfASecond) {
    Effect().CollectStart(7, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
    Step(GetParam().after);
    EXPECT_EQ(FlyingTokens(), GetParam().tokens) << "at " << GetParam().after << " s";
}

// 0.5 / 7 s is about 4.3 frames of 1/60 s.
INSTANTIATE_TEST_SUITE_P(Times, ReviewCollectRelease,
                         ::testing::Values(ReleaseCase{0.0f, 1}, ReleaseCase{0.05f, 1},
                                           ReleaseCase{0.10f, 2}, ReleaseCase{0.25f, 4},
                                           ReleaseCase{0.50f, 7}, ReleaseCase{0.9f, 7}));

TEST_F(ReviewCollect, EachLandingCoinPopsAtAThirdOfFullVolume) {
    // Drops sounds recorded during scene start, so the count below covers this stream alone.
    Audio().ClearRecords();
    Effect().CollectStart(7, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
    Step(1.7f);
    int pops = 0;
    for (const auto& play : Audio().Played())
        if (play.clip == "CoinPop") {
            ++pops;
            EXPECT_FLOAT_EQ(play.volume, 0.3f);
        }
    EXPECT_EQ(pops, 7);
}

TEST_F(ReviewCollect, NothingOrLessMakesNoTokenAndCreditsNothing) {
    // Read once before the loop, so the second pass would also notice a late credit from the first
    // amount.
    const int coins = Game().CurrentCoin();
    for (int amount : {0, -20}) {
        Effect().CollectStart(amount, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
        Step(0.2f);
        EXPECT_EQ(FlyingTokens(), 0) << amount;
        Step(1.2f);
        EXPECT_EQ(Game().CurrentCoin(), coins) << amount;
    }
}

// Samples are taken against a 0.75 s count. After the change to 900 they fall at about 0.03 s,
// 0.68 s and 0.83 s, that is at the start, just before the end and just after it. The first full
// second lets the count to 500 finish, which gives a known starting value.
TEST_F(ReviewCollect, ASecondChangeDuringTheCountRestartsFromTheValueShown) {
    Game().SetCoin(500);
    Step(1.0f);
    ASSERT_EQ(CoinText().text, "500");
    Game().SetCoin(692);
    Step(0.35f);
    const int shown = std::stoi(CoinText().text);
    ASSERT_GT(shown, 500);
    ASSERT_LT(shown, 692);
    Game().SetCoin(900);
    Step(2.0f / 60.0f);
    const int next = std::stoi(CoinText().text);
    EXPECT_GE(next, shown) << "no jump back";
    // A restart from 500 would fail the check above, while a jump to the old target 692 would
    // normally land beyond this bound.
    EXPECT_LT(next, shown + 20) << "the new count starts from the value shown";
    Step(0.65f);
    EXPECT_LT(std::stoi(CoinText().text), 900) << "the count takes its whole 0.75 s again";
    Step(0.15f);
    EXPECT_EQ(CoinText().text, "900");
}

class ReviewPanels : public MasterFixture {
  protected:
    // Walks the subtree depth first, parent before children, and appends to out without clearing
    // it.
    void StageLabels(Transform& t, std::vector<UIStage*>& out) {
        if (auto* stage = t.GetGameObject().GetComponent<UIStage>()) out.push_back(stage);
        for (Transform* child : t.Children()) StageLabels(*child, out);
    }
};

TEST_F(ReviewPanels, StageOneShowsTheLabelOne) {
    Game().SetStage(1);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(1.5f);
    std::vector<UIStage*> labels;
    StageLabels(PanelObject(MASTER_UI_PANEL::IN_GAME).GetTransform(), labels);
    for (UIStage* stage : labels) {
        ASSERT_NE(stage->m_textStage, nullptr);
        EXPECT_EQ(stage->m_textStage->text, "1");
    }
    // Without this check the loop would pass on a panel that has no labels.
    EXPECT_FALSE(labels.empty());
}

struct ShowCase {
    MASTER_UI_PANEL panel;
    float showSeconds;  // the hide of the lobby, then the show up to its interactable step
};

class ReviewPanelShow : public MasterFixture, public ::testing::WithParamInterface<ShowCase> {};

// Samples at 0.3 s, then 0.05 s before and 0.05 s after the expected end. For a 1.25 s show that
// is 0.3, 1.2 and 1.3 s.
TEST_P(ReviewPanelShow, APanelTakesNoPressUntilItsShowHasRun) {
    ui->ChangePanel(GetParam().panel);
    CanvasGroup& group = *PanelObject(GetParam().panel).GetComponent<CanvasGroup>();
    Step(0.3f);
    // The panel must already be visible here, otherwise the next check would only prove that it
    // had not been opened yet.
    ASSERT_TRUE(Shown(GetParam().panel));
    EXPECT_FALSE(group.interactable) << "during the show";
    Step(GetParam().showSeconds - 0.3f - 0.05f);
    EXPECT_FALSE(group.interactable) << "just before the end of the show";
    Step(0.1f);
    EXPECT_TRUE(group.interactable);
}

INSTANTIATE_TEST_SUITE_P(Panels, ReviewPanelShow,
                         ::testing::Values(ShowCase{MASTER_UI_PANEL::OPTION, 0.5f},
                                           ShowCase{MASTER_UI_PANEL::GAMEOVER, 0.5f},
                                           ShowCase{MASTER_UI_PANEL::IN_GAME, 1.25f}));

}  // namespace

}  // namespace sc::test

namespace sc::test {

namespace {

TEST_F(ReviewCollect, AStreamCutShortByASceneChangeStillCreditsItsAmount) {
    const int coins = Game().CurrentCoin();
    Effect().CollectStart(120, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
    Step(0.3f);
    // Makes sure tokens are still in flight when the scene is replaced, which is the case under
    // test.
    ASSERT_GT(FlyingTokens(), 0);
    engine.Scenes().LoadScene("Master");
    Step(0.5f);
    // Checks the saved value first, then the manager of the reloaded scene, fetched anew because
    // the load replaces the scene's objects.
    EXPECT_EQ(Prefs::Secure().GetInt("Coin", 0), coins + 120);
    ASSERT_NE(GameMgr::getInstance(), nullptr);
    EXPECT_EQ(GameMgr::getInstance()->CurrentCoin(), coins + 120);
}

}  // namespace

}  // namespace sc::test

namespace sc::test {

namespace {

template <int Stage>
class ReviewStagePanel : public MasterFixture {
  protected:
    void BeforeMasterLoads() override { Prefs::Secure().SetInt("Stage", Stage); }
    void TearDown() override {
        // The time scale is global and the card lowers it. A test that ends with the card up would
        // otherwise slow the next one.
        Time::SetScale(1.0f);
        MasterFixture::TearDown();
    }
    UIIngamePanel& Hud() {
        return *PanelObject(MASTER_UI_PANEL::IN_GAME).GetComponent<UIIngamePanel>();
    }
    GameObject& Card() { return Hud().m_objTutorial->GetChild(2)->GetGameObject(); }
};

using ReviewNightStage = ReviewStagePanel<12>;
using ReviewFirstStage = ReviewStagePanel<1>;

TEST_F(ReviewNightStage, AnEpicStageShowsTheStars) {
    ASSERT_EQ(Level().StageCategory(), STAGE_CATEGORY::EPIC);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(0.5f);
    EXPECT_TRUE(Hud().m_starParticle->GetGameObject().ActiveSelf());
}

TEST_F(ReviewFirstStage, TheCardComesBackWhenPlayResumesAfterARevive) {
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
    // About 1.3 s into the resumed panel is short of the card's 1.5 s delay; the 0.3 s step below
    // passes it.
    Step(1.3f);
    EXPECT_FALSE(Hud().m_objTutorial->GetGameObject().ActiveSelf());
    Step(0.3f);
    EXPECT_TRUE(Card().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Time::Scale(), UIIngamePanel::kCardTimeScale);
}

}  // namespace

}  // namespace sc::test

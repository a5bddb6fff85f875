#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/death_cause.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_fixture.h"
#include "ui/ui_revive_panel.h"
#include "ui/uifx.h"

namespace sc::test {
namespace {

// How the end of a stage looks frame by frame: how much of the stage is dimmed by the panels'
// shades and the fade image together (0 = the bare stage, 1 = full black).
class StageEndTest : public GameFixture {
  protected:
    float Dim() {
        float clear = 1.0f;
        for (int i = 0; i < static_cast<int>(MASTER_UI_PANEL::END); ++i) {
            const auto panel = static_cast<MASTER_UI_PANEL>(i);
            GameObject& object = PanelObject(panel);
            Transform* shade = object.GetTransform().Find(UIFX::kShadeName);
            if (!object.ActiveSelf() || !shade) continue;
            clear *= 1.0f - Alpha(panel) * shade->GetGameObject().GetComponent<Image>()->color.w;
        }
        const Image& fade = *Fx().m_fadeImage;
        if (fade.GetGameObject().ActiveSelf()) clear *= 1.0f - fade.color.w;
        return 1.0f - clear;
    }
    struct Seen {
        float least = 1.0f, most = 0.0f;
    };
    // Frames until `done`, the dim's extremes over them.
    Seen Watch(const std::function<bool()>& done, float seconds) {
        Seen seen;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) {
            engine.Tick(kFrame);
            seen.least = std::min(seen.least, Dim());
            seen.most = std::max(seen.most, Dim());
        }
        EXPECT_TRUE(done());
        return seen;
    }
    bool InTheLobby() {
        return master->InLobby() && ui->CurrentPanel() == MASTER_UI_PANEL::MAIN_LOBBY &&
               Alpha(MASTER_UI_PANEL::MAIN_LOBBY) >= 1.0f &&
               !Fx().m_fadeImage->GetGameObject().ActiveSelf();
    }
};

// The revive offer runs out into the game over: one dimmed panel gives way to the other with no
// frame of the bare stage between them.
TEST_F(StageEndTest, TheReviveOfferGivesWayToTheGameOverWithoutTheBareStage) {
    StartPlay();
    Knight().SetRunRecordForTest(true, false);
    master->GameOver();
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::REVIVE);
    ASSERT_TRUE(StepUntil(
        [&] {
            return !Shown(MASTER_UI_PANEL::IN_GAME) && Shown(MASTER_UI_PANEL::REVIVE) &&
                   Alpha(MASTER_UI_PANEL::REVIVE) >= 1.0f;
        },
        3.0f));
    const float offer = Dim();
    ASSERT_GT(offer, 0.5f) << "the offer dims the stage";
    const Seen seen = Watch(
        [&] {
            return ui->CurrentPanel() == MASTER_UI_PANEL::GAMEOVER &&
                   !Shown(MASTER_UI_PANEL::REVIVE) && Shown(MASTER_UI_PANEL::GAMEOVER) &&
                   Alpha(MASTER_UI_PANEL::GAMEOVER) >= 1.0f;
        },
        UIRevivePanel::kGraceSeconds + UIRevivePanel::kCountdownSeconds + 1.0f);
    EXPECT_GT(seen.least, 0.75f * offer) << "the bare stage flashed between the panels";
}

// Every way back to the lobby keeps the dim: the game over's button, the claim of a clear and
// the pause's way out. None goes through full black.
enum class Way { Back, Claim, ToLobby };

class ReturnToLobbyTest : public StageEndTest, public ::testing::WithParamInterface<Way> {
  protected:
    void Leave(Way way) {
        switch (way) {
            case Way::Back:
                master->GameOver();
                Step(kSettleSeconds);
                Press(MASTER_UI_PANEL::GAMEOVER, "BackToLobbyButton");
                break;
            case Way::Claim:
                master->Clear();
                Step(kSettleSeconds);
                TapKey(Key::Return);  // the plain claim, the key's first choice
                break;
            case Way::ToLobby:
                TapKey(Key::Escape);
                EXPECT_TRUE(Named(*GameObject::Find("Pause"), "ToLobbyButton")
                                .GetComponent<Button>()
                                ->Click());
                break;
        }
    }
};

TEST_P(ReturnToLobbyTest, NoFrameOfFullBlackOnTheWayToTheLobby) {
    StartPlay();
    Leave(GetParam());
    const Seen seen = Watch([&] { return InTheLobby(); }, 8.0f);
    EXPECT_LT(seen.most, 0.9f) << "the screen went black";
    EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, MainCam::kLobbyOrthoSize);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReturnToLobbyTest,
                         ::testing::Values(Way::Back, Way::Claim, Way::ToLobby),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Way::Back:
                                     return std::string("Back");
                                 case Way::Claim:
                                     return std::string("Claim");
                                 default:
                                     return std::string("ToLobby");
                             }
                         });

// A run lost to a shot: the game over says which, in a word and with its picture, and the game
// all but stops on the hit before it comes back to speed. The enemy fires no more at the body.
TEST_F(StageEndTest, TheGameOverNamesTheShotThatStruckTheKnight) {
    StartPlay();
    HoldSpace(true);  // climbing without a pause, the body is open to the shots
    ASSERT_TRUE(StepUntil([&] { return Knight().IsDead(); }, 30.0f)) << "no hit";
    HoldSpace(false);
    EXPECT_LT(Time::Scale(), 0.5f) << "no pause on the hit";
    int shots = 0;
    for (Transform* shot : GameObject::Find("Flying")->GetTransform().Children())
        shots += shot->GetGameObject().ActiveSelf() ? 1 : 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            return Shown(MASTER_UI_PANEL::GAMEOVER) && Alpha(MASTER_UI_PANEL::GAMEOVER) >= 1.0f;
        },
        4.0f));
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    GameObject& cause = Named(PanelObject(MASTER_UI_PANEL::GAMEOVER), "DeathCause");
    ASSERT_TRUE(cause.ActiveInHierarchy()) << "the panel does not say why";
    const DeathCause expected = Knight().GetDeathCause();
    ASSERT_NE(expected, DeathCause::Unknown);
    EXPECT_EQ(Named(cause, "CauseWord").GetComponent<Text>()->text,
              Localization::Translate(DeathCauseKey(expected)));
    EXPECT_EQ(Named(cause, "CausePicture").GetComponent<Image>()->sprite,
              DeathCauseSprite(expected));
    Step(4.0f);
    int later = 0;
    for (Transform* shot : GameObject::Find("Flying")->GetTransform().Children())
        later += shot->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_LE(later, shots) << "the enemy kept firing at the body";
}

TEST_F(StageEndTest, ASpearTrapIsNamedAsSuch) {
    StartPlay();
    Knight().NoteDeathCause(DeathCause::SpearTrap);
    master->GameOver();
    Step(kSettleSeconds);
    GameObject& cause = Named(PanelObject(MASTER_UI_PANEL::GAMEOVER), "DeathCause");
    ASSERT_TRUE(cause.ActiveInHierarchy());
    EXPECT_EQ(Named(cause, "CauseWord").GetComponent<Text>()->text, "Spear trap");
    master->ReturnLobby();
    Step(kSettleSeconds);
    EXPECT_EQ(Knight().GetDeathCause(), DeathCause::Unknown) << "the next run starts unmarked";
}

}  // namespace
}  // namespace sc::test

/*
 * Checks the order and timing of changes between the master scene's panels. ChangePanel hides the
 * old panel and then shows the new one over several frames, so the tests step to moments inside
 * and after the change and read the panels' alpha, the fade image and the camera. Each step adds
 * to the ones before it, so changing one shifts the later checks of that test. The second fixture
 * checks when a newly shown panel begins to take presses.
 */
#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/case_names.h"
#include "tests/support/master_fixture.h"

namespace sc::test {

namespace {

class PanelTransitionTest : public MasterFixture {
  protected:
    Image& Fade() { return *Fx().m_fadeImage; }
};

TEST_F(PanelTransitionTest, FromPlayToGameOverTheHudFadesWithoutBlack) {
    EnterPlayPanel();
    ui->ChangePanel(MASTER_UI_PANEL::GAMEOVER);
    // At 0.1 s the HUD is partly faded, at 0.35 s it has given way to the next panel, and at 0.7 s
    // that panel is fully opaque. The fade image is looked at during and after the change.
    Step(0.1f);
    EXPECT_FALSE(Fade().GetGameObject().ActiveSelf());
    EXPECT_LT(Alpha(MASTER_UI_PANEL::IN_GAME), 1.0f);
    Step(0.25f);
    EXPECT_FALSE(Shown(MASTER_UI_PANEL::IN_GAME));
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::GAMEOVER));
    Step(0.35f);
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::GAMEOVER), 1.0f);
    EXPECT_FALSE(Fade().GetGameObject().ActiveSelf());
}

// The clear panel's contents fade as the fade image takes over its dim (never full black), and
// the camera goes back to the lobby view under it.
TEST_F(PanelTransitionTest, FromClearToTheLobbyTheDimHoldsAndTheCameraResets) {
    EnterPlayPanel();
    ui->ChangePanel(MASTER_UI_PANEL::CLEAR);
    // Lets the clear panel finish its own show, so the next change starts from a settled state.
    Step(1.0f);
    Camera& camera = *Camera::Main();
    // These values differ from the lobby's 4, 0.2 and false, so the reset further down can be
    // seen.
    camera.orthographicSize = 6.0f;
    Controller().offsetY = 0.625f;
    Controller().followHorizontal = true;
    ui->ChangePanel(MASTER_UI_PANEL::MAIN_LOBBY);
    // The first look, at 0.55 s, finds the contents gone and the camera still at 6. At 1.6 s the
    // camera is back and the lobby is up, and at 2.2 s the fade image is gone too.
    Step(0.55f);
    EXPECT_TRUE(Fade().GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Fade().color.w, Fx().m_dimColor.w);
    EXPECT_LT(Fade().color.w, 0.9f) << "not black";
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::CLEAR), 0.0f) << "the contents faded under the dim";
    EXPECT_FLOAT_EQ(camera.orthographicSize, 6.0f) << "no jump yet";
    Step(1.05f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 4.0f);
    EXPECT_FLOAT_EQ(Controller().offsetY, 0.2f);
    EXPECT_FALSE(Controller().followHorizontal);
    EXPECT_FALSE(Shown(MASTER_UI_PANEL::CLEAR));
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::MAIN_LOBBY));
    Step(0.6f);
    EXPECT_FALSE(Fade().GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::MAIN_LOBBY), 1.0f);
}

TEST_F(PanelTransitionTest, FromTheLobbyIntoPlayTheHudWaitsThreeQuartersOfASecond) {
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    // By 0.3 s the HUD is active but still clear. It is still clear at 0.95 s, inside its wait,
    // and opaque at 1.35 s.
    Step(0.3f);
    EXPECT_FALSE(Shown(MASTER_UI_PANEL::MAIN_LOBBY));
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::IN_GAME));
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::IN_GAME), 0.0f);
    Step(0.65f);
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::IN_GAME), 0.0f);
    Step(0.4f);
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::IN_GAME), 1.0f);
}

// Back from the skins, the lobby stands where it stood before, not lower.
TEST_F(PanelTransitionTest, TheSkinPanelMovesTheCameraOffset) {
    // Read before the change rather than written as a number, so the test holds the way back to
    // wherever the lobby really stood.
    const float lobby = Controller().offsetY;
    ui->ToSkinPanel(true);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::SKIN);
    // The offset changes within the call, before a frame is stepped, while the panels need the
    // second that follows.
    EXPECT_FLOAT_EQ(Controller().offsetY, -0.2f);
    Step(1.0f);
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::SKIN));
    ui->ToSkinPanel(false);
    EXPECT_FLOAT_EQ(Controller().offsetY, lobby);
    Step(1.0f);
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::MAIN_LOBBY));
    EXPECT_FALSE(Shown(MASTER_UI_PANEL::SKIN));
}

TEST_F(PanelTransitionTest, LobbySubPanelsOpenAndCloseByTheirButtons) {
    // Looks for the button among the panel's children, since several panels have one named
    // "CloseButton". Click() has to report the press as taken, and the second stepped afterwards
    // lets the next panel finish its show, before which it would take no press.
    auto press = [&](const char* panelName, const char* button) {
        GameObject* panel = GameObject::Find(panelName);
        ASSERT_NE(panel, nullptr) << panelName;
        Button* found = nullptr;
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->GetGameObject().Name() == button) found = b;
        ASSERT_NE(found, nullptr) << button;
        EXPECT_TRUE(found->Click()) << button;
        Step(1.0f);
    };
    press("MainLobby", "OptionButton");
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::OPTION));
    press("Option", "CreditButton");
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::CREDIT));
    press("Credit", "CloseButton");
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::OPTION));
    press("Option", "LanguageButton");
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::LOCAL));
    // Closing the language panel leads back to the options and not to the lobby, so the next press
    // finds the options' own close button ready.
    press("Local", "CloseButton");
    press("Option", "CloseButton");
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::MAIN_LOBBY));
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
}

TEST_F(PanelTransitionTest, AnUnknownPanelNumberIsLoggedAndIgnored) {
    // Made before the calls, so that both messages are counted. The numbers 11 and -1 lie beyond
    // either end of the panels.
    LogCapture log;
    ui->ChangePanel(11);
    ui->ChangePanel(-1);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    EXPECT_EQ(log.Count("is not a panel"), 2);
}

}  // namespace

}  // namespace sc::test

namespace sc::test {

namespace {

struct ShowCase {
    MASTER_UI_PANEL panel;
    float showSeconds;  // the hide of the lobby, then the show up to its interactable step
};

class PanelShowTest : public MasterFixture, public ::testing::WithParamInterface<ShowCase> {};

// Presses are refused until the show is over. For a show of 0.5 s the looks fall at 0.3, 0.45 and
// 0.55 s, and for the HUD's 1.25 s at 0.3, 1.2 and 1.3 s, so the switch is pinned to within 0.05 s
// on either side.
TEST_P(PanelShowTest, APanelTakesNoPressUntilItsShowHasRun) {
    ui->ChangePanel(GetParam().panel);
    CanvasGroup& group = *PanelObject(GetParam().panel).GetComponent<CanvasGroup>();
    Step(0.3f);
    ASSERT_TRUE(Shown(GetParam().panel));
    EXPECT_FALSE(group.interactable) << "during the show";
    Step(GetParam().showSeconds - 0.3f - 0.05f);
    EXPECT_FALSE(group.interactable) << "just before the end of the show";
    Step(0.1f);
    EXPECT_TRUE(group.interactable);
}

// The HUD needs 0.75 s more than the other two, which is its wait when play starts from the lobby.
INSTANTIATE_TEST_SUITE_P(Panels, PanelShowTest,
                         ::testing::Values(ShowCase{MASTER_UI_PANEL::OPTION, 0.5f},
                                           ShowCase{MASTER_UI_PANEL::GAMEOVER, 0.5f},
                                           ShowCase{MASTER_UI_PANEL::IN_GAME, 1.25f}),
                         [](const ::testing::TestParamInfo<ShowCase>& info) {
                             const auto& p = info.param;
                             return std::string(std::string(ToString(p.panel)));
                         });

}  // namespace

}  // namespace sc::test

/*
 * Tests what the lobby's controls do: which scene or panel a button leads to, which sound it
 * plays, where the back buttons return, how the skin panel shifts the camera and where the option
 * switches store their state. A test presses a named button on a given panel, steps until the
 * transition has settled, and compares the current panel and the number of plays with what they
 * were before. Sounds are read from the silent audio backend's record, so no audio device is
 * needed.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/scene_manager.h"
#include "tests/support/master_scene_fixture.h"
#include "ui/ui_toggle.h"

namespace sc::test {

namespace {

class MasterLobby : public MasterSceneFixture {
  protected:
    // Counts the plays of one clip by exact name over the whole record. The total includes plays
    // from before the action under test, so callers take a count first and compare the difference.
    int Plays(const std::string& clip) {
        const auto& played = engine.GetSystem<AudioEngine>().Silent()->Played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const auto& p) { return p.clip == clip; }));
    }
};

TEST_F(MasterLobby, OccupyLoadsTheOccupySceneInPlaceOfTheMaster) {
    const int clicks = Plays("button_click");
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "OccupyButton");
    Step(0.5f);
    EXPECT_EQ(Plays("button_click"), clicks + 1);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Occupy");
    // The two lookups together tell a replacement from an added scene: the master's object must be
    // gone and the new scene's object present.
    EXPECT_EQ(GameObject::Find("MasterManager"), nullptr) << "the master scene is unloaded";
    EXPECT_NE(GameObject::Find("OccupyCastles"), nullptr);
}

// The button's name also serves as the test's name, so two cases may not share a button.
struct ButtonCase {
    const char* button;
    MASTER_UI_PANEL opens;
    const char* sound;
};

class MasterLobbyButtons : public MasterLobby, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MasterLobbyButtons, OpenTheirPanelWithAClick) {
    const ButtonCase& c = GetParam();
    const int before = Plays(c.sound);
    Press(MASTER_UI_PANEL::MAIN_LOBBY, c.button);
    Step(kSettleSeconds);
    EXPECT_EQ(ui->CurrentPanel(), c.opens);
    EXPECT_EQ(Plays(c.sound), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lobby, MasterLobbyButtons,
    ::testing::Values(ButtonCase{"StartButton", MASTER_UI_PANEL::IN_GAME, "button_click"},
                      ButtonCase{"SkinButton", MASTER_UI_PANEL::SKIN, "button_click"},
                      ButtonCase{"OptionButton", MASTER_UI_PANEL::OPTION, "button_click"}),
    [](const auto& info) { return std::string(info.param.button); });

// A round trip: open viaPanel, press via to reach from, then press back and expect to. For LOCAL
// that means OPTION, its LanguageButton, LOCAL, its CloseButton, and OPTION again.
struct BackCase {
    MASTER_UI_PANEL from;
    const char* via;  // the button on the way there, on the panel before
    MASTER_UI_PANEL viaPanel;
    const char* back;
    MASTER_UI_PANEL to;
};

class MasterBackButtons : public MasterLobby, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MasterBackButtons, ReturnWithTheBackSound) {
    const BackCase& c = GetParam();
    Open(c.viaPanel);
    Press(c.viaPanel, c.via);
    Step(kSettleSeconds);
    // A fatal check, because pressing back on a panel that never opened would say nothing about
    // the back button.
    ASSERT_EQ(ui->CurrentPanel(), c.from);
    // Counted only after the way there, so that the difference of one belongs to the back press
    // alone.
    const int before = Plays("button_back");
    Press(c.from, c.back);
    Step(kSettleSeconds);
    EXPECT_EQ(ui->CurrentPanel(), c.to);
    EXPECT_EQ(Plays("button_back"), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, MasterBackButtons,
    ::testing::Values(BackCase{MASTER_UI_PANEL::LOCAL, "LanguageButton", MASTER_UI_PANEL::OPTION,
                               "CloseButton", MASTER_UI_PANEL::OPTION},
                      BackCase{MASTER_UI_PANEL::CREDIT, "CreditButton", MASTER_UI_PANEL::OPTION,
                               "CloseButton", MASTER_UI_PANEL::OPTION},
                      BackCase{MASTER_UI_PANEL::OPTION, "OptionButton", MASTER_UI_PANEL::MAIN_LOBBY,
                               "CloseButton", MASTER_UI_PANEL::MAIN_LOBBY},
                      BackCase{MASTER_UI_PANEL::SKIN, "SkinButton", MASTER_UI_PANEL::MAIN_LOBBY,
                               "BackButton", MASTER_UI_PANEL::MAIN_LOBBY}),
    [](const auto& info) { return std::string(ToString(info.param.from)); });

TEST_F(MasterLobby, SkinPanelMovesTheCameraAndBack) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "SkinButton");
    Step(kSettleSeconds);
    // The offset is compared with its final value, so the camera's move has to be finished within
    // the settling time, both here and on the way back.
    EXPECT_FLOAT_EQ(Controller().offsetY, MasterUIManager::kSkinPanelOffsetY);
    Press(MASTER_UI_PANEL::SKIN, "BackButton");
    Step(kSettleSeconds);
    EXPECT_FLOAT_EQ(Controller().offsetY, MasterUIManager::kLobbyPanelOffsetY);
}

TEST_F(MasterLobby, TheOptionSwitchesAreNamedForTheirStoredKeys) {
    Open(MASTER_UI_PANEL::OPTION);
    for (const char* name : {"Sound", "Vibrate"}) {
        GameObject& object = Named(PanelObject(MASTER_UI_PANEL::OPTION), name);
        ASSERT_NE(object.GetComponent<UIToggle>(), nullptr) << name;
        EXPECT_TRUE(object.GetComponent<Button>()->Click());
        // Each read passes the opposite of the expected value as its default: 1 where 0 is
        // expected, then 0 where 1 is expected. A key that was never written, such as
        // Toggle_Sound, therefore fails instead of passing by accident.
        EXPECT_EQ(Prefs::Plain().GetInt(std::string("Toggle_") + name, 1), 0) << name;
        EXPECT_TRUE(object.GetComponent<Button>()->Click());
        EXPECT_EQ(Prefs::Plain().GetInt(std::string("Toggle_") + name, 0), 1) << name;
    }
}

}  // namespace

}  // namespace sc::test

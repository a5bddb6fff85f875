/*
 * Sends keys to the lobby and checks which presses start a run and which must not. Every test
 * begins in a settled lobby; key events are queued and take effect on a following tick, and the
 * outcome is read from the lobby state, the current panel or scene, and how often the start sound
 * played.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "game_fixture.h"

namespace sc::test {
namespace {

class LobbyKeysTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Step(kSettleSeconds);
        // A fatal failure in SetUp makes the test framework skip the test body, so no key is sent
        // to a wrong panel.
        ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    }
    bool RunStarted() {
        return !master->InLobby() && ui->CurrentPanel() == MASTER_UI_PANEL::IN_GAME;
    }
    int StartSounds() {
        auto* backend =
            dynamic_cast<SilentAudioBackend*>(&engine.GetSystem<AudioEngine>().Backend());
        // With any other backend the count is -1, which fails the checks for 0 as well as those
        // for 1, so a silent start cannot be reported by mistake.
        return backend ? backend->CountPlayed("start") : -1;
    }
};

class StartKeyTest : public LobbyKeysTest, public ::testing::WithParamInterface<Key> {};

// The press starts the run at once, and a key held from the lobby keeps climbing.
TEST_P(StartKeyTest, StartsTheRunOnThePressAndAHeldKeyClimbs) {
    const float y = Knight().GetTransform().Position().y;
    KeyDown(GetParam());
    engine.Tick(kFrame);
    EXPECT_TRUE(RunStarted()) << "the run starts on the press";
    EXPECT_EQ(StartSounds(), 1);
    // Only Space is held to climb. The 2.5 s leave room for the start pose and the first input
    // wait before the height is compared.
    if (GetParam() == Key::Space) {
        Step(2.5f);
        EXPECT_GT(Knight().GetTransform().Position().y, y + 1.0f)
            << "held from the lobby, it climbs";
    }
    KeyUp(GetParam());
    engine.Tick(kFrame);
    EXPECT_EQ(StartSounds(), 1) << "the release starts nothing more";
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKeyTest, ::testing::Values(Key::Space, Key::Return),
                         [](const auto& info) {
                             return std::string(info.param == Key::Space ? "Space" : "Enter");
                         });

TEST_F(LobbyKeysTest, NoKeyStartsARunUnderAnOpenPanel) {
    for (const char* button : {"SkinButton", "OptionButton"}) {
        Press(MASTER_UI_PANEL::MAIN_LOBBY, button);
        Step(kSettleSeconds);
        ASSERT_NE(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY) << button;
        for (Key key : {Key::Space, Key::Return}) TapKey(key);
        Step(0.5f);
        EXPECT_TRUE(master->InLobby()) << button;
        // The count runs over the whole test, so the second round also covers the first.
        EXPECT_EQ(StartSounds(), 0) << button;
        Open(MASTER_UI_PANEL::MAIN_LOBBY);
    }
}

TEST_F(LobbyKeysTest, APressFromUnderAPanelDoesNotStartOnceTheLobbyIsBack) {
    Open(MASTER_UI_PANEL::OPTION);
    // The press falls under the options and the release in the lobby, so neither half may count as
    // a start.
    KeyDown(Key::Space);
    engine.Tick(kFrame);
    Open(MASTER_UI_PANEL::MAIN_LOBBY);
    KeyUp(Key::Space);
    engine.Tick(kFrame);
    EXPECT_TRUE(master->InLobby());
}

TEST_F(LobbyKeysTest, AltEnterIsTheWindowsAndStartsNothing) {
    KeyDown(Key::LeftAlt);
    TapKey(Key::Return);
    KeyUp(Key::LeftAlt);
    Step(0.2f);
    EXPECT_TRUE(master->InLobby());
}

TEST_F(LobbyKeysTest, TheOccupyMapTakesNoStartKey) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "OccupyButton");
    Step(kSettleSeconds);
    ASSERT_EQ(engine.Scenes().GetActiveScene()->Name(), "Occupy");
    TapKey(Key::Space);
    Step(0.5f);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Occupy");
    EXPECT_EQ(StartSounds(), 0);
}

}  // namespace
}  // namespace sc::test

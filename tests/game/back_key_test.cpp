/*
 * Checks what the Escape key does on each kind of panel in the full game. Most tests tap their way
 * from the lobby to a panel, wait for it to settle, press Escape and check which panel is current.
 * Panels with a close or back button must go one level back with one button sound, and panels that
 * offer a choice must stay. The remaining tests press the key at moments when it has to be
 * ignored: during the show effect, under a dialog and while a video is awaited.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "game_fixture.h"
#include "ui/native_dialog_panel.h"

namespace sc::test {
namespace {

class BackKeyTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Lets the lobby's own show effect finish, since a key pressed during one is ignored.
        Step(kSettleSeconds);
    }
    int BackSounds() {
        auto* backend =
            dynamic_cast<SilentAudioBackend*>(&engine.GetSystem<AudioEngine>().Backend());
        // Returns -1 on any other backend. The count then never rises, so a test expecting one
        // more sound fails and does not pass by accident.
        return backend ? backend->CountPlayed("button_back") : -1;
    }
    // Taps a lobby or panel button and waits for the panel it opens.
    void TapAndSettle(MASTER_UI_PANEL panel, const std::string& button) {
        Tap(panel, button);
        Step(kSettleSeconds);
    }
    void Escape() {
        TapKey(Key::Escape);
        Step(kSettleSeconds);
    }
};

// One path to a panel: the buttons tapped in order, the panel they must open and the panel Escape
// must lead to. The name becomes the test's suffix.
struct BackCase {
    const char* name;
    std::vector<std::pair<MASTER_UI_PANEL, const char*>> taps;  // from the lobby
    MASTER_UI_PANEL opened;
    MASTER_UI_PANEL afterEscape;
};

class BackKeyPanelTest : public BackKeyTest, public ::testing::WithParamInterface<BackCase> {};

// Escape does what the panel's close or back button does, sound included.
TEST_P(BackKeyPanelTest, EscapeClosesThePanelAsItsCloseButtonDoes) {
    const BackCase& c = GetParam();
    for (const auto& [panel, button] : c.taps) TapAndSettle(panel, button);
    ASSERT_EQ(ui->CurrentPanel(), c.opened);
    // Counted after the taps, so that only the sound of Escape itself can add the one expected
    // below.
    const int sounds = BackSounds();
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), c.afterEscape);
    EXPECT_TRUE(Shown(c.afterEscape));
    EXPECT_FALSE(Shown(c.opened));
    EXPECT_EQ(BackSounds(), sounds + 1);
    // Only the skin panel has this extra check: leaving it must also put the controller's offsetY
    // back to the lobby's value.
    if (c.opened == MASTER_UI_PANEL::SKIN) {
        EXPECT_FLOAT_EQ(Controller().offsetY, MasterUIManager::kLobbyPanelOffsetY)
            << "the lobby's camera comes back with it";
    }
}

// Language and credits are opened from the options, so one Escape leads back there and not
// straight to the lobby.
INSTANTIATE_TEST_SUITE_P(LobbyPanels, BackKeyPanelTest,
                         ::testing::Values(BackCase{"Options",
                                                    {{MASTER_UI_PANEL::MAIN_LOBBY, "OptionButton"}},
                                                    MASTER_UI_PANEL::OPTION,
                                                    MASTER_UI_PANEL::MAIN_LOBBY},
                                           BackCase{"Skins",
                                                    {{MASTER_UI_PANEL::MAIN_LOBBY, "SkinButton"}},
                                                    MASTER_UI_PANEL::SKIN,
                                                    MASTER_UI_PANEL::MAIN_LOBBY},
                                           BackCase{"Language",
                                                    {{MASTER_UI_PANEL::MAIN_LOBBY, "OptionButton"},
                                                     {MASTER_UI_PANEL::OPTION, "LanguageButton"}},
                                                    MASTER_UI_PANEL::LOCAL,
                                                    MASTER_UI_PANEL::OPTION},
                                           BackCase{"Credits",
                                                    {{MASTER_UI_PANEL::MAIN_LOBBY, "OptionButton"},
                                                     {MASTER_UI_PANEL::OPTION, "CreditButton"}},
                                                    MASTER_UI_PANEL::CREDIT,
                                                    MASTER_UI_PANEL::OPTION}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKeyTest, EscapeTwiceFromTheCreditsReachesTheLobby) {
    TapAndSettle(MASTER_UI_PANEL::MAIN_LOBBY, "OptionButton");
    TapAndSettle(MASTER_UI_PANEL::OPTION, "CreditButton");
    // Each call waits for the panel to settle, so the second key is not swallowed by the options
    // fading in. The path is credits, options, lobby.
    Escape();
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
}

// A panel whose buttons are choices keeps them: Escape neither pays, declines nor leaves.
TEST_F(BackKeyTest, PanelsWithoutACloseButtonIgnoreEscape) {
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    EXPECT_TRUE(master->InLobby());
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::CLEAR);
    const int coins = Game().CurrentCoin();
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::CLEAR);
    // The stage's kind decides which of the two groups is on show, so either one will do.
    EXPECT_TRUE(ui->m_stageClear_claim->GetGameObject().ActiveSelf() ||
                ui->m_stageClear_sunsetUI->GetGameObject().ActiveSelf())
        << "the claim is still offered";
    EXPECT_EQ(Game().CurrentCoin(), coins);
    // Opens the panel directly, since only its answer to the key matters here and not the death
    // that leads to it.
    ui->ChangePanel(MASTER_UI_PANEL::GAMEOVER);
    Step(kSettleSeconds);
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
}

TEST_F(BackKeyTest, EscapeWaitsForTheShowEffectAndLeavesADialogAlone) {
    // Tap is used without the settling wait, so that the next key arrives while the panel is still
    // fading in.
    Tap(MASTER_UI_PANEL::MAIN_LOBBY, "OptionButton");
    TapKey(Key::Escape);  // the options are still fading in
    Step(kSettleSeconds);
    // Checked after the fade has ended: the early key is dropped, not kept and acted on later.
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::OPTION);
    ServicesKit::Get().dialogs.ShowAlert({"", "A word from the services", "OK"});
    Step(0.1f);
    ASSERT_TRUE(engine.FindObjectOfType<NativeDialogPanel>()->IsAlertShown());
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::OPTION) << "the panel under a dialog closed";
}

class BackKeyVideoTest : public BackKeyTest {
  protected:
    // The video never becomes ready, so the request stays pending until its load timeout and
    // leaves time to press the key.
    AdsMode Mode() const override { return AdsMode::NeverReady; }
};

TEST_F(BackKeyVideoTest, EscapeDoesNothingWhileAVideoIsAwaited) {
    TapAndSettle(MASTER_UI_PANEL::MAIN_LOBBY, "OptionButton");
    // ShowVideo returns true because the request is accepted, although no video is ready yet; the
    // empty callback takes the result.
    ASSERT_TRUE(Ostrel::ExternalFunctions::Instance()->ShowVideo([](RewardAdResult) {}));
    Step(0.1f);
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::OPTION);
    // Runs out the whole load timeout, after which an alert is on screen.
    Step(Ostrel::ExternalFunctions::kLoadTimeoutSeconds);
    // The alert has to be dismissed first, because Escape does nothing to the panel beneath a
    // dialog.
    Tap(engine.FindObjectOfType<NativeDialogPanel>()->m_alertButton.button->GetGameObject());
    Escape();
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY) << "the key works again after";
}

}  // namespace
}  // namespace sc::test

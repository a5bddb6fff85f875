#include <string>

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game_fixture.h"
#include "services/kit/services_kit.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_key_focus.h"

namespace sc::test {
namespace {

// The one button on every card: a keyboard or pad player (the pad's face buttons arrive as
// Space) is never stuck where only a click would go on.
class KeyFocusTest : public GameFixture {
  protected:
    UIKeyFocus& Keys() { return *GameObject::Find("Panels")->GetComponent<UIKeyFocus>(); }
    std::string FocusName() {
        Selectable* focused = Keys().Focused();
        return focused ? focused->GetGameObject().Name() : "";
    }
    GameObject& Frame() { return *Keys().m_focusFrame.Get(); }
};

class LessonCardKeyTest : public KeyFocusTest,
                          public ::testing::WithParamInterface<std::tuple<int, Key>> {
  protected:
    void BeforeMasterLoads() override {
        stage = std::get<0>(GetParam());
        KeyFocusTest::BeforeMasterLoads();
    }
};

TEST_P(LessonCardKeyTest, TheKeyPressesTheCardsOk) {
    const Key key = std::get<1>(GetParam());
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    ASSERT_TRUE(StepUntil(
        [&] { return Ingame().m_tutoConfirmBtn->GetGameObject().ActiveInHierarchy(); }, 5.0f));
    Step(0.5f);
    ASSERT_LT(Time::Scale(), 0.01f) << "the card holds the game";
    EXPECT_EQ(FocusName(), "ConfirmButton");
    TapKey(key);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << "the card did not take the key";
    Step(0.1f);
    ASSERT_TRUE(Tutorial().ActiveSelf()) << "the card fades out";
    EXPECT_FALSE(Frame().ActiveInHierarchy()) << "the focus frame stays on the fading OK";
    EXPECT_EQ(FocusName(), "");
    Step(0.5f);
    EXPECT_FALSE(Tutorial().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(CardsAndKeys, LessonCardKeyTest,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(Key::Space, Key::Return)),
                         [](const auto& info) {
                             return "Stage" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Key::Space ? "Space" : "Enter");
                         });

// The arrows walk the lobby's controls with a frame around the one the key would press, and
// the key presses that one, not the start.
TEST_F(KeyFocusTest, TheArrowsWalkTheLobbyAndTheKeyPressesTheFocus) {
    Step(kSettleSeconds);
    EXPECT_EQ(FocusName(), "StartButton");
    EXPECT_FALSE(Frame().ActiveInHierarchy()) << "no frame before a key is used";
    TapKey(Key::Down);
    const std::string below = FocusName();
    EXPECT_NE(below, "StartButton");
    ASSERT_TRUE(Frame().ActiveInHierarchy());
    const glm::vec2 frameAt = RectTransform::Of(Frame()).ScreenRect().Center();
    const glm::vec2 focusAt =
        RectTransform::Of(Keys().Focused()->GetGameObject()).ScreenRect().Center();
    EXPECT_NEAR(frameAt.x, focusAt.x, 2.0f);
    EXPECT_NEAR(frameAt.y, focusAt.y, 2.0f);
    // To the right of the occupy map's control lie the options.
    for (int i = 0; i < 3 && FocusName() != "OptionButton"; ++i) TapKey(Key::Right);
    ASSERT_EQ(FocusName(), "OptionButton");
    TapKey(Key::Space);
    Step(kSettleSeconds);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::OPTION);
    EXPECT_TRUE(master->InLobby()) << "the key started a run instead";
    TapKey(Key::Up);
    EXPECT_FALSE(FocusName().empty()) << "the options take the keys too";
}

// After a lost run: the game-over panel's way back, and the lobby after it, both take the key.
TEST_F(KeyFocusTest, TheGameOverPanelGoesBackOnTheKey) {
    StartPlay();
    master->GameOver();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
    TapKey(Key::Return);
    Step(2.0f * kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    ASSERT_TRUE(master->InLobby());
    TapKey(Key::Space);
    EXPECT_FALSE(master->InLobby()) << "the next run starts on the key";
}

// A modal alert takes the key before the panel under it.
TEST_F(KeyFocusTest, AnAlertsOkTakesTheKeyBeforeThePanelUnderIt) {
    Step(kSettleSeconds);
    ServicesKit::Get().dialogs.ShowAlert({"", "No video is available", "OK"});
    Step(0.5f);
    auto* dialog = engine.FindObjectOfType<NativeDialogPanel>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsAlertShown());
    TapKey(Key::Space);
    Step(0.2f);
    EXPECT_FALSE(dialog->IsShowing()) << "the alert's OK did not take the key";
    EXPECT_TRUE(master->InLobby()) << "the key went through the alert to the start";
}

}  // namespace
}  // namespace sc::test

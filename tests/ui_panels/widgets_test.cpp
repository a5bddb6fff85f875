/*
 * Exercises the smaller panel widgets inside the panels fixture: the option switches, the language
 * list and the banner strip. The switches and the language buttons are found by object name,
 * pressed or called directly, and then compared with the stored preferences, the game's own state
 * and the sprites on show. Switches store in the plain preferences and the language in the secure
 * ones. The strip test instead sets up a rect by hand and checks what the component leaves of it
 * after a frame.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/platform/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "panels_fixture.h"
#include "ui/ui_banner_panel.h"
#include "ui/ui_local_panel.h"
#include "ui/ui_toggle.h"

namespace sc::test {

namespace {

class WidgetsTest : public PanelsFixture<> {
  protected:
    // The current language is static state that outlives a test, so a choice of German is taken
    // back here, before the base fixture is torn down.
    void TearDown() override {
        Localization::SetCurrentLanguage("English");
        PanelsFixture<>::TearDown();
    }
    // Depth-first search by name: a child is compared before its own descendants, and a whole
    // branch is searched before the next sibling. The starting transform itself is not compared,
    // and null means no match.
    Transform* Find(Transform* under, const std::string& name) {
        for (Transform* child : under->Children()) {
            if (child->GetGameObject().Name() == name) return child;
            if (Transform* deeper = Find(child, name)) return deeper;
        }
        return nullptr;
    }
};

TEST_F(WidgetsTest, PressingTheSoundSwitchTwiceStoresOneZeroOne) {
    PanelBuilders::BuildOptionSwitches(PanelTransform(MASTER_UI_PANEL::OPTION));
    Show(MASTER_UI_PANEL::OPTION);
    Transform* sound = Find(PanelTransform(MASTER_UI_PANEL::OPTION), "Sound");
    ASSERT_NE(sound, nullptr);
    auto* toggle = sound->GetGameObject().GetComponent<UIToggle>();
    Image* image = toggle->m_sprite;
    // The default of -1 tells a missing key from a stored 0. The key already holds 1 here, before
    // any press.
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", -1), 1);
    EXPECT_EQ(image->sprite, toggle->m_sprite_on);
    ASSERT_TRUE(sound->GetGameObject().GetComponent<Button>()->Click());
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", -1), 0);
    EXPECT_FALSE(Game().SoundOn());
    EXPECT_EQ(image->sprite, toggle->m_sprite_off);
    ASSERT_TRUE(sound->GetGameObject().GetComponent<Button>()->Click());
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", -1), 1);
    EXPECT_TRUE(Game().SoundOn());
    EXPECT_EQ(image->sprite, toggle->m_sprite_on);
}

TEST_F(WidgetsTest, TheVibrationSwitchStoresUnderItsObjectsName) {
    PanelBuilders::BuildOptionSwitches(PanelTransform(MASTER_UI_PANEL::OPTION));
    Show(MASTER_UI_PANEL::OPTION);
    auto* toggle = Find(PanelTransform(MASTER_UI_PANEL::OPTION), "Vibrate")
                       ->GetGameObject()
                       .GetComponent<UIToggle>();
    toggle->Toggle();
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Vibrate", -1), 0);
    EXPECT_FALSE(Game().VibrateOn());
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Sound", -1), 1);
    // The key is formed from the object's name at the time of the toggle. The switch stands at 0,
    // so this second toggle writes 1 under the new name and leaves the 0 under the old one.
    toggle->GetGameObject().SetName("Rumble");
    toggle->Toggle();
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Rumble", -1), 1);
    EXPECT_EQ(Prefs::Plain().GetInt("Toggle_Vibrate", -1), 0);
}

TEST_F(WidgetsTest, ChoosingGermanStoresItAndMarksOnlyTheGermanButton) {
    UILocalPanel& local = PanelBuilders::BuildLanguageList(PanelTransform(MASTER_UI_PANEL::LOCAL));
    Show(MASTER_UI_PANEL::LOCAL);
    ASSERT_EQ(local.m_trans_langContents->ChildCount(), 11);
    Transform* german = Find(local.m_trans_langContents, "German");
    ASSERT_NE(german, nullptr);
    ASSERT_TRUE(german->GetGameObject().GetComponent<Button>()->Click());
    EXPECT_EQ(Prefs::Secure().GetString("Localization"), "German");
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
    for (Transform* button : local.m_trans_langContents->Children()) {
        const bool bGerman = button == german;
        // Index 1 of the sprite pair is the chosen look and index 0 the plain one; the check child
        // must agree with it on each button.
        EXPECT_EQ(button->GetGameObject().GetComponent<Image>()->sprite,
                  local.m_sprite_buttons[bGerman ? 1 : 0])
            << button->GetGameObject().Name();
        EXPECT_EQ(button->GetChild(UILocalPanel::kCheckChild)->GetGameObject().ActiveSelf(),
                  bGerman)
            << button->GetGameObject().Name();
    }
}

TEST_F(WidgetsTest, AnUnknownLanguageIsLoggedAndNotStored) {
    UILocalPanel& local = PanelBuilders::BuildLanguageList(PanelTransform(MASTER_UI_PANEL::LOCAL));
    Show(MASTER_UI_PANEL::LOCAL);
    local.SetLocal("German");
    // Capturing starts after the valid choice, so the message found below comes from the refused
    // one. The refusal must also leave German stored and marked.
    LogCapture log;
    local.SetLocal("Klingon");
    EXPECT_TRUE(log.Contains("Klingon"));
    EXPECT_EQ(Prefs::Secure().GetString("Localization"), "German");
    EXPECT_TRUE(Find(local.m_trans_langContents, "German")
                    ->GetChild(UILocalPanel::kCheckChild)
                    ->GetGameObject()
                    .ActiveSelf());
}

TEST_F(WidgetsTest, TheBottomStripHasNoHeightAndKeepsItsWidth) {
    Transform* parent = PanelTransform(MASTER_UI_PANEL::MAIN_LOBBY);
    GameObject* strip = GameObject::Create("BannerPanel", parent);
    RectTransform& rect = RectTransform::Of(*strip);
    // Stretched along the parent's bottom edge: the width is the parent's less 24, while the
    // height is the size delta itself, 180.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetOffsetMin({12.0f, 40.0f});
    rect.SetSizeDelta({-24.0f, 180.0f});
    // Read back after both writes, because setting the size can shift the offset that was set
    // before it.
    const float minX = rect.OffsetMin().x;
    const float sizeX = rect.SizeDelta().x;
    strip->AddComponent<UIBannerPanel>();
    engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(rect.OffsetMin().y, 0.0f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, 0.0f);
    EXPECT_FLOAT_EQ(rect.OffsetMin().x, minX);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, sizeX);
}

}  // namespace

}  // namespace sc::test

/*
 * Checks the rule that finds the next night stage and the two hint texts the skin panel builds
 * from it. The fixture takes the panel from the master scene for a given stage and unlocked count,
 * so the tests also cover the scene's own wiring of the text fields. The language is global state,
 * which each test leaves as English.
 */
#include <climits>

#include <gtest/gtest.h>

#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "levels/level_data_mgr.h"
#include "panels_fixture.h"
#include "ui/ui_skin_panel.h"

namespace sc::test {

namespace {

// Up to stage 12 the answer is 12, also for zero and negative stages. Later stages are rounded up
// to a multiple of ten: 13 gives 20, 20 stays 20 and 21 gives 30.
TEST(NextNightStage, IsStageTwelveThenEveryTenthStage) {
    struct Case {
        int stage, night;
    };
    for (const Case& c :
         {Case{1, 12}, Case{11, 12}, Case{12, 12}, Case{13, 20}, Case{19, 20}, Case{20, 20},
          Case{21, 30}, Case{100, 100}, Case{101, 110}, Case{0, 12}, Case{-7, 12}}) {
        EXPECT_EQ(LevelDataMgr::NextNightStage(c.stage), c.night) << "stage " << c.stage;
    }
    // With a 32-bit int, rounding 2147483644 up to a ten would give 2147483650, which does not
    // fit. The result must not wrap to a negative stage.
    EXPECT_GE(LevelDataMgr::NextNightStage(INT_MAX - 3), INT_MAX - 3) << "no overflow";
}

// The skin panel of the real master scene, for a player on stage `Stage` with `Unlocked`
// items.
template <int Stage, int Unlocked>
class SkinHintTest : public PanelsOnStage<Stage, Unlocked> {
  protected:
    using Base = PanelsOnStage<Stage, Unlocked>;
    void SetUp() override {
        Base::SetUp();
        // The template keyword is required because the type of this depends on the template
        // parameters.
        panel = this->PanelObject(MASTER_UI_PANEL::SKIN).template GetComponent<UISkinPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->m_text_winHint, nullptr) << "the scene gives the panel no hint";
        ASSERT_NE(panel->m_text_nextNight, nullptr);
        this->Show(MASTER_UI_PANEL::SKIN);
    }
    void TearDown() override {
        Localization::SetCurrentLanguage("English");
        Base::TearDown();
    }
    UISkinPanel* panel = nullptr;
};

using FreshPlayer = SkinHintTest<1, 2>;
using PastTheTutorial = SkinHintTest<23, 5>;
using EverySkinWon = SkinHintTest<40, SkinManager::kSkinCount>;

TEST_F(FreshPlayer, TheHintSaysHowSkinsAreWonAndNamesStageTwelve) {
    EXPECT_EQ(panel->m_text_winHint->text, Localization::Translate(UISkinPanel::kWinHintKey));
    EXPECT_EQ(panel->m_text_nextNight->text, "Next night stage: 12");
    EXPECT_TRUE(panel->m_text_nextNight->GetGameObject().ActiveInHierarchy());
}

TEST_F(PastTheTutorial, TheNextNightStageFollowsTheStageInEveryLanguage) {
    struct Case {
        const char* language;
        const char* expected;
    };
    for (const Case& c :
         {Case{"English", "Next night stage: 30"}, Case{"German", "Nächstes Nachtlevel: 30"},
          Case{"Russian", "Следующий ночной этап: 30"}, Case{"Japanese", "次の夜のステージ：30"}}) {
        Localization::SetCurrentLanguage(c.language);
        // The texts are written when the panel is filled, so it is filled again after each change
        // of language.
        panel->SetSkinPanel();
        EXPECT_EQ(panel->m_text_nextNight->text, c.expected);
        EXPECT_EQ(panel->m_text_winHint->text, Localization::Translate(UISkinPanel::kWinHintKey));
        // The hint has room for two lines, and a longer translation must still fit.
        EXPECT_LE(panel->m_text_winHint->LineCount(), 2) << c.language;
    }
}

TEST_F(EverySkinWon, ThePanelSaysSoAndNamesNoStage) {
    EXPECT_EQ(panel->m_text_winHint->text, Localization::Translate(UISkinPanel::kAllWonKey));
    EXPECT_FALSE(panel->m_text_nextNight->GetGameObject().ActiveInHierarchy());
}

}  // namespace

}  // namespace sc::test

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_text.h"
#include "engine/platform/sdl/sdl_text_metrics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "occupy_scene_fixture.h"
#include "ui/ui_fit_text.h"

namespace sc::test {

namespace {

class OccupyLanguages : public OccupySceneFixture,
                        public ::testing::WithParamInterface<std::string> {
  protected:
    // A built castle with its land, coins to spare, its upgrade sheet open in the language of
    // the case.
    void OpenTheFirstCastlesPanel() {
        StoreLevels({3}, {2});
        Prefs::Secure().SetInt(GameMgr::kCoinKey, 123456);
        Restart();
        EnterOccupy();
        Localization::SetCurrentLanguage(GetParam());
        OpenSlot(0);
        Panels().ToReachLevelPanel(false);
        Step(0.5f);
    }
    // Every label shown keeps its words inside its rectangle: none is cut inside a word and
    // none runs out of its box.
    void ExpectEveryShownLabelFits(int least) {
        int checked = 0;
        for (UIFitText* fit : Named("UI").GetComponentsInChildren<UIFitText>(false)) {
            Text& text = *fit->GetGameObject().GetComponent<Text>();
            if (text.text.empty()) continue;
            const glm::vec2 box = RectTransform::Of(text.GetGameObject()).SizeDelta();
            const glm::vec2 need = text.PreferredSize();
            EXPECT_LE(need.x, box.x + 0.5f) << text.GetGameObject().Name() << ": " << text.text;
            EXPECT_LE(need.y, box.y + 0.5f) << text.GetGameObject().Name() << ": " << text.text;
            EXPECT_LE(text.LineCount(),
                      static_cast<int>(std::count(text.text.begin(), text.text.end(), ' ')) + 1)
                << text.GetGameObject().Name() << " breaks inside a word: " << text.text;
            ++checked;
        }
        EXPECT_GT(checked, least);
    }
};

// The map and both panels, in every language.
TEST_P(OccupyLanguages, EveryLabelFitsItsBox) {
    OpenTheFirstCastlesPanel();
    ExpectEveryShownLabelFits(10);
}

// A new player's empty seat: its sheet with the note where the land's button will be.
TEST_P(OccupyLanguages, AnEmptySeatsSheetFitsItsBoxes) {
    EnterOccupy();
    Localization::SetCurrentLanguage(GetParam());
    OpenSlot(0);
    Step(0.5f);
    ASSERT_TRUE(SheetControl("LandSection", "LandLockedNote").ActiveInHierarchy());
    ExpectEveryShownLabelFits(6);
}

// A section's income, and the box it may fill in any language, end before the section's button.
TEST_P(OccupyLanguages, TheIncomeStaysClearOfTheUpgradeButton) {
    StoreLevels({3}, {2});
    Restart();
    EnterOccupy();
    Localization::SetCurrentLanguage(GetParam());
    OpenSlot(0);
    Step(0.5f);
    for (const char* section : {"CastleSection", "LandSection"}) {
        Transform& row = Named(section).GetTransform();
        Text& income = *row.Find("Income")->GetGameObject().GetComponent<Text>();
        const UiRect box = RectTransform::Of(income.GetGameObject()).GetWorldRect();
        const float textRight = box.Center().x + income.PreferredSize().x * 0.5f;
        const UiRect button =
            RectTransform::Of(row.Find("UpgradeButton")->GetGameObject()).GetWorldRect();
        EXPECT_LT(box.max.x, button.min.x) << section << ": the income's box runs under the button";
        EXPECT_LT(textRight, button.min.x) << section << ": " << income.text;
    }
}

// Measured with the fonts the window draws with, the map's buttons (the way back and its close
// face, the upgrades of a built castle and its land, the reach-level offer) keep four fifths of
// their labels' size.
TEST_P(OccupyLanguages, EveryButtonLabelKeepsFourFifthsOfItsSize) {
    auto fonts = std::make_shared<SdlText>();
    if (!fonts->Ok()) GTEST_SKIP() << "no fonts here";
    TextMetrics::SetCurrent(std::make_shared<SdlTextMetrics>(fonts));
    OpenTheFirstCastlesPanel();
    int labels = 0;
    for (UIFitText* fit : Named("UI").GetComponentsInChildren<UIFitText>(true)) {
        Text& text = *fit->GetGameObject().GetComponent<Text>();
        // A button's label, or the label of the face a button wears at times (Back as Close).
        const Transform* parent = text.GetTransform().Parent();
        const Transform* above = parent->Parent();
        if (text.localizationKey.empty() ||
            !(parent->GetGameObject().GetComponent<Button>() ||
              (above && above->GetGameObject().GetComponent<Button>())))
            continue;
        text.text = Localization::Translate(text.localizationKey);
        fit->Refit();
        EXPECT_GE(text.FittedFontSize(), fit->m_fMaxSize * 0.8f)
            << parent->GetGameObject().Name() << " \"" << text.text << "\" at "
            << text.FittedFontSize() << " of " << fit->m_fMaxSize;
        ++labels;
    }
    TextMetrics::SetCurrent(nullptr);
    EXPECT_GE(labels, 3) << "the map's buttons were not found";
}

INSTANTIATE_TEST_SUITE_P(All, OccupyLanguages, ::testing::ValuesIn(Localization::Languages()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace

}  // namespace sc::test

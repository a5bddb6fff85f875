/*
 * Checks the master scene's panels as a player sees them: one at a time, fully faded in, ready for
 * touch, with translated texts and, for skins and credits, a backdrop that keeps the contents
 * readable. Tests open a panel through the fixture or by its buttons, wait for it to settle, and
 * inspect its visible texts, canvas group or rectangles. The language is shared through
 * Localization, and changing it rewrites the texts of the panels in place, so the order of
 * language switches and text reads matters.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/master_scene_fixture.h"
#include "ui/ui_ingame_panel.h"

namespace sc::test {

namespace {

// The panels to open from the lobby. MAIN_LOBBY is left out because each case ends by returning to
// it.
constexpr MASTER_UI_PANEL kPanels[] = {MASTER_UI_PANEL::IN_GAME,  MASTER_UI_PANEL::REVIVE,
                                       MASTER_UI_PANEL::CLEAR,    MASTER_UI_PANEL::GAMEOVER,
                                       MASTER_UI_PANEL::OPTION,   MASTER_UI_PANEL::SKIN,
                                       MASTER_UI_PANEL::ROULETTE, MASTER_UI_PANEL::LOCAL,
                                       MASTER_UI_PANEL::CREDIT,   MASTER_UI_PANEL::REVIVE_AWAIT};

std::string PanelName(const ::testing::TestParamInfo<MASTER_UI_PANEL>& info) {
    return std::string(ToString(info.param));
}

class MasterPanelOpens : public MasterSceneFixture,
                         public ::testing::WithParamInterface<MASTER_UI_PANEL> {};

TEST_P(MasterPanelOpens, FromTheLobbyAndBackAloneAndReadyToTouch) {
    const MASTER_UI_PANEL panel = GetParam();
    Open(panel);
    EXPECT_EQ(ui->CurrentPanel(), panel);
    // Walks the values from 0 up to END, the lobby included, so a previous panel left showing is
    // caught too. This relies on END following the real panels without gaps.
    for (int i = 0; i < static_cast<int>(MASTER_UI_PANEL::END); ++i) {
        const auto other = static_cast<MASTER_UI_PANEL>(i);
        EXPECT_EQ(Shown(other), other == panel) << ToString(other);
    }
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    // A panel can be fully opaque and still take no touches, so this is checked apart from the
    // alpha.
    EXPECT_TRUE(PanelObject(panel).GetComponent<CanvasGroup>()->interactable);
    EXPECT_FALSE(VisibleTexts(panel).empty()) << "the panel says nothing";

    Open(MASTER_UI_PANEL::MAIN_LOBBY);
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Shown(MASTER_UI_PANEL::MAIN_LOBBY));
    EXPECT_FLOAT_EQ(Alpha(MASTER_UI_PANEL::MAIN_LOBBY), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Every, MasterPanelOpens, ::testing::ValuesIn(kPanels), PanelName);

class MasterPanelTexts
    : public MasterSceneFixture,
      public ::testing::WithParamInterface<std::tuple<const char*, MASTER_UI_PANEL>> {};

// A language name is a key of the table too, and the language list shows it as it is.
bool IsRawKey(const std::string& text) {
    // A shown "UIGameName" is in the table and is no language, so it counts as a raw key. "German"
    // is in the table as well but names a language, so it passes.
    return Localization::HasKey(text) && !Localization::IsLanguage(text);
}

TEST_P(MasterPanelTexts, AreTranslationsNeverKeysOrBlanks) {
    const auto [language, panel] = GetParam();
    ASSERT_TRUE(Localization::SetCurrentLanguage(language));
    Open(panel);
    // Waits half a second past the hint's delay, so that a text appearing late is among those
    // collected below.
    if (panel == MASTER_UI_PANEL::IN_GAME) Step(UIIngamePanel::kHandHintDelaySeconds + 0.5f);
    const std::vector<Text*> texts = VisibleTexts(panel);
    ASSERT_FALSE(texts.empty());
    for (Text* text : texts) {
        const std::string& name = text->GetGameObject().Name();
        // The roulette's skin prize shows the item's picture instead of an amount.
        if (name == "Amount" && text->text.empty()) continue;
        EXPECT_FALSE(text->text.empty()) << name << " is blank";
        EXPECT_FALSE(IsRawKey(text->text)) << name << " shows the key " << text->text;
        // Texts without a key have no table entry to compare with, so only the checks for blanks
        // and raw keys apply to them.
        if (text->localizationKey.empty()) continue;
        EXPECT_EQ(text->text, Localization::Translate(text->localizationKey)) << name;
        // A missing translation that falls back to English would still equal what Translate
        // returns, so the check above cannot notice it. Korean is therefore compared with the
        // English wording too. The game's name is exempt and may read the same in both.
        if (std::string(language) == "Korean" && text->localizationKey != "UIGameName") {
            ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
            const std::string english = Localization::Translate(text->localizationKey);
            // The language must be restored before the text is read, because the switch to English
            // has rewritten the label on screen as well. Without this line the label would be
            // compared with its own English wording.
            ASSERT_TRUE(Localization::SetCurrentLanguage(language));
            EXPECT_NE(text->text, english) << name << " fell back to English";
        }
    }
}

// Joins language and panel with an underscore, which keeps the names unique across the
// combinations.
std::string TextCaseName(
    const ::testing::TestParamInfo<std::tuple<const char*, MASTER_UI_PANEL>>& info) {
    return std::string(std::get<0>(info.param)) + "_" +
           std::string(ToString(std::get<1>(info.param)));
}

// Combine pairs each language with each panel: 3 languages times 11 panels gives 33 cases.
INSTANTIATE_TEST_SUITE_P(
    EveryLanguageAndPanel, MasterPanelTexts,
    ::testing::Combine(::testing::Values("English", "German", "Korean"),
                       ::testing::Values(MASTER_UI_PANEL::MAIN_LOBBY, MASTER_UI_PANEL::IN_GAME,
                                         MASTER_UI_PANEL::REVIVE, MASTER_UI_PANEL::CLEAR,
                                         MASTER_UI_PANEL::GAMEOVER, MASTER_UI_PANEL::OPTION,
                                         MASTER_UI_PANEL::SKIN, MASTER_UI_PANEL::ROULETTE,
                                         MASTER_UI_PANEL::LOCAL, MASTER_UI_PANEL::CREDIT,
                                         MASTER_UI_PANEL::REVIVE_AWAIT)),
    TextCaseName);

using MasterLanguageChange = MasterSceneFixture;

TEST_F(MasterLanguageChange, RetranslatesShownAndHiddenPanels) {
    // Both references are taken before the switch and no frame is stepped after it, so the
    // existing labels must be rewritten by the time SetCurrentLanguage returns. The lobby is on
    // show here, while the credits panel has not been opened.
    Text& start =
        *Named(PanelObject(MASTER_UI_PANEL::MAIN_LOBBY), "StartButtonLabel").GetComponent<Text>();
    Text& credits = *Named(PanelObject(MASTER_UI_PANEL::CREDIT), "Team").GetComponent<Text>();
    EXPECT_EQ(start.text, "Tap to start");
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(start.text, "Tippen zum Starten");
    EXPECT_EQ(credits.text, "Gemacht vom Shieldclimb-Team");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
    EXPECT_EQ(start.text, "탭하여 시작");
}

TEST_F(MasterLanguageChange, ChosenInTheLanguageListReachesTheLobby) {
    Open(MASTER_UI_PANEL::OPTION);
    Press(MASTER_UI_PANEL::OPTION, "LanguageButton");
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::LOCAL);
    Press(MASTER_UI_PANEL::LOCAL, "German");
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
    // The choice has to reach the secure store as well as memory, since the line above would pass
    // without anything being saved.
    EXPECT_EQ(Prefs::Secure().GetString("Localization", ""), "German");
    Press(MASTER_UI_PANEL::LOCAL, "CloseButton");
    Step(kSettleSeconds);
    Press(MASTER_UI_PANEL::OPTION, "CloseButton");
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::MAIN_LOBBY);
    for (Text* text : VisibleTexts(MASTER_UI_PANEL::MAIN_LOBBY)) {
        if (text->localizationKey.empty()) continue;
        EXPECT_EQ(text->text, Localization::Translate(text->localizationKey));
    }
    // A literal German word pins the result. The loop above compares with Translate, which would
    // agree with the labels in whatever language happened to be current.
    EXPECT_EQ(Named(PanelObject(MASTER_UI_PANEL::MAIN_LOBBY), "OptionButtonLabel")
                  .GetComponent<Text>()
                  ->text,
              "Optionen");
}

// The lobby knight stands behind the skin and credits panels: what they show sits on a shade
// and an opaque-looking card, as the options and pause panels do.
struct BackdropCase {
    // The names are looked up below the panel, and each named object must lie wholly on its card.
    MASTER_UI_PANEL panel;
    std::vector<const char*> onTheCard;
};

class MasterPanelBackdrop : public MasterSceneFixture,
                            public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(MasterPanelBackdrop, ShadesTheSceneAndCardsItsContents) {
    const BackdropCase& c = GetParam();
    Open(c.panel);
    GameObject& panel = PanelObject(c.panel);
    Image* shade = Named(panel, "Shade").GetComponent<Image>();
    ASSERT_NE(shade, nullptr);
    // The w component is the colour's alpha: the shade must cover more than half of the scene
    // behind it, and the card must be nearly opaque.
    EXPECT_GT(shade->color.w, 0.5f);
    Image* card = Named(panel, "Card").GetComponent<Image>();
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->color.w, 0.9f);
    // Siblings are drawn in order, later ones over earlier ones, so the card needs a lower index
    // than the title.
    EXPECT_LT(card->GetTransform().SiblingIndex(),
              Named(panel, "Title").GetTransform().SiblingIndex())
        << "the card is drawn under the contents";
    const UiRect cardRect = RectTransform::Of(card->GetGameObject()).GetWorldRect();
    for (const char* name : c.onTheCard) {
        const UiRect rect = RectTransform::Of(Named(panel, name)).GetWorldRect();
        // The rectangles are aligned with the axes, so if two opposite corners lie on the card,
        // the whole object does.
        EXPECT_TRUE(cardRect.Contains(rect.min) && cardRect.Contains(rect.max)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(SkinsAndCredits, MasterPanelBackdrop,
                         ::testing::Values(BackdropCase{MASTER_UI_PANEL::SKIN,
                                                        {"Outfits", "Shields"}},
                                           BackdropCase{MASTER_UI_PANEL::CREDIT,
                                                        {"GameName", "Team", "Roles", "Thanks"}}),
                         [](const auto& info) { return std::string(ToString(info.param.panel)); });

}  // namespace

}  // namespace sc::test

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/platform/localization.h"
#include "engine/platform/sdl/sdl_text.h"
#include "engine/platform/sdl/sdl_text_metrics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"
#include "tests/support/language_param.h"
#include "tests/support/master_fixture.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_ingame_panel.h"
#include "ui/ui_video_wait.h"

namespace sc::test {
namespace {

// Every text of the master scene's UI (every panel, shown or not), measured with the fonts the
// window draws with, in one language.
class PanelTextFitTest : public MasterFixture, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        fonts = std::make_shared<SdlText>();
        if (!fonts->Ok()) GTEST_SKIP() << "no fonts here";
        TextMetrics::SetCurrent(std::make_shared<SdlTextMetrics>(fonts));
        MasterFixture::SetUp();
        ASSERT_TRUE(Localization::SetCurrentLanguage(GetParam()) || GetParam() == "English");
        Step(kFrame);
    }
    void TearDown() override {
        Localization::SetCurrentLanguage("English");
        TextMetrics::SetCurrent(nullptr);
        MasterFixture::TearDown();
    }

    // Texts that show a translated key, and the key's text as the player would see it.
    std::vector<Text*> KeyedTexts() {
        std::vector<Text*> texts;
        for (Text* text : GameObject::Find("UI")->GetComponentsInChildren<Text>(true))
            if (!text->localizationKey.empty()) texts.push_back(text);
        return texts;
    }
    static std::string Describe(const Text& text) {
        std::string path = text.GetGameObject().Name();
        for (Transform* t = text.GetTransform().Parent(); t; t = t->Parent())
            path = t->GetGameObject().Name() + "/" + path;
        return path + " \"" + text.text + "\" at " + std::to_string(text.FittedFontSize());
    }

    std::shared_ptr<SdlText> fonts;
};

TEST_P(PanelTextFitTest, EveryTextFitsItsBoxWithoutABrokenWord) {
    const std::vector<Text*> texts = KeyedTexts();
    ASSERT_GT(texts.size(), 30u) << "the panels' texts were not found";
    for (Text* text : texts) {
        text->text = Localization::Translate(text->localizationKey);
        EXPECT_TRUE(text->FitsAt(text->FittedFontSize())) << Describe(*text);
    }
}

// Wide characters (three bytes and more in UTF-8) may break anywhere; other scripts only at spaces.
bool HasWideCharacters(const std::string& utf8) {
    for (unsigned char c : utf8)
        if (c >= 0xE0) return true;
    return false;
}

// Where the renderer ends each line of the text at the size it chose: every break must fall
// on a space or a newline of the text, never between two letters of one word.
std::vector<std::string> BrokenWords(const Text& text) {
    std::vector<std::string> broken;
    if (text.horizontalOverflow != Text::HorizontalOverflow::Wrap || HasWideCharacters(text.text))
        return broken;
    const float width = text.GetRectTransform()->Size().x;
    const auto lines = TextLayout::Break(text.text, text.FittedFontSize(), text.bold, width, true,
                                         TextMetrics::Current());
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        while (at < text.text.size() && (text.text[at] == ' ' || text.text[at] == '\n')) ++at;
        std::string line = lines[i].text;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        at = text.text.find(line, at);
        if (at == std::string::npos) break;
        at += line.size();
        const bool last = i + 1 == lines.size();
        if (!last && at < text.text.size() && text.text[at] != ' ' && text.text[at] != '\n')
            broken.push_back(line);
    }
    return broken;
}

TEST_P(PanelTextFitTest, TheRendererBreaksNoWordBetweenLetters) {
    for (Text* text : KeyedTexts()) {
        text->text = Localization::Translate(text->localizationKey);
        for (const std::string& piece : BrokenWords(*text))
            ADD_FAILURE() << Describe(*text) << " breaks after \"" << piece << "\"";
    }
}

// The revive offer's decline is a one-line link wherever one line has room.
TEST_P(PanelTextFitTest, TheDeclineLinkStaysOnOneLine) {
    int links = 0;
    for (Text* text : KeyedTexts())
        if (text->localizationKey == "UINoThanks") {
            text->text = Localization::Translate(text->localizationKey);
            EXPECT_EQ(text->LineCount(), 1) << Describe(*text);
            EXPECT_GE(text->FittedFontSize(), 48.0f) << Describe(*text) << " is too small";
            ++links;
        }
    EXPECT_GT(links, 0) << "no decline link was found";
}

// Every button's words read at four fifths of their design size or more and keep clear of the
// button's rounded ends (a fifth of its height on each side) and of its top and bottom edges (a
// tenth): a long word gets a wider button or a second line, never a label shrunk small or run
// from edge to edge.
TEST_P(PanelTextFitTest, EveryButtonLabelKeepsFourFifthsOfItsSizeClearOfTheEdges) {
    int labels = 0;
    for (Text* text : KeyedTexts()) {
        const Transform* parent = text->GetTransform().Parent();
        if (!parent || !parent->GetGameObject().GetComponent<Button>()) continue;
        text->text = Localization::Translate(text->localizationKey);
        const glm::vec2 button = RectTransform::Of(parent->GetGameObject()).Size();
        EXPECT_GE(text->FittedFontSize(), text->fontSize * 0.8f)
            << Describe(*text) << " of " << text->fontSize;
        EXPECT_LE(text->PreferredSize().x, button.x - 0.4f * button.y + 0.5f)
            << Describe(*text) << " runs to the edges of a button " << button.x << " wide";
        EXPECT_LE(text->PreferredSize().y, 0.8f * button.y + 0.5f)
            << Describe(*text) << " runs to the top and bottom of a button " << button.y << " high";
        ++labels;
    }
    EXPECT_GT(labels, 20) << "the buttons' labels were not found";
}

// Each language's own name, on its button in the language list, keeps a gap as wide as the mark
// of the chosen one before it, and keeps inside the button's rounded ends.
TEST_P(PanelTextFitTest, ALanguageNameKeepsClearOfTheChosenMark) {
    const std::vector<std::string> languages = Localization::Languages();
    Transform* list = GameObject::Find("UI")->GetTransform().Find("Panels/Local/Languages");
    ASSERT_NE(list, nullptr);
    for (const std::string& language : languages) {
        Transform* button = list->Find(language);
        ASSERT_NE(button, nullptr) << language;
        Text& name = *button->Find("Name")->GetGameObject().GetComponent<Text>();
        const UiRect box = RectTransform::Of(name.GetGameObject()).GetWorldRect();
        const float halfWidth = name.PreferredSize().x * 0.5f;
        const UiRect mark =
            RectTransform::Of(button->Find("Check")->GetGameObject()).GetWorldRect();
        const UiRect edge = RectTransform::Of(button->GetGameObject()).GetWorldRect();
        EXPECT_LE(box.Center().x + halfWidth, mark.min.x - mark.Size().x) << Describe(name);
        EXPECT_GE(box.Center().x - halfWidth, edge.min.x + 24.0f) << Describe(name);
    }
}

// The tutorial captions change their key while playing: both gestures must fit both places.
TEST_P(PanelTextFitTest, BothGestureCaptionsFitTheCardAndTheHandHint) {
    std::vector<Text*> captions;
    for (Text* text : GameObject::Find("UI")->GetComponentsInChildren<Text>(true))
        if (text->localizationKey == UIIngamePanel::kHoldKey ||
            text->localizationKey == UIIngamePanel::kReleaseKey)
            captions.push_back(text);
    ASSERT_GE(captions.size(), 3u) << "card, hand hint and the arrow lesson";
    for (Text* text : captions)
        for (const char* key : {UIIngamePanel::kHoldKey, UIIngamePanel::kReleaseKey}) {
            text->text = Localization::Translate(key);
            EXPECT_TRUE(text->FitsAt(text->FittedFontSize())) << Describe(*text);
            EXPECT_GE(text->FittedFontSize(), 30.0f) << Describe(*text) << " is too small to read";
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelTextFitTest,
                         ::testing::ValuesIn(Localization::Languages()), LanguageTestName);

// The services' own words: the wait card's two captions and the alerts a video that pays
// nothing raises, each in the box that shows it.
TEST_P(PanelTextFitTest, TheVideoWaitAndItsAlertsFit) {
    UIVideoWait* wait = engine.FindObjectOfType<UIVideoWait>();
    NativeDialogPanel* dialogs = engine.FindObjectOfType<NativeDialogPanel>();
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(dialogs, nullptr);
    struct Case {
        Text* text;
        const char* key;
    };
    for (const Case& c : {Case{wait->m_label.Get(), UIVideoWait::kLoadingKey},
                          Case{wait->m_label.Get(), UIVideoWait::kPlayingKey},
                          Case{dialogs->m_alertMessage.Get(), "UIVideoSkipped"},
                          Case{dialogs->m_alertMessage.Get(), "UINoVideo"}}) {
        c.text->text = Localization::Translate(c.key);
        EXPECT_TRUE(c.text->FitsAt(c.text->FittedFontSize())) << Describe(*c.text);
        EXPECT_GE(c.text->FittedFontSize(), 30.0f) << Describe(*c.text) << " is too small";
        for (const std::string& piece : BrokenWords(*c.text))
            ADD_FAILURE() << Describe(*c.text) << " breaks after \"" << piece << "\"";
    }
}

}  // namespace
}  // namespace sc::test

/*
 * Feeds taps, text and keys to the input field, dropdown, toggle and button, and checks the value,
 * the look and the events that come out. The two control fixtures place their control at known
 * canvas coordinates and record its events in members, so a test can count them as well as read
 * them. Taps go through the shared UI fixture, while typed text and keys are handed to the field
 * directly. The field takes text after it has been focused by a tap or by ActivateInputField.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/ui_toolkit/ui_fixture.h"

namespace sc {
namespace {

// Holds one field in the lower-left 400x100 of the canvas, with a child Text that shows its
// content. Ended edits are kept with their text; value changes are merely counted.
class InputFieldTest : public UiFixture {
  protected:
    InputFieldTest() {
        GameObject* o = MakeRect("TowerHeightInput", canvasObject, {0, 0}, {400, 100});
        o->AddComponent<Image>();
        field = &o->AddComponent<InputField>();
        field->textComponent = &MakeRect("Text", o, {0, 0}, {400, 100})->AddComponent<Text>();
        field->onEndEdit.Subscribe([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.Subscribe([this](const std::string&) { ++changes; });
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
    int changes = 0;
};

TEST_F(InputFieldTest, ClickFocusesThenTextAndBackspaceEdit) {
    field->OnTextInput("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Tap({100, 50});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(InputField::Focused(), field);
    field->OnTextInput("ab");
    field->OnTextInput("c");
    field->Backspace();
    EXPECT_EQ(field->GetText(), "ab");
    EXPECT_EQ(field->textComponent->text, "ab");
    // Home moves the caret to the front, which is why the x lands before "ab".
    field->OnKey(InputField::Key::Home);
    field->OnTextInput("x");
    EXPECT_EQ(field->GetText(), "xab");
    // Two inputs, the backspace and the x make four; the input without focus and the Home key add
    // none.
    EXPECT_EQ(changes, 4);
}

TEST_F(InputFieldTest, EnterEndsTheEditOnce) {
    Tap({100, 50});
    field->OnTextInput("12");
    field->Submit();
    // The first Submit took the focus away, so this one finds no edit to end and fires nothing.
    field->Submit();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "12");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEditAndEscapeRestores) {
    Tap({100, 50});
    field->OnTextInput("Stage_1");
    // This point lies outside the field, whose top right corner is (400, 100). Losing the focus
    // this way delivers the text just as Submit does.
    Tap({900, 1500});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Stage_1");

    Tap({100, 50});
    field->OnTextInput("99");
    // Escape drops what was typed since the last focus, but it still ends the edit: the event
    // fires a second time, now with the restored text.
    field->OnKey(InputField::Key::Escape);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1], "Stage_1");
}

// One typed text and what the field keeps of it. A limit of 0 means no limit: the integer case
// keeps four characters with it.
struct FilterCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* kept;
    bool cut = false;  // characters were dropped for the limit
};

class InputFilter : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilter, KeepsOnlyWhatTheFieldAllows) {
    const FilterCase& c = GetParam();
    // Type and limit are set before any text arrives, because the filter works on the text as it
    // comes in.
    field->contentType = c.type;
    field->characterLimit = c.limit;
    int cuts = 0;
    field->onCharacterLimitReached.Subscribe([&cuts] { ++cuts; });
    field->ActivateInputField();
    field->OnTextInput(c.typed);
    EXPECT_EQ(field->GetText(), c.kept);
    EXPECT_EQ(cuts, c.cut ? 1 : 0) << "the cut is told once per input, and only the limit's";
    // The field already holds the kept text, yet setting the full one is filtered afresh and
    // reports its cut again, hence 2.
    field->SetText(c.typed);
    EXPECT_EQ(cuts, c.cut ? 2 : 0) << "a text set from outside is cut the same way";
}

// A limit counts code points, not bytes: with a limit of 2, "h\xc3\xa9" stays whole at three
// bytes. Number fields keep a minus at the front and the first dot, so "0.5.7x" becomes "0.57". A
// byte that is not valid UTF-8 turns into the replacement character instead of vanishing.
INSTANTIATE_TEST_SUITE_P(
    Types, InputFilter,
    ::testing::Values(
        FilterCase{"limit", InputField::ContentType::Standard, 3, "abcdef", "abc", true},
        FilterCase{"limit_counts_code_points", InputField::ContentType::Standard, 2, "h\xc3\xa9llo",
                   "h\xc3\xa9", true},
        FilterCase{"within_the_limit", InputField::ContentType::Standard, 3, "abc", "abc"},
        FilterCase{"integer", InputField::ContentType::IntegerNumber, 0, "-1a2-3", "-123"},
        FilterCase{"decimal", InputField::ContentType::DecimalNumber, 0, "0.5.7x", "0.57"},
        FilterCase{"alphanumeric", InputField::ContentType::Alphanumeric, 0, "a b_c9", "abc9"},
        FilterCase{"control_characters", InputField::ContentType::Standard, 0, "a\nb\tc", "abc"},
        FilterCase{"malformed_utf8", InputField::ContentType::Standard, 0, "a\xff",
                   "a\xef\xbf\xbd"}),
    [](const auto& info) { return std::string(info.param.name); });

// The control spans (100, 1000) to (500, 1080) and starts with three options, the first one
// chosen. The listener is added after the options, so the record holds what the tests themselves
// cause.
class DropdownTest : public UiFixture {
  protected:
    DropdownTest() {
        GameObject* o = MakeRect("EnemyCategoryDropdown", canvasObject, {100, 1000}, {400, 80});
        o->AddComponent<Image>();
        dropdown = &o->AddComponent<Dropdown>();
        dropdown->captionText = &MakeRect("Label", o, {0, 0}, {400, 80})->AddComponent<Text>();
        dropdown->AddOptions({"ARCHER", "BULKY", "CANNON"});
        dropdown->onValueChanged.Subscribe([this](int v) { values.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    std::vector<int> values;
};

TEST_F(DropdownTest, ValueIsClampedAndShownInTheCaption) {
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->captionText->text, "ARCHER");
    dropdown->SetValue(2);
    dropdown->SetValue(7);  // clamps to 2: no change, no event
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "CANNON");
    EXPECT_EQ(values, std::vector<int>{2});
    // With no options left there is no valid index, so the value becomes -1 and the caption goes
    // blank.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), -1);
    EXPECT_EQ(dropdown->captionText->text, "");
}

TEST_F(DropdownTest, TappingAnOptionPicksItAndClosesTheList) {
    Tap({300, 1040});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Options hang below the control, 80 units each: BULKY is the second.
    Tap({300, 1000 - 80 - 40});
    // ARCHER covers y 920 to 1000 and BULKY 840 to 920, so the tap at 880 hit the middle of BULKY.
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(values, std::vector<int>{1});
    EXPECT_FALSE(dropdown->IsExpanded());
    engine.Tick(0.016f);

    Tap({300, 1040});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({900, 1800});  // outside: closes without a change
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* o = MakeRect("Vibrate", canvasObject, {0, 0}, {100, 100});
    o->AddComponent<Image>();
    auto& toggle = o->AddComponent<Toggle>();
    GameObject* mark = MakeRect("Check", o, {0, 0}, {50, 50});
    toggle.graphic = mark;
    std::vector<bool> seen;
    toggle.onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    // Sets the start state silently, so the list below records just the tap's flip; the mark has
    // to follow in both cases.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->ActiveSelf());
    Tap({50, 50});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark->ActiveSelf());
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(UiFixture, PressedButtonLooksPressedUntilReleased) {
    int clicks = 0;
    Button& tint = MakeButton("Tint", canvasObject, {0, 0}, {100, 100}, &clicks);
    Button& scale = MakeButton("Scale", canvasObject, {200, 0}, {100, 100}, &clicks);
    scale.transition = Selectable::Transition::Scale;

    // The two flags are press and release. They are sent in separate calls so that the look in
    // between can be read.
    Events().ProcessPointer({50, 50}, true, false);
    EXPECT_EQ(tint.GetGameObject().GetComponent<Image>()->Tint(), tint.pressedColor);
    Events().ProcessPointer({50, 50}, false, true);
    EXPECT_EQ(tint.GetGameObject().GetComponent<Image>()->Tint(), tint.normalColor);

    Events().ProcessPointer({250, 50}, true, false);
    // The Scale transition shows the press through the transform, so releasing must bring the
    // scale back to exactly 1.
    EXPECT_FLOAT_EQ(scale.GetTransform().LocalScale().x, scale.pressedScale);
    Events().ProcessPointer({250, 50}, false, true);
    EXPECT_FLOAT_EQ(scale.GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace sc

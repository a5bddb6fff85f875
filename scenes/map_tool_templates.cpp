/*
 * Builds the level editor's input fields and dropdowns, and the templates for its three kinds of
 * list entry. MakeInput and MakeDropdown assemble a control at once, whereas the template
 * functions return an ObjectTemplate whose function makes one entry under the parent it is given,
 * which must not be null. Each entry's own component is added before the handlers that call it.
 * The handlers reach it through a Handle checked at each event, so an event that arrives after the
 * component is gone does nothing.
 */
#include "scenes/map_tool_templates.h"

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "editor/map_tool_enemy_content.h"
#include "editor/map_tool_fire_pattern.h"
#include "editor/map_tool_level_file.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ui_templates.h"

namespace sc::MapToolTemplates {

namespace {

constexpr glm::vec4 kFieldColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kFieldText{0.08f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 kPlaceholderText{0.45f, 0.45f, 0.5f, 1.0f};
constexpr glm::vec4 kEntryColor{0.92f, 0.90f, 0.84f, 1.0f};
constexpr glm::vec4 kSmallButton{0.96f, 0.72f, 0.20f, 1.0f};
constexpr glm::vec4 kDeleteButton{0.86f, 0.36f, 0.30f, 1.0f};

// Sets the dark colour and regular weight once the text is built. Callers that want another look
// change the result, as MakeInput does for its placeholder's colour and EnemyContent for its bold
// label.
Text& DarkLabel(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                const std::string& key, float fontSize, const std::string& text = {}) {
    Text& label = UiTemplates::Label(parent, name, position, size, key, fontSize, text);
    label.color = kFieldText;
    label.bold = false;
    return label;
}

// A list entry hangs from its list's top-left corner, so the list may grow under it.
GameObject* ListEntry(Transform& list, const std::string& name, glm::vec2 size) {
    // The zero offset is only a starting value and the pivot stays as Box sets it, so whatever
    // lays out the list must allow for that pivot when it places entries from the corner.
    GameObject* entry = UiTemplates::Box(list, name, {0.0f, 0.0f}, size);
    RectTransform::Of(*entry).SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    return entry;
}

}  // namespace

InputField& MakeInput(Transform& parent, const std::string& name, glm::vec2 position,
                      glm::vec2 size, const std::string& placeholderKey) {
    Image& back = UiTemplates::Picture(parent, name, position, size, kFieldColor);
    back.shape = Image::Shape::RoundedRect;
    back.cornerRadius = 14.0f;
    GameObject& field = back.GetGameObject();
    // The area is 24 units narrower than the field, 12 on each side, which keeps the text off the
    // rounded ends.
    GameObject* area =
        UiTemplates::Box(field.GetTransform(), "TextArea", {0.0f, 0.0f}, {size.x - 24.0f, size.y});
    // The font scales with the field: a height of 90 gives 40.5, while the 44 of a pattern entry
    // gives 19.8, which PatternContent replaces with 32.
    const float fontSize = size.y * 0.45f;
    Text& typed = DarkLabel(area->GetTransform(), "Text", {0.0f, 0.0f}, {size.x - 24.0f, size.y},
                            "", fontSize);
    // Long input stays on one line and runs on instead of wrapping out of the field.
    typed.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    Text& hint = DarkLabel(area->GetTransform(), "Placeholder", {0.0f, 0.0f},
                           {size.x - 24.0f, size.y}, placeholderKey, fontSize);
    hint.color = kPlaceholderText;
    InputField& input = field.AddComponent<InputField>();
    // The InputField shares the background's object and learns of its parts through these handles,
    // so the parts must be built first.
    input.targetGraphic = Handle<Graphic>(&back);
    input.textComponent = Handle<Text>(&typed);
    input.placeholder = Handle<Graphic>(&hint);
    // A default that callers may tighten: PatternContent lowers it to 8.
    input.characterLimit = 64;
    return input;
}

Dropdown& MakeDropdown(Transform& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size) {
    Image& back = UiTemplates::Picture(parent, name, position, size, kFieldColor);
    back.shape = Image::Shape::RoundedRect;
    back.cornerRadius = 14.0f;
    Text& caption = DarkLabel(back.GetTransform(), "Label", {0.0f, 0.0f}, size, "", size.y * 0.45f);
    Dropdown& dropdown = back.GetGameObject().AddComponent<Dropdown>();
    dropdown.targetGraphic = Handle<Graphic>(&back);
    dropdown.captionText = Handle<Text>(&caption);
    // Rows of the opened list are as tall as the closed box, 90 units for the enemy dropdown.
    dropdown.itemHeight = size.y;
    return dropdown;
}

ObjectTemplate EnemyContent() {
    return ObjectTemplate("MapToolEnemyContent", [](Transform* parent) {
        GameObject* entry = ListEntry(*parent, "EnemyContent", {513.0f, 100.0f});
        Transform& t = entry->GetTransform();
        // The plate leaves 5 units free above and below inside the 100-unit entry, so entries
        // stacked edge to edge show a 10-unit gap. Across it, the label ends at -55, the pattern
        // button spans -45 to 155 and the delete button 160 to 240.
        Image& back = UiTemplates::Picture(t, "Back", {0.0f, 0.0f}, {505.0f, 90.0f}, kEntryColor);
        back.shape = Image::Shape::RoundedRect;
        back.cornerRadius = 16.0f;
        Text& label = DarkLabel(t, "Label", {-150.0f, 0.0f}, {190.0f, 80.0f}, "", 36.0f);
        label.bold = true;
        auto& content = entry->AddComponent<MapToolEnemyContent>();
        // Taken before the buttons are made because both handlers copy it. The strings they pass
        // choose the action, so they must match what SetEnemyContent expects.
        const Handle<MapToolEnemyContent> self(&content);
        UiTemplates::MakeButton(t, "SetPattern", {55.0f, 0.0f}, {200.0f, 74.0f}, "MapToolPattern",
                                kSmallButton, [self] {
                                    if (auto* c = self.Get()) c->SetEnemyContent("setPattern");
                                });
        UiTemplates::MakeButton(t, "Delete", {200.0f, 0.0f}, {80.0f, 74.0f}, "", kDeleteButton,
                                [self] {
                                    if (auto* c = self.Get()) c->SetEnemyContent("delete");
                                });
        // A cross needs no translation.
        if (Transform* del = t.Find("Delete"))
            if (Text* cross = del->GetGameObject().GetComponentInChildren<Text>())
                cross->text = "X";
        return entry;
    });
}

ObjectTemplate PatternContent() {
    return ObjectTemplate("MapToolPatternContent", [](Transform* parent) {
        // The width equals that of the pattern list's content in the tool scene, 364; change both
        // together.
        GameObject* entry = ListEntry(*parent, "PatternContent", {364.0f, 50.0f});
        Transform& t = entry->GetTransform();
        UiTemplates::Picture(t, "Back", {0.0f, 0.0f}, {360.0f, 48.0f}, kEntryColor).shape =
            Image::Shape::RoundedRect;
        DarkLabel(t, "Number", {-140.0f, 0.0f}, {70.0f, 46.0f}, "", 28.0f);
        InputField& input = MakeInput(t, "Input", {40.0f, 0.0f}, {270.0f, 44.0f}, "");
        // Reaches the typed text and the placeholder alike, since both lie below the field.
        for (Text* text : input.GetGameObject().GetComponentsInChildren<Text>(true))
            text->fontSize = 32.0f;
        input.contentType = InputField::ContentType::DecimalNumber;
        input.characterLimit = 8;
        auto& pattern = entry->AddComponent<MapToolFirePattern>();
        // Runs when editing ends, not at each keystroke, so a half-typed number such as "1." is
        // not taken up early. The text handed over is ignored, as PatternTimeChanged takes no
        // argument.
        input.onEndEdit.Subscribe(
            [self = Handle<MapToolFirePattern>(&pattern)](const std::string&) {
                if (auto* p = self.Get()) p->PatternTimeChanged();
            });
        if (Text* value = pattern.ValueLabel()) value->color = kFieldText;
        return entry;
    });
}

ObjectTemplate LevelFileContent() {
    return ObjectTemplate("MapToolLevelFileContent", [](Transform* parent) {
        GameObject* entry = ListEntry(*parent, "LevelFile", {628.0f, 70.0f});
        // The Image and the Button are on the entry itself, so its whole 628 x 70 area can be
        // pressed.
        Image& back = entry->AddComponent<Image>();
        back.shape = Image::Shape::RoundedRect;
        back.cornerRadius = 14.0f;
        back.color = kEntryColor;
        // A long name runs on past 600 units instead of wrapping, as a row 70 high has no room for
        // a second line.
        DarkLabel(entry->GetTransform(), "Name", {0.0f, 0.0f}, {600.0f, 64.0f}, "", 32.0f)
            .horizontalOverflow = Text::HorizontalOverflow::Overflow;
        auto& file = entry->AddComponent<MapToolLevelFile>();
        auto& button = entry->AddComponent<Button>();
        button.targetGraphic = Handle<Graphic>(&back);
        button.onClick.Subscribe([self = Handle<MapToolLevelFile>(&file)] {
            if (auto* f = self.Get()) f->Pressed();
        });
        return entry;
    });
}

}  // namespace sc::MapToolTemplates

/*
 * Shows one wind-up of the enemy's fire pattern and takes a typed replacement for it.
 * PatternTimeChanged checks the text, updates the placeholder through SetValue and hands the
 * number to MapToolUI under this entry's sibling index, so the order of the entries must match the
 * order of the pattern.
 */
#include "editor/map_tool_fire_pattern.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "common/child_slots.h"
#include "editor/map_tool_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace sc {

InputField* MapToolFirePattern::Input() const {
    Transform* input = GetTransform().GetChild(PatternEntryChildren::kInput);
    return input ? input->GetGameObject().GetComponent<InputField>() : nullptr;
}

Text* MapToolFirePattern::ValueLabel() const {
    Transform* area = ChildAt(GetTransform().GetChild(PatternEntryChildren::kInput),
                              InputFieldChildren::kTextArea);
    Transform* label = ChildAt(area, InputTextAreaChildren::kPlaceholder);
    return label ? label->GetGameObject().GetComponent<Text>() : nullptr;
}

void MapToolFirePattern::SetValue(float value) {
    // The shortest text that reads back as the same float is shown, so 0.3f appears as "0.3".
    if (Text* label = ValueLabel()) label->text = fmt::format("{}", value);
}

void MapToolFirePattern::PatternTimeChanged() {
    InputField* input = Input();
    GameObject* canvas = GameObject::Find("MapToolCanvas");
    MapToolUI* editor = canvas ? canvas->GetComponent<MapToolUI>() : nullptr;
    if (!input || !editor) return;
    if (editor->IsNowRecordingPattern()) {
        // Taps are writing the pattern now, so the typed text is dropped.
        input->SetTextWithoutNotify("");
        return;
    }
    const std::string typed = input->GetText();
    if (typed.empty()) return;
    char* end = nullptr;
    // "1.5s" stops at the "s" and is refused below, as are "inf" and "1e99", which is too large
    // for a float.
    const float v = std::strtof(typed.c_str(), &end);
    input->SetTextWithoutNotify("");
    // The game reads only positive, finite wind-ups back from a level file.
    if (!end || *end != '\0' || !std::isfinite(v) || v <= 0.0f) {
        Log::Warn("Fire pattern: \"{}\" is not a positive number of seconds; the value stays",
                  typed);
        return;
    }
    int i = GetTransform().SiblingIndex();
    if (i < 0) i = 0;
    SetValue(v);
    editor->ChangePatternFireTime(i, v);
}

}  // namespace sc

#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/object_template.h"

namespace sc {

class Dropdown;
class InputField;
class Text;
class Transform;

// The level editor's controls and list entries, in canvas units of the 1080 x 1920 layout.
namespace MapToolTemplates {

// A one-line text input (`InputFieldChildren`): its "TextArea" holds the typed text and the
// placeholder, which shows `placeholderKey` translated while the input is empty.
InputField& MakeInput(Transform& parent, const std::string& name, glm::vec2 position,
                      glm::vec2 size, const std::string& placeholderKey);
// A drop-down whose label (`DropdownChildren::kLabel`) shows the chosen option.
Dropdown& MakeDropdown(Transform& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size);

// Enemy entry (513 x 100): background and label (`EnemyEntryChildren`), then its two buttons.
ObjectTemplate EnemyContent();
// Fire pattern entry (364 x 50): background, number and input (`PatternEntryChildren`).
ObjectTemplate PatternContent();
// Level file entry (628 x 70): its label (`LevelFileEntryChildren`).
ObjectTemplate LevelFileContent();

}  // namespace MapToolTemplates

}  // namespace sc

#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/pool/object_template.h"

namespace sc {

class Dropdown;
class InputField;
class Text;
class Transform;

// The level editor's controls and list entries, in canvas units of the 1080 x 1920 layout.
namespace MapToolTemplates {

// A one-line text input: child 0 "TextArea" holds the typed text (child 0) and the
// placeholder (child 1), which shows `placeholderKey` translated while the input is empty.
InputField& MakeInput(Transform& parent, const std::string& name, glm::vec2 position,
                      glm::vec2 size, const std::string& placeholderKey);
// A drop-down whose child 0 is the label of the shown choice.
Dropdown& MakeDropdown(Transform& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size);

// Enemy entry (513 x 100): child 0 background, child 1 label, then its two buttons.
ObjectTemplate EnemyContent();
// Fire pattern entry (364 x 50): child 0 background, child 1 number, child 2 the input.
ObjectTemplate PatternContent();
// Level file entry (628 x 70): child 0 its label.
ObjectTemplate LevelFileContent();

}  // namespace MapToolTemplates

}  // namespace sc

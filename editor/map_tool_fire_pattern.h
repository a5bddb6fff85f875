#pragma once

#include "engine/core/component.h"

namespace sc {

class InputField;
class Text;

// One value of the fire pattern in the editor's list (`PatternEntryChildren`); the input's
// placeholder shows the value while the input is empty.
class MapToolFirePattern : public Component {
  public:
    void SetValue(float value);
    // End of editing the input: the typed value replaces this entry's pattern value.
    void PatternTimeChanged();

    InputField* Input() const;
    Text* ValueLabel() const;
};

}  // namespace sc

#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;
class Image;
class Text;

// On the game-over panel: what ended the run, in a word and a picture ("Arrow" with the arrow
// drawn, "Spear trap" with the spikes), read from the knight each time the panel is shown.
// Hidden when the knight died of nothing named (a run ended from code).
class UIDeathCause : public Component {
  public:
    // Set in the scene: the group that holds the picture and the word.
    Handle<GameObject> m_group;
    Handle<Image> m_picture;
    Handle<Text> m_word;

    void OnEnable() override;
    void Refresh();
};

}  // namespace sc

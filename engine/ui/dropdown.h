#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace sc {

class Text;

// A choice among text options. A click opens a list of the options below the control, drawn
// above everything else; clicking an option picks it, clicking anywhere else closes the
// list. The caption text shows the chosen option.
class Dropdown : public Selectable {
  public:
    Event<int> onValueChanged;
    Handle<Text> captionText;
    float itemHeight = 80.0f;  // canvas units per option in the open list

    const std::vector<std::string>& Options() const { return options_; }
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    // The chosen option's index; -1 while there are no options.
    int Value() const { return value_; }
    // Clamped to the options; fires onValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    std::string CaptionString() const;
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's option buttons, in option order (empty while closed).
    GameObject* ListObject() const { return list_.Get(); }

    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void Pressed(const PointerEventData& data) override;

  private:
    void BuildList();
    void Select(int index);

    std::vector<std::string> options_;
    int value_ = -1;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
};

}  // namespace sc

#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Text;

// The editor's status line, on its strip at the foot of the "MapTool" canvas: the last thing a
// load, a save or the bot's check had to tell the designer, coloured by its kind, or a note on
// why the level cannot be previewed or saved yet, whichever came last. The text is made again
// in the new language when the language changes; the strip is hidden while there is nothing
// to tell and while a preview plays.
class MapToolStatusLine : public Component {
  public:
    enum class Kind { Error, Success, Pending };
    static constexpr glm::vec4 kErrorColor{1.0f, 0.55f, 0.5f, 1.0f};
    static constexpr glm::vec4 kSuccessColor{0.55f, 1.0f, 0.55f, 1.0f};
    static constexpr glm::vec4 kPendingColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Set in the scene: the line's label, a child of the strip.
    Handle<Text> m_label;

    void Awake() override;
    void Update() override;

    // `compose` makes the message in the current language; it is kept to make it again.
    void Show(Kind kind, std::function<std::string()> compose);
    void Clear();
    // A standing note (`nullptr` takes it away, and the last message shows again). It is shown
    // when set, in the pending colour, until a message comes or it is taken away.
    void SetNote(std::function<std::string()> compose);
    bool ShowsNote() const { return m_note && m_bNoteOnTop; }
    // The strip stays out of the way (a preview) without losing the message.
    void SetHidden(bool bHidden);

    bool HasMessage() const { return static_cast<bool>(m_compose); }
    Kind GetKind() const { return m_kind; }
    const std::string& Message() const;

  private:
    void Compose();
    void ShowStrip();
    const std::function<std::string()>& Shown() const;

    std::function<std::string()> m_compose;
    std::function<std::string()> m_note;
    bool m_bNoteOnTop = false;
    std::string m_language;
    Kind m_kind = Kind::Pending;
    bool m_bHidden = false;
};

}  // namespace sc

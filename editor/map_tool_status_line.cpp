/*
 * Keeps one message and one note as functions and shows the text of whichever is on top. Show,
 * Clear and SetNote change that state, then call Compose for the text and colour and ShowStrip for
 * visibility. Update calls Compose again when the language differs from the one last used.
 */
#include "editor/map_tool_status_line.h"

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"

namespace sc {

namespace {

glm::vec4 ColorOf(MapToolStatusLine::Kind kind) {
    switch (kind) {
        case MapToolStatusLine::Kind::Error:
            return MapToolStatusLine::kErrorColor;
        case MapToolStatusLine::Kind::Success:
            return MapToolStatusLine::kSuccessColor;
        default:
            return MapToolStatusLine::kPendingColor;
    }
}

}  // namespace

void MapToolStatusLine::Awake() {
    ShowStrip();
}

void MapToolStatusLine::Update() {
    if (Shown() && m_language != Localization::CurrentLanguage()) Compose();
}

void MapToolStatusLine::Show(Kind kind, std::function<std::string()> compose) {
    m_kind = kind;
    m_compose = std::move(compose);
    m_bNoteOnTop = false;
    Compose();
    ShowStrip();
}

void MapToolStatusLine::Clear() {
    // The note flag is left alone: a note on top stays, and one covered by a message stays
    // covered.
    m_compose = nullptr;
    Compose();
    ShowStrip();
}

void MapToolStatusLine::SetNote(std::function<std::string()> compose) {
    m_note = std::move(compose);
    m_bNoteOnTop = static_cast<bool>(m_note);
    Compose();
    ShowStrip();
}

const std::function<std::string()>& MapToolStatusLine::Shown() const {
    return ShowsNote() ? m_note : m_compose;
}

void MapToolStatusLine::SetHidden(bool bHidden) {
    m_bHidden = bHidden;
    ShowStrip();
}

const std::string& MapToolStatusLine::Message() const {
    static const std::string kNone;
    const Text* label = m_label.Get();
    return label ? label->text : kNone;
}

void MapToolStatusLine::Compose() {
    // Stored before the label test, or a missing label would make Update compose in each frame
    // after a language change.
    m_language = Localization::CurrentLanguage();
    Text* label = m_label.Get();
    if (!label) return;
    const auto& shown = Shown();
    label->text = shown ? shown() : std::string();
    // The note ignores m_kind, which belongs to the message beneath it.
    label->color = ColorOf(ShowsNote() ? Kind::Pending : m_kind);
}

// The strip is this object's child, so the line keeps its component running while hidden.
void MapToolStatusLine::ShowStrip() {
    const bool shown = Shown() && !m_bHidden;
    for (Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(shown);
}

}  // namespace sc

/*
 * Shows a short status message, in the colour of its kind, on a strip of child objects. Show keeps
 * a function that makes the text rather than the text itself, so Update can run it again when the
 * current language changes. The strip is active while such a function is held and the line is not
 * hidden.
 */
#include "stage/map_tool_status_line.h"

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
    if (m_compose && m_language != Localization::CurrentLanguage()) Compose();
}

void MapToolStatusLine::Show(Kind kind, std::function<std::string()> compose) {
    m_kind = kind;
    m_compose = std::move(compose);
    Compose();
    ShowStrip();
}

void MapToolStatusLine::Clear() {
    m_compose = nullptr;
    if (Text* label = m_label.Get()) label->text.clear();
    ShowStrip();
}

void MapToolStatusLine::SetHidden(bool bHidden) {
    m_bHidden = bHidden;
    ShowStrip();
}

const std::string& MapToolStatusLine::Message() const {
    // Static, so that the returned reference stays valid when there is no label to refer to.
    static const std::string kNone;
    const Text* label = m_label.Get();
    return label ? label->text : kNone;
}

void MapToolStatusLine::Compose() {
    m_language = Localization::CurrentLanguage();
    Text* label = m_label.Get();
    // m_language is already stored at this point, so a missing label does not make Update call
    // Compose again on each frame.
    if (!label || !m_compose) return;
    label->text = m_compose();
    label->color = ColorOf(m_kind);
}

// The strip is this object's child, so the line keeps its component running while hidden.
void MapToolStatusLine::ShowStrip() {
    const bool shown = m_compose && !m_bHidden;
    for (Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(shown);
}

}  // namespace sc

#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace sc {

glm::vec2 Canvas::ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(glm::mix(logW, logH, match));
}

glm::vec2 Canvas::CanvasSize() const {
    return ScreenSize() / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    // The walk goes on past the first match, so the topmost enabled canvas wins.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->Enabled()) found = c;
    return found;
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) return;
    const float scale = ScaleFactor();
    const glm::vec2 size = ScreenSize() / scale;
    Transform& t = GetTransform();
    if (StillFitted(scale, size)) return;
    RectTransform& rt = RectTransform::Of(GetGameObject());
    rt.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt.SetPivot(glm::vec2(0.5f));
    rt.SetSizeDelta(size);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale({scale, scale, 1.0f});
    const glm::vec2 centre = size * scale * 0.5f;
    t.SetPosition({centre.x, centre.y, 0.0f});
    rt.SyncLayout();
    fitted_ = Fit{scale, size, t.PoseStamp(), Handle<RectTransform>(&rt)};
}

// Refitting a canvas that nothing moved writes the same values again, but marks the whole UI
// under it as moved every frame. Outside any other rect, the fit depends only on the screen's
// scale and size and on the poses of the canvas and its parents, whose stamp changes with any
// write to them (a rect's setters write its transform too).
bool Canvas::StillFitted(float scale, glm::vec2 size) const {
    if (!fitted_ || fitted_->scale != scale || fitted_->size != size) return false;
    if (GetTransform().PoseStamp() != fitted_->poseStamp) return false;
    const RectTransform* rt = fitted_->rect.Get();
    return rt && !rt->ParentRect() && rt->AnchorMin() == glm::vec2(0.5f) &&
           rt->AnchorMax() == glm::vec2(0.5f) && rt->Pivot() == glm::vec2(0.5f) &&
           rt->SizeDelta() == size;
}

void Canvas::Awake() {
    RectTransform::Of(GetGameObject());
    sequence_ = EventSystem::Current().NextCanvasSequence();
}

void Canvas::OnEnable() {
    EventSystem::Current().RegisterCanvas(this);
    Refresh();
}

void Canvas::OnDisable() {
    if (Engine::HasCurrent()) EventSystem::Current().UnregisterCanvas(this);
}

}  // namespace sc

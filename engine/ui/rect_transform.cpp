/*
 * Computes a UI rectangle from its parent's size and keeps anchoredPosition_ and the Transform's
 * local x/y in agreement. Most setters pull in a move made on the Transform, change their field,
 * then push the pivot's position out again. lastWritten_ is how an outside move is told from this
 * class's own write. World and screen queries first sync the chain of parent rectangles, because
 * each position depends on the one above.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace sc {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// Recurses up the parents for their size. With a parent 200 wide, anchors 0.25 to 0.75 and a
// sizeDelta of 20, the width is 120, and a pivot of 0.5 gives -60 to 60. Without a parent
// rectangle, sizeDelta alone is the size; a negative size becomes 0.
UiRect RectTransform::LocalRect() const {
    glm::vec2 parentSize{0.0f};
    if (RectTransform* parent = ParentRect()) parentSize = parent->LocalRect().Size();
    const glm::vec2 size = glm::max(parentSize * (anchorMax_ - anchorMin_) + sizeDelta_, 0.0f);
    const glm::vec2 min = -pivot_ * size;
    return {min, min + size};
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    const UiRect p = parent->LocalRect();
    // The pivot picks the point between the anchors: in a parent spanning -100 to 100, anchors 0
    // and 1 with pivot 0.25 give -50.
    return p.min + glm::mix(anchorMin_, anchorMax_, pivot_) * p.Size();
}

void RectTransform::PullFromTransform() const {
    if (!synced_) return;
    const glm::vec3 local = GetTransform().LocalPosition();
    const glm::vec2 xy{local.x, local.y};
    // An untouched Transform keeps anchoredPosition_ even when the anchor reference has shifted,
    // so the next push moves the element along with its resized parent.
    if (xy == lastWritten_) return;
    anchoredPosition_ = xy - AnchorReference();
    lastWritten_ = xy;
}

void RectTransform::PushToTransform() {
    Transform& t = GetTransform();
    const glm::vec2 xy = anchoredPosition_ + AnchorReference();
    t.SetLocalPosition({xy.x, xy.y, t.LocalPosition().z});
    lastWritten_ = xy;
    synced_ = true;
}

void RectTransform::SyncLayout() {
    // Pulling comes first; a push would overwrite the outside move.
    PullFromTransform();
    PushToTransform();
}

// From the outermost rect down to this one, without a list.
void RectTransform::SyncChain() const {
    if (RectTransform* parent = ParentRect()) parent->SyncChain();
    // Queries are const, yet the Transform must be written before its matrix is read.
    const_cast<RectTransform*>(this)->SyncLayout();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    PullFromTransform();
    return anchoredPosition_;
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    PullFromTransform();
    anchorMin_ = v;
    PushToTransform();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    PullFromTransform();
    anchorMax_ = v;
    PushToTransform();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    PullFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    PushToTransform();
}

void RectTransform::SetPivot(glm::vec2 v) {
    PullFromTransform();
    pivot_ = v;
    PushToTransform();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // No pull here, as any earlier move is replaced.
    anchoredPosition_ = v;
    PushToTransform();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    PullFromTransform();
    sizeDelta_ = v;
    PushToTransform();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    PullFromTransform();
    // Moves the min edge and keeps the max edge. With size 100, pivot 0.5 and position 0, setting
    // -30 gives offset 20, size 80 and position 10, so the edges are -30 and 50.
    const glm::vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    PushToTransform();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    PullFromTransform();
    // The mirror case: from the same start, setting 70 gives size 120 and position 10, so the min
    // edge stays at -50.
    const glm::vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    PushToTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    PullFromTransform();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 parentSize{0.0f};
    if (RectTransform* parent = ParentRect()) parentSize = parent->LocalRect().Size();
    // Takes off what the anchors already span: for size 150 in a parent 200 wide with anchors 0 to
    // 1, sizeDelta becomes -50.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    PushToTransform();
}

void RectTransform::Stretch() {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(0.0f);
    anchoredPosition_ = glm::vec2(0.0f);
    PushToTransform();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    SyncChain();
    const UiRect r = LocalRect();
    const glm::mat4 m = GetTransform().LocalToWorld();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

UiRect RectTransform::GetWorldRect() const {
    const auto corners = WorldCorners();
    // Starts from a real corner, since starting at zero would stretch the bounds to the origin.
    UiRect out{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
    for (const auto& c : corners) {
        out.min = glm::min(out.min, glm::vec2(c.x, c.y));
        out.max = glm::max(out.max, glm::vec2(c.x, c.y));
    }
    return out;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    SyncChain();
    const glm::mat4 inv = glm::inverse(GetTransform().LocalToWorld());
    const glm::vec4 p = inv * glm::vec4(screenPoint, 0.0f, 1.0f);
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    // Tested in local space, so a rotated rectangle is hit by its true shape and not by its
    // bounds.
    return LocalRect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace sc

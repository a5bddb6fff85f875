/*
 * Computes world poses from local ones and turns world values back into local ones. Setters store
 * only local values and call PoseChanged, which marks the subtree stale; readers go through
 * RefreshWorld, which rebuilds what they need. Code that writes a local field directly must call
 * PoseChanged afterwards, or cached world values stay out of date.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace sc {

// Scale applies first, then rotation, then translation. With scale 2, a quarter turn about z and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and then (5, 2, 0).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::PoseChanged() {
    MarkWorldStale(++changeCount_);
}

void Transform::MarkWorldStale(std::uint64_t stamp) {
    // Set before the early return, so the transform that changed always gets the newest stamp.
    // Stale descendants may keep an older one, but PoseStamp refreshes before it reads, so the
    // next change reaches anyone who has looked.
    poseStamp_ = stamp;
    if (worldStale_) return;  // its subtree is stale already
    worldStale_ = true;
    for (Transform* child : children_) child->MarkWorldStale(stamp);
}

// The same products, in the same order, as walking the parent chain on every read.
void Transform::RecomputeWorld() const {
    if (parent_) {
        parent_->RefreshWorld();
        world_ = parent_->world_ * LocalMatrix();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Multiplied axis by axis, so rotations between the scales are not accounted for; the
        // matrix holds the full result.
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        world_ = LocalMatrix();
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldStale_ = false;
    // The inverse is left for WorldToLocal to compute, so transforms that never need it don't pay
    // for it.
    inverseStale_ = true;
}

glm::mat4 Transform::LocalToWorld() const {
    RefreshWorld();
    return world_;
}

glm::mat4 Transform::WorldToLocal() const {
    RefreshWorld();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

// Goes through the parent's matrix, so this transform's own cache need not be fresh.
glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    PoseChanged();
}

glm::quat Transform::Rotation() const {
    RefreshWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    // The parent's rotation is undone on the left because world rotation is parent times local.
    // Normalizing stops rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    PoseChanged();
}

glm::vec3 Transform::LossyScale() const {
    RefreshWorld();
    return lossyScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values and the old scene are read before the links change, since afterwards they would
    // come from the new parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    Scene* oldScene = owner_.GetScene();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Divides by the size of the parent's scale and puts its sign back: world scale 2 under a
        // parent of 4 gives 0.5, under -4 gives -0.5. A zero axis counts as a positive 1e-6, which
        // avoids dividing by zero.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                      glm::sign(parentScale + glm::vec3(1e-12f));
    }
    // Needed even after the setters above: `localScale_` was written directly, and with
    // worldPositionStays false nothing has yet marked the subtree stale.
    PoseChanged();
    owner_.OnParentChanged(oldScene);
}

void Transform::DetachChild(Transform* child) {
    std::erase(children_, child);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, as the walk starts at `this`.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->owner_.Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search goes on to the next sibling: for "a/b" with two children named "a", the
        // second is tried if the first has no "b".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.SetRootIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, so the index is a place among the other siblings.
    // SetAsLastSibling relies on this: of 3 children it passes 3, which becomes 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? parent_->ChildCount() : 1 << 30);
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
    // Rounding can push the value just past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, y and z turn about the same axis, so z stays 0 and y takes
        // the whole turn: x 90, y 30, z 10 comes back as 90, 20, 0.
        y = std::atan2(sx * m[1][0], m[0][0]);
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) deg += 360.0f;
        // Angles a hair under a full turn read as 0, so rounding noise doesn't show up as 360.
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace sc

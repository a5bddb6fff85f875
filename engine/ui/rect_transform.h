#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace sc {

// The layout rectangle of a UI object, beside its Transform. Anchors and pivot are fractions
// of the parent's rectangle; anchoredPosition is the pivot's offset from the anchor reference
// point, sizeDelta what the rectangle adds to the anchors' span. offsetMin/offsetMax are the
// same rectangle seen as insets from the anchor corners; setting them rewrites
// anchoredPosition and sizeDelta.
//
// The Transform's local x/y always hold the pivot's position in the parent rectangle's local
// space (relative to the parent's pivot), so moving or tweening the Transform moves the UI
// element, and anchoredPosition follows such a move the next time it is read. Tweens can
// drive either the anchoredPosition accessors or the Transform's position; both agree.
// Under a screen-space canvas, world units are screen pixels with the origin bottom-left.
class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    // The RectTransform of the object, added when it has none.
    static RectTransform& Of(GameObject& object);

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const;
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Size along one axis whatever the anchors (sizeDelta is adjusted).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on the parent's corners and zero offsets: fills the parent.
    void Stretch();

    // The rectangle relative to this object's pivot, in its local units.
    UiRect LocalRect() const;
    glm::vec2 Size() const { return LocalRect().Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Axis-aligned bounds of the world corners; world units are screen pixels under a
    // screen-space canvas, so both give the same rectangle there.
    UiRect GetWorldRect() const;
    UiRect ScreenRect() const { return GetWorldRect(); }
    // A screen point in this object's local space (pivot at the origin).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    RectTransform* ParentRect() const;
    // Takes in a move made on the Transform and re-applies the anchors after the parent's
    // size changed. Queries do it for themselves and their parents.
    void SyncLayout();

  private:
    glm::vec2 AnchorReference() const;
    void PullFromTransform() const;
    void PushToTransform();
    void SyncChain() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec2 lastWritten_{0.0f};
    mutable bool synced_ = false;
};

}  // namespace sc

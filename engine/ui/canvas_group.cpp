/*
 * Works out the group settings in effect at an object by walking from it towards the root and
 * folding in the enabled groups: a product for alpha, a logical and for the two switches. Nothing
 * is cached, so a query costs a walk up the tree. With no enabled group on the way, the answers
 * are 1 and true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace sc {

namespace {

// Visits the groups in effect at an object, nearest first, until one ignores its parents.
template <typename Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->GetGameObject().Components()) {
            auto* group = ComponentType::As<const CanvasGroup>(c.get());
            if (!group || !group->Enabled()) continue;
            fn(*group);
            // Only the climb ends here; other groups on this same object still count.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
    return result;
}

}  // namespace sc

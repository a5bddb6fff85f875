/*
 * Picks the canvases that start a layer, sorts them, and walks each hierarchy depth first,
 * appending active graphics with their clip and alpha. The clip travels down the recursion and
 * narrows at each mask, while alpha is looked up per object. A nested canvas with its own layer is
 * left out of the outer walk and gets its own.
 */
#include "engine/ui/ui_traversal.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace sc {

namespace {

// A nested canvas without overrideSorting starts no layer; its graphics are drawn in the enclosing
// one.
bool StartsLayer(const Canvas& canvas) {
    return canvas.IsActiveAndEnabled() && (canvas.IsRootCanvas() || canvas.overrideSorting);
}

int LayerOrder(const Canvas& canvas) {
    return canvas.sortingOrder;
}

struct Clip {
    bool on = false;
    UiRect rect;
};

// Works on a copy, so a mask affects its object and descendants but not siblings. Masks that do
// not overlap leave an empty rectangle with `on` still set: clipped to nothing, not unclipped.
Clip Narrow(Clip clip, GameObject& object) {
    auto* mask = object.GetComponent<RectMask>();
    auto* rt = object.GetComponent<RectTransform>();
    if (!mask || !mask->Enabled() || !rt) return clip;
    const UiRect r = rt->ScreenRect();
    clip.rect = clip.on ? clip.rect.Intersect(r) : r;
    clip.on = true;
    return clip;
}

// The masks above `t`, narrowed from the root down.
Clip ClipAbove(const Transform& t) {
    Transform* parent = t.Parent();
    return parent ? Narrow(ClipAbove(*parent), parent->GetGameObject()) : Clip{};
}

void Visit(Transform& t, const Canvas& layer, Clip clip, std::vector<UiTraversal::Node>& out) {
    GameObject& object = t.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    // The layer's own canvas also passes StartsLayer, so without this exception the walk would end
    // at its root.
    if (&object != &layer.GetGameObject()) {
        if (auto* nested = object.GetComponent<Canvas>(); nested && StartsLayer(*nested)) return;
    }
    // Comes before Narrow reads the rectangle and before the children, whose turn follows their
    // parent's.
    if (auto* rt = object.GetComponent<RectTransform>()) rt->SyncLayout();
    clip = Narrow(clip, object);
    bool alphaKnown = false;
    float alpha = 1.0f;
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        // Looked up at most once per object, and only if it has an active graphic.
        if (!alphaKnown) alpha = CanvasGroup::AlphaAt(object), alphaKnown = true;
        out.push_back({graphic, &layer, alpha, clip.on, clip.rect});
    }
    for (Transform* child : t.Children()) Visit(*child, layer, clip, out);
}

}  // namespace

std::vector<UiTraversal::Node> UiTraversal::Collect() {
    std::vector<Node> out;
    std::vector<Canvas*> layers;
    Collect(out, layers);
    return out;
}

void UiTraversal::Collect(std::vector<Node>& out, std::vector<Canvas*>& layers) {
    out.clear();
    layers.clear();
    EventSystem::Current().AppendCanvases(layers);
    std::erase_if(layers, [](const Canvas* c) { return !StartsLayer(*c); });
    // Sorting order, then creation: every canvas has its own sequence number, so the order is
    // total and std::sort needs none of the scratch buffer std::stable_sort takes.
    std::sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        if (LayerOrder(*a) != LayerOrder(*b)) return LayerOrder(*a) < LayerOrder(*b);
        return a->Sequence() < b->Sequence();
    });
    for (Canvas* layer : layers) {
        layer->Refresh();
        // A layer below a mask starts its walk beneath it, so the masks above are gathered first;
        // Visit adds the one on the layer's own object.
        Visit(layer->GetTransform(), *layer, ClipAbove(layer->GetTransform()), out);
    }
}

}  // namespace sc

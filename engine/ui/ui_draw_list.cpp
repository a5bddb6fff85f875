/*
 * Rebuilds a flat list of draw items from the nodes UiTraversal collects, keeping their order.
 * Nodes with nothing to draw are dropped before their corners are computed. Items hold plain
 * pointers to their Image or Text, so they must not be used after those graphics are gone.
 */
#include "engine/ui/ui_draw_list.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_traversal.h"

namespace sc {

void UiDrawList::Build() {
    items_.clear();
    UiTraversal::Collect(nodes_, layers_);
    for (const UiTraversal::Node& node : nodes_) {
        RectTransform* rt = node.graphic->GetRectTransform();
        if (!rt) continue;
        glm::vec4 color = node.graphic->color * node.graphic->Tint();
        // A colour alpha of 0.8, a tint of 0.5 and a group alpha of 0.5 leave 0.2.
        color.w *= node.alpha;
        if (color.w <= 0.0f) continue;
        auto* text = dynamic_cast<const Text*>(node.graphic);
        if (text && text->text.empty()) continue;
        UiDrawItem item;
        item.image = dynamic_cast<const Image*>(node.graphic);
        item.text = text;
        if (!item.image && !item.text) continue;
        const auto corners = rt->WorldCorners();
        for (int i = 0; i < 4; ++i) item.corners[i] = {corners[i].x, corners[i].y};
        item.rect = rt->GetWorldRect();
        item.color = color;
        if (item.image) item.fillAmount = item.image->ClampedFill();
        const glm::vec3 scale = rt->GetTransform().LossyScale();
        // The absolute value keeps sizes positive under a mirrored scale.
        item.pixelScale = std::abs(scale.y);
        item.clipped = node.clipped;
        item.clip = node.clip;
        item.sortingOrder = node.layer->sortingOrder;
        items_.push_back(item);
    }
}

}  // namespace sc

/*
 * Lists the visible graphics of a UI tree whose rectangles cross the screen's edges, and turns
 * that list into test failures. Each graphic passes through the same steps: is it seen at all, is
 * it excused by name, which rectangle counts for it, and does that fit. The helpers keep no state,
 * so the result depends on the tree's current layout alone.
 */
#include "tests/support/screen_fit.h"

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sc::test {
namespace {

constexpr float kSeenAlpha = 0.01f;

std::string PathBelow(const GameObject& root, const GameObject& object) {
    // Built from the object upwards, without the root's name: Text, then Buy/Text, then
    // Shop/Buy/Text.
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t && &t->GetGameObject() != &root;
         t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

// The nearest RectMask above `object` (or on it), which clips what it draws.
const GameObject* ClippingMask(const GameObject& object) {
    // Disabled masks are passed over, and the walk goes on above the root the caller is checking.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (const auto* mask = t->GetGameObject().GetComponent<RectMask>(); mask && mask->Enabled())
            return &t->GetGameObject();
    return nullptr;
}

bool Seen(const Graphic& graphic) {
    if (!graphic.Enabled() || !graphic.GetGameObject().ActiveInHierarchy()) return false;
    if (graphic.DrawColor().w < kSeenAlpha) return false;
    // A label with an empty string has nothing to show, while other graphics need no such test.
    const auto* text = dynamic_cast<const Text*>(&graphic);
    return !text || !text->text.empty();
}

}  // namespace

std::vector<std::string> OffScreenGraphics(GameObject& root, glm::vec2 screen,
                                           const std::vector<std::string>& overhanging,
                                           float slack) {
    std::vector<std::string> off;
    for (Graphic* graphic : root.GetComponentsInChildren<Graphic>(false)) {
        if (!Seen(*graphic)) continue;
        if (std::ranges::find(overhanging, graphic->GetGameObject().Name()) != overhanging.end())
            continue;
        const GameObject* mask = ClippingMask(graphic->GetGameObject());
        const GameObject& judged = mask ? *mask : graphic->GetGameObject();
        const UiRect r = RectTransform::Of(const_cast<GameObject&>(judged)).ScreenRect();
        // With a slack of 1 on a 1080 pixel wide screen, x from -1 to 1081 passes and -1.5 is
        // reported.
        if (r.min.x >= -slack && r.min.y >= -slack && r.max.x <= screen.x + slack &&
            r.max.y <= screen.y + slack)
            continue;
        // The path names the graphic even where the rectangle printed is its mask's.
        off.push_back(fmt::format("{} at ({:.0f}, {:.0f})-({:.0f}, {:.0f})",
                                  PathBelow(root, graphic->GetGameObject()), r.min.x, r.min.y,
                                  r.max.x, r.max.y));
    }
    return off;
}

void ExpectOnScreen(GameObject& root, const ScreenCase& screen,
                    const std::vector<std::string>& overhanging) {
    for (const std::string& off : OffScreenGraphics(root, screen.Size(), overhanging))
        ADD_FAILURE() << off << " runs off the " << screen.name << " screen";
}

}  // namespace sc::test

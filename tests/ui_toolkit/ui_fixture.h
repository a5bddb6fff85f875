/*
 * Gives UI tests an engine, one canvas and helpers that build elements and send pointer events.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace sc {

// A portrait canvas at the reference resolution, so canvas units are screen pixels.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        Screen::SetSize(1080, 1920);
        canvasObject = GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }
    // The screen size outlives the fixture, so it is put back for whichever test runs next after
    // one that changed it.
    ~UiFixture() override { Screen::SetSize(1080, 1920); }

    // Anchors and pivot are at the lower left, so the position is the distance from the parent's
    // lower left corner to the element's.
    GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 position,
                         glm::vec2 size) {
        GameObject* o = GameObject::Create(name, &parent->GetTransform());
        auto& rt = RectTransform::Of(*o);
        rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.SetPivot({0.0f, 0.0f});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return o;
    }
    // The handler keeps the pointer it is given, so the counter must be valid whenever the button
    // is clicked.
    Button& MakeButton(const std::string& name, GameObject* parent, glm::vec2 position,
                       glm::vec2 size, int* clicks) {
        GameObject* o = MakeRect(name, parent, position, size);
        o->AddComponent<Image>();
        auto& b = o->AddComponent<Button>();
        b.onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    EventSystem& Events() { return EventSystem::Current(); }
    // Sends press and release at one point without a tick in between.
    void Tap(glm::vec2 p) {
        Events().ProcessPointer(p, true, false);
        Events().ProcessPointer(p, false, true);
    }

    // Constructed before the constructor body runs, so it exists when the canvas is created.
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace sc

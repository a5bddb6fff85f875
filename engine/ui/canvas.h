#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class RectTransform;

// The root of a UI tree drawn over the screen. The canvas lays its rectangle over the whole
// screen in canvas units: the screen size divided by the scale factor. The scale factor
// blends width and height matching in log space, like a phone UI scaler:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so 0 keeps the reference width on screen, 1 the reference height, 0.5 (the default)
// balances the two. Expand instead keeps the whole reference rectangle on every screen:
//   scale = min(screenW / refW, screenH / refH)
// so a layout centred in the reference size fits any aspect, and elements anchored to the
// canvas's edges move out with them (a taller phone adds height, a wider window width).
// A canvas below another canvas is part of its tree unless overrideSorting is set; then it
// draws and takes pointer hits as a layer of its own at its sortingOrder.
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;          // higher canvases draw on top and take hits first
    bool overrideSorting = false;  // only for canvases nested in another canvas
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // for MatchWidthOrHeight

    float ScaleFactor() const;
    // The canvas size in canvas units for the current screen.
    glm::vec2 CanvasSize() const;
    bool IsRootCanvas() const;
    // The root canvas above (or at) this object, nullptr when it is not under one.
    static Canvas* RootOf(const GameObject& object);
    // Fits a root canvas to the screen; the event system does this every frame.
    void Refresh();
    // Creation order of canvases, which breaks ties between equal sorting orders.
    std::uint64_t Sequence() const { return sequence_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // What the last refit wrote, so that an unchanged canvas is not written again.
    struct Fit {
        float scale;
        glm::vec2 size;
        std::uint64_t poseStamp;
        Handle<RectTransform> rect;
    };
    bool StillFitted(float scale, glm::vec2 size) const;
    static glm::vec2 ScreenSize();

    std::uint64_t sequence_ = 0;
    std::optional<Fit> fitted_;
};

}  // namespace sc

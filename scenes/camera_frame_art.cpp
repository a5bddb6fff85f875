/*
 * Builds the border of the inset picture as a tree of plain coloured UI images. BuildInsetFrame
 * stretches a parent over the camera's part of the screen, then adds four sides, corner irons and
 * the banner, each anchored relative to that parent. Shape makes every visible part. Parts
 * overlap, so the order of creation matters: details are added after what they lie on.
 */
#include "scenes/camera_frame_art.h"

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace sc {

namespace {

constexpr glm::vec4 kTimber{0.34f, 0.2f, 0.1f, 1.0f};
constexpr glm::vec4 kTimberLight{0.55f, 0.36f, 0.18f, 1.0f};
constexpr glm::vec4 kLip{0.1f, 0.07f, 0.05f, 1.0f};
constexpr glm::vec4 kIron{0.32f, 0.33f, 0.38f, 1.0f};
constexpr glm::vec4 kRivet{0.7f, 0.72f, 0.78f, 1.0f};
constexpr glm::vec4 kBanner{0.72f, 0.1f, 0.08f, 1.0f};
constexpr glm::vec4 kBannerDark{0.45f, 0.05f, 0.04f, 1.0f};
constexpr glm::vec4 kBone{0.95f, 0.92f, 0.82f, 1.0f};
constexpr glm::vec4 kHollow{0.12f, 0.05f, 0.04f, 1.0f};

constexpr float kTimberWidth = 22.0f;
constexpr float kCorner = 40.0f;

// With equal anchors `size` is the whole size; where the anchors span an axis it is added to that
// span.
Image& Shape(Transform& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
             glm::vec2 position, glm::vec2 size, const glm::vec4& colour,
             Image::Shape shape = Image::Shape::Rect) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    Image& image = object->AddComponent<Image>();
    image.color = colour;
    image.shape = shape;
    // The frame is decoration, so it must not take clicks meant for what lies beneath.
    image.raycastTarget = false;
    return image;
}

// One side of the frame: the dark beam, a lighter board along its outer half and the dark lip
// where it meets the picture; `out` points away from the picture.
void Side(Transform& frame, glm::vec2 from, glm::vec2 to, glm::vec2 out) {
    // Splits the side into its two axes. For the bottom, out = {0, -1} gives along = {1, 0} and
    // across = {0, 1}.
    const glm::vec2 along = glm::vec2(1.0f) - glm::abs(out);
    const glm::vec2 across = glm::abs(out);
    // Adds 44 units to the side's own length, so neighbouring beams overlap at the corners instead
    // of leaving a notch.
    const glm::vec2 length = along * kTimberWidth * 2.0f;
    Shape(frame, "Edge", from, to, glm::vec2(0.0f), length + across * kTimberWidth, kTimber);
    // 8.8 units thick and shifted 4.84 outwards, within the beam's outer half of 11.
    Shape(frame, "Board", from, to, out * (kTimberWidth * 0.22f),
          length + across * (kTimberWidth * 0.4f), kTimberLight);
    // Centred on the beam's inner edge and, unlike the beam, not lengthened.
    Shape(frame, "Lip", from, to, -out * (kTimberWidth * 0.5f), across * 5.0f, kLip);
}

// The banner hangs over the top beam with a skull on it: a round cranium, hollow eyes and
// nose and a square jaw.
void Banner(Transform& frame) {
    // Both anchors sit at the middle of the top edge, so the banner keeps its size whatever the
    // inset measures.
    const glm::vec2 top{0.5f, 1.0f};
    Image& banner = Shape(frame, "Banner", top, top, {0.0f, 6.0f}, {150.0f, 58.0f}, kBanner,
                          Image::Shape::RoundedRect);
    banner.cornerRadius = 10.0f;
    Shape(frame, "BannerHem", top, top, {0.0f, -20.0f}, {150.0f, 10.0f}, kBannerDark);
    Shape(frame, "Skull", top, top, {0.0f, 12.0f}, {40.0f, 36.0f}, kBone, Image::Shape::Circle);
    Shape(frame, "Jaw", top, top, {0.0f, -8.0f}, {22.0f, 14.0f}, kBone);
    for (float side : {-1.0f, 1.0f})
        Shape(frame, "Eye", top, top, {side * 9.0f, 13.0f}, {12.0f, 12.0f}, kHollow,
              Image::Shape::Circle);
    Shape(frame, "Nose", top, top, {0.0f, 3.0f}, {5.0f, 6.0f}, kHollow);
    for (float side : {-1.0f, 1.0f})
        Shape(frame, "Tooth", top, top, {side * 5.0f, -10.0f}, {3.0f, 8.0f}, kHollow);
}

}  // namespace

GameObject* CameraFrameArt::BuildInsetFrame(Transform& canvas, const Camera::Rect& rect) {
    GameObject* border = GameObject::Create("EnemyCamBorder", &canvas);
    RectTransform& area = RectTransform::Of(*border);
    // The camera rectangle is in fractions of the screen, as anchors are: x = 0.7 and width = 0.25
    // span 0.7 to 0.95.
    area.SetAnchors({rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height});
    area.SetSizeDelta({0.0f, 0.0f});
    Transform& frame = border->GetTransform();
    Side(frame, {0, 0}, {1, 0}, {0, -1});
    Side(frame, {0, 1}, {1, 1}, {0, 1});
    Side(frame, {0, 0}, {0, 1}, {-1, 0});
    Side(frame, {1, 0}, {1, 1}, {1, 0});
    const std::array<glm::vec2, 4> corners{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    // The irons are 40 units against beams of 22, so they hide the joints; they come after the
    // sides to lie on top.
    for (const glm::vec2& corner : corners) {
        Shape(frame, "Corner", corner, corner, glm::vec2(0.0f), glm::vec2(kCorner), kIron);
        Shape(frame, "Rivet", corner, corner, glm::vec2(0.0f), glm::vec2(kCorner * 0.36f), kRivet,
              Image::Shape::Circle);
    }
    Banner(frame);
    border->SetActive(false);
    return border;
}

}  // namespace sc

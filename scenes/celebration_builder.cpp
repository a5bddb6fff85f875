/*
 * Makes a fixed pool of 72 interface images under one stretched holder and hands them, with the
 * burst origins, to the component on that holder. A piece's index alone decides its look, so every
 * build gives the same mix in the same order. Nothing here moves or shows the pieces; they are
 * left inactive for the component to use.
 */
#include "scenes/celebration_builder.h"

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/panel_builders.h"
#include "scenes/ui_templates.h"
#include "ui/ui_clear_celebration.h"

namespace sc::CelebrationBuilder {

namespace {

// Three bursts of the largest kind, each piece used once.
constexpr int kPieces = 72;

constexpr std::array<glm::vec4, 5> kConfettiColors{{{0.95f, 0.27f, 0.3f, 1.0f},
                                                    {0.3f, 0.6f, 1.0f, 1.0f},
                                                    {0.35f, 0.85f, 0.4f, 1.0f},
                                                    {1.0f, 1.0f, 1.0f, 1.0f},
                                                    {0.75f, 0.45f, 0.95f, 1.0f}}};

// Every third piece a coin, every fifth a star, the rest paper strips of the party colours.
Image& Confetti(Transform& parent, int n) {
    const std::string name = "Piece" + std::to_string(n);
    if (n % 3 == 0) {
        Image& coin = UiTemplates::Picture(parent, name, {0.0f, 0.0f}, {34.0f, 34.0f},
                                           UiTemplates::kCoinColor);
        coin.shape = Image::Shape::Circle;
        return coin;
    }
    // The coin test comes first, so a multiple of both, such as 15, is a coin, while 5, 10 and 20
    // are stars. Of 72 pieces that makes 24 coins, 10 stars and 38 strips.
    if (n % 5 == 0) {
        Image& star = UiTemplates::Picture(parent, name, {0.0f, 0.0f}, {40.0f, 40.0f},
                                           {1.0f, 0.93f, 0.55f, 1.0f});
        star.sprite = PanelBuilders::kStarSprite;
        return star;
    }
    const glm::vec4 color = kConfettiColors[static_cast<std::size_t>(n) % kConfettiColors.size()];
    return UiTemplates::Picture(parent, name, {0.0f, 0.0f}, {16.0f, 34.0f}, color);
}

}  // namespace

UIClearCelebration& Build(Transform& panel, std::vector<glm::vec2> origins) {
    BuildScope scope;
    GameObject* holder = GameObject::Create("Celebration", &panel);
    RectTransform::Of(*holder).Stretch();
    auto& celebration = holder->AddComponent<UIClearCelebration>();
    for (int n = 0; n < kPieces; ++n) {
        Image& piece = Confetti(holder->GetTransform(), n);
        // The pieces lie over the panel, so they must not catch pointer hits meant for what is
        // under them.
        piece.raycastTarget = false;
        piece.GetGameObject().SetActive(false);
        celebration.m_pieces.emplace_back(&piece);
    }
    celebration.m_burstOrigins = std::move(origins);
    return celebration;
}

}  // namespace sc::CelebrationBuilder

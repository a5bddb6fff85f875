#include "scenes/master_scene_art.h"

#include <fmt/format.h>
#include <glm/common.hpp>

#include "common/palette.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/sprite_library.h"
#include "scenes/knight_art.h"
#include "scenes/knight_template.h"
#include "scenes/panel_builders.h"

namespace sc::MasterSceneArt {

namespace {

// The material the knight template gives his shield.
constexpr const char* kTemplateShieldMaterial = "knight_shield";

std::string SkinName(const char* part, int idx) {
    return fmt::format("skin_{}_{:02}", part, idx);
}

std::vector<std::string> SkinNames(const char* part, int count) {
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) names.push_back(SkinName(part, n));
    return names;
}

// Armour keeps some of the steel's sheen, so the colour reads as enamel on metal.
Material Enamel(glm::vec4 color, float steel) {
    const glm::vec3 base =
        glm::mix(glm::vec3(color.x, color.y, color.z), Palette::kSteelColor, steel);
    return Material{base, base * 0.38f, base * 0.04f, 1.0f};
}

// Outfits differ in build (slim to stocky) and helmet (round, tall, flat-topped); with five
// girths and three heights no two of the ten share a body, and the colour tells them apart
// at a glance.
void RegisterOutfit(int n) {
    const float girth = 0.38f + 0.02f * static_cast<float>(n % 5);
    const float height = 0.48f + 0.015f * static_cast<float>(n % 3);
    MeshLibrary::Register(SkinName("body", n),
                          [girth, height] { return KnightArt::Body(girth, height); });
    const int helmet = n % 3;
    MeshLibrary::Register(SkinName("head", n), [helmet] { return KnightArt::Helmet(helmet); });
    MaterialLibrary::Set(SkinName("outfit", n), Enamel(PanelBuilders::ItemColor(n), 0.3f));
}

// Shields: square, round, tall, kite, and the same again in larger sizes.
void RegisterShield(int n) {
    const float size = 0.8f + 0.05f * static_cast<float>(n / 4);
    const int shape = n % 4;
    MeshLibrary::Register(SkinName("shield", n),
                          [size, shape] { return KnightArt::Shield(shape, size); });
    MaterialLibrary::Set(SkinName("shieldpaint", n), Enamel(PanelBuilders::ItemColor(n), 0.1f));
}

SpriteLayer Layer(QuadShape shape, glm::vec4 color, glm::vec4 rect, float param = 0.0f) {
    return SpriteLayer{shape, color, rect, param};
}

void DefineOnce(const char* name, std::vector<SpriteLayer> layers) {
    if (!SpriteLibrary::Has(name)) SpriteLibrary::Set(name, SpriteDef{std::move(layers)});
}

}  // namespace

void RegisterPlayArt() {
    using Palette::kWhite;
    constexpr glm::vec4 kMark{0.1f, 0.02f, 0.02f, 1.0f};
    // A warning sign: tinted by the alert colour, with a dark exclamation mark and a light rim
    // that reads on the night sky as well as on the day one.
    DefineOnce(kAlertSprite,
               {Layer(QuadShape::Triangle, kWhite, {0.0f, 0.0f, 1.0f, 0.92f}),
                Layer(QuadShape::Triangle, {1.0f, 0.55f, 0.5f, 1.0f}, {0.1f, 0.06f, 0.9f, 0.8f}),
                Layer(QuadShape::RoundedRect, kMark, {0.45f, 0.3f, 0.55f, 0.68f}, 0.5f),
                Layer(QuadShape::Ellipse, kMark, {0.44f, 0.1f, 0.56f, 0.22f})});
    DefineOnce(kCoinSprite,
               {Layer(QuadShape::Ellipse, {0.78f, 0.5f, 0.06f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}),
                Layer(QuadShape::Ellipse, {1.0f, 0.84f, 0.25f, 1.0f}, {0.1f, 0.1f, 0.9f, 0.9f}),
                Layer(QuadShape::Ellipse, {1.0f, 0.93f, 0.55f, 1.0f}, {0.22f, 0.5f, 0.5f, 0.8f}),
                Layer(QuadShape::RoundedRect, {0.85f, 0.6f, 0.1f, 1.0f},
                      {0.44f, 0.25f, 0.56f, 0.75f}, 0.5f)});
    constexpr glm::vec4 kPerson{0.35f, 0.75f, 1.0f, 1.0f};
    DefineOnce(kPopulationSprite,
               {Layer(QuadShape::Ellipse, {0.1f, 0.25f, 0.45f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}),
                Layer(QuadShape::Ellipse, kPerson, {0.34f, 0.52f, 0.66f, 0.84f}),
                Layer(QuadShape::RoundedRect, kPerson, {0.24f, 0.14f, 0.76f, 0.5f}, 0.4f)});
    DefineOnce(kSunsetBadgeSprite,
               {Layer(QuadShape::Ellipse, {1.0f, 0.55f, 0.2f, 1.0f}, {0.1f, 0.3f, 0.9f, 1.0f}),
                Layer(QuadShape::Solid, {0.55f, 0.2f, 0.35f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.45f})});
    DefineOnce(kNightBadgeSprite,
               {Layer(QuadShape::Ellipse, {0.95f, 0.95f, 0.8f, 1.0f}, {0.1f, 0.1f, 0.9f, 0.9f}),
                Layer(QuadShape::Ellipse, {0.1f, 0.12f, 0.3f, 1.0f}, {0.3f, 0.25f, 1.05f, 1.0f})});
    DefineOnce(
        kFlameSprite,
        {Layer(QuadShape::Ellipse, {1.0f, 0.35f, 0.1f, 1.0f}, {0.05f, 0.0f, 0.95f, 0.7f}),
         Layer(QuadShape::Triangle, {1.0f, 0.35f, 0.1f, 1.0f}, {0.15f, 0.4f, 0.85f, 1.0f}),
         Layer(QuadShape::Ellipse, {1.0f, 0.85f, 0.3f, 1.0f}, {0.25f, 0.05f, 0.75f, 0.5f}),
         Layer(QuadShape::Triangle, {1.0f, 0.85f, 0.3f, 1.0f}, {0.32f, 0.3f, 0.68f, 0.75f})});
}

void RegisterSkinArt() {
    if (MeshLibrary::Has(SkinName("shield", kShieldCount - 1)) &&
        MaterialLibrary::Has(SkinName("shieldpaint", kShieldCount - 1)))
        return;
    for (int n = 0; n < kOutfitCount; ++n) RegisterOutfit(n);
    for (int n = 0; n < kShieldCount; ++n) RegisterShield(n);
}

std::vector<std::string> BodyMeshes() {
    return SkinNames("body", kOutfitCount);
}
std::vector<std::string> HeadMeshes() {
    return SkinNames("head", kOutfitCount);
}
std::vector<std::string> ShieldMeshes() {
    return SkinNames("shield", kShieldCount);
}
// Item 0 of each grid is the knight as his template dresses him: bare steel and a bright
// steel shield that stands out against the grey stone.
std::vector<std::string> OutfitMaterials() {
    std::vector<std::string> names = SkinNames("outfit", kOutfitCount);
    names[0] = KnightTemplate::kDefaultMaterial;
    return names;
}
std::vector<std::string> ShieldMaterials() {
    std::vector<std::string> names = SkinNames("shieldpaint", kShieldCount);
    names[0] = kTemplateShieldMaterial;
    return names;
}

}  // namespace sc::MasterSceneArt

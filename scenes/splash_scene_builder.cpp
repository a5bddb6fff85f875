/*
 * Builds the splash screen's objects in code: a root canvas carrying a SplashScene component, with
 * a black cover and a logo as its children. The logo's picture is put together from plain shapes
 * and registered in the sprite library before the image that names it is made. SplashScene then
 * gets what it works with: the index of the scene to go to next, a step function for loading
 * ahead, and handles to both images.
 */
#include "scenes/splash_scene_builder.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/graphics/sprite_library.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/splash_scene.h"
#include "levels/level_catalogue_preload.h"
#include "scenes/master_scene.h"
#include "scenes/ui_templates.h"

namespace sc {

namespace {

constexpr glm::vec2 kLogoSize{640.0f, 640.0f};
// Above every other canvas, so the cover hides the next scene while it appears.
constexpr int kSplashSortingOrder = 32000;

// The emblem: a shield with a ladder climbing it, drawn in white so the splash's fade sets
// its grey.
void DefineLogoSprite() {
    // The library outlives one build, so a second build keeps the sprite that is already
    // registered.
    if (SpriteLibrary::Has(SplashSceneBuilder::kLogoSprite)) return;
    SpriteDef logo;
    logo.layers.push_back(
        {QuadShape::RoundedRect, {0.85f, 0.86f, 0.9f, 1.0f}, {0.18f, 0.28f, 0.82f, 0.92f}, 0.3f});
    // The triangle reaches up to 0.34 while the rounded rectangle starts at 0.28, so the two
    // overlap and the shield shows no seam.
    logo.layers.push_back(
        {QuadShape::Triangle, {0.85f, 0.86f, 0.9f, 1.0f}, {0.18f, 0.04f, 0.82f, 0.34f}, 0.0f});
    logo.layers.push_back(
        {QuadShape::Frame, {0.96f, 0.72f, 0.2f, 1.0f}, {0.22f, 0.32f, 0.78f, 0.88f}, 0.06f});
    logo.layers.push_back(
        {QuadShape::Solid, {0.45f, 0.3f, 0.16f, 1.0f}, {0.38f, 0.2f, 0.42f, 0.84f}, 0.0f});
    logo.layers.push_back(
        {QuadShape::Solid, {0.45f, 0.3f, 0.16f, 1.0f}, {0.58f, 0.2f, 0.62f, 0.84f}, 0.0f});
    // Gives five rungs, at y = 0.30, 0.42, 0.54, 0.66 and 0.78. The last ends at 0.81, below the
    // rails' top of 0.84, and each fills the gap between the rails from x = 0.42 to 0.58.
    for (float y = 0.3f; y < 0.82f; y += 0.12f)
        logo.layers.push_back(
            {QuadShape::Solid, {0.45f, 0.3f, 0.16f, 1.0f}, {0.42f, y, 0.58f, y + 0.03f}, 0.0f});
    SpriteLibrary::Set(SplashSceneBuilder::kLogoSprite, std::move(logo));
}

}  // namespace

Transform* BuildSplashScene() {
    BuildScope scope;
    DefineLogoSprite();
    GameObject* splash = GameObject::Create("Splash");
    UiTemplates::ScreenCanvas(*splash, kSplashSortingOrder);

    GameObject* blackObject = GameObject::Create("Black", &splash->GetTransform());
    RectTransform::Of(*blackObject).Stretch();
    Image& black = blackObject->AddComponent<Image>();
    black.color = {0.0f, 0.0f, 0.0f, 1.0f};

    GameObject* logoObject = GameObject::Create("Logo", &splash->GetTransform());
    RectTransform::Of(*logoObject).SetSizeDelta(kLogoSize);
    Image& logo = logoObject->AddComponent<Image>();
    logo.sprite = SplashSceneBuilder::kLogoSprite;
    logo.preserveAspect = true;
    logo.raycastTarget = false;

    SplashScene& scene = splash->AddComponent<SplashScene>();
    scene.nextBuildIndex = MasterScene::kBuildIndex;
    // The lobby's slowest part: reading every shipped level.
    scene.prepareStep = [] { return LevelCataloguePreload::Shared().Step(); };
    scene.black = Handle<Image>(&black);
    scene.logo = Handle<Image>(&logo);
    return &splash->GetTransform();
}

void SplashSceneBuilder::Build(Scene& /*scene*/) {
    BuildSplashScene();
}

}  // namespace sc

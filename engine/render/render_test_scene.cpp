/*
 * Builds a fixed scene whose picture can be compared with known colours. Register hands Build to
 * the scene manager as a callback; Build makes the world first and the UI after it. The world
 * stores its materials by name, then creates meshes that refer to them by the same strings, then a
 * main and an inset camera, kept apart by a layer bit. Build creates its objects without looking
 * for existing ones, so each call adds a full set.
 */
#include "engine/render/render_test_scene.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sc {

namespace {

// Only the inset camera sees its frame.
constexpr int kInsetLayer = 5;

// The colour goes in as both base and shade, so moving the light does not change it; emission is
// zero and alpha 1.
void FlatMaterial(const char* name, const glm::vec3& color) {
    MaterialLibrary::Set(name, Material{color, color, glm::vec3(0.0f), 1.0f});
}

GameObject* Box(const char* name, const char* material, const glm::vec3& at, float size) {
    GameObject* box = GameObject::Create(name);
    box->GetTransform().SetPosition(at);
    box->GetTransform().SetLocalScale(glm::vec3(size));
    box->AddComponent<MeshRenderer>("box", material);
    return box;
}

void BuildWorld() {
    FlatMaterial("render_test_red", RenderTestScene::kRed);
    FlatMaterial("render_test_green", RenderTestScene::kGreen);
    FlatMaterial("render_test_blue", RenderTestScene::kBlue);
    // Wood and stone have a shade darker than their base, so unlike the boxes their pixels depend
    // on the light.
    MaterialLibrary::Set(
        "render_test_wood",
        Material{{0.75f, 0.5f, 0.25f}, {0.35f, 0.2f, 0.1f}, {0.0f, 0.0f, 0.0f}, 1.0f});
    MaterialLibrary::Set(
        "render_test_stone",
        Material{{0.72f, 0.70f, 0.66f}, {0.30f, 0.30f, 0.36f}, {0.0f, 0.0f, 0.0f}, 1.0f});

    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<SkyRenderer>(glm::vec3(0.25f, 0.45f, 0.85f), glm::vec3(0.85f, 0.9f, 1.0f));

    // If the box mesh is one unit wide, size 1.5 reaches 0.75 to each side: the red box ends at x
    // 0.75 and the blue one starts at 1.25, so they do not overlap.
    Box("RedBox", "render_test_red", RenderTestScene::kRedBox, RenderTestScene::kBoxSize);
    Box("GreenBox", "render_test_green", RenderTestScene::kGreenBox, RenderTestScene::kBoxSize);
    Box("BlueBox", "render_test_blue", RenderTestScene::kBlueBox, RenderTestScene::kBoxSize);

    GameObject* ladder = GameObject::Create("Ladder");
    ladder->GetTransform().SetPosition({-2.0f, -4.5f, 0.5f});
    ladder->AddComponent<MeshRenderer>("ladder", "render_test_wood");
    GameObject* top = GameObject::Create("Battlements");
    top->GetTransform().SetPosition({2.0f, 2.5f, 2.0f});
    top->GetTransform().SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
    top->GetTransform().SetLocalScale(glm::vec3(1.8f));
    top->AddComponent<MeshRenderer>("crenellated_top", "render_test_stone");

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetPosition({0.0f, 3.6f, 5.0f});
    auto& disc = sun->AddComponent<SpriteRenderer>();
    disc.shape = SpriteRenderer::Shape::Circle;
    disc.size = glm::vec2(1.2f);
    disc.color = {1.0f, 0.9f, 0.3f, 1.0f};

    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->GetTransform().SetPosition(RenderTestScene::kCameraPosition);
    auto& camera = main->AddComponent<Camera>();
    camera.orthographicSize = RenderTestScene::kOrthographicSize;
    // Bit 5 has the value 32; the complement clears it and leaves the other layers visible.
    camera.cullingMask = ~(1u << kInsetLayer);

    // The inset: a second camera close on the blue box, drawn over the main view with a frame.
    GameObject* inset = GameObject::Create("Inset Camera");
    // The same 10 units back as the main camera, so it stands at 2, -2, -10, in line with the
    // centre of the blue box.
    inset->GetTransform().SetPosition(RenderTestScene::kBlueBox + glm::vec3(0.0f, 0.0f, -10.0f));
    auto& insetCamera = inset->AddComponent<Camera>();
    insetCamera.orthographicSize = 1.2f;
    insetCamera.depth = 1.0f;
    // Fractions, not pixels: 0.62 + 0.34 is 0.96 and 0.78 + 0.19 is 0.97, so the inset stays short
    // of the far edges.
    insetCamera.rect = {0.62f, 0.78f, 0.34f, 0.19f};
    insetCamera.clearFlags = Camera::ClearFlags::SolidColor;
    insetCamera.backgroundColor = {0.15f, 0.15f, 0.2f, 1.0f};
    GameObject* border = GameObject::Create("Inset Border", &inset->GetTransform());
    border->SetLayer(kInsetLayer);
    border->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    auto& frame = border->AddComponent<SpriteRenderer>();
    frame.shape = SpriteRenderer::Shape::Frame;
    // 2.4 is twice the orthographicSize of 1.2, so the frame follows the edge of the view. It is
    // computed once here and must be changed along with that size.
    frame.size = {2.4f * insetCamera.Aspect(), 2.4f};
    frame.frameWidth = 0.12f;
    frame.color = {1.0f, 0.85f, 0.2f, 1.0f};
}

void BuildUi() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    RectTransform::Of(*canvasObject);
    canvasObject->AddComponent<Canvas>();

    GameObject* panel = GameObject::Create("Panel", &canvasObject->GetTransform());
    RectTransform& panelRect = RectTransform::Of(*panel);
    panelRect.SetAnchors({0.05f, 0.02f}, {0.95f, 0.12f});
    panelRect.SetSizeDelta({0.0f, 0.0f});
    auto& image = panel->AddComponent<Image>();
    image.shape = Image::Shape::RoundedRect;
    image.cornerRadius = 40.0f;
    // Alpha 0.85 lets 15 percent of the world show through, so panel pixels are not one flat
    // colour.
    image.color = {0.1f, 0.1f, 0.15f, 0.85f};

    GameObject* label = GameObject::Create("Label", &panel->GetTransform());
    RectTransform::Of(*label).Stretch();
    auto& text = label->AddComponent<Text>("Shieldclimb");
    text.fontSize = 72.0f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};

    GameObject* ring = GameObject::Create("Gauge", &canvasObject->GetTransform());
    RectTransform& ringRect = RectTransform::Of(*ring);
    ringRect.SetAnchors({0.08f, 0.88f}, {0.08f, 0.88f});
    ringRect.SetSizeDelta({140.0f, 140.0f});
    auto& gauge = ring->AddComponent<Image>();
    gauge.shape = Image::Shape::Circle;
    gauge.fillMethod = Image::FillMethod::Radial360;
    gauge.fillOrigin = 2;
    // 0.7 of a full turn is 252 degrees, which leaves a gap of 108.
    gauge.fillAmount = 0.7f;
    gauge.color = {1.0f, 0.6f, 0.1f, 1.0f};
}

}  // namespace

void RenderTestScene::Build() {
    BuildWorld();
    BuildUi();
}

void RenderTestScene::Register(SceneManager& scenes) {
    // A second Register is ignored. The lambda captures nothing, so it can outlive the caller.
    if (!scenes.IsRegistered(kName)) scenes.Register(kName, kBuildIndex, [](Scene&) { Build(); });
}

}  // namespace sc

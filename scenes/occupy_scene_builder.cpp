/*
 * Builds the object tree of the occupy scene: camera, countryside, a castle and a land for each
 * slot, ambient objects and UI. Build runs in dependency order, with materials and sprites first,
 * then the world, then the UI, which needs the anchors that the castles return. Animators and
 * particle systems are only prepared here; they wait for a trigger or a play call from the
 * components that receive them. The UI is its own root object, and it is tied to the camera only
 * through the pan events.
 */
#include "scenes/occupy_scene_builder.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "common/game_mgr.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "occupy/occupy_ambient_objects.h"
#include "occupy/occupy_castle.h"
#include "occupy/occupy_land.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_scene.h"
#include "occupy/occupy_ui_manager.h"
#include "scenes/camera_shake_presets.h"
#include "scenes/master_scene.h"
#include "scenes/occupy_art.h"
#include "scenes/occupy_ui_builder.h"
#include "scenes/overlay_builders.h"
#include "scenes/panel_builders.h"
#include "services/audio_source_init.h"

namespace sc {

namespace {

// Decoration d belongs to level d + 2, so nine of them cover levels 2 to 10.
constexpr int kDecorations = 9;

// The clips scale the child named "Castle", not the animated object itself. The slot's own
// castleScale is thus left alone, and the seat and decorations do not bounce along. Renaming that
// child would break the clips.
std::shared_ptr<const AnimatorController> CastleController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "OccupyCastle_Controller";
    controller->AddTrigger("up").AddTrigger("upgrade");
    AnimationClip idle("idle", 1.0f, true);
    idle.AddKey("Castle", TransformProperty::LocalScale, 0.0f, glm::vec3(1.0f));
    // Pops up from 0.3, overshoots to 1.15 and settles at 1.0, the value idle holds, so the return
    // to idle does not jump.
    AnimationClip up("up", 0.5f, false);
    up.AddKey("Castle", TransformProperty::LocalScale, 0.0f, glm::vec3(0.3f));
    up.AddKey("Castle", TransformProperty::LocalScale, 0.3f, glm::vec3(1.15f));
    up.AddKey("Castle", TransformProperty::LocalScale, 0.5f, glm::vec3(1.0f));
    AnimationClip upgrade("upgrade", 0.4f, false);
    upgrade.AddKey("Castle", TransformProperty::LocalScale, 0.0f, glm::vec3(1.0f));
    // Squashed wide and low first, then stretched thin and tall, before coming back to 1.0.
    upgrade.AddKey("Castle", TransformProperty::LocalScale, 0.1f, {1.1f, 0.88f, 1.1f});
    upgrade.AddKey("Castle", TransformProperty::LocalScale, 0.25f, {0.95f, 1.08f, 0.95f});
    upgrade.AddKey("Castle", TransformProperty::LocalScale, 0.4f, glm::vec3(1.0f));
    controller->AddState("idle", idle);
    controller->AddState("up", up);
    controller->AddState("upgrade", upgrade);
    // From any state, so a new trigger need not wait for the castle to be idle again.
    controller->AddAnyStateTransition("up").OnTrigger("up");
    controller->AddAnyStateTransition("upgrade").OnTrigger("upgrade");
    controller->AddTransition("up", "idle").AtExitTime(1.0f);
    controller->AddTransition("upgrade", "idle").AtExitTime(1.0f);
    return controller;
}

// The empty path targets the object that carries the Animator, here the land piece itself. Idle
// has no keys and so sets no scale of its own.
std::shared_ptr<const AnimatorController> LandPieceController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "OccupyLand_Controller";
    controller->AddTrigger("up");
    AnimationClip idle("idle", 1.0f, true);
    AnimationClip up("up", 0.45f, false);
    up.AddKey("", TransformProperty::LocalScale, 0.0f, glm::vec3(0.0f));
    up.AddKey("", TransformProperty::LocalScale, 0.3f, glm::vec3(1.2f));
    up.AddKey("", TransformProperty::LocalScale, 0.45f, glm::vec3(1.0f));
    controller->AddState("idle", idle);
    controller->AddState("up", up);
    controller->AddAnyStateTransition("up").OnTrigger("up");
    controller->AddTransition("up", "idle").AtExitTime(1.0f);
    return controller;
}

// Prepares a single burst: the rate is zero, so all particles come from the one entry in `bursts`.
// `at` is in seconds from the start and must fall within the 1.6 second duration. With world
// simulation, particles already in the air do not follow the object.
ParticleSystem& Burst(GameObject& object, glm::vec4 color, float at, int count) {
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.duration = 1.6f;
    ps.emissionEnabled = true;
    ps.rateOverTime = 0.0f;
    ps.bursts = {ParticleBurst{at, count, 1, 0.01f}};
    ps.startLifetime = MinMaxFloat::Between(0.8f, 1.4f);
    ps.startSpeed = MinMaxFloat::Between(7.0f, 12.0f);
    ps.startSize = MinMaxFloat::Between(0.6f, 1.2f);
    ps.startColor = color;
    ps.gravityModifier = 0.35f;
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.shape.kind = ParticleShape::Kind::Sphere;
    ps.shape.radius = 0.6f;
    return ps;
}

// `at` is the castle's world position; the emitter sits above it and 4 units out on the door side.
ParticleSystem& UpgradeSparkles(Transform& effects, int slot, const glm::vec3& at) {
    GameObject* object = GameObject::Create(fmt::format("Upgrade{}", slot), &effects);
    object->GetTransform().SetPosition(at + glm::vec3(0.0f, 2.0f, -4.0f));
    // Tips the emitter's z axis to point straight up, so the cone sprays upward.
    object->GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& ps = Burst(*object, {1.0f, 0.85f, 0.3f, 1.0f}, 0.0f, 48);
    // These replace the sphere shape and the speed that Burst has just set, so they have to follow
    // that call.
    ps.shape.kind = ParticleShape::Kind::Cone;
    ps.shape.angle = 35.0f;
    ps.shape.radius = 4.0f;
    ps.startSpeed = MinMaxFloat::Between(8.0f, 16.0f);
    return ps;
}

// The root has no bursts and a zero rate, so it emits nothing itself. It gives the castle one
// system to hold, with the three shells as its children.
ParticleSystem& Firework(Transform& effects, int slot) {
    GameObject* object = GameObject::Create(fmt::format("Firework{}", slot), &effects);
    auto& root = object->AddComponent<ParticleSystem>();
    root.looping = false;
    root.playOnAwake = false;
    root.duration = 1.6f;
    root.rateOverTime = 0.0f;
    struct Shell {
        glm::vec3 offset;
        glm::vec4 color;
        float at;
    };
    const Shell shells[] = {{{-3.0f, 0.0f, 0.0f}, {1.0f, 0.3f, 0.25f, 1.0f}, 0.5f},
                            {{4.0f, 4.0f, 0.0f}, {1.0f, 0.85f, 0.3f, 1.0f}, 1.0f},
                            {{12.0f, 1.0f, 0.0f}, {0.4f, 0.85f, 1.0f, 1.0f}, 1.5f}};
    for (const Shell& shell : shells) {
        GameObject* child = GameObject::Create("Shell", &object->GetTransform());
        child->GetTransform().SetLocalPosition(shell.offset);
        // The table's times start at 0.5, and taking that off makes the shells burst at 0, 0.5 and
        // 1.0 seconds, all inside Burst's duration.
        Burst(*child, shell.color, shell.at - 0.5f, 60);
    }
    return root;
}

// Two points for the UI to follow: `slot` keeps its height, while `bubble` hangs on the castle's
// top and moves with it. The objects belong to the scene tree; these are plain pointers.
struct CastleAnchors {
    GameObject* slot = nullptr;
    GameObject* bubble = nullptr;
};

// Builds one slot under `castles`, with its particle systems under `effects`, and returns the
// anchors for the UI. The position is set early because the sparkles read it back near the end.
CastleAnchors BuildCastle(Transform& castles, Transform& effects, int slot,
                          const OccupySceneBuilder::Settings& settings) {
    const float x = OccupyScene::SlotViewX(slot);
    GameObject* object = GameObject::Create(fmt::format("Castle{}", slot), &castles);
    Transform& t = object->GetTransform();
    t.SetPosition({x, 0.0f, settings.slotZ});
    t.SetLocalScale(glm::vec3(settings.castleScale));

    GameObject* seat = GameObject::Create("Seat", &t);
    seat->GetTransform().SetLocalScale(glm::vec3(settings.seatScale));
    OccupyArt::BuildSeat(seat->GetTransform(), slot);

    GameObject* castle = GameObject::Create("Castle", &t);
    // Slot 1 has the taller keep. The same height then places the top, the first storey and the
    // slot anchor, so they stay in line.
    const float keepHeight = slot == 1 ? OccupyCastle::kTallTopBase : OccupyCastle::kTopBase;
    OccupyArt::BuildKeep(GameObject::Create("Keep", &castle->GetTransform())->GetTransform(), slot,
                         keepHeight);
    GameObject* top = GameObject::Create("Top", &castle->GetTransform());
    top->GetTransform().SetLocalPosition({0.0f, keepHeight, 0.0f});
    OccupyArt::BuildTop(top->GetTransform(), slot);
    // A child of the top, so it rises whenever the top does.
    GameObject* bubbleAnchor = GameObject::Create("BubbleAnchor", &top->GetTransform());
    bubbleAnchor->GetTransform().SetLocalPosition({0.0f, settings.bubbleAboveTop, 0.0f});

    // The fields are filled before TopHeight is called further down, since that call is made on
    // this same component.
    auto& component = object->AddComponent<OccupyCastle>();
    component.m_iIdx = slot;
    component.m_bubbleAnchor = &bubbleAnchor->GetTransform();
    component.m_fBubbleAboveTop = settings.bubbleAboveTop;
    component.m_fBubbleAboveCrown = settings.bubbleAboveCrown;
    component.m_height_upgradeLevel = settings.heightUpgradeLevels;

    // Level L shows decorations 0 to L - 2: a storey where the top rises, an ornament elsewhere.
    GameObject* decorations = GameObject::Create("Decorations", &t);
    // Storeys and ornaments are counted separately, as each kind has its own sequence. If the
    // height levels were 3 and 5, level 2 would get ornament 0, level 3 storey 0, level 4 ornament
    // 1 and level 5 storey 1.
    int storeys = 0;
    int ornaments = 0;
    const float topAtMax = component.TopHeight(OccupyManager::kMaxCastleLevel);
    for (int d = 0; d < kDecorations; ++d) {
        const int level = d + 2;
        GameObject* decoration =
            GameObject::Create(fmt::format("Decoration{}", d), &decorations->GetTransform());
        const auto& heights = settings.heightUpgradeLevels;
        if (std::find(heights.begin(), heights.end(), level) != heights.end()) {
            // Storeys stack from the keep's top, one kTopStep apart. BuildStorey makes a body 2.5
            // high, so a larger step would leave gaps between them.
            OccupyArt::BuildStorey(
                decoration->GetTransform(), slot,
                keepHeight + OccupyCastle::kTopStep * static_cast<float>(storeys));
            ++storeys;
        } else {
            // Once the ornaments run out, the last one, the crown, is used again instead of an
            // index past the end.
            const int ornament = std::min(ornaments, OccupyArt::OrnamentCount() - 1);
            OccupyArt::BuildOrnament(decoration->GetTransform(), slot, ornament, topAtMax);
            // Zero means no crown yet, so the first level that brings one is kept even if a later
            // decoration repeats it.
            if (ornament == OccupyArt::OrnamentCount() - 1 && component.m_iCrownLevel == 0)
                component.m_iCrownLevel = level;
            ++ornaments;
        }
    }
    // Both systems live under `effects` and not under the castle, so the castle's scale does not
    // enlarge them.
    component.m_particle_upgrade = &UpgradeSparkles(effects, slot, t.Position());
    component.m_particle_firework = &Firework(effects, slot);
    // Sits on the slot object because the clips look for "Castle" beneath it.
    object->AddComponent<Animator>(CastleController());
    // Attached to the slot rather than to Castle or Top, so neither the bounce nor a rising top
    // shifts it.
    GameObject* slotAnchor = GameObject::Create("SlotAnchor", &t);
    slotAnchor->GetTransform().SetLocalPosition({0.0f, keepHeight, 0.0f});
    return {slotAnchor, bubbleAnchor};
}

// Placed at the same x and z as the slot's castle but as a separate object, so castleScale does
// not apply to the land.
void BuildLand(Transform& lands, int slot, const OccupySceneBuilder::Settings& settings) {
    GameObject* object = GameObject::Create(fmt::format("Land{}", slot), &lands);
    object->GetTransform().SetPosition({OccupyScene::SlotViewX(slot), 0.0f, settings.slotZ});
    for (int k = 0; k < OccupyArt::LandPieceCount(); ++k) {
        GameObject* piece = GameObject::Create(fmt::format("Piece{}", k), &object->GetTransform());
        OccupyArt::BuildLandPiece(piece->GetTransform(), slot, k);
        // Each piece has its own Animator, which lets one pop up without replaying the others.
        piece->AddComponent<Animator>(LandPieceController());
    }
    // Added after the loop, when all the pieces already exist as children.
    object->AddComponent<OccupyLand>();
}

// The view starts at the newest castle, where the player left off.
float StartX() {
    // Counts the castles above level 0 and takes them to fill the slots from the left: three built
    // gives slot 2. With none built, or no manager, the view starts at slot 0.
    OccupyManager* occupy = OccupyManager::getInstance();
    int built = 0;
    if (occupy)
        for (int level : occupy->CastleLevels())
            if (level > 0) ++built;
    return OccupyScene::SlotViewX(std::max(0, built - 1));
}

// The camera follows the pan target, and dragging moves that target. Both start at the same point,
// so the view does not slide when the scene opens.
CameraController2D& BuildCamera(Transform& root, const OccupySceneBuilder::Settings& settings) {
    Transform& cameras = GameObject::Create("Cameras", &root)->GetTransform();
    GameObject* pan = GameObject::Create("PanTarget", &cameras);
    const float x = StartX();
    pan->GetTransform().SetPosition({x, OccupyUIManager::kMapViewY, OccupyUIManager::kViewZ});
    GameObject* main = GameObject::Create("Main Camera", &cameras);
    main->SetTag("MainCamera");
    main->GetTransform().SetPosition({x, OccupyUIManager::kMapViewY, OccupyUIManager::kViewZ});
    main->GetTransform().SetLocalEulerAngles({settings.cameraPitch, 0.0f, 0.0f});
    Camera& camera = main->AddComponent<Camera>();
    camera.orthographicSize = OccupyUIManager::kMapOrthoSize;
    camera.minimumScreenAspect = MasterScene::kNarrowestViewAspect;
    auto& controller = main->AddComponent<CameraController2D>();
    controller.shakePresets = CameraShakePresets();
    controller.followHorizontal = true;
    // Following and panning are both off vertically, so the camera keeps the height it is given
    // here.
    controller.followVertical = false;
    controller.panEnabled = true;
    controller.panVertical = false;
    // The view is limited on both sides; the left limit comes from the settings and the right one
    // from OccupyScene.
    controller.useLeftBoundary = true;
    controller.leftBoundary = settings.leftBoundary;
    controller.useRightBoundary = true;
    controller.rightBoundary = OccupyScene::kBoundaryBase;
    // The same Transform is both what the camera follows and what a drag moves, which is how
    // panning reaches the camera.
    controller.SetTarget(&pan->GetTransform());
    controller.SetPanTarget(&pan->GetTransform());
    return controller;
}

}  // namespace

// The values are the member defaults of Settings, so tuning the scene means changing them there.
OccupySceneBuilder::Settings OccupySceneBuilder::DefaultSettings() {
    return Settings{};
}

void OccupySceneBuilder::Build(Scene& /*scene*/) {
    // Lives until Build returns, so everything created below is made while it is in place.
    BuildScope scope;
    EventSystem::Current();
    // Done before any piece is built, since the pieces refer to these materials by name.
    OccupyArt::Register();
    PanelBuilders::DefineSharedSprites();
    const Settings settings = DefaultSettings();

    GameObject* root = GameObject::Create("OccupyScene");
    Transform& r = root->GetTransform();
    auto& scene = root->AddComponent<OccupyScene>();
    GameObject::Create("GameMgr", &r)->AddComponent<GameMgr>();
    GameObject* sfx = GameObject::Create("SFX", &r);
    sfx->AddComponent<AudioSource>();
    sfx->AddComponent<AudioSourceInit>();
    CameraController2D& controller = BuildCamera(r, settings);

    OccupyArt::BuildCountryside(GameObject::Create("Countryside", &r)->GetTransform());
    Transform& effects = GameObject::Create("Effects", &r)->GetTransform();
    Transform& castles = GameObject::Create("OccupyCastles", &r)->GetTransform();
    Transform& lands = GameObject::Create("OccupyLands", &r)->GetTransform();
    OccupyUiBuilder::WorldAnchors anchors;
    // Anchors are stored by slot number. OccupyArt has colours for slots 0 to 4, so a higher
    // kCastleSlots would need more looks there.
    for (int i = 0; i < OccupyManager::kCastleSlots; ++i) {
        const CastleAnchors made = BuildCastle(castles, effects, i, settings);
        anchors.slots[static_cast<std::size_t>(i)] = made.slot;
        anchors.bubbles[static_cast<std::size_t>(i)] = made.bubble;
        BuildLand(lands, i, settings);
    }
    GameObject::Create("Wagons", &r);
    // Only a recipe is stored: no wagon exists until the template is used, and the function then
    // builds one under the parent it is given.
    GameObject::Create("Ambient", &r)->AddComponent<OccupyAmbientObjects>().m_tmpl_wagon =
        ObjectTemplate("OccupyWagon",
                       [](Transform* parent) { return OccupyArt::BuildWagon(parent); });

    GameObject* ui = GameObject::Create("UI");
    auto& panels = ui->AddComponent<OccupyUIManager>();
    // Has to come after the castle loop, because `anchors` is empty until then.
    OccupyUiBuilder::Build(*ui, panels, scene, anchors);
    // The pan callbacks hold a handle instead of a raw pointer and test it on each call, so a pan
    // event that arrives after the UI is gone does nothing.
    Handle<GameObject> uiHandle(ui);
    controller.onPanStarted.Subscribe([uiHandle] {
        if (uiHandle) OccupyUiBuilder::SetDragging(*uiHandle.Get(), true);
    });
    controller.onPanFinished.Subscribe([uiHandle] {
        if (uiHandle) OccupyUiBuilder::SetDragging(*uiHandle.Get(), false);
    });
    BuildMasterSingletons();
    OverlayBuilders::BuildServicesOverlays();
}

}  // namespace sc

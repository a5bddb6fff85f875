/*
 * Assembles the master scene in code: managers, the knight, cameras, the screen UI, and the sound
 * and skin singletons. BuildMasterScene calls the builders in dependency order: the knight exists
 * before the camera that targets it, and the cameras before the UI, which hands the inset camera's
 * frame back to MainCam. A local Wiring carries the two managers to the panel builders. Parts that
 * appear only at times, such as the fade image, the arrow card and the inset camera, are built
 * switched off.
 */
#include "scenes/master_scene.h"

#include <array>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/collect_request.h"
#include "common/game_mgr.h"
#include "common/palette.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/main_cam.h"
#include "gameplay/player.h"
#include "levels/level_generator.h"
#include "scenes/camera_frame_art.h"
#include "scenes/camera_shake_presets.h"
#include "scenes/knight_template.h"
#include "scenes/master_scene_art.h"
#include "scenes/master_scene_panels.h"
#include "scenes/overlay_builders.h"
#include "scenes/sound_bank.h"
#include "scenes/ui_templates.h"
#include "services/audio_source_init.h"
#include "services/external_functions.h"
#include "services/sound_manager.h"
#include "ui/skin_manager.h"
#include "ui/ui_coin.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_localizer.h"
#include "ui/uifx.h"

namespace sc {

namespace {

using UiTemplates::Label;
using UiTemplates::Panel;
using UiTemplates::Picture;

// The inset camera's part of the screen (x, y, width, height), top right: its frame stays under
// the play screen's stage line, which hangs from the top edge, on a tall screen as on a short one.
constexpr Camera::Rect kInsetRect{0.62f, 0.70f, 0.34f, 0.15f};
constexpr glm::vec3 kLobbyCameraPosition{0.0f, 1.5f, -20.0f};
using Palette::kWhite;
// World units at scale 1; the wind-up scales it from 1.5 down to 0.5.
constexpr glm::vec2 kAlertMarkerSize{1.2f, 1.2f};
constexpr int kAlertSortingOrder = 100;

// The timber frame with its skull banner around the inset camera's part of the screen.
GameObject* BuildInsetBorder(Transform& canvas) {
    return CameraFrameArt::BuildInsetFrame(canvas, kInsetRect);
}

// The anchors move to the top-left corner before the position is set, because the position is
// measured from them. The centre at (220, -80) puts the 360 x 100 box 220 - 180 = 40 units from
// the left edge and 80 - 50 = 30 from the top.
GameObject* BuildCoinCounter(Transform& canvas) {
    GameObject* counter = UiTemplates::Box(canvas, "CoinCounter", {0.0f, 0.0f}, {360.0f, 100.0f});
    RectTransform& rect = RectTransform::Of(*counter);
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetAnchoredPosition({220.0f, -80.0f});
    Image& icon =
        Picture(counter->GetTransform(), "CoinSprite", {-120.0f, 0.0f}, {80.0f, 80.0f}, kWhite);
    icon.sprite = MasterSceneArt::kCoinSprite;
    icon.raycastTarget = false;
    // The text is placed relative to the icon: 170 - 120 = 50 is its left edge, 10 units past the
    // icon's own edge at 40. Aligned left, a longer amount grows to the right and never over the
    // coin.
    Text& amount =
        Label(icon.GetTransform(), "CoinText", {170.0f, 0.0f}, {240.0f, 90.0f}, "", 64.0f, "0");
    amount.alignment = Text::Anchor::MiddleLeft;
    counter->AddComponent<UICoin>();
    return counter;
}

void BuildEffectPanel(Transform& canvas) {
    // The name comes from a CollectRequest constant, so code that looks the panel up can share it.
    // A literal here could drift apart from it.
    GameObject* effects = GameObject::Create(CollectRequest::kEffectPanel, &canvas);
    RectTransform::Of(*effects).Stretch();
    effects->AddComponent<UICollectEffect>().m_tmpl = UiTemplates::CollectToken();
}

// Starts both inactive and fully transparent, so activating it alone shows nothing: the alpha must
// be raised too. Stretching makes it cover the canvas at any size.
Image* BuildFadeImage(Transform& canvas) {
    GameObject* fade = GameObject::Create("FadeImage", &canvas);
    RectTransform::Of(*fade).Stretch();
    Image& image = fade->AddComponent<Image>();
    image.color = {0.0f, 0.0f, 0.0f, 0.0f};
    fade->SetActive(false);
    return &image;
}

GameObject* BuildUi(Transform& root, Wiring& wiring, MainCam& mainCam, GameObject* knight) {
    GameObject* ui = GameObject::Create("UI", &root);
    UiTemplates::ScreenCanvas(*ui);
    RectTransform::Of(*ui);
    ui->AddComponent<UILocalizer>();
    auto& controller = ui->AddComponent<MasterUIManager>();
    // Must be set before BuildMasterPanels, which receives the wiring and would otherwise see no
    // UI manager in it.
    wiring.ui = &controller;
    UIFX& fx = BuildMasterPanels(ui->GetTransform(), wiring, controller, knight);
    controller.m_uiFx = &fx;
    // The frame lives on this canvas but belongs with the inset camera, so MainCam gets it here,
    // after BuildCameras has made the camera itself.
    mainCam.m_objEnemyCamBorder = BuildInsetBorder(ui->GetTransform());
    BuildCoinCounter(ui->GetTransform());
    BuildEffectPanel(ui->GetTransform());
    // Made after the panels, the counter and the effects, so it is drawn over them. The arrow card
    // is added to the same canvas later and therefore lies above the fade.
    fx.m_fadeImage = BuildFadeImage(ui->GetTransform());
    fx.m_dimColor = UiTemplates::kPanelShade;
    return ui;
}

MainCam& BuildCameras(Transform& root) {
    Transform& cameras = GameObject::Create("Cameras", &root)->GetTransform();
    // In the order of `CamerasChildren`: the edge markers, the main camera, the inset.
    Transform& markers = GameObject::Create("EdgeMarkers", &cameras)->GetTransform();
    // The camera rig moves each marker by its own (-0.5, 0, 10): turned half round, the left
    // one steps into the view from its edge like the right one, and its picture is flipped
    // back upright. It stays transparent and unscaled until an enemy winds up.
    GameObject* left = GameObject::Create("LeftEdge", &markers);
    // Half a turn about z takes the offset (-0.5, 0, 10) to (0.5, 0, 10): the sideways step
    // changes sign and the depth stays. Setting flipX and flipY together is the same half turn for
    // the picture, which cancels this one.
    left->GetTransform().SetLocalRotation(glm::quat(glm::vec3(0.0f, 0.0f, glm::pi<float>())));
    left->GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto& alert = left->AddComponent<SpriteRenderer>();
    alert.sprite = MasterSceneArt::kAlertSprite;
    alert.color = {1.0f, 0.0f, 0.0f, 0.0f};
    alert.size = kAlertMarkerSize;
    alert.flipX = true;
    alert.flipY = true;
    alert.sortingOrder = kAlertSortingOrder;
    // The right marker keeps its default rotation and scale and gets no sprite here, unlike the
    // left one.
    GameObject::Create("RightEdge", &markers);

    GameObject* main = GameObject::Create("Main Camera", &cameras);
    main->SetTag("MainCamera");
    main->GetTransform().SetPosition(kLobbyCameraPosition);
    main->AddComponent<Camera>().minimumScreenAspect = MasterScene::kNarrowestViewAspect;
    auto& controller = main->AddComponent<CameraController2D>();
    controller.shakePresets = CameraShakePresets();
    // Set before the controller has a target; BuildMasterScene gives it the knight afterwards.
    controller.followHorizontal = false;
    controller.offsetY = UIFX::kLobbyOffsetY;
    auto& mainCam = main->AddComponent<MainCam>();

    GameObject* insetObject = GameObject::Create("EnemyCam", &cameras);
    insetObject->GetTransform().SetPosition({-1.45f, 10.0f, -10.0f});
    auto& inset = insetObject->AddComponent<Camera>();
    // The same constant places the timber frame in BuildInsetBorder, so picture and frame move
    // together when it changes.
    inset.rect = kInsetRect;
    inset.depth = 1.0f;
    inset.orthographicSize = 2.0f;
    inset.minimumScreenAspect = MasterScene::kNarrowestViewAspect;
    // The inset stays off until it is enabled through the pointer MainCam receives below.
    inset.SetEnabled(false);
    mainCam.m_enemyCam = &inset;
    return mainCam;
}

// Makes two empty parents under the given object and puts nothing in them, so that projectiles can
// be grouped by state.
void BuildProjectiles(Transform& root) {
    Transform& projectiles = GameObject::Create("Projectiles", &root)->GetTransform();
    GameObject::Create("Flying", &projectiles);
    GameObject::Create("Spent", &projectiles);
}

}  // namespace

// These objects are created without a parent, so they stand beside "Root" and do not go when it is
// destroyed. Nothing here looks for an existing set: each call creates the objects anew.
void BuildMasterSingletons() {
    GameObject* sound = GameObject::Create("SoundManager");
    auto& manager = sound->AddComponent<SoundManager>();
    manager.m_audioClips = SharedSoundBank();
    // The play volume goes to the manager, while the source below starts at the lobby volume;
    // changing one does not change the other.
    manager.m_fLowBGMVolume = kMusicPlayVolume;
    manager.m_fEffectsVolume = kEffectsVolume;
    GameObject* bgm = GameObject::Create("BGM", &sound->GetTransform());
    auto& music = bgm->AddComponent<AudioSource>();
    music.SetClip(SharedMusicTrack());
    music.SetLoop(true);
    music.SetVolume(kMusicLobbyVolume);
    music.playOnAwake = true;
    bgm->AddComponent<AudioSourceInit>();

    // Kept ahead of the SkinManager, whose mesh and material lists are fetched from the same art
    // module just below.
    MasterSceneArt::RegisterSkinArt();
    auto& skins = GameObject::Create("SkinManager")->AddComponent<SkinManager>();
    skins.m_mesh_bodies = MasterSceneArt::BodyMeshes();
    skins.m_mesh_heads = MasterSceneArt::HeadMeshes();
    skins.m_mesh_shields = MasterSceneArt::ShieldMeshes();
    skins.m_mat_outfits = MasterSceneArt::OutfitMaterials();
    skins.m_mat_shields = MasterSceneArt::ShieldMaterials();

    GameObject::Create("ExternalFunctions")->AddComponent<Ostrel::ExternalFunctions>()._showLog =
        false;
}

namespace {

// The stage-two lesson: when the first arrow comes close the game slows down and this card
// says what to do. The knight fades it in and out.
void BuildArrowTutorial(Transform& ui, GameObject* knight) {
    GameObject* overlay = UiTemplates::Panel(ui, "ArrowTutorial");
    // Panel must supply the CanvasGroup, which is used directly here. At alpha 0 and without
    // blocking raycasts, the card neither shows nor takes touches when it is first activated, so
    // the player can still act while it fades in.
    overlay->GetComponent<CanvasGroup>()->alpha = 0.0f;
    overlay->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    // Shade and caption share the centre y -300: the band spans -480 to -120, and the caption, 160
    // high, has 100 units free above and below.
    UiTemplates::Picture(overlay->GetTransform(), "Shade", {0.0f, -300.0f}, {1080.0f, 360.0f},
                         UiTemplates::kPanelShade);
    UiTemplates::Label(overlay->GetTransform(), "Caption", {0.0f, -300.0f}, {1000.0f, 160.0f},
                       "UIReleaseToBlock", 96.0f);
    overlay->SetActive(false);
    // Without a knight, or without a Player on it, the card is still built but nothing receives
    // it, and it stays hidden.
    if (Player* player = knight ? knight->GetComponent<Player>() : nullptr)
        player->m_arrowTutorialCanvas = Handle<CanvasGroup>(overlay->GetComponent<CanvasGroup>());
}

}  // namespace

Transform* BuildMasterScene() {
    // A named local lives until the function returns, so everything below is built inside this
    // scope. An unnamed temporary would end on this very line.
    BuildScope scope;
    EventSystem::Current();
    // Comes before the camera and UI builders, which assign the alert and coin sprites.
    MasterSceneArt::RegisterPlayArt();
    GameObject* root = GameObject::Create("Root");
    Transform& r = root->GetTransform();
    GameObject::Create("GameMgr", &r)->AddComponent<GameMgr>();
    // Filled in two steps: the master manager here, the UI manager inside BuildUi. It dies with
    // this function, so handlers must copy the pointers they need and not keep a reference to it.
    Wiring wiring;
    wiring.master = &GameObject::Create("MasterManager", &r)->AddComponent<MasterManager>();
    GameObject::Create("LevelGenerator", &r)->AddComponent<LevelGenerator>();
    Transform& objects = GameObject::Create("Objects", &r)->GetTransform();
    GameObject* knight = BuildKnight(&objects);
    BuildProjectiles(objects);
    GameObject* sfx = GameObject::Create("SFX", &r);
    sfx->AddComponent<AudioSource>();
    sfx->AddComponent<AudioSourceInit>();
    MainCam& mainCam = BuildCameras(r);
    // The condition tests the knight, not the controller, which is present because BuildCameras
    // adds it to the same object as MainCam. Without a knight the camera simply gets no target.
    if (auto* controller = mainCam.GetGameObject().GetComponent<CameraController2D>(); knight)
        controller->SetTarget(&knight->GetTransform());
    GameObject* ui = BuildUi(r, wiring, mainCam, knight);
    BuildArrowTutorial(ui->GetTransform(), knight);
    // Needs the wiring complete, so it follows BuildUi. It is also added to the canvas after the
    // arrow card.
    BuildPausePanel(ui->GetTransform(), wiring);
    BuildMasterSingletons();
    OverlayBuilders::BuildServicesOverlays();
    // Only the "Root" branch is reachable from the returned transform; the sound and skin objects
    // are not under it.
    return &r;
}

void MasterScene::Build(Scene& /*scene*/) {
    BuildMasterScene();
}

}  // namespace sc

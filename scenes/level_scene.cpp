/*
 * Builds the level scene object by object and, for tools, loads it showing one chosen stage.
 * `Build` registers the materials first, then makes the root with its LevelMgr, the sky, the
 * ground, the scenery and the factory settings; later steps rely on material names and the manager
 * from earlier ones. `LoadForStage` gets that scene loaded, picks the stage in the LevelDataMgr
 * and passes its sections to the LevelMgr. Day, sunset and night come in that order in the
 * material lists and in the looks given to each BackgroundObj, so a new kind must be added at the
 * same place in all of them.
 */
#include "scenes/level_scene.h"

#include <vector>

#include "common/game_layers.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/box_collider.h"
#include "gameplay/background_obj.h"
#include "gameplay/cloud.h"
#include "gameplay/enemy_factory.h"
#include "levels/level_data_mgr.h"
#include "scenes/castle_templates.h"
#include "scenes/enemy_templates.h"
#include "scenes/scene_registry.h"
#include "stage/castle_factory.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {

// The castle is seen corner-on: its two ladder faces turn towards the camera's left and right.
constexpr float kCastleYaw = -135.0f;

// Objects find these materials by name alone, so the strings here must match those in `BuildRoot`
// and `BuildGround`. In each entry the first colour is the base and the second the shade.
void RegisterSkyAndGround() {
    // A sky material's base is the colour at the top of the view, its shade the horizon.
    MaterialLibrary::Set("sky_day", {{0.36f, 0.62f, 0.93f}, {0.80f, 0.90f, 0.98f}, {}, 1});
    MaterialLibrary::Set("sky_sunset", {{0.62f, 0.34f, 0.50f}, {1.0f, 0.64f, 0.3f}, {}, 1});
    MaterialLibrary::Set("sky_night", {{0.03f, 0.04f, 0.12f}, {0.14f, 0.16f, 0.32f}, {}, 1});
    MaterialLibrary::Set("ground_day", {{0.42f, 0.68f, 0.30f}, {0.22f, 0.40f, 0.15f}, {}, 1});
    MaterialLibrary::Set("ground_sunset", {{0.55f, 0.50f, 0.28f}, {0.30f, 0.24f, 0.14f}, {}, 1});
    MaterialLibrary::Set("ground_night", {{0.14f, 0.22f, 0.20f}, {0.06f, 0.10f, 0.10f}, {}, 1});
}

GameObject* BuildRoot() {
    GameObject* root = GameObject::Create("LevelRoot");
    auto& mgr = root->AddComponent<LevelMgr>();
    // The position in these two lists stands for the stage kind: day, sunset, night, the same
    // order as the looks pushed into each BackgroundObj.
    mgr.m_mat_skyBox = {"sky_day", "sky_sunset", "sky_night"};
    mgr.m_mat_ground = {"ground_day", "ground_sunset", "ground_night"};
    GameObject* castle = GameObject::Create("Castle", &root->GetTransform());
    castle->GetTransform().SetLocalEulerAngles({0.0f, kCastleYaw, 0.0f});
    GameObject::Create("Enemies", &root->GetTransform());
    return root;
}

void BuildSky(LevelMgr& mgr) {
    GameObject* sky = GameObject::Create("Sky");
    // The sky is created without a parent, outside "LevelRoot", so the manager is given its
    // renderer directly.
    mgr.m_skyRenderer = &sky->AddComponent<SkyRenderer>();
}

void BuildGround() {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(GameLayers::kTerrain);
    ground->SetTag("Terrain");
    // Deep enough that no view of the lobby looks under it; its top stays at y = 0.
    ground->GetTransform().SetLocalPosition({0.0f, -10.0f, 12.0f});
    // Height and centre belong together: half of 20 is 10, and -10 + 10 puts the top at 0.
    // Changing the height alone would lift or sink the surface the tower stands on.
    ground->GetTransform().SetLocalScale({90.0f, 20.0f, 40.0f});
    ground->AddComponent<MeshRenderer>("box", "ground_day");
    ground->AddComponent<BoxCollider>();
}

// One look per stage kind: day, sunset, night. A zero alpha hides the piece in that kind.
struct SkyPiece {
    const char* name;
    SpriteRenderer::Shape shape;
    glm::vec3 at;
    glm::vec2 size;
    glm::vec4 looks[3];
    float drift;  // clouds drift sideways, world units per second
};

// The sun by day, a large low sun at sunset, the moon and stars at night, and clouds that take
// the light of the hour; spread up the sky so that the climb keeps some in view.
void BuildSkyPieces(Transform& background) {
    const glm::vec4 hidden{0, 0, 0, 0};
    std::vector<SkyPiece> pieces = {
        {"Sun",
         SpriteRenderer::Shape::Circle,
         {-6.5f, 12.0f, 70},
         {2.6f, 2.6f},
         {{1.0f, 0.97f, 0.75f, 1}, {1.0f, 0.55f, 0.25f, 1}, {0.92f, 0.94f, 1.0f, 1}},
         0},
        {"SunHalo",
         SpriteRenderer::Shape::Circle,
         {-6.5f, 12.0f, 71},
         {4.2f, 4.2f},
         {{1.0f, 1.0f, 0.85f, 0.35f}, {1.0f, 0.7f, 0.35f, 0.4f}, {0.7f, 0.75f, 1.0f, 0.15f}},
         0},
    };
    // Heights run from 5 to 33 in steps of four or five. Their parity also sets the drift
    // direction below, so moving a cloud up by one unit turns it round.
    const glm::vec3 cloudSpots[] = {{-5, 5, 50},  {4, 9, 52},  {-2, 14, 51}, {6, 18, 53},
                                    {-6, 23, 50}, {3, 28, 52}, {-4, 33, 51}};
    for (const glm::vec3& at : cloudSpots)
        pieces.push_back(
            {"Cloud",
             SpriteRenderer::Shape::RoundedQuad,
             at,
             {3.6f, 1.0f},
             {{1.0f, 1.0f, 1.0f, 0.9f}, {1.0f, 0.78f, 0.72f, 0.85f}, {0.32f, 0.36f, 0.5f, 0.7f}},
             0.15f});
    // Scatters the stars without a random generator, so the sky is the same on every run. 37
    // shares no factor with 17, nor 53 with 40, so x walks through all 17 columns from -8 to 8 and
    // no two of the 24 stars share a height. For k = 1, 37 % 17 = 3 gives x = -5, 53 % 40 = 13
    // gives y = 16, and the size is 0.12.
    for (int k = 0; k < 24; ++k) {
        const float x = -8.0f + static_cast<float>((k * 37) % 17);
        const float y = 3.0f + static_cast<float>((k * 53) % 40);
        const float size = 0.08f + 0.04f * static_cast<float>(k % 3);
        pieces.push_back({"Star",
                          SpriteRenderer::Shape::Diamond,
                          {x, y, 75},
                          {size, size},
                          {hidden, hidden, {1.0f, 1.0f, 0.9f, 1}},
                          0});
    }
    // Counts down as the pieces are made, so an earlier entry is drawn over a later one: sun -30,
    // halo -31, clouds -32 to -38, stars -39 to -62. All of them stay behind the hills, which use
    // -10 to -12.
    int order = -30;
    for (const SkyPiece& piece : pieces) {
        GameObject* object = GameObject::Create(piece.name, &background);
        object->GetTransform().SetLocalPosition(piece.at);
        auto& sprite = object->AddComponent<SpriteRenderer>();
        sprite.shape = piece.shape;
        sprite.size = piece.size;
        // The day look is the starting colour; the full set goes to the BackgroundObj below.
        sprite.color = piece.looks[0];
        // Half the height rounds the ends fully: a cloud 1.0 high gets a radius of 0.5 and becomes
        // a pill.
        sprite.cornerRadius = piece.size.y * 0.5f;
        sprite.sortingOrder = order--;
        auto& picture = object->AddComponent<BackgroundObj>();
        for (const glm::vec4& look : piece.looks)
            picture.m_sprite_Image.push_back({piece.size, look});
        if (piece.drift > 0.0f) {
            auto& cloud = object->AddComponent<Cloud>();
            cloud.m_fSpecifySpeed = piece.drift;
            // An even height drifts right, an odd one left: the cloud at y = 14 goes right, the
            // one at 23 left.
            cloud.m_bMoveRight = static_cast<int>(piece.at.y) % 2 == 0;
        }
    }
}

struct Hill {
    float x;
    float y;
    float z;
    glm::vec2 size;
};

// Far hills behind the tower, each with a day, sunset and night look.
void BuildBackground() {
    GameObject* background = GameObject::Create("BackgroundObj");
    constexpr Hill kHills[] = {
        {-14, 2, 40, {26, 9}}, {10, 1.5f, 42, {30, 7}}, {0, 4, 60, {60, 14}}};
    // Rows are the stage kinds and columns the hills, so `looks[1][2]` is the third hill at
    // sunset. A fourth hill needs a fourth column, since `h` indexes the columns without a check.
    const glm::vec4 looks[3][3] = {
        {{0.46f, 0.66f, 0.40f, 1}, {0.52f, 0.72f, 0.46f, 1}, {0.62f, 0.76f, 0.86f, 1}},
        {{0.50f, 0.40f, 0.42f, 1}, {0.58f, 0.46f, 0.44f, 1}, {0.70f, 0.52f, 0.55f, 1}},
        {{0.10f, 0.14f, 0.20f, 1}, {0.12f, 0.16f, 0.24f, 1}, {0.16f, 0.18f, 0.30f, 1}}};
    int h = 0;
    for (const Hill& hill : kHills) {
        GameObject* sprite = GameObject::Create("Hill", &background->GetTransform());
        sprite->GetTransform().SetLocalPosition({hill.x, hill.y, hill.z});
        auto& renderer = sprite->AddComponent<SpriteRenderer>();
        renderer.shape = SpriteRenderer::Shape::Circle;
        renderer.size = hill.size;
        // Gives -10, -11 and -12 in list order, which matches the depths 40, 42 and 60: the list
        // has to stay sorted from near to far.
        renderer.sortingOrder = -10 - h;
        auto& picture = sprite->AddComponent<BackgroundObj>();
        for (int kind = 0; kind < 3; ++kind)
            picture.m_sprite_Image.push_back({hill.size, looks[kind][h]});
        ++h;
    }
    BuildSkyPieces(background->GetTransform());
}

// A factory without an instance at this point is passed over and gets no settings from here.
void ConfigureFactories() {
    if (CastleFactory* castles = CastleFactory::getInstance()) CastleTemplates::Configure(*castles);
    if (EnemyFactory* enemies = EnemyFactory::getInstance()) EnemyTemplates::Configure(*enemies);
}

void AddFramingCamera() {
    // An existing main camera is left as it is, so calling this for one stage after another adds
    // no second one.
    if (Camera::Main()) return;
    GameObject* object = GameObject::Create("Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition({0.0f, 6.5f, -20.0f});
    auto& camera = object->AddComponent<Camera>();
    camera.orthographicSize = 8.0f;
}

}  // namespace

void LevelScene::Build(Scene& /*scene*/) {
    RegisterSkyAndGround();
    GameObject* root = BuildRoot();
    // The dereference relies on `BuildRoot` having just added the LevelMgr.
    BuildSky(*root->GetComponent<LevelMgr>());
    BuildGround();
    BuildBackground();
    ConfigureFactories();
}

LevelMgr* LevelScene::LoadForStage(Engine& engine, int iStage) {
    SceneManager& scenes = engine.Scenes();
    if (!scenes.IsRegistered(kName)) RegisterGameScenes(scenes);
    // A level scene that is already loaded is reused, so asking for another stage does not load a
    // second copy beside it.
    if (!scenes.GetSceneByName(kName)) {
        scenes.LoadScene(kName, LoadSceneMode::Additive);
        // A tick of zero seconds lets the load finish without moving game time forward.
        engine.Tick(0.0f);
    }
    LevelMgr* mgr = LevelMgr::InLevelScene();
    LevelDataMgr* store = LevelDataMgr::getInstance();
    if (!mgr || !store) {
        Log::Error("Level scene for stage {} could not be built", iStage);
        return nullptr;
    }
    // The stage must be chosen first: the category and the sections read below are those of the
    // store's current stage.
    store->SetStageLevel(iStage);
    const STAGE_CATEGORY kind = store->CurrentStageCategory();
    // For a stage without sections the manager is returned before any castle is set up and before
    // a camera is added.
    if (store->CurrentLevels().empty()) {
        Log::Error("Stage {} has no levels to build", iStage);
        return mgr;
    }
    // Passes the sections, castle design and kind to the manager before `Init` is called on it.
    mgr->InitializeLevelStat(store->CurrentLevels(), LevelDataMgr::DecideCastleDesign(iStage, kind),
                             kind);
    mgr->Init();
    AddFramingCamera();
    return mgr;
}

}  // namespace sc

/*
 * Brings the occupy map into line with the saved progress. On start it takes the OccupyManager
 * first, because the mesh and boundary steps read the castle and land levels from it. Child order
 * in the two containers stands for slot number. The boundary step also compares the built count
 * with the last one it saw, and a change asks the "UI" object's OccupyUIManager to present the
 * next seat.
 */
#include "occupy/occupy_scene.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "occupy/occupy_castle.h"
#include "occupy/occupy_land.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_ui_manager.h"
#include "services/sound_manager.h"

namespace sc {

namespace {

// Calls act(i, component) for direct children only. A child without a T is skipped but still uses
// up its index, so i stays the slot number.
template <typename T>
void ForEachChild(const char* containerName, auto&& act) {
    GameObject* container = GameObject::Find(containerName);
    if (!container) {
        Log::Error("OccupyScene: no \"{}\"", containerName);
        return;
    }
    Transform& t = container->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (T* component = t.GetChild(i)->GetGameObject().GetComponent<T>()) act(i, *component);
}

}  // namespace

void OccupyScene::Start() {
    occupy = OccupyManager::getInstance();
    StartRoutine("OrthoChange", OrthoChange());
    InitMeshes();
    RefreshCameraBound();
    if (SoundManager* sound = SoundManager::getInstance()) {
        GameObject* sfx = GameObject::Find("SFX");
        AudioSource* source = sfx ? sfx->GetComponent<AudioSource>() : nullptr;
        if (!source) Log::Warn("OccupyScene: no \"SFX\" audio source for the effects");
        sound->SetSFXSource(source);
    }
}

// The two-frame wait lets this size replace whatever was set on the camera before then.
Routine OccupyScene::OrthoChange() {
    co_await NextFrame();
    co_await NextFrame();
    if (Camera* camera = Camera::Main()) camera->orthographicSize = OccupyUIManager::kMapOrthoSize;
}

void OccupyScene::InitMeshes() {
    if (!occupy) return;
    ForEachChild<OccupyCastle>("OccupyCastles", [this](int i, OccupyCastle& castle) {
        castle.RefreshCastleMesh(occupy->CastleLevel(i));
    });
    ForEachChild<OccupyLand>("OccupyLands", [this](int i, OccupyLand& land) {
        land.RefreshLandMesh(occupy->CastleLandLevel(i));
    });
}

CameraController2D* OccupyScene::Controller() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetGameObject().GetComponent<CameraController2D>() : nullptr;
}

void OccupyScene::RefreshCameraBound() {
    if (!occupy) occupy = OccupyManager::getInstance();
    if (!occupy) return;
    const auto& levels = occupy->CastleLevels();
    const int built = static_cast<int>(
        std::count_if(levels.begin(), levels.end(), [](int level) { return level > 0; }));
    if (CameraController2D* controller = Controller()) {
        controller->useRightBoundary = true;
        // With 2 castles built this gives 50 * 2 - 90 = 10, which is 20 to the right of
        // SlotViewX(2) = -10, so the first unbuilt seat stays within reach.
        controller->rightBoundary = kSlotSpacing * static_cast<float>(built) + kBoundaryBase;
    }
    // The first call only records the count. Without this, a save with castles already built would
    // look like new building on entering the scene.
    if (m_bFirstBoundaryCaculating) {
        m_iBeforeCastleCount = built;
        m_bFirstBoundaryCaculating = false;
        return;
    }
    if (built == m_iBeforeCastleCount) return;
    m_iBeforeCastleCount = built;
    GameObject* ui = GameObject::Find("UI");
    if (OccupyUIManager* panels = ui ? ui->GetComponent<OccupyUIManager>() : nullptr)
        panels->SetIsCreateNextCastleSeat(true);
}

void OccupyScene::UIButtonSound(bool bBack) {
    if (SoundManager* sound = SoundManager::getInstance())
        sound->PlaySound(bBack ? "button_back" : "button_click", 1.0f);
}

}  // namespace sc

/*
 * Keeps the number of unlocked items and the selected outfit and shield, and dresses the knight in
 * the selection. The secure preference store holds the lasting values; SetSkinInfo copies them
 * into the members after a range check, and the unlock and save methods write both. Saving alone
 * does not change the knight: RefreshSkin starts a routine that reads the store again, waits until
 * the run has a player and then calls ApplyTo.
 */
#include "ui/skin_manager.h"

#include <algorithm>

#include "common/child_slots.h"
#include "common/run_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/platform/prefs.h"
#include "gameplay/player.h"

namespace sc {

namespace {

// A bad index or a missing renderer is logged and the part keeps the mesh it has, so one wrong
// entry does not stop the rest of the dressing.
void SetMesh(Transform* part, const std::vector<std::string>& meshes, int idx, const char* what) {
    if (idx < 0 || idx >= static_cast<int>(meshes.size())) {
        Log::Error("SkinManager: no {} model {}", what, idx);
        return;
    }
    MeshRenderer* renderer = part ? part->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) {
        Log::Error("SkinManager: the knight has no {} mesh to dress", what);
        return;
    }
    renderer->mesh = meshes[static_cast<std::size_t>(idx)];
}

void SetMaterial(Transform* part, const std::vector<std::string>& materials, int idx) {
    // An empty list is a valid setup, so it is passed over without an error, unlike an index
    // outside a filled list.
    if (materials.empty() || !part) return;
    if (idx < 0 || idx >= static_cast<int>(materials.size())) {
        Log::Error("SkinManager: no material for item {}", idx);
        return;
    }
    if (auto* renderer = part->GetGameObject().GetComponent<MeshRenderer>())
        renderer->material = materials[static_cast<std::size_t>(idx)];
}

}  // namespace

void SkinManager::Awake() {
    if (!GenericCreationStep()) return;
    SetSkinInfo();
}

// Both bounds are inclusive. A stored 25 with the range 0..20 is logged and read as 20; the store
// itself is not corrected, so the next read logs it again.
int SkinManager::ReadInRange(const char* key, int defaultValue, int min, int max) {
    const int value = Prefs::Secure().GetInt(key, defaultValue);
    if (value < min || value > max) {
        Log::Error("SkinManager: stored \"{}\" = {} is outside {}..{}; using {}", key, value, min,
                   max, std::clamp(value, min, max));
        return std::clamp(value, min, max);
    }
    return value;
}

void SkinManager::SetSkinInfo() {
    m_iSkinCount = kSkinCount;
    // This is a count, so 20 itself is allowed, while the two selections below are indices and end
    // at 9.
    m_iUnlockedSkin = ReadInRange(kUnlockedKey, kDefaultUnlocked, 0, m_iSkinCount);
    m_iSelectedSkin = ReadInRange(kSelectedKey, 0, 0, kOutfitCount - 1);
    m_iSelectedShieldSkin = ReadInRange(kSelectedShieldKey, 0, 0, kShieldCount - 1);
}

int SkinManager::UnlockedSkin() {
    SetSkinInfo();
    return m_iUnlockedSkin;
}

int SkinManager::SkinCount() {
    SetSkinInfo();
    return m_iSkinCount;
}

int SkinManager::GetNextSkinIdx() {
    SetSkinInfo();
    // With 2 items unlocked the next is number 3; with 20 unlocked, 21 would pass the count and
    // the answer is -1.
    return m_iUnlockedSkin + 1 <= m_iSkinCount ? m_iUnlockedSkin + 1 : -1;
}

void SkinManager::UnlockNewSkin() {
    // The check uses the member as last loaded, without reading the store again. At the full count
    // nothing is written.
    if (m_iUnlockedSkin >= m_iSkinCount) {
        Log::Warn("SkinManager: every item is unlocked already");
        return;
    }
    ++m_iUnlockedSkin;
    Prefs::Secure().SetInt(kUnlockedKey, m_iUnlockedSkin);
}

void SkinManager::UnlockAllSkins() {
    m_iUnlockedSkin = m_iSkinCount;
    Prefs::Secure().SetInt(kUnlockedKey, m_iUnlockedSkin);
}

// The index is stored unchecked; one out of range is clamped at the next SetSkinInfo.
void SkinManager::SaveSkin(int iIdx) {
    m_iSelectedSkin = iIdx;
    Prefs::Secure().SetInt(kSelectedKey, iIdx);
}

void SkinManager::SaveShieldSkin(int iIdx) {
    m_iSelectedShieldSkin = iIdx;
    Prefs::Secure().SetInt(kSelectedShieldKey, iIdx);
}

void SkinManager::RefreshSkin() {
    // A refresh may still be waiting for the player; stopping it first leaves a single routine
    // that applies the latest selection.
    StopRoutine("RefreshSkin_Routine");
    StartRoutine("RefreshSkin_Routine", RefreshSkin_Routine());
}

Routine SkinManager::RefreshSkin_Routine() {
    SetSkinInfo();
    RunController* run = RunController::Find();
    // The controller is a component: its handle tells when it is gone between frames.
    Handle<Component> master(dynamic_cast<Component*>(run));
    if (!master) {
        Log::Warn("SkinManager: no \"MasterManager\" whose knight to dress");
        co_return;
    }
    while (master && !run->GetPlayer()) co_await NextFrame();
    // The wait ends either because the player exists or because the controller is gone. In the
    // second case run no longer points to a live object and must not be used.
    if (!master) co_return;
    ApplyTo(*run->GetPlayer());
}

void SkinManager::ApplyTo(Player& player) const {
    // The parts are found by child position, not by name, so the order of children in the knight's
    // model must match these constants.
    Transform* model = ChildAt(&player.GetTransform(), KnightChildren::kModel);
    SetMesh(ChildAt(model, KnightModelChildren::kBody), m_mesh_bodies, m_iSelectedSkin, "body");
    SetMesh(ChildAt(model, KnightModelChildren::kHead), m_mesh_heads, m_iSelectedSkin, "head");
    SetMesh(player.ShieldTransform(), m_mesh_shields, m_iSelectedShieldSkin, "shield");
    SetMaterial(player.ShieldTransform(), m_mat_shields, m_iSelectedShieldSkin);
    // The shield is finished by now; without outfit materials the body, the head and the default
    // material stay as they are.
    if (m_mat_outfits.empty()) return;
    if (m_iSelectedSkin < 0 || m_iSelectedSkin >= static_cast<int>(m_mat_outfits.size())) {
        Log::Error("SkinManager: no outfit material {}", m_iSelectedSkin);
        return;
    }
    // The knight returns to this material when his fever ends, so the outfit outlasts it.
    player.SetDefaultMaterial(m_mat_outfits[static_cast<std::size_t>(m_iSelectedSkin)]);
    // In a fever the body and head wear another look, which writing the outfit now would replace
    // too soon.
    if (player.IsFever()) return;
    SetMaterial(ChildAt(model, KnightModelChildren::kBody), m_mat_outfits, m_iSelectedSkin);
    SetMaterial(ChildAt(model, KnightModelChildren::kHead), m_mat_outfits, m_iSelectedSkin);
}

}  // namespace sc

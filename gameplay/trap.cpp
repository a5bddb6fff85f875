/*
 * Keeps the broken state that the kinds of trap share, and takes start, stop and repair orders as
 * messages. Breaking hides the model, turns the colliders off and ends in ActiveTrap(false), which
 * reaches the override and so stops the motion. Repairing undoes the first two but starts nothing.
 */
#include "gameplay/trap.h"

#include "common/child_slots.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "gameplay/trap_collider.h"
#include "services/sound_manager.h"

namespace sc {

void Trap::Awake() {
    // A message without a bool counts as a stop, since the fallback is false.
    RegisterMessage("ActiveTrap",
                    [this](const MessageArg& arg) { ActiveTrap(arg.Get<bool>(false)); });
    RegisterMessage("RepairTrap", [this](const MessageArg&) { RepairTrap(); });
}

void Trap::ActiveTrap(bool /*bStart*/) {}

void Trap::RepairTrap() {
    m_bIsBroken = false;
    if (MeshRenderer* mesh = m_mesh.Get()) mesh->SetEnabled(true);
    for (auto& collider : m_trapColliders)
        if (TrapCollider* c = collider.Get()) c->EnableCollider();
}

void Trap::BreakTrap(ParticleSystem* brokenParticle) {
    m_bIsBroken = true;
    if (SoundManager* sound = SoundManager::getInstance())
        sound->PlaySound("trap_destroy", kBreakVolume);
    if (MeshRenderer* mesh = m_mesh.Get()) mesh->SetEnabled(false);
    for (auto& collider : m_trapColliders)
        if (TrapCollider* c = collider.Get()) c->DisableCollider();
    if (brokenParticle) {
        // The effect is handed in by the caller and may stand anywhere, so it is moved to the trap
        // before it plays.
        if (GameObject* point = m_transformBroken.Get())
            brokenParticle->GetTransform().SetPosition(point->GetTransform().Position());
        brokenParticle->Play();
    } else {
        Log::Warn("Trap '{}' broke without a breaking effect to play", Name());
    }
    // This has to be a stop: the start in an override calls RepairTrap and would undo the break at
    // once.
    ActiveTrap(false);
}

Transform* Trap::MovingPart() const {
    Transform& t = GetTransform();
    if (Transform* part = t.GetChild(FloorChildren::kTrapPart)) return part;
    Log::Error("Trap '{}' has no moving part", Name());
    return nullptr;
}

}  // namespace sc

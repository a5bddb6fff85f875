/*
 * Turns a touch between the knight and one trap collider into its outcome: in fever the trap
 * breaks, otherwise the run is over. Awake caches the collider that EnableCollider and
 * DisableCollider switch, and a contact passes a chain of early returns before anything in the
 * game changes.
 */
#include "gameplay/trap_collider.h"

#include "common/run_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "gameplay/player.h"
#include "gameplay/trap.h"
#include "services/sound_manager.h"

namespace sc {

void TrapCollider::Awake() {
    m_collider = GetGameObject().GetComponent<Collider>();
    if (!m_collider) Log::Error("TrapCollider on '{}' has no collider beside it", Name());
}

void TrapCollider::EnableCollider() {
    if (Collider* collider = m_collider.Get()) collider->SetEnabled(true);
}

void TrapCollider::DisableCollider() {
    if (Collider* collider = m_collider.Get()) collider->SetEnabled(false);
}

void TrapCollider::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.collider) return;
    if (!collision.collider->GetGameObject().CompareTag("Player")) return;
    Trap* trap = m_trap.Get();
    if (!trap) {
        Log::Error("TrapCollider on '{}' belongs to no trap", Name());
        return;
    }
    RunController* master = RunController::Find();
    Player* knight = master ? master->GetPlayer() : nullptr;
    if (!knight) {
        Log::Error("TrapCollider on '{}': no MasterManager with a knight", Name());
        return;
    }
    if (knight->IsDead()) return;
    if (knight->IsFever()) {
        trap->BreakTrap(knight->m_trapBrokenParticle.Get());
        return;
    }
    // The trap's kind is read from its name, so a roller named without RollerTrap would lose its
    // sound and count as a spear.
    const bool roller = trap->Name().find("RollerTrap") != std::string::npos;
    if (roller)
        if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound("roller_hit", 1.0f);
    // Noted ahead of GameOver, so that the cause is already set when the run ends.
    knight->NoteDeathCause(roller ? DeathCause::RollerTrap : DeathCause::SpearTrap);
    master->GameOver();
}

}  // namespace sc

/*
 * Plays an enemy's attack cycle and its death. An attack message starts one routine that waits for
 * this enemy's turn, winds up while the alert on the camera grows clearer, and triggers the attack
 * animation. The shot is a separate step: the Fire message takes a projectile from the pool and
 * launches it at the knight's head, which a routine begun in Start has to have found by then. Two
 * flags, one for the wind-up and one for the attack up to its release, tell the teardown whether
 * the shared alert is this enemy's to clear.
 */
#include "gameplay/enemy.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "common/child_slots.h"
#include "common/level_scene_view.h"
#include "common/play_camera.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"
#include "gameplay/hit_flash.h"
#include "gameplay/player.h"
#include "gameplay/projectile.h"
#include "services/sound_manager.h"
#include "services/utilities.h"

namespace sc {

namespace {

constexpr const char* kFireRoutine = "FireRoutine";
// Shots of a kind made with the tower: as many as a stage has out at once, the ones that missed
// and fly on out of view included.
constexpr std::size_t kShotsPrepared = 24;
constexpr const char* kMasterObjects = "Objects";
const glm::vec4 kAlertHidden{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kAlertLargest = 1.5f;

// The arguments PlayFireSound hands to the sound manager for one kind of enemy.
struct FireSound {
    const char* name;
    int variants;
    float volume;
};

FireSound FireSoundOf(ENEMY_CATEGORY category) {
    switch (category) {
        case ENEMY_CATEGORY::BULKY:
            return {"barrel_fire", 3, 1.0f};
        case ENEMY_CATEGORY::CANNON:
            return {"cannon_fire", 2, 0.5f};
        default:
            return {"arrow_fire", 2, 1.0f};
    }
}

// "Objects" holds the knight; it is a root of the master scene or a child of its "Root".
Transform* MasterObjects() {
    Scene* master = Scenes().GetSceneByName(SceneNames::kMaster);
    if (!master) return nullptr;
    // Each root is tested itself before its child, and the first match wins.
    for (GameObject* root : master->GetRootGameObjects()) {
        if (root->Name() == kMasterObjects) return &root->GetTransform();
        if (Transform* child = root->GetTransform().Find(kMasterObjects)) return child;
    }
    return nullptr;
}

// The projectile containers sit beside the knight, under "Objects" or the master root.
Transform* ProjectilesContainer(Transform* objects) {
    // FindKnight passes its result on unchecked, so a null here is normal and leads to the search
    // by name.
    if (objects)
        if (Transform* projectiles = objects->Find("Projectiles")) return projectiles;
    GameObject* projectiles = GameObject::Find("Projectiles");
    return projectiles ? &projectiles->GetTransform() : nullptr;
}

}  // namespace

void Enemy::Awake() {
    m_animator = GetGameObject().GetComponent<Animator>();
    RegisterMessage("AttackStart",
                    [this](const MessageArg& arg) { AttackStart(arg.Get<bool>(true)); });
    RegisterMessage("StopAttack", [this](const MessageArg&) { StopAttack(); });
    // FireRoutine sets the attack trigger and never calls Fire itself, so the moment of release
    // belongs to the sender of this message.
    RegisterMessage("Fire", [this](const MessageArg&) { Fire(); });
}

void Enemy::Start() {
    const Transform* parent = GetTransform().Parent();
    const Transform* grandparent = parent ? parent->Parent() : nullptr;
    LevelSceneView* level =
        grandparent ? grandparent->GetGameObject().GetComponent<LevelSceneView>() : nullptr;
    // Kept as a Component and cast back in IsCurrentEnemy. Without a level that check stays false,
    // so the fire routine waits and no wind-up begins.
    m_lvlMgr = dynamic_cast<Component*>(level);
    if (!m_lvlMgr) Log::Warn("Enemy '{}' is not under a level scene root with a LevelMgr", Name());
    m_iFirePatternIdx = 0;
    // Shots are made with the tower, so that firing in play takes them from the pool.
    ObjectPool::Prepare(m_tmpl_Projectile, kShotsPrepared);
    // One head per enemy is enough, as Dead throws it a single time.
    ObjectPool::PrepareMore(m_tmpl_head, 1);
    StartRoutine("InitKnightTransform", InitKnightTransform());
}

// The alert lives on the camera, beyond the level: a level rebuilt while this enemy winds up
// (the way back to the lobby) must not leave its warning over the next lobby.
void Enemy::OnDestroy() {
    // The alert sprite is shared between enemies; clearing it without this check could wipe the
    // warning of another one that is winding up.
    if (m_bWindingUp || m_bFireAnimating) HideAlert();
}

void Enemy::Init(const EnemyData& enemyData, int iIdx) {
    m_enemyData = enemyData;
    m_iEnemyIdx = iIdx;
    // False for an empty list, which sends NextWindUp to the random range and keeps it from
    // clamping to a top index of -1.
    m_bHasPattern = !enemyData.m_listFirePattern.empty();
}

glm::vec3 Enemy::HeadPosition() const {
    if (GameObject* anchor = m_headAnchor.Get()) return anchor->GetTransform().Position();
    return GetTransform().Position();
}

// The level editor runs without the master scene: the enemy then waits here for good.
Routine Enemy::InitKnightTransform() {
    while (!TolvekUtils::IsSceneLoaded(SceneNames::kMaster)) co_await NextFrame();
    // Searched a single time, so the knight and the containers must exist once the master scene
    // counts as loaded.
    FindKnight();
}

bool Enemy::FindKnight() {
    Transform* objects = MasterObjects();
    Transform* knight = objects ? objects->Find("Player") : nullptr;
    Player* player = knight ? knight->GetGameObject().GetComponent<Player>() : nullptr;
    if (player && player->HeadTransform())
        m_transKnightHead = &player->HeadTransform()->GetGameObject();
    Transform* projectiles = ProjectilesContainer(objects);
    if (Transform* flying = ChildAt(projectiles, ProjectilesChildren::kFlying))
        m_projectileParent = &flying->GetGameObject();
    // Fire needs both, one to aim at and one to parent the shot to, and it checks them again
    // through their handles.
    if (!m_transKnightHead || !m_projectileParent) {
        Log::Error(
            "Enemy '{}': the master scene has no \"{}\" with a knight's head and a "
            "\"Projectiles\" container; it cannot aim",
            Name(), kMasterObjects);
        return false;
    }
    return true;
}

// Stopping the old routine first keeps a repeated message from running two wind-ups side by side.
// The pattern index is left alone, so a new attack goes on from the entry the last one had
// reached.
void Enemy::AttackStart(bool bRandomFirstShot) {
    StopRoutine(kFireRoutine);
    StartRoutine(kFireRoutine, FireRoutine(bRandomFirstShot));
}

void Enemy::StopAttack() {
    StopRoutine(kFireRoutine);
    HideAlert();
    m_bWindingUp = false;
    if (m_animator) m_animator->SetTrigger("idle");
}

bool Enemy::IsCurrentEnemy() const {
    const auto* level = dynamic_cast<const LevelSceneView*>(m_lvlMgr.Get());
    return level && level->CurrentEnemyIdx() == m_iEnemyIdx;
}

// The first shot of every attack is a random wind-up, even with a pattern, so that a player
// cannot learn the opening by heart; the pattern's first entry is used when it repeats.
float Enemy::NextWindUp(bool& bFirstFire) {
    Random& random = Random::Shared();
    float fAttackTime;
    if (m_bHasPattern) {
        const auto& pattern = m_enemyData.m_listFirePattern;
        // Init may have brought a shorter list since the index was set: index 4 in a list of three
        // becomes 2.
        m_iFirePatternIdx = std::clamp(m_iFirePatternIdx, 0, static_cast<int>(pattern.size()) - 1);
        fAttackTime = pattern[static_cast<std::size_t>(m_iFirePatternIdx)];
        // Returned before the first-shot draw below, which would otherwise replace the end mark
        // with a real wind-up and give an empty enemy one more shot.
        if (fAttackTime >= kOutOfAmmo) return fAttackTime;
    } else {
        fAttackTime = random.Range(EnemyData::kRandomWindUpMin, EnemyData::kRandomWindUpMax);
    }
    if (bFirstFire) {
        fAttackTime = random.Range(EnemyData::kFirstWindUpMin, EnemyData::kFirstWindUpMax);
        bFirstFire = false;
    }
    return fAttackTime;
}

Routine Enemy::FireRoutine(bool bRandomFirstShot) {
    bool bFirstFire = bRandomFirstShot;
    while (true) {
        // Checked before each shot, not just at the start: an enemy that loses its turn during an
        // attack finishes that pass and then waits here.
        if (!IsCurrentEnemy()) co_await WaitUntil([this] { return IsCurrentEnemy(); });
        m_fAttackTime = NextWindUp(bFirstFire);
        if (m_fAttackTime >= kOutOfAmmo) {
            m_bOutOfAmmo = true;
            // SetAlert writes colour and scale together, so the present scale is passed back to
            // change the colour alone.
            SetAlert(kAlertHidden,
                     AlertSprite() ? AlertSprite()->GetTransform().LocalScale().x : 0.0f);
            co_return;
        }
        // A broken pattern entry (zero or negative) would divide by zero; it plays as instant.
        const float fAttackTime = std::max(m_fAttackTime, 1e-3f);
        if (m_animator) {
            m_animator->SetTrigger("ready");
            // Fits the ready animation to the wind-up: a base speed of 1 over a wind-up of 2 s
            // plays at 0.5.
            m_animator->SetFloat("readySpeed", m_fReadyAnimSpeed / fAttackTime);
        }
        float fCurFireTime = 0.0f;
        SetAlert({1.0f, 0.0f, 0.0f, 0.0f}, kAlertLargest);
        m_bWindingUp = true;
        m_fWindUpElapsed = 0.0f;
        while (fCurFireTime < fAttackTime) {
            co_await NextFrame();
            fCurFireTime += Time::Delta();
            m_fWindUpElapsed = fCurFireTime;
            // Capped because the last frame usually overshoots. Half a second into a 2 s wind-up
            // gives 0.25, so the alert has alpha 0.25 and scale 1.25; at the end it reaches alpha
            // 1 and scale 0.5.
            const float f = std::min(fCurFireTime / fAttackTime, 1.0f);
            SetAlert({1.0f, 0.0f, 0.0f, f}, kAlertLargest - f);
        }
        m_bWindingUp = false;
        if (m_animator) m_animator->SetTrigger("attack");
        // Set as the wind-up flag falls, so that OnDestroy still knows the alert is in use until
        // Fire clears it.
        m_bFireAnimating = true;
        if (SpriteRenderer* alert = AlertSprite())
            alert->GetTransform().SetLocalScale(glm::vec3(0.0f));
        co_await WaitForSeconds(EnemyData::kAttackSeconds);
        // Comes after the attack's full time, so an attack stopped earlier repeats the same entry
        // next time.
        AdvancePattern();
    }
}

void Enemy::AdvancePattern() {
    if (!m_bHasPattern) return;
    ++m_iFirePatternIdx;
    // A list of three entries runs 0, 1, 2 and then 0 again.
    if (m_iFirePatternIdx >= static_cast<int>(m_enemyData.m_listFirePattern.size()))
        m_iFirePatternIdx = 0;
}

glm::vec3 Enemy::ShotStart() const {
    glm::vec3 start =
        m_handAnchor ? m_handAnchor->GetTransform().Position() : GetTransform().Position();
    if (Camera* camera = Camera::Main()) {
        // An enemy far above the camera would release its shot well out of view; the height is
        // then taken from the camera, while x stays at the hand.
        const float cameraY = camera->GetTransform().Position().y;
        if (cameraY < GetTransform().Position().y - PlayCamera::kFarBelowCamera)
            start.y = cameraY + PlayCamera::kEnterBelowTop;
    }
    // Sharing the head's depth leaves the aim with no z part, so the shot is sent off within the
    // knight's plane.
    if (GameObject* head = m_transKnightHead.Get()) start.z = head->GetTransform().Position().z;
    return start;
}

void Enemy::Fire() {
    // The attack clip may still reach its release after a kill; a dead enemy fires nothing.
    if (m_bIsDead) {
        m_bFireAnimating = false;
        return;
    }
    if (!Camera::Main()) return;
    GameObject* head = m_transKnightHead.Get();
    GameObject* parent = m_projectileParent.Get();
    if (!head || !parent) {
        // Fire comes once per attack, so the flag keeps a missing knight from filling the log.
        if (!m_bWarnedNoKnight) Log::Warn("Enemy '{}' has no knight to fire at", Name());
        m_bWarnedNoKnight = true;
        m_bFireAnimating = false;
        return;
    }
    if (!m_tmpl_Projectile.build) {
        Log::Error("Enemy '{}' has no projectile template", Name());
        m_bFireAnimating = false;
        return;
    }
    GameObject* shot = ObjectPool::Spawn(
        m_tmpl_Projectile, ShotStart(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &parent->GetTransform());
    PlayFireSound();
    Projectile* projectile = shot ? shot->GetComponent<Projectile>() : nullptr;
    if (!projectile) {
        Log::Error("Enemy '{}': projectile template '{}' has no Projectile", Name(),
                   m_tmpl_Projectile.name);
        // Handed back to the pool, or the useless object would stay in the scene.
        if (shot) ObjectPool::Despawn(shot);
        m_bFireAnimating = false;
        return;
    }
    Transform& t = shot->GetTransform();
    const glm::vec3 aim = head->GetTransform().Position();
    // Sticky shots are turned to face the target; the others keep the unrotated pose they were
    // spawned with.
    if (projectile->IsSticky()) t.SetRotation(Projectile::LookRotation(aim - t.Position()));
    projectile->SetCategory(m_enemyData.m_category);
    const glm::vec3 toHead = aim - t.Position();
    const float length = glm::length(toHead);
    // Dividing by a length near zero would give an invalid direction, so a shot that starts on the
    // head goes straight down.
    const glm::vec3 direction = length > 1e-6f ? toHead / length : glm::vec3(0.0f, -1.0f, 0.0f);
    // Scaled by mass so that a heavier shot is not thrown slower: speed 10 and mass 2 give 20.
    projectile->Launch(m_fProjectileSpeed * projectile->Mass(), direction);
    m_bFireAnimating = false;
}

void Enemy::PlayFireSound() const {
    const FireSound sound = FireSoundOf(m_enemyData.m_category);
    if (SoundManager* manager = SoundManager::getInstance())
        manager->PlayRandomSound(sound.name, sound.variants, sound.volume);
}

// A foothold is taken once, but a second call must not topple the enemy twice or throw a second
// head.
void Enemy::Dead() {
    if (m_bIsDead) return;
    m_bIsDead = true;
    Transform& t = GetTransform();
    // The present y and z go into the target, so the fall tilts the enemy about x alone.
    const glm::vec3 euler = t.LocalEulerAngles();
    Tweens::RotateLocal(t, {m_deathXRotation, euler.y, euler.z}, kDeathSeconds)
        .SetEase(Ease::OutBounce);
    StopRoutine(kFireRoutine);
    if (HitFlash* flash = GetGameObject().GetComponent<HitFlash>()) flash->Flash();
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound("enemy_hit", 0.9f);
    // The stopped routine can no longer clear this itself; left set, it would make OnDestroy hide
    // an alert that may by then be another enemy's.
    m_bWindingUp = false;
    SpawnHead();
    // Hidden in the same call that throws the loose head, so two heads are not seen at once.
    if (GameObject* mesh = m_headMesh.Get()) mesh->SetActive(false);
    SetAlert(kAlertHidden, AlertSprite() ? AlertSprite()->GetTransform().LocalScale().x : 0.0f);
}

void Enemy::SpawnHead() {
    if (!m_tmpl_head.build) return;
    const glm::vec3 anchor = HeadPosition();
    const glm::quat rotation =
        m_headMesh ? m_headMesh->GetTransform().Rotation() : GetTransform().Rotation();
    // Parented beside the enemy and not under it, so the toppling body does not swing the flying
    // head along.
    GameObject* head = ObjectPool::Spawn(m_tmpl_head, {anchor.x, anchor.y, kHeadDepthZ}, rotation,
                                         GetTransform().Parent());
    if (!head) return;
    if (auto* body = head->GetComponent<Rigidbody>()) {
        body->AddForce({0.0f, kHeadImpulse, 0.0f}, ForceMode::Impulse);
        body->AddTorque(Ostrel::Utilities::RandomNormalVector() * kHeadTorque, ForceMode::Impulse);
    }
}

SpriteRenderer* Enemy::AlertSprite() {
    if (!m_bAlertLooked) {
        // Set before the search, so a failed one is neither repeated nor logged again on each
        // frame of a wind-up.
        m_bAlertLooked = true;
        GameObject* cameras = GameObject::Find("Cameras");
        Transform* markers =
            cameras ? cameras->GetTransform().GetChild(CamerasChildren::kEdgeMarkers) : nullptr;
        Transform* marker = ChildAt(markers, EdgeMarkersChildren::kLeft);
        m_alertSprite = marker ? marker->GetGameObject().GetComponent<SpriteRenderer>() : nullptr;
        if (!m_alertSprite) Log::Warn("Enemy '{}': no alert sprite under \"Cameras\"", Name());
    }
    return m_alertSprite.Get();
}

void Enemy::HideAlert() {
    SetAlert(kAlertHidden, 0.0f);
}

void Enemy::SetAlert(const glm::vec4& color, float scale) {
    SpriteRenderer* alert = AlertSprite();
    // Callers may set the alert without checking for a sprite; with none the call does nothing and
    // the attack runs on without a warning.
    if (!alert) return;
    alert->color = color;
    alert->GetTransform().SetLocalScale(glm::vec3(scale));
}

}  // namespace sc

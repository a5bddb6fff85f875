#include "gameplay/player.h"

#include "common/child_slots.h"
#include "gameplay/stage_stats.h"

#include <algorithm>

#include "common/game_layers.h"
#include "common/game_mgr.h"
#include "common/level_scene_view.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "gameplay/play_button.h"
#include "gameplay/projectile.h"
#include "gameplay/stage_stats.h"
#include "services/external_functions.h"
#include "services/sound_manager.h"
#include "services/utilities.h"

namespace sc {

namespace {
constexpr const char* kDebugPanel = "DebugPanel";
// Too long for a short string: made once, so that every climb step's broadcast allocates nothing.
const std::string kDetachFromShield = "DetachFromShield";
constexpr std::size_t kStagePrefixLength = 6;  // "Stage_"
constexpr float kStartAnimationSeconds = 1.0f;
constexpr float kControlDelay = 0.5f;
constexpr float kLongDashSplit = 0.15f;
constexpr float kFootholdMoveSeconds = 0.5f;
constexpr float kImpulsePerKnockBack = 10.0f;
constexpr float kTorquePerKnockBack = 200.0f;
constexpr glm::vec3 kShieldOnRight{0.175f, 1.2f, -0.175f};
constexpr glm::vec3 kShieldOnLeft{-0.175f, 1.2f, -0.175f};

void PlaySound(const std::string& name, float volume) {
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound(name, volume);
}

void PlayRandomSound(const std::string& name, int count, float volume) {
    if (SoundManager* sound = SoundManager::getInstance())
        sound->PlayRandomSound(name, count, volume);
}
}  // namespace

void Player::Awake() {
    Transform& t = GetTransform();
    m_originPos = t.Position();
    m_originRot = t.Rotation();
    if (Transform* root =
            ChildAt(t.GetChild(KnightChildren::kRig), KnightRigChildren::kRagdollRoot))
        m_ragdollRoot = root;
    else
        Log::Error("Player: the knight has no rig with a ragdoll root");
    if (m_shieldTransform)
        m_rigidShield = m_shieldTransform->GetGameObject().GetComponent<Rigidbody>();
    m_animator = GetGameObject().GetComponent<Animator>();
    GameObject* projectiles = GameObject::Find("Projectiles");
    Transform* flying =
        projectiles ? ChildAt(&projectiles->GetTransform(), ProjectilesChildren::kFlying) : nullptr;
    if (flying) m_flyingProjectiles = &flying->GetGameObject();
    m_fFeverIncrease = m_settings.feverIncrease;
    m_fFeverDecreaseTime = m_settings.feverDecreaseTime;
    m_bIsThisMapTool = TolvekUtils::IsSceneLoaded(SceneNames::kMapTool);
    m_vecKnightRigidsPos.clear();
    m_vecKnightRigidsRot.clear();
    for (Rigidbody* part : m_rigidsKnight) {
        m_vecKnightRigidsPos.push_back(part->GetTransform().LocalPosition());
        m_vecKnightRigidsRot.push_back(part->GetTransform().LocalRotation());
    }
    RegisterMessage("ShieldOn", [this](const MessageArg&) { ShieldOn(); });
}

void Player::Configure(const PlayerSettings& settings) {
    m_settings = settings;
    m_fDashDistance = settings.dashDistance;
    m_fFeverIncrease = settings.feverIncrease;
    m_fFeverDecreaseTime = settings.feverDecreaseTime;
}

void Player::GameStart(bool bFootHoldStart) {
    // A foothold start during fever keeps his invincibility; other starts clear it.
    if (!bFootHoldStart || !m_bIsFever) m_bIsInvincible = false;
    LogStageEvent("Stage_start_");
    ShowDebugStageName();
    Transform& t = GetTransform();
    t.SetEulerAngles({0.0f, m_bIsRightSide ? kRightSideYaw : kLeftSideYaw, 0.0f});
    if (bFootHoldStart) {
        m_bIsKilledAtLeastOneEnemy = true;
        // Taken after the turn above, so the saved rotation has the new facing, but before the
        // move to kClimbZ, so the saved position keeps the z he arrived with.
        m_lastReviveRot = t.Rotation();
        m_lastRevivePos = t.Position();
    }
    m_fDashTime = m_settings.startDashTime;
    const glm::vec3 p = t.Position();
    t.SetPosition({p.x, p.y, kClimbZ});
    if (m_animator && m_animator->IsInState("idle")) m_animator->SetTrigger("start");
    StartRoutine("WaitForStartAnimation", WaitForStartAnimation());
    // The editor's preview plays its level as a stage past the lessons.
    if (CurrentStageNumber() == 2 && !m_bIsThisMapTool)
        StartRoutine("TutorialArrowDistanceCheck", TutorialArrowDistanceCheck());
}

Routine Player::WaitForStartAnimation() {
    co_await WaitForSeconds(kStartAnimationSeconds);
    if (CameraController2D* controller = CameraController()) controller->followHorizontal = true;
    // The ladder's foot must be known before MovingLadderCheck starts, because that routine clamps
    // his height to it. Control waits another 0.5 s, so the button answers about 1.5 s after
    // GameStart at normal time.
    m_fLadderBottomPos = GetTransform().Position().y;
    m_bIsInsideFootHold = false;
    m_bIsDash = false;
    StartRoutine("Control", Control());
    StartRoutine("MovingLadderCheck", MovingLadderCheck());
}

Routine Player::Control() {
    co_await WaitForSeconds(kControlDelay);
    for (;;) {
        ControlFrame();
        co_await NextFrame();
    }
}

void Player::ControlFrame() {
    if (!m_bTutorialArrowInRange) {
        // The arrow tutorial or the tutorial card has slowed or frozen the game.
        if (Time::Scale() < 1.0f) return;
        if (PlayButton::PressedThisFrame()) {
            DetachProjectiles();
            m_fDashTime = m_settings.tapDashTime;
            RestartDash(m_fDashTime);
        } else if (PlayButton::Held() && !m_bIsDash) {
            m_fDashTime =
                std::max(m_fDashTime * m_settings.heldDashFactor, m_settings.shortestDashTime);
            RestartDash(m_fDashTime);
        }
    }
    if (PlayButton::ReleasedThisFrame()) RaiseShield();
}

// The old step is stopped first, since it would otherwise clear m_bIsDash in the middle of the new
// one.
void Player::RestartDash(float fDashTime) {
    StopRoutine("Dash");
    StartRoutine("Dash", Dash(fDashTime));
}

void Player::DetachProjectiles() {
    Transform& t = GetTransform();
    if (Transform* rig = t.GetChild(KnightChildren::kRig))
        rig->GetGameObject().BroadcastMessage(kDetachFromShield, {},
                                              SendOptions::DontRequireReceiver);
}

void Player::RaiseShield() {
    PlaySound("shield_on", 1.0f);
    if (m_animator) m_animator->SetTrigger("up_end");
}

Routine Player::Dash(float fDashTime) {
    // Leaving before Hold is stopped lets the fever go on draining while he is stunned.
    if (m_bIsStun) co_return;
    StopRoutine("Hold");
    m_bIsDash = true;
    PlayRandomSound("move", 2, 1.0f);
    Ostrel::Utilities::Vibrate(false);
    PlayParticle(m_dashParticle.Get());
    Transform& t = GetTransform();
    const float fStartY = t.Position().y;
    if (m_animator) m_animator->SetTrigger("up_start");
    // Fuel goes in before the rise is computed, so a step already profits from its own gain.
    if (!m_bIsInvincible && !m_bTutorialArrowInRange) AddDashFuel();
    if (!m_bTutorialArrowInRange) {
        Tweens::Kill(&t);
        // From y 10 with a dash distance of 1, fuel 0.5 and a bonus of 0.4 the target is 10 + 1 +
        // 0.2 = 11.2. The Kill above keeps a knock-back's tween from pulling against it.
        Tweens::MoveY(t, fStartY + m_fDashDistance + m_fFever * m_settings.feverRiseBonus,
                      m_settings.dashTweenTime);
    }
    if (fDashTime > kLongDashSplit) {
        co_await WaitForSeconds(m_settings.dashTweenTime);
        // The two waits add up to fDashTime: 0.3 with a tween time of 0.1 gives 0.1 and 0.2.
        co_await WaitForSeconds(fDashTime - m_settings.dashTweenTime);
    } else {
        co_await WaitForSeconds(fDashTime);
    }
    // Cleared before Hold starts, as its loop would end at once with the flag still set.
    m_bIsDash = false;
    StartRoutine("Hold", Hold());
}

void Player::AddDashFuel() {
    m_fFever += m_fFeverIncrease;
    if (m_fFever > 1.0f) StartRoutine("Fever", Fever());
}

Routine Player::Hold() {
    while (!m_bIsDash) {
        // A full bar drains in m_fFeverDecreaseTime seconds: at 2 s, a frame of 0.02 s takes 0.01.
        // The divisor must not be zero.
        m_fFever -= Time::Delta() / m_fFeverDecreaseTime;
        m_currentSpeed = glm::vec3(0.0f);
        m_fFever = std::max(m_fFever, 0.0f);
        co_await NextFrame();
    }
}

Routine Player::MovingLadderCheck() {
    const int mask = LayerMask::Bit(GameLayers::kMovingLadder);
    for (;;) {
        Transform& t = GetTransform();
        if (Physics::Raycast(t.Position(), {0.0f, 0.0f, 1.0f}, kMovingLadderRay, mask,
                             QueryTriggerInteraction::Collide))
            t.Translate({0.0f, -Time::Delta() * m_settings.movingLadderSpeed, 0.0f});
        const glm::vec3 p = t.Position();
        // Applies to knock-backs as well: Block limits its target only to 0, so this clamp is what
        // stops him at the ladder's foot.
        if (p.y < m_fLadderBottomPos) t.SetPosition({p.x, m_fLadderBottomPos, p.z});
        co_await NextFrame();
    }
}

void Player::FootHoldActivate() {
    m_bIsInsideFootHold = true;
}

void Player::FootholdMove(bool bToRight) {
    // Vertical following stays off until a call such as MainCam::SetNumetricBoundary turns it on
    // again.
    if (CameraController2D* controller = CameraController()) controller->followVertical = false;
    Tweens::MoveLocalX(GetTransform(), bToRight ? kLadderX : -kLadderX, kFootholdMoveSeconds);
}

void Player::Block(glm::vec3 projPosition, float fKnockBack, ENEMY_CATEGORY category) {
    // Counted before the early return, so blocks by a dashing or invincible knight are recorded
    // too.
    StageStats::Current().RecordBlock();
    if (m_bIsInvincible || m_bIsDash) return;
    Transform& t = GetTransform();
    Tweens::Kill(&t);
    // A knock-back of 3 takes him from y 10 to 7 in 0.3 s, and from y 2 only down to 0. A stun, if
    // the knock-back is strong enough for one, is timed to the same length.
    Tweens::MoveY(t, std::max(t.Position().y - fKnockBack, 0.0f), fKnockBack * 0.1f)
        .SetEase(Ease::OutSine);
    if (fKnockBack >= m_settings.stunKnockBack) {
        StopRoutine("StunParticle");
        StartRoutine("StunParticle", StunParticle(fKnockBack * 0.1f));
    }
    HitProjectile(projPosition, fKnockBack, category, true);
}

Routine Player::StunParticle(float fTime) {
    m_bIsStun = true;
    if (ParticleSystem* stun = m_stunParticle.Get()) {
        stun->GetGameObject().SetActive(true);
        stun->Play();
    }
    co_await WaitForSeconds(fTime);
    if (ParticleSystem* stun = m_stunParticle.Get()) stun->GetGameObject().SetActive(false);
    m_bIsStun = false;
}

void Player::HitProjectile(glm::vec3 projPosition, float fKnockBack, ENEMY_CATEGORY category,
                           bool bBlock) {
    if (!bBlock) {
        StageStats::Current().RecordBodyHit();
        if (static_cast<int>(m_rigidsKnight.size()) <= kImpactPart) {
            Log::Error("Player: no body part {} to take the hit ({} parts)", kImpactPart,
                       m_rigidsKnight.size());
        } else {
            Rigidbody* part = m_rigidsKnight[kImpactPart];
            const glm::vec3 toShot = projPosition - part->GetTransform().Position();
            const float length = glm::length(toShot);
            // A shot exactly at the part's position gives no direction; the zero vector avoids a
            // division by zero.
            const glm::vec3 d = length > 0.0f ? toShot / length : glm::vec3(0.0f);
            // d points from the part to the shot, so the minus sign drives the part away: a shot
            // straight to its +x side with a knock-back of 2 gives an impulse of (-20, 0, 0) and a
            // torque of (-400, 0, 0).
            m_pendingImpulse = -d * fKnockBack * kImpulsePerKnockBack;
            m_pendingTorque = -d * fKnockBack * kTorquePerKnockBack;
            if (part->IsKinematic()) {
                m_bPendingImpact = true;
            } else {
                part->AddForce(m_pendingImpulse, ForceMode::Impulse);
                part->AddTorque(m_pendingTorque, ForceMode::Impulse);
            }
        }
    }
    const int index = static_cast<int>(category);
    if (index < 0 || index >= static_cast<int>(m_blockParticle.size())) {
        Log::Warn("Player: no block effect for enemy category {}", index);
        return;
    }
    if (ParticleSystem* particle = m_blockParticle[static_cast<std::size_t>(index)].Get()) {
        particle->GetTransform().SetPosition(projPosition);
        particle->Play();
    }
}

void Player::ShieldOn() {
    if (ParticleSystem* particle = m_shieldOnParticle.Get()) {
        particle->GetTransform().SetLocalPosition(m_bIsRightSide ? kShieldOnRight : kShieldOnLeft);
        particle->Play();
    }
    Ostrel::Utilities::Vibrate(true);
}

// An object that is no Projectile only logs a warning; the shake and the step still follow.
void Player::Parrying(GameObject* objArrow) {
    if (!objArrow) return;
    if (Projectile* projectile = objArrow->GetComponent<Projectile>())
        projectile->Parried();
    else
        Log::Warn("Player: {} is no projectile to parry", objArrow->Name());
    // The controller rebuilds the camera's position every frame, so the shake goes through it.
    if (CameraController2D* controller = CameraController())
        controller->ShakePosition(0.1f, {3.0f, 3.0f}, 10.0f, 90.0f, true);
    // The parry's step takes the length the next step would have had.
    RestartDash(m_fDashTime);
}

void Player::LogStageEvent(const char* prefix) const {
    if (m_bIsThisMapTool) return;
    const std::string name = CurrentStageName();
    // A level played alone (the editor's, the checker's) has no stage name and no event.
    if (name.size() <= kStagePrefixLength) {
        Log::Debug("Player: castle section {} has no stage name; no {} event", m_iCurrentCastleIdx,
                   prefix);
        return;
    }
    if (Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance())
        bridge->LogEvent(prefix + name.substr(kStagePrefixLength));
}

std::string Player::CurrentStageName() const {
    LevelSceneView* level = LevelSceneView::InLevelScene();
    return level ? level->GetStageName(m_iCurrentCastleIdx) : std::string();
}

void Player::ShowDebugStageName() const {
    GameObject* panel = GameObject::Find(kDebugPanel);
    Transform* child =
        panel ? panel->GetTransform().GetChild(DebugPanelChildren::kStageLabel) : nullptr;
    if (!child) return;
    if (Text* label = child->GetGameObject().GetComponent<Text>()) label->text = CurrentStageName();
}

// Gives 0 when no GameMgr is found, so the stage-two check in GameStart fails.
int Player::CurrentStageNumber() {
    if (!m_gameMgr) m_gameMgr = FindObjectOfType<GameMgr>();
    return m_gameMgr ? m_gameMgr->CurrentStage() : 0;
}

// Looked up when the handle is empty and kept afterwards; null when there is no main camera or it
// has no controller, so callers test the result.
CameraController2D* Player::CameraController() {
    if (!m_cameraController)
        if (Camera* camera = Camera::Main())
            m_cameraController = camera->GetGameObject().GetComponent<CameraController2D>();
    return m_cameraController.Get();
}

void Player::PlayParticle(ParticleSystem* particle) const {
    if (particle) particle->Play();
}

}  // namespace sc

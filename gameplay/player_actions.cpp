/*
 * Carries the knight through the turning points of a run: a kill moves him on to the next section,
 * a fever burns down, and a death drops him as a ragdoll until a revival or a reset stands him up
 * again. Death, revival and reset hinge on m_bIsDead, and the last two share the helpers that undo
 * what Dead does to the animator, the body parts and the shield. The kill, the death and the arrow
 * lesson all write the one global time scale, so the order in which they let go of it matters.
 * Longer effects run as named routines, which other methods stop by that name.
 */
#include <limits>

#include "common/child_slots.h"
#include "common/palette.h"
#include "common/play_camera.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "gameplay/enemy.h"
#include "gameplay/play_button.h"
#include "gameplay/player.h"
#include "gameplay/stage_stats.h"
#include "services/sound_manager.h"
#include "services/utilities.h"

namespace sc {

namespace {
constexpr const char* kFeverInner = "FeverInner";
// Shared by the lesson's time-scale tween and its overlay fade, so one Kill with this id ends
// both.
constexpr const char* kTutorialTweenId = "timeScale";
constexpr float kKillTimeScale = 0.25f;
constexpr float kKillMoveSeconds = 0.5f;
constexpr float kKillZoomSize = 3.0f;
constexpr float kZoomSeconds = 0.25f;
constexpr float kKillHoldSeconds = 0.2f;
constexpr float kLastKillZ = -2.4f;
constexpr float kSwordAboveEnemy = 0.5f;
constexpr float kNoTopBoundary = 99999.0f;
constexpr float kLastKillCameraAdvance = 0.5f;
constexpr float kClearTurnSeconds = 0.15f;
constexpr float kReviveStepBack = 0.5f;
constexpr float kReviveYaw = 180.0f;
// Arrow distances that grade the lesson: under 4 units it is live, above 3 time eases to a stop
// while at 3 or less it stops at once, and a press plays the step pose only above 2.
constexpr float kArrowRange = 4.0f;
constexpr float kArrowSlowFreeze = 3.0f;
constexpr float kArrowStepPose = 2.0f;
constexpr float kTutorialFadeSeconds = 0.5f;
// What moves the knight during a run. A fever is left to run out on its own (the reset empties
// it), so that it puts his armour and the fever bar back.
constexpr const char* kRunRoutines[] = {
    "WaitForStartAnimation", "Control", "MovingLadderCheck", "Dash", "Hold", "KillEffect",
    "StunParticle"};

// Kept apart from the lesson's id, so that killing the lesson's tweens leaves the death's slow
// motion alone.
constexpr const char* kDeathSlowMotionId = "DeathSlowMotion";
constexpr float kDeathSlowScale = 0.1f;
constexpr float kDeathFreezeSeconds = 0.5f;  // real time
constexpr float kDeathRecoverSeconds = 0.6f;

// Updates on real time, because a tween that followed the time scale could never lift it from zero
// again.
Tween TweenTimeScale(float fTarget, float fDuration) {
    return Tweens::ToFloat([] { return Time::Scale(); }, [](const float& v) { Time::SetScale(v); },
                           fTarget, fDuration)
        .SetEase(Ease::InOutSine)
        .SetUpdate(true)
        .SetId(kTutorialTweenId);
}

// The fade outlives the call, so it holds a handle instead of the reference and is linked to the
// group's object. It also runs on real time, since the overlay has to appear while the game stands
// still.
Tween TweenAlpha(CanvasGroup& group, float fTarget, float fDuration) {
    Handle<CanvasGroup> handle(&group);
    return Tweens::ToFloat([handle] { return handle ? handle->alpha : 0.0f; },
                           [handle](const float& v) {
                               if (handle) handle->alpha = v;
                           },
                           fTarget, fDuration)
        .SetEase(Ease::InOutSine)
        .SetUpdate(true)
        .SetId(kTutorialTweenId)
        .SetLink(group.GetGameObject());
}
}  // namespace

// Closes the current section. A dead knight is turned away first, so a kill that arrives after his
// death neither counts nor moves him on. The event is logged before the index goes up, while
// m_iCurrentCastleIdx still names the section just cleared. For the first kill of a run the index
// goes from 0 to 1 and the side from left to right.
void Player::KillEnemy(GameObject* objEnemy, bool bLastOne) {
    if (m_bIsDead) return;
    StageStats::Current().RecordKill();
    LogStageEvent("Stage_clear_");
    m_iCurrentCastleIdx += 1;
    m_bIsInvincible = true;
    StartRoutine("KillEffect", KillEffect(Handle<GameObject>(objEnemy), bLastOne));
    if (objEnemy) {
        if (Enemy* enemy = objEnemy->GetComponent<Enemy>())
            enemy->Dead();
        else
            Log::Warn("Player: the foothold's enemy {} has no Enemy component", objEnemy->Name());
    }
    // After the last enemy the camera's upper limit is lifted out of reach. Vertical following is
    // off only around the one Move call and is on again before the method goes on.
    if (bLastOne) {
        if (CameraController2D* controller = CameraController()) {
            controller->topBoundary = kNoTopBoundary;
            controller->followVertical = false;
            controller->offsetY = 0.0f;
            controller->Move(kLastKillCameraAdvance);
            controller->followVertical = true;
        }
    }
    // Ladders alternate sides, so each kill flips the side. The climbing routines stop here
    // because KillEffect now moves the knight by tween, and a running dash would pull against it.
    m_bIsRightSide = !m_bIsRightSide;
    StopRoutine("Control");
    StopRoutine("MovingLadderCheck");
    StopRoutine("Dash");
}

// Plays the kill at quarter speed: the sword effect above the enemy, the knight brought to the
// enemy's height, the camera zoomed in, then zoom and time put back after the hold. If the enemy
// is already gone, the sword effect and the move are left out and the rest still plays.
Routine Player::KillEffect(Handle<GameObject> objEnemy, bool bLastOne) {
    Time::SetScale(kKillTimeScale);
    Transform& t = GetTransform();
    if (GameObject* enemy = objEnemy.Get()) {
        const glm::vec3 e = enemy->GetTransform().Position();
        if (ParticleSystem* sword = m_swordParticle.Get()) {
            sword->GetTransform().SetPosition({e.x, e.y + kSwordAboveEnemy, kClimbZ});
            sword->Play();
        }
        // The last kill also brings him to z -2.4, in front of or behind the climbing plane at
        // -2.0 as the camera sees it, while x stays as it is; other kills change only his height.
        if (bLastOne)
            Tweens::Move(t, {t.Position().x, e.y, kLastKillZ}, kKillMoveSeconds);
        else
            Tweens::MoveY(t, e.y, kKillMoveSeconds);
    }
    if (m_animator) m_animator->SetTrigger("attack");
    Camera* camera = Camera::Main();
    Handle<Camera> cameraHandle(camera);
    // Used before and after the wait, so the camera is looked up through its handle on each call
    // and again in each tween step. The starting size is read from the camera itself.
    auto zoom = [cameraHandle](float fSize) {
        Camera* cam = cameraHandle.Get();
        if (!cam) return;
        Tweens::ToFloat(
            [cameraHandle] { return cameraHandle ? cameraHandle->orthographicSize : 0.0f; },
            [cameraHandle](const float& v) {
                if (cameraHandle) cameraHandle->orthographicSize = v;
            },
            fSize, kZoomSeconds)
            .SetLink(cam->GetGameObject());
    };
    zoom(kKillZoomSize);
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound("EnemyKill", 0.8f);
    co_await WaitForSeconds(kKillHoldSeconds);
    zoom(PlayCamera::kOrthoSize);
    Time::SetScale(1.0f);
}

// Burns the bar from full to empty in feverSeconds, not counting time spent inside a foothold.
// With feverSeconds at 5, a frame of 0.02 seconds takes 0.004 off the fuel. The fuel is also the
// off switch: when Revive or Reset sets it to zero, the loop ends at its next frame and the lines
// after it restore the bar, flame, material and invincibility.
Routine Player::Fever() {
    Image* image = FeverInnerImage();
    const float fFeverTime = m_settings.feverSeconds;
    m_fFever = 1.0f;
    m_bIsFever = true;
    if (image) image->color = Palette::kFeverBurnColor;
    StartRoutine("FeverFlameAnimation", FeverFlameAnimation());
    m_bIsInvincible = true;
    SetModelMaterial(m_invincibleMat);
    while (m_fFever > 0.0f) {
        if (!m_bIsInsideFootHold) m_fFever -= Time::Delta() / fFeverTime;
        co_await NextFrame();
    }
    // The last frame's step can carry the fuel below zero, so it is set back to exactly empty.
    m_fFever = 0.0f;
    m_bIsFever = false;
    if (Image* end = FeverInnerImage()) end->color = Palette::kFeverFillColor;
    if (SkeletonAnimation* flame = m_feverFlame.Get()) flame->SetAnimation(0, "fever_0", true);
    // m_defaultMat is read only now, so an outfit changed during the fever is the one he returns
    // to.
    SetModelMaterial(m_defaultMat);
    m_bIsInvincible = false;
}

Routine Player::FeverFlameAnimation() {
    SkeletonAnimation* flame = m_feverFlame.Get();
    if (!flame) co_return;
    flame->SetAnimation(0, "fever_0to1", false);
    // The flame may go away during this wait, which is why it is fetched from the handle again
    // afterwards.
    co_await WaitForAnimationComplete(*flame);
    if (SkeletonAnimation* still = m_feverFlame.Get()) still->SetAnimation(0, "fever_1", true);
}

// Kept once found: a fever that ends after play (the panel hidden) must still put the fill's
// colour back, and a hidden object is not found by name.
Image* Player::FeverInnerImage() {
    // A failed search leaves the handle empty, so the next call looks again.
    if (!m_feverInnerImage)
        if (GameObject* inner = GameObject::Find(kFeverInner))
            m_feverInnerImage = Handle<Image>(inner->GetComponent<Image>());
    return m_feverInnerImage.Get();
}

// Changes only the model's body and head. A missing model, part or renderer is passed over without
// a message.
void Player::SetModelMaterial(const std::string& material) {
    Transform& t = GetTransform();
    Transform* model = t.GetChild(KnightChildren::kModel);
    if (!model) return;
    for (int part : {KnightModelChildren::kBody, KnightModelChildren::kHead})
        if (Transform* child = model->GetChild(part))
            if (auto* renderer = child->GetGameObject().GetComponent<MeshRenderer>())
                renderer->material = material;
}

// Has to run before Dead, which sets m_bIsDead and so closes the record. Revive and Reset set the
// cause back to Unknown, which opens it for the next death.
void Player::NoteDeathCause(DeathCause cause) {
    if (!m_bIsDead && m_deathCause == DeathCause::Unknown) m_deathCause = cause;
}

// The hit is seen: the game all but stops on it and comes back to speed over a second of real
// time, as the body falls and the panel that follows fades in.
void Player::SlowDownOnTheHit() {
    // A recovery still running from an earlier death would raise the time scale during the new
    // freeze, so it goes first. The scale then stays at 0.1 for 0.5 seconds and climbs to 1 over
    // the next 0.6, which makes 1.1 seconds of real time.
    Tweens::Kill(kDeathSlowMotionId);
    Time::SetScale(kDeathSlowScale);
    Tweens::ToFloat([] { return Time::Scale(); }, [](const float& v) { Time::SetScale(v); }, 1.0f,
                    kDeathRecoverSeconds)
        .SetEase(Ease::InSine)
        .SetDelay(kDeathFreezeSeconds)
        .SetUpdate(true)
        .SetId(kDeathSlowMotionId);
}

// Turns the posed knight into a falling body, once per death: the guard makes further calls do
// nothing until Revive or Reset clears m_bIsDead. The animator is switched off before the parts
// are released, so that it no longer poses what physics is about to move.
void Player::Dead() {
    if (m_bIsDead) return;
    LogStageEvent("Stage_fail_");
    m_bIsDead = true;
    StopRoutine("Control");
    StopRoutine("MovingLadderCheck");
    StopRoutine("Dash");
    // Comes before SlowDownOnTheHit because ending a lesson sets the time scale to 1; the other
    // way round it would wipe out the slow motion.
    EndArrowTutorial();
    if (m_animator) {
        m_animator->SetTrigger("idle");
        m_animator->SetEnabled(false);
    }
    if (m_rigidShield) ReleaseBody(*m_rigidShield);
    // The shield leaves its joint and hangs directly under the knight, so it moves as a body of
    // its own. RestoreRagdoll puts it back.
    if (m_shieldTransform) m_shieldTransform->SetParent(&GetTransform(), true);
    for (Rigidbody* part : m_rigidsKnight) ReleaseBody(*part);
    ApplyPendingImpact();
    SlowDownOnTheHit();
}

// A kinematic part carries the speed at which the knight's tweens last moved it (a step rises
// at up to 35 units a second); the corpse starts from rest and only the fatal hit pushes it.
void Player::ReleaseBody(Rigidbody& body) {
    body.SetIsKinematic(false);
    body.SetVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
}

// Needs a rig of at least four parts, since the push goes to index 3. Clearing the flag makes one
// hit push the body only once.
void Player::ApplyPendingImpact() {
    if (!m_bPendingImpact || static_cast<int>(m_rigidsKnight.size()) <= kImpactPart) return;
    Rigidbody* part = m_rigidsKnight[kImpactPart];
    part->AddForce(m_pendingImpulse, ForceMode::Impulse);
    part->AddTorque(m_pendingTorque, ForceMode::Impulse);
    m_bPendingImpact = false;
}

void Player::ClearPendingImpact() {
    m_bPendingImpact = false;
    m_pendingImpulse = glm::vec3(0.0f);
    m_pendingTorque = glm::vec3(0.0f);
}

// Puts the knight back into the same run: unlike Reset, it keeps the section index and the ladder
// side. His tweens are killed before he is placed, or an unfinished move would drag him away from
// the new position. A revive position with z -2.0 puts him at z -1.5.
void Player::Revive() {
    StageStats::Current().RecordRevive();
    m_deathCause = DeathCause::Unknown;
    Transform& t = GetTransform();
    Tweens::Kill(&t);
    t.SetPosition(m_lastRevivePos + glm::vec3(0.0f, 0.0f, kReviveStepBack));
    t.SetEulerAngles({0.0f, kReviveYaw, 0.0f});
    if (m_ragdollRoot) m_ragdollRoot->SetLocalPosition(glm::vec3(0.0f));
    m_bIsStun = false;
    // Set even when he died before his first kill.
    m_bIsKilledAtLeastOneEnemy = true;
    ResetAnimator();
    m_bIsRevived = true;
    m_bIsDead = false;
    RestoreRagdoll();
    // Besides emptying the bar, this ends a Fever routine that is still running.
    m_fFever = 0.0f;
    GetGameObject().BroadcastMessage("Despawn", {}, SendOptions::DontRequireReceiver);
}

// Returns the knight to the lobby pose Awake recorded and forgets the run: section, side, first
// kill and revival all go back to their starting values.
void Player::Reset() {
    // A run left from play (or in the middle of a kill) must not climb on in the lobby.
    for (const char* routine : kRunRoutines) StopRoutine(routine);
    m_deathCause = DeathCause::Unknown;
    Transform& t = GetTransform();
    Tweens::Kill(&t);
    t.SetPosition(m_originPos);
    t.SetRotation(m_originRot);
    if (m_ragdollRoot) m_ragdollRoot->SetLocalPosition(glm::vec3(0.0f));
    m_bIsRightSide = false;
    m_bIsStun = false;
    m_bIsKilledAtLeastOneEnemy = false;
    ResetAnimator();
    m_bIsRevived = false;
    m_bIsDead = false;
    m_iCurrentCastleIdx = 0;
    RestoreRagdoll();
    m_fFever = 0.0f;
    GetGameObject().BroadcastMessage("Despawn", {}, SendOptions::DontRequireReceiver);
}

// Dead leaves the animator disabled, so it is enabled first. Every bool parameter is then cleared,
// so that no state held at the moment of death or reset carries over into idle.
void Player::ResetAnimator() {
    if (!m_animator) return;
    m_animator->SetEnabled(true);
    for (const AnimatorParameter& parameter : m_animator->Parameters())
        if (parameter.type == AnimatorParameterType::Bool)
            m_animator->SetBool(parameter.name, false);
    m_animator->SetTrigger("idle");
}

// Undoes ReleaseBody for the whole rig. The rest poses are local to each part's parent, so the
// same values serve on a ladder and in the lobby. A pending hit is dropped too, or it would push
// the body at the next death.
void Player::RestoreRagdoll() {
    ClearPendingImpact();
    for (std::size_t i = 0; i < m_rigidsKnight.size(); ++i) {
        Rigidbody* part = m_rigidsKnight[i];
        part->SetIsKinematic(true);
        part->SetAngularVelocity(glm::vec3(0.0f));
        part->SetVelocity(glm::vec3(0.0f));
        // A part without a recorded pose is only stopped where it is. Rotations are read with the
        // same index, so both lists must have the same length.
        if (i < m_vecKnightRigidsPos.size()) {
            part->GetTransform().SetLocalPosition(m_vecKnightRigidsPos[i]);
            part->GetTransform().SetLocalRotation(m_vecKnightRigidsRot[i]);
        }
    }
    if (m_rigidShield) m_rigidShield->SetIsKinematic(true);
    if (m_shieldTransform && m_shieldJointTransform) {
        // The new parent comes first, because the zero offset and identity rotation that follow
        // are meant relative to the joint.
        m_shieldTransform->SetParent(m_shieldJointTransform, true);
        m_shieldTransform->SetLocalPosition(glm::vec3(0.0f));
        m_shieldTransform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void Player::Clear() {
    Tweens::Rotate(GetTransform(), {0.0f, 180.0f, 0.0f}, kClearTurnSeconds);
    if (m_animator) m_animator->SetTrigger("end");
}

// Runs once per frame on stage two until the stage changes or the knight dies. bTimescaleChanged
// remembers that this routine has slowed time, so only then do a release or an arrow leaving the
// range bring it back.
Routine Player::TutorialArrowDistanceCheck() {
    bool bTimescaleChanged = false;
    float fArrowDistance = 0.0f;
    for (;;) {
        if (CurrentStageNumber() != 2 || m_bIsDead) co_return;
        m_bTutorialArrowInRange = TutorialArrowInRange(fArrowDistance);
        const float d = fArrowDistance;
        CanvasGroup* canvas = m_arrowTutorialCanvas.Get();
        if (bTimescaleChanged && PlayButton::ReleasedThisFrame()) {
            bTimescaleChanged = false;
            // The shield must be up before time runs fast enough to bring the arrow in.
            if (m_animator) m_animator->updateMode = AnimatorUpdateMode::UnscaledTime;
            // The slow-down may still be under way and would work against the return to full
            // speed. That return takes an eighth of the distance in seconds: 0.5 for an arrow 4
            // units away.
            Tweens::Kill(kTutorialTweenId);
            TweenTimeScale(1.0f, d * 0.125f);
            if (canvas) {
                Handle<CanvasGroup> handle(canvas);
                TweenAlpha(*canvas, 0.0f, d).OnComplete([handle] {
                    if (handle) handle->GetGameObject().SetActive(false);
                });
            }
        } else if (m_bTutorialArrowInRange && !bTimescaleChanged && PlayButton::Held()) {
            bTimescaleChanged = true;
            Tweens::Kill(kTutorialTweenId);
            if (canvas) canvas->GetGameObject().SetActive(true);
            // At 3.6 units time eases to zero over 0.45 seconds and the overlay fades in over
            // 0.36. A nearer arrow leaves no room for easing.
            if (d > kArrowSlowFreeze)
                TweenTimeScale(0.0f, d * 0.125f);
            else
                Time::SetScale(0.0f);
            if (canvas) TweenAlpha(*canvas, 1.0f, d / 10.0f);
        }
        if (m_bTutorialArrowInRange) {
            if (PlayButton::PressedThisFrame()) {
                if (m_animator) m_animator->updateMode = AnimatorUpdateMode::UnscaledTime;
                if (SoundManager* sound = SoundManager::getInstance())
                    sound->PlayRandomSound("move", 2, 1.0f);
                Ostrel::Utilities::Vibrate(false);
                if (d > kArrowStepPose && m_animator) m_animator->SetTrigger("up_start");
                DetachProjectiles();
            }
        } else {
            // The arrow is gone or out of range while time is still slowed, so speed comes back
            // without waiting for a release.
            if (bTimescaleChanged) FadeOutArrowTutorial(kTutorialFadeSeconds);
            if (m_animator) m_animator->updateMode = AnimatorUpdateMode::Normal;
            bTimescaleChanged = false;
        }
        co_await NextFrame();
    }
}

// The lesson is over for a dead knight: the game-over panel must neither freeze nor show it.
void Player::EndArrowTutorial() {
    StopRoutine("TutorialArrowDistanceCheck");
    m_bTutorialArrowInRange = false;
    CanvasGroup* canvas = m_arrowTutorialCanvas.Get();
    const bool bShowing = canvas && canvas->GetGameObject().ActiveSelf();
    // Without a visible overlay or a running tween there is no lesson to end, and the time scale
    // is left as it is, since something else may have set it. The overlay check also catches a
    // lesson whose tweens have finished with time at zero.
    if (!bShowing && !Tweens::IsTweening(kTutorialTweenId)) return;
    Tweens::Kill(kTutorialTweenId);
    Time::SetScale(1.0f);
    if (canvas) {
        canvas->alpha = 0.0f;
        canvas->GetGameObject().SetActive(false);
    }
}

// Measured from the head, where the enemies aim: from the feet an arrow coming down from above
// still seemed far when the slow-down began, and reached the knight before time stood still.
bool Player::TutorialArrowInRange(float& fArrowDistance) const {
    GameObject* flying = m_flyingProjectiles.Get();
    if (!flying) return false;
    const glm::vec3 knight =
        m_headTransform ? m_headTransform->Position() : GetTransform().Position();
    for (Transform* arrow : flying->GetTransform().Children()) {
        fArrowDistance = glm::length(arrow->Position() - knight);
        if (fArrowDistance < kArrowRange) return true;
    }
    return false;
}

void Player::FadeOutArrowTutorial(float fDuration) {
    Tweens::Kill(kTutorialTweenId);
    TweenTimeScale(1.0f, fDuration);
    if (CanvasGroup* canvas = m_arrowTutorialCanvas.Get()) {
        Handle<CanvasGroup> handle(canvas);
        // The object is switched off only once the fade is through, since hiding it earlier would
        // cut the fade short.
        TweenAlpha(*canvas, 0.0f, fDuration).OnComplete([handle] {
            if (handle) handle->GetGameObject().SetActive(false);
        });
    }
}

}  // namespace sc

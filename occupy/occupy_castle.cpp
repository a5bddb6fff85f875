/*
 * Shows one castle slot at a given level and plays the effects of a level change.
 * RefreshCastleMesh sets the whole look from the level alone, so it can be called at any time,
 * while CastleLevelUp adds animation, particles and sound around it. Building applies the mesh at
 * once; an upgrade applies it a moment later, from CastlePoing.
 */
#include "occupy/occupy_castle.h"

#include <algorithm>

#include "common/child_slots.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "occupy/occupy_scene.h"
#include "services/sound_manager.h"

namespace sc {

Transform* OccupyCastle::Child(int index) const {
    return GetTransform().GetChild(index);
}

Animator* OccupyCastle::GetAnimator() {
    return GetGameObject().GetComponent<Animator>();
}

float OccupyCastle::TopHeight(int iLevel) const {
    const auto steps = std::count_if(m_height_upgradeLevel.begin(), m_height_upgradeLevel.end(),
                                     [iLevel](int at) { return at <= iLevel; });
    return static_cast<float>(steps) * kTopStep + (m_iIdx == 1 ? kTallTopBase : kTopBase);
}

void OccupyCastle::RefreshCastleMesh(int iLevel) {
    Transform* seat = Child(OccupyCastleChildren::kSeat);
    Transform* castle = Child(OccupyCastleChildren::kCastle);
    Transform* decorations = Child(OccupyCastleChildren::kDecorations);
    if (!seat || !castle || !decorations) {
        Log::Error("OccupyCastle {}: the model needs a seat, a castle and decorations", m_iIdx);
        return;
    }
    const bool built = iLevel >= 1;
    seat->GetGameObject().SetActive(!built);
    castle->GetGameObject().SetActive(built);
    decorations->GetGameObject().SetActive(built);
    if (!built) return;
    // Level 1 shows no decoration and level 3 shows children 0 and 1. Levels beyond the number of
    // children simply show them all.
    for (int k = 0; k < decorations->ChildCount(); ++k)
        decorations->GetChild(k)->GetGameObject().SetActive(k <= iLevel - 2);
    if (Transform* top = castle->GetChild(OccupyKeepChildren::kTop))
        top->SetLocalPosition({0.0f, TopHeight(iLevel), 0.0f});
    if (m_bubbleAnchor) {
        // A crown level of 0 means this castle never gets a crown, so the lower anchor height is
        // kept.
        const bool crowned = m_iCrownLevel > 0 && iLevel >= m_iCrownLevel;
        m_bubbleAnchor->SetLocalPosition(
            {0.0f, crowned ? m_fBubbleAboveCrown : m_fBubbleAboveTop, 0.0f});
    }
}

void OccupyCastle::CreateCastle() {
    RefreshCastleMesh(1);
    if (Animator* animator = GetAnimator()) animator->SetTrigger("up");
}

void OccupyCastle::CastleLevelUp(int iLevel) {
    if (iLevel == 1) {
        CreateCastle();
        if (m_particle_upgrade) m_particle_upgrade->Play();
        if (m_particle_firework) {
            m_particle_firework->GetTransform().SetPosition(GetTransform().Position() +
                                                            kFireworkOffset);
            m_particle_firework->Play();
        }
        StartRoutine("FireworkEffect", FireworkEffect());
    } else if (iLevel >= 2) {
        // A second upgrade within the delay replaces the pending routine, so the older one cannot
        // put its lower level back on the model.
        StopRoutine("CastlePoing");
        StartRoutine("CastlePoing", CastlePoing(iLevel));
        if (m_particle_upgrade) m_particle_upgrade->Play();
    }
    GameObject* sceneObject = GameObject::Find("OccupyScene");
    if (OccupyScene* scene = sceneObject ? sceneObject->GetComponent<OccupyScene>() : nullptr)
        scene->RefreshCameraBound();
    else
        Log::Warn("OccupyCastle {}: no \"OccupyScene\" to widen the map", m_iIdx);
}

Routine OccupyCastle::CastlePoing(int iLevel) {
    if (Animator* animator = GetAnimator()) animator->SetTrigger("upgrade");
    // The mesh changes shortly after the trigger, so the new shape appears while the animation is
    // already playing.
    co_await WaitForSeconds(kPoingDelay);
    RefreshCastleMesh(iLevel);
}

Routine OccupyCastle::FireworkEffect() {
    // The wait comes before each clip, so the sounds start about 0.5, 1.0 and 1.5 s after the
    // castle is built.
    for (const char* clip : {"firework_00", "firework_01", "firework_02"}) {
        co_await WaitForSeconds(kFireworkInterval);
        if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound(clip, 1.0f);
    }
}

}  // namespace sc

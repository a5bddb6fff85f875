/*
 * Each frame the code looks up the pose listed for the animation now on track 0 and copies its
 * picture, alpha and scale onto the image. Scale follows how far the track has played.
 */
#include "ui/ui_skeleton_pose.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace sc {

// The first entry with a matching name wins, so a later duplicate has no effect.
const UISkeletonPose::Pose* UISkeletonPose::CurrentPose() const {
    const SkeletonAnimation* skeleton = m_skeleton.Get();
    if (!skeleton) return nullptr;
    const std::string& name = skeleton->CurrentAnimation(0);
    for (const Pose& pose : m_poses)
        if (pose.animation == name) return &pose;
    return nullptr;
}

float UISkeletonPose::ScaleFor(const Pose& pose) const {
    const SkeletonAnimation* skeleton = m_skeleton.Get();
    const SkeletonAnimation::TrackEntry* track = skeleton ? skeleton->GetTrack(0) : nullptr;
    if (!track || track->length <= 0.0f) return 1.0f;
    // With a length of 2 s, time 2.5 gives phase 0.25; a pulse of 0.1 then peaks at scale 1.1.
    const float phase = std::fmod(track->time, track->length) / track->length;
    // The phase falls back to 0 on each pass, so a finished grow-in is held at full size by the
    // completion count.
    if (pose.growIn) return track->completions > 0 ? 1.0f : phase;
    return 1.0f + pose.pulse * std::sin(phase * glm::two_pi<float>());
}

void UISkeletonPose::LateUpdate() {
    if (!m_image) return;
    const Pose* pose = CurrentPose();
    // An animation without a pose leaves the image as the last pose set it.
    if (!pose) return;
    if (!pose->sprite.empty()) m_image->sprite = pose->sprite;
    m_image->color.w = pose->alpha;
    m_image->GetTransform().SetLocalScale(glm::vec3(ScaleFor(*pose)));
}

}  // namespace sc

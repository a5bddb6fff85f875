#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;
class SkeletonAnimation;

// Shows a skeletal UI animation on its image: each named animation has a picture of its own,
// with an optional pulse or a grow-in over the animation's pass. The skeleton only keeps time
// and names; this is what makes "touch" look different from "untouch" on screen.
class UISkeletonPose : public Component {
  public:
    struct Pose {
        std::string animation;
        std::string sprite;   // empty: keep the image's picture
        float alpha = 1.0f;   // 0 hides the image for this animation
        float pulse = 0.0f;   // scale swing over one pass (0.1 = ±10 %)
        bool growIn = false;  // scale from 0 to 1 over the pass
    };

    Handle<SkeletonAnimation> m_skeleton;
    Image* m_image = nullptr;
    std::vector<Pose> m_poses;

    void LateUpdate() override;
    // The pose for the animation now on track 0, or null.
    const Pose* CurrentPose() const;

  private:
    float ScaleFor(const Pose& pose) const;
};

}  // namespace sc

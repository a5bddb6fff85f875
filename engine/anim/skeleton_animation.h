#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace sc {

// The stand-in for a skeletal UI animation: named animations with lengths, played on
// tracks. It keeps time and reports completions; the UI renderer draws the current
// animation by name and time.
class SkeletonAnimation : public Component {
  public:
    struct Animation {
        std::string name;
        float length = 1.0f;
    };
    struct TrackEntry {
        std::uint64_t id = 0;  // changes with every SetAnimation on the track
        std::string animation;
        float time = 0.0f;  // seconds into the current pass
        float length = 0.0f;
        bool loop = false;
        int completions = 0;  // passes finished since this entry started
    };

    std::vector<Animation> animations;
    std::string startingAnimation;  // played on track 0 by Initialize, when set
    bool startingLoop = true;
    float timeScale = 1.0f;
    bool unscaledTime = false;
    // The animation's name, each time it finishes a pass (a looping one, every pass).
    Event<const std::string&> onComplete;

    SkeletonAnimation& AddAnimation(const std::string& name, float length);
    bool HasAnimation(const std::string& name) const;

    // Replaces what plays on the track; false (and a log line) for an unknown animation.
    bool SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    void ClearTracks() { tracks_.clear(); }
    // Back to the starting pose: empties the tracks and plays the starting animation. Without
    // `overwrite` it does nothing on a skeleton that is already initialized.
    void Initialize(bool overwrite);
    bool IsInitialized() const { return initialized_; }

    // "" when nothing plays on the track.
    const std::string& CurrentAnimation(int track = 0) const;
    float CurrentTime(int track = 0) const;
    const TrackEntry* GetTrack(int track) const;

    void Advance(float dt);

    void Awake() override { Initialize(false); }
    void Update() override;

  private:
    float LengthOf(const std::string& name) const;

    std::vector<TrackEntry> tracks_;  // index = track; entries with empty names are free
    std::uint64_t lastEntryId_ = 0;
    bool initialized_ = false;
};

// Waits until the animation now playing on `track` completes a pass. It also ends when the
// track is given another animation or cleared, or the skeleton is destroyed, so a routine
// never waits forever for an animation that was replaced.
detail::WaitAwaiter WaitForAnimationComplete(SkeletonAnimation& animation, int track = 0);

}  // namespace sc

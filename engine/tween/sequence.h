#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace sc {

class SequenceTimeline;

// A tween made of tweens: appended ones play one after another, joined ones beside the last
// appended, intervals and callbacks in between. Build it in one go right after creating it:
//   Tweens::NewSequence().Append(fadeIn).AppendInterval(1.0f).AppendCallback(...);
// The tweens given to it stop being advanced on their own. The whole sequence loops by
// restarting; its own ease defaults to Linear. Kill by target does not reach the tweens
// inside: kill the sequence (give it a target or an id).
class Sequence : public Tween {
  public:
    Sequence() = default;
    Sequence(Tween tween, std::weak_ptr<SequenceTimeline> timeline)
        : Tween(std::move(tween)), timeline_(std::move(timeline)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

  private:
    void Place(double at, const Tween& tween);
    void Refresh();

    std::weak_ptr<SequenceTimeline> timeline_;
};

}  // namespace sc

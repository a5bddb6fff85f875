/*
 * Builds up a timeline by placing tweens, gaps and callbacks at its end, beside the last placed
 * tween or at a given time. Tweens go through Place, which has the manager adopt them before the
 * timeline takes them; Refresh then copies the timeline's length into the sequence's own duration.
 * Once the timeline is gone, calls change nothing but still return the sequence for chaining.
 */
#include "engine/tween/sequence.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/sequence_timeline.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace sc {

void Sequence::Place(double at, const Tween& tween) {
    auto timeline = timeline_.lock();
    auto core = tween.Core();
    if (!timeline || !core) return;
    if (core == Core()) {
        Log::Error("Tweens: a sequence cannot contain itself");
        return;
    }
    if (core->loops < 0) {
        Log::Warn("Tweens: an endless tween in a sequence plays one cycle");
        core->loops = 1;
    }
    // Comes before Insert because the timeline releases its tweens to the pool when destroyed, so
    // it must not take one that was refused.
    if (!Engine::Current().GetSystem<TweenManager>().Adopt(*core)) {
        Log::Warn("Tweens: a tween that has ended or is in another sequence was not added");
        return;
    }
    // The tween's delay and loops are measured here: 0.5 s of delay and two 1 s cycles take up 2.5
    // s. Set them before adding it.
    timeline->Insert(at, *core);
    Refresh();
}

void Sequence::Refresh() {
    auto timeline = timeline_.lock();
    if (auto core = Core(); core && timeline)
        core->SetDuration(static_cast<float>(timeline->Length()));
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto timeline = timeline_.lock()) Place(timeline->Length(), tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After appending tweens of 2 s and 1 s, LastStart is 2, so joining one of 4 s makes the
    // length 6.
    if (auto timeline = timeline_.lock()) Place(timeline->LastStart(), tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    Place(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto timeline = timeline_.lock()) {
        timeline->ExtendTo(timeline->Length() + (seconds > 0.0f ? seconds : 0.0f));
        Refresh();
    }
    return *this;
}

// A callback placed exactly at the end adds no length, so the duration needs no Refresh.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto timeline = timeline_.lock())
        timeline->InsertCallback(timeline->Length(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto timeline = timeline_.lock()) {
        timeline->InsertCallback(at, std::move(callback));
        Refresh();
    }
    return *this;
}

}  // namespace sc

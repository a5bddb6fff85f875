#include "engine/tween/sequence_timeline.h"

#include <algorithm>

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_pool.h"

namespace sc {

namespace {
// The sequence's position comes through a float ease; a callback placed exactly at a frame's
// end must still fire in that frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

SequenceTimeline::~SequenceTimeline() {
    std::shared_ptr<TweenPool> pool = pool_.lock();
    if (!pool) return;
    for (Entry& e : entries_)
        if (e.tween) pool->Release(*e.tween);
}

void SequenceTimeline::Insert(double at, TweenCore& tween) {
    at = std::max(at, 0.0);
    ExtendTo(at + tween.TotalLength());
    lastStart_ = at;
    entries_.push_back({at, &tween, {}, false});
}

void SequenceTimeline::InsertCallback(double at, std::function<void()> callback) {
    at = std::max(at, 0.0);
    ExtendTo(at);
    entries_.push_back({at, nullptr, std::move(callback), false});
}

void SequenceTimeline::Rewind() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        it->fired = false;
        if (it->tween) it->tween->Rewind();
    }
    position_ = 0.0;
}

void SequenceTimeline::GoTo(double position) {
    if (position < position_) Rewind();
    const double from = position_;
    position_ = position;
    // Index loop: a callback may insert more entries.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (sequence_ && sequence_->IsKilled() && !sequence_->IsCompleted()) return;
        Entry& e = entries_[i];
        if (position + kTimeSlack < e.at) continue;
        if (e.callback) {
            if (!e.fired) {
                e.fired = true;
                auto callback = e.callback;  // the entry may move if the callback inserts
                callback();
            }
            continue;
        }
        if (e.tween->IsKilled()) continue;
        e.tween->Advance(std::max(position - std::max(from, e.at), 0.0));
    }
}

}  // namespace sc

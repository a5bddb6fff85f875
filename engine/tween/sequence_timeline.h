#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace sc {

class TweenCore;
class TweenPool;

// The contents of a sequence: tweens and callbacks placed at times. Its sequence moves it to
// a position; the tweens there are advanced by the time that passed since the last position.
// It owns the tweens placed in it and hands them back to their pool when it goes.
class SequenceTimeline {
  public:
    explicit SequenceTimeline(std::weak_ptr<TweenPool> pool) : pool_(std::move(pool)) {}
    SequenceTimeline(const SequenceTimeline&) = delete;
    SequenceTimeline& operator=(const SequenceTimeline&) = delete;
    ~SequenceTimeline();

    // The tween that plays this timeline; callbacks stop once it is killed.
    void SetSequence(const TweenCore* sequence) { sequence_ = sequence; }

    // Places a tween at `at` seconds.
    void Insert(double at, TweenCore& tween);
    void InsertCallback(double at, std::function<void()> callback);
    void ExtendTo(double end) { length_ = end > length_ ? end : length_; }

    double Length() const { return length_; }
    // Where the last appended or inserted tween starts: what Join places beside.
    double LastStart() const { return lastStart_; }

    // Going back (a restarting loop) first rewinds everything to the start.
    void GoTo(double position);

  private:
    struct Entry {
        double at = 0.0;
        TweenCore* tween = nullptr;
        std::function<void()> callback;
        bool fired = false;
    };

    void Rewind();

    std::weak_ptr<TweenPool> pool_;
    const TweenCore* sequence_ = nullptr;
    std::vector<Entry> entries_;
    double length_ = 0.0;
    double lastStart_ = 0.0;
    double position_ = 0.0;
};

}  // namespace sc

#pragma once

namespace sc {

// What a tween animates: reads its start value and applies eased progress. A TweenCore keeps
// its track in storage of its own (TweenCore::EmplaceTrack), so tracks hold their values and
// callables inline.
class TweenTrack {
  public:
    TweenTrack() = default;
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;
    virtual ~TweenTrack() = default;

    // Reads the start value; `relative` means the end value is an offset from it.
    virtual void Capture(bool relative) { (void)relative; }
    // Applies eased progress of the current cycle; `cycles` is how many whole cycles an
    // incremental loop has already added.
    virtual void Apply(float eased, int cycles) = 0;
};

}  // namespace sc

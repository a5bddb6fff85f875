#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace sc {

namespace {

std::uint64_t NextClipId() {
    // The atomic counter keeps ids distinct even when clips are made on several threads. The first
    // id is 1.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frameCount_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      id_(NextClipId()) {
    // A synthesized sound is rendered long and cut where its tail falls silent: the clip,
    // kept for the whole session, holds only what it plays.
    samples_.shrink_to_fit();
}

std::shared_ptr<const AudioClip> AudioClip::LengthOnly(std::string name, float seconds,
                                                       int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, sampleRate);
    // Replaces the 0 that the constructor took from the empty samples: 0.5 seconds at 44100 Hz
    // become 22050 frames.
    clip->frameCount_ = static_cast<std::size_t>(
        std::lround(std::max(seconds, 0.0f) * static_cast<float>(clip->sampleRate_)));
    return clip;
}

float AudioClip::Length() const {
    return static_cast<float>(frameCount_) / static_cast<float>(sampleRate_);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace sc

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sc {

// A named sound: mono float PCM in -1..1 at a sample rate. Clips are shared and immutable
// once made, so backends may cache a converted copy by Id().
class AudioClip {
  public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // A clip that has a name and a length but no samples: what a run that never plays a
    // sample (headless) needs, without synthesizing it.
    static std::shared_ptr<const AudioClip> LengthOnly(std::string name, float seconds,
                                                       int sampleRate = kDefaultSampleRate);

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    bool HasSamples() const { return !samples_.empty(); }
    int SampleRate() const { return sampleRate_; }
    float Length() const;  // seconds
    std::uint64_t Id() const { return id_; }
    // Largest absolute sample; 0 for a silent clip.
    float Peak() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    std::size_t frameCount_;
    int sampleRate_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sc

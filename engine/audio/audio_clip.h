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

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }
    float Length() const;  // seconds
    std::uint64_t Id() const { return id_; }
    // Largest absolute sample; 0 for a silent clip.
    float Peak() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace sc

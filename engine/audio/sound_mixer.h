#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_voices.h"

namespace sc {

// Renders the voices of a sound recipe into mono PCM. A one-shot buffer grows to hold every
// voice; a loop buffer has a fixed length and whatever runs past its end continues from its
// start, so a track made of periodic parts joins itself without a seam.
class SoundMixer {
  public:
    explicit SoundMixer(int sampleRate = AudioClip::kDefaultSampleRate);
    static SoundMixer Loop(float seconds, int sampleRate = AudioClip::kDefaultSampleRate);

    int SampleRate() const { return sampleRate_; }
    bool IsLoop() const { return loop_; }
    const std::vector<float>& Samples() const { return samples_; }

    void Add(const ToneVoice& voice);
    void Add(const NoiseVoice& voice, std::uint32_t seed);
    void Add(const ModalVoice& voice);
    void Add(const PluckVoice& voice);
    void Add(const PatchVoice& voice);
    void Add(const SoundRecipe& recipe);
    // How long the recipe's voices run, without rendering them: the one-shot buffer's length
    // before Normalize trims the inaudible tail.
    static float SpanSeconds(const SoundRecipe& recipe);
    // Adds already rendered samples starting `at` seconds.
    void Mix(const std::vector<float>& voice, float at, float gain);
    // Adds to one sample, wrapping on a loop buffer.
    void AddSample(std::size_t index, float value);

    // Scales the mix so its loudest sample is `peak`; one-shots also lose trailing silence.
    void Normalize(float peak);
    std::vector<float> Take() { return std::move(samples_); }

    // sin(2 pi cycles), accurate to a few millionths; inline because the bank calls it
    // millions of times.
    static float Sine(double cycles) {
        float x = static_cast<float>(cycles - std::floor(cycles + 0.5));  // [-0.5, 0.5)
        if (x > 0.25f)
            x = 0.5f - x;
        else if (x < -0.25f)
            x = -0.5f - x;
        const float y = 6.28318531f * x;
        const float y2 = y * y;
        return y * (1.0f +
                    y2 * (-1.0f / 6.0f +
                          y2 * (1.0f / 120.0f + y2 * (-1.0f / 5040.0f + y2 * (1.0f / 362880.0f)))));
    }

  private:
    SoundMixer(int sampleRate, std::size_t loopLength);
    std::size_t ToSample(float seconds) const;
    void Reserve(std::size_t end);
    void TrimTail();

    int sampleRate_;
    bool loop_ = false;
    std::vector<float> samples_;
};

}  // namespace sc

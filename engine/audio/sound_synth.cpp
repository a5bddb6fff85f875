/*
 * Renders a patch of layered oscillators into mono samples. One buffer is sized from the longest
 * layer, each layer is added into it in turn, and the sum is scaled by the gain and clipped.
 * Within a layer, every sample passes from pitch sweep to oscillator, low-pass, high-pass and
 * envelope. Filter, phase and noise state start afresh for each layer.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sc {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Each stage subtracts its length from t, so the next starts at zero and a zero-length stage is
// skipped. With the default layer, t = 0.03 is halfway through the decay and gives 1 - 0.4 * 0.5 =
// 0.8.
float Envelope(const SoundLayer& l, float t) {
    if (t < 0.0f) return 0.0f;
    if (t < l.attack) return l.attack > 0.0f ? t / l.attack : 1.0f;
    t -= l.attack;
    if (t < l.decay) return 1.0f - (1.0f - l.sustain) * (l.decay > 0.0f ? t / l.decay : 1.0f);
    t -= l.decay;
    if (t < l.hold) return l.sustain;
    t -= l.hold;
    if (t < l.release) return l.sustain * (1.0f - t / l.release);
    return 0.0f;
}

float Oscillator(SoundLayer::Wave wave, float phase, float duty, std::uint32_t& noise) {
    switch (wave) {
        case SoundLayer::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case SoundLayer::Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case SoundLayer::Wave::Saw:
            return 2.0f * phase - 1.0f;
        case SoundLayer::Wave::Triangle:
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case SoundLayer::Wave::Noise:
            // The top 24 bits of the state, divided by 2^23 and lowered by one, lie in [-1, 1).
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

// One-pole filter coefficient for a cutoff at a sample rate.
float OnePole(float cutoff, int sampleRate) {
    return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(sampleRate));
}

void RenderLayer(const SoundLayer& l, int sampleRate, std::uint32_t seed, std::vector<float>& mix) {
    // The minimum keeps t / body finite for a layer without length.
    const float body = std::max(l.Length() - l.delay, 1e-4f);
    const auto start = static_cast<std::size_t>(l.delay * static_cast<float>(sampleRate));
    const auto count = static_cast<std::size_t>(body * static_cast<float>(sampleRate));
    const float f0 = std::max(l.startFrequency, 1.0f);
    const float f1 = std::max(l.endFrequency, 1.0f);
    // A coefficient of 1 makes the low-pass copy its input.
    const float lowA = l.lowPassCutoff > 0.0f ? OnePole(l.lowPassCutoff, sampleRate) : 1.0f;
    const float highA = l.highPassCutoff > 0.0f ? OnePole(l.highPassCutoff, sampleRate) : 0.0f;
    std::uint32_t noise = seed;
    float phase = 0.0f, low = 0.0f, highBase = 0.0f;
    for (std::size_t i = 0; i < count && start + i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        // Equal times give equal pitch ratios: 440 Hz to 110 Hz passes 220 Hz halfway.
        float freq = f0 * std::pow(f1 / f0, t / body);
        if (l.vibratoDepth > 0.0f)
            freq *= 1.0f + l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
        // Summing steps, instead of multiplying frequency by time, keeps the wave continuous while
        // the pitch moves.
        phase += freq / static_cast<float>(sampleRate);
        phase -= std::floor(phase);
        float s = Oscillator(l.wave, phase, l.dutyCycle, noise);
        low += lowA * (s - low);
        s = low;
        if (highA > 0.0f) {
            highBase += highA * (s - highBase);
            s -= highBase;
        }
        mix[start + i] += s * Envelope(l, t) * l.volume;
    }
}

}  // namespace

float SoundSynth::Length(const SoundPatch& patch) {
    float length = 0.0f;
    for (const auto& l : patch.layers) length = std::max(length, l.Length());
    return length;
}

std::vector<float> SoundSynth::Render(const SoundPatch& patch, int sampleRate) {
    if (sampleRate <= 0) sampleRate = AudioClip::kDefaultSampleRate;
    std::vector<float> mix(
        static_cast<std::size_t>(std::ceil(Length(patch) * static_cast<float>(sampleRate))), 0.0f);
    // Every layer uses up a seed, noise or not, so inserting a layer changes the noise of those
    // after it.
    std::uint32_t seed = patch.noiseSeed;
    for (const auto& layer : patch.layers) RenderLayer(layer, sampleRate, seed++, mix);
    for (float& s : mix) s = std::clamp(s * patch.gain, -1.0f, 1.0f);
    return mix;
}

AudioClipPtr SoundSynth::MakeClip(const std::string& name, const SoundPatch& patch,
                                  int sampleRate) {
    return std::make_shared<AudioClip>(name, Render(patch, sampleRate), sampleRate);
}

}  // namespace sc

/*
 * Renders synthesized voices into one buffer of mono samples. Each kind of voice converts its
 * start and length to sample counts, makes room with Reserve, then runs its oscillator or noise
 * through an Envelope and adds the result to what is already there. A one-shot buffer grows to fit
 * its voices, while a loop keeps its length and wraps tails round to its beginning. Normalize
 * belongs after the last Add, because it sets the level from the finished mix and trims a
 * one-shot's tail.
 */
#include "engine/audio/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/sound_synth.h"

namespace sc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Every voice ends on a short linear fade, so a cut-off tail never clicks.
constexpr float kEndFade = 0.004f;
constexpr float kTailLevel = 0.004f;
constexpr float kTailFade = 0.01f;

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    // A linear congruential generator whose low bits are dropped, as they repeat with short
    // periods. The upper 24 bits over 2^23 give 0 to just under 2, so the result lies in -1 up to,
    // but not including, 1.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    // Draws from the same sequence as Next, so an extra call changes all the noise that follows
    // it.
    float Unit() { return 0.5f * (Next() + 1.0f); }

  private:
    std::uint32_t state_;
};

// Zero-delay-feedback state-variable filter: stays stable while its cutoff moves every sample.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    void Set(float cutoff, float q, int sampleRate) {
        // tan grows without bound towards half the sample rate, so the cutoff is held below that.
        cutoff = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(sampleRate));
        // Only coefficients change here. The state in ic1_ and ic2_ survives, which is what lets a
        // sweep retune the filter in the middle of a voice.
        g_ = std::tan(kPi * cutoff / static_cast<float>(sampleRate));
        k_ = 1.0f / std::max(q, 0.1f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    Out Process(float v0) {
        const float v3 = v0 - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        // The high output is what remains of the input after taking away the damped band and the
        // low part.
        return {v2, v1, v0 - k_ * v1 - v2};
    }

  private:
    float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Attack ramp, held level, exponential decay, and the closing fade at the voice's end, one
// sample at a time (an exp per sample would dominate the bank's build time).
class Envelope {
  public:
    // The decay factor is applied once per sample, so the level falls to 1/e, about 0.37, after
    // `decay` seconds; a decay of 0 gives factor 1 and holds the level. At 44100 Hz the closing
    // fade covers the last 176 samples, and a voice no longer than that fades over its whole
    // length.
    Envelope(float attack, float hold, float decay, std::size_t count, float rate)
        : attackEnd_(static_cast<std::size_t>(std::max(attack, 0.0f) * rate)),
          holdEnd_(attackEnd_ + static_cast<std::size_t>(std::max(hold, 0.0f) * rate)),
          fadeStart_(count > static_cast<std::size_t>(kEndFade * rate)
                         ? count - static_cast<std::size_t>(kEndFade * rate)
                         : 0),
          count_(count),
          factor_(decay > 0.0f ? std::exp(-1.0f / (decay * rate)) : 1.0f) {}
    // Must be called once per sample, in order, and not beyond `count`: the fade subtracts
    // unsigned values, which would wrap past the end.
    float Next() {
        float level;
        if (i_ < attackEnd_)
            level = static_cast<float>(i_) / static_cast<float>(attackEnd_);
        else if (i_ < holdEnd_)
            level = 1.0f;
        else
            level = (decayLevel_ *= factor_);
        if (i_ >= fadeStart_ && count_ > fadeStart_)
            level *= static_cast<float>(count_ - i_) / static_cast<float>(count_ - fadeStart_);
        ++i_;
        return level;
    }

  private:
    std::size_t attackEnd_, holdEnd_, fadeStart_, count_;
    float factor_;
    float decayLevel_ = 1.0f;
    std::size_t i_ = 0;
};

// A pitch approaching its target exponentially, one sample at a time.
class Glide {
  public:
    // After `glide` seconds 1/e of the distance is left: from 800 to 400 Hz the pitch is then near
    // 547 Hz. A glide of 0 starts on the target at once.
    Glide(float from, float to, float glide, float rate)
        : to_(to),
          offset_(glide > 0.0f ? from - to : 0.0f),
          factor_(glide > 0.0f ? std::exp(-1.0f / (glide * rate)) : 0.0f) {}
    float Next() {
        const float hz = to_ + offset_;
        offset_ *= factor_;
        return hz;
    }

  private:
    float to_, offset_, factor_;
};

}  // namespace

SoundMixer::SoundMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate) {}

// A loop holds at least one sample, so the modulo in AddSample and Mix never divides by zero.
SoundMixer::SoundMixer(int sampleRate, std::size_t loopLength)
    : sampleRate_(sampleRate), loop_(true), samples_(std::max<std::size_t>(loopLength, 1), 0.0f) {}

SoundMixer SoundMixer::Loop(float seconds, int sampleRate) {
    if (sampleRate <= 0) sampleRate = AudioClip::kDefaultSampleRate;
    return SoundMixer(sampleRate, static_cast<std::size_t>(std::lround(
                                      std::max(seconds, 0.0f) * static_cast<float>(sampleRate))));
}

std::size_t SoundMixer::ToSample(float seconds) const {
    return static_cast<std::size_t>(
        std::lround(std::max(seconds, 0.0f) * static_cast<float>(sampleRate_)));
}

// Has to run before samples are added to a one-shot, because AddSample drops what lies past the
// end.
void SoundMixer::Reserve(std::size_t end) {
    if (!loop_ && end > samples_.size()) samples_.resize(end, 0.0f);
}

void SoundMixer::AddSample(std::size_t index, float value) {
    if (loop_)
        samples_[index % samples_.size()] += value;
    else if (index < samples_.size())
        samples_[index] += value;
}

void SoundMixer::Mix(const std::vector<float>& voice, float at, float gain) {
    std::size_t start = ToSample(at);
    Reserve(start + voice.size());
    if (samples_.empty()) return;
    if (loop_) start %= samples_.size();
    // In contiguous runs: up to the buffer's end, then (on a loop) again from its start.
    std::size_t done = 0;
    while (done < voice.size()) {
        // On a loop of 10 samples, a voice of 25 starting at 8 is added in runs of 2, 10, 10 and
        // 3.
        const std::size_t run = std::min(voice.size() - done, samples_.size() - start);
        float* out = samples_.data() + start;
        for (std::size_t i = 0; i < run; ++i) out[i] += voice[done + i] * gain;
        done += run;
        // Reserve has already made a one-shot buffer long enough, so its first run covers the
        // whole voice.
        if (!loop_) break;
        start = 0;
    }
}

void SoundMixer::Add(const ToneVoice& v) {
    const std::size_t start = ToSample(v.at);
    const std::size_t count = ToSample(v.length);
    Reserve(start + count);
    const float rate = static_cast<float>(sampleRate_);
    Svf filter;
    // A Q of 0.707 gives the flat Butterworth response, with no peak at the cutoff.
    if (v.lowPass > 0.0f) filter.Set(v.lowPass, 0.707f, sampleRate_);
    Envelope env(v.attack, v.hold, v.decay, count, rate);
    Glide glide(v.startHz, v.endHz, v.glide, rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        float hz = glide.Next();
        if (v.vibratoDepth > 0.0f) hz *= 1.0f + v.vibratoDepth * Sine(v.vibratoRate * t);
        // Phase counts cycles, not radians. Adding up hz / rate keeps the wave continuous while
        // glide and vibrato move the pitch, where hz * t would jump. At 44100 Hz a 440 Hz tone
        // advances by about 0.01 per sample.
        phase += hz / rate;
        phase -= std::floor(phase);
        const auto p = static_cast<float>(phase);
        float s = 0.0f;
        switch (v.wave) {
            case ToneVoice::Wave::Sine:
                s = Sine(phase);
                break;
            case ToneVoice::Wave::Triangle:
                // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back down.
                s = 1.0f - 4.0f * std::abs(p - 0.5f);
                break;
            case ToneVoice::Wave::Square:
                s = p < 0.5f ? 1.0f : -1.0f;
                break;
            case ToneVoice::Wave::Saw:
                s = 2.0f * p - 1.0f;
                break;
        }
        if (v.lowPass > 0.0f) s = filter.Process(s).low;
        AddSample(start + i, s * v.gain * env.Next());
    }
}

void SoundMixer::Add(const NoiseVoice& v, std::uint32_t seed) {
    const std::size_t start = ToSample(v.at);
    const std::size_t count = ToSample(v.length);
    Reserve(start + count);
    const float rate = static_cast<float>(sampleRate_);
    Noise noise(seed);
    Svf filter;
    Envelope env(v.attack, v.hold, v.decay, count, rate);
    // Grains: a fresh one starts with probability crackle/rate each sample and lasts 1-4 ms.
    const float grainChance = v.crackle / rate;
    float grainLeft = 0.0f, grainLength = 1.0f, grainLevel = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // Retunes every 16 samples to spare a pow and a tan on the others. Sample 0 is included,
        // so the filter is set before its first use.
        if (i % 16 == 0) {
            const float t = static_cast<float>(i) / rate;
            const float k = v.sweep > 0.0f ? std::min(t / v.sweep, 1.0f) : 1.0f;
            const float from = std::max(v.startCutoff, 10.0f), to = std::max(v.endCutoff, 10.0f);
            // Interpolates by ratio, so equal times cover equal musical intervals: halfway from
            // 200 to 3200 Hz is 800 Hz. The floor of 10 keeps the division and the power defined.
            filter.Set(from * std::pow(to / from, k), v.resonance, sampleRate_);
        }
        float s = noise.Next();
        if (v.crackle > 0.0f) {
            // Grains never overlap, and the chance is drawn only between them. The order of these
            // draws is part of the sound that a seed produces.
            if (grainLeft <= 0.0f && noise.Unit() < grainChance) {
                grainLength = (0.001f + 0.003f * noise.Unit()) * rate;
                grainLeft = grainLength;
                grainLevel = 0.4f + 0.6f * noise.Unit();
            }
            float gate = 0.0f;
            if (grainLeft > 0.0f) {
                // The grain starts at its level and falls in a straight line towards zero.
                gate = grainLevel * grainLeft / grainLength;
                grainLeft -= 1.0f;
            }
            s *= gate;
        }
        // The filter also runs while the gate is shut, so it can ring on between grains.
        const Svf::Out out = filter.Process(s);
        float f = out.low;
        if (v.filter == NoiseVoice::Filter::BandPass) f = out.band;
        if (v.filter == NoiseVoice::Filter::HighPass) f = out.high;
        AddSample(start + i, f * v.gain * env.Next());
    }
}

void SoundMixer::Add(const ModalVoice& v) {
    const std::size_t start = ToSample(v.at);
    const std::size_t count = ToSample(v.length);
    Reserve(start + count);
    const float rate = static_cast<float>(sampleRate_);
    const float nyquist = 0.45f * rate;
    for (const Partial& partial : v.partials) {
        const double hz = static_cast<double>(v.baseHz) * partial.ratio;
        // Partials near or above half the sample rate would fold back as wrong pitches. At 44100
        // Hz the limit is 19845 Hz.
        if (hz >= nyquist || partial.decay <= 0.0f) continue;
        // The ring dies away long before the voice's end in most recipes; stop computing there.
        const auto audible =
            std::min(count, static_cast<std::size_t>(partial.decay * 9.2f * rate) + 1);
        // The envelope gets the full count, not the shortened one, so its closing fade stays at
        // the voice's real end.
        Envelope env(v.attack, 0.0f, partial.decay, count, rate);
        const float level = partial.amplitude * v.gain;
        for (std::size_t i = 0; i < audible; ++i)
            AddSample(start + i, Sine(hz * static_cast<double>(i) / rate) * level * env.Next());
    }
}

void SoundMixer::Add(const PluckVoice& v) {
    const std::size_t start = ToSample(v.at);
    const std::size_t count = ToSample(v.length);
    Reserve(start + count);
    const float rate = static_cast<float>(sampleRate_);
    float level = 1.0f;
    // The first harmonic has level 1, the next `brightness`, then its square, and so on.
    for (int n = 1; n <= v.harmonics; ++n, level *= v.brightness) {
        const float ratio = static_cast<float>(n);
        // Tests the higher end of the bend, since the pitch passes through both. Later harmonics
        // lie higher still, so the loop can stop.
        if (std::max(v.startHz, v.endHz) * ratio >= 0.45f * rate) break;
        // The place of the pluck decides which harmonics sound: at position 0.5 the sine is
        // practically zero for even ones, as on a string plucked in the middle.
        const float amplitude = level * std::abs(std::sin(kPi * ratio * v.position)) / ratio;
        // Higher harmonics die sooner: with damping 0.5 the third one has half the decay time of
        // the first.
        const float decay = v.decay / (1.0f + v.damping * (ratio - 1.0f));
        // After 9.2 decay times the level is about 0.0001, or -80 dB, so the rest is not computed.
        const auto audible = std::min(count, static_cast<std::size_t>(decay * 9.2f * rate) + 1);
        Envelope env(0.0008f, 0.0f, decay, count, rate);
        Glide glide(v.startHz, v.endHz, v.bend, rate);
        double phase = 0.0;
        for (std::size_t i = 0; i < audible; ++i) {
            // Every harmonic runs an identical glide and multiplies it by its ratio, which keeps
            // them in tune during the bend.
            phase += glide.Next() * ratio / rate;
            AddSample(start + i, Sine(phase) * amplitude * v.gain * env.Next());
        }
    }
}

void SoundMixer::Add(const PatchVoice& v) {
    Mix(SoundSynth::Render(v.patch, sampleRate_), v.at, v.gain);
}

void SoundMixer::Add(const SoundRecipe& recipe) {
    for (const auto& v : recipe.tones) Add(v);
    std::uint32_t seed = recipe.seed;
    // Consecutive seeds make the noise layers differ while the recipe still renders the same each
    // time. Inserting a noise shifts the seeds of those after it.
    for (const auto& v : recipe.noises) Add(v, seed++);
    for (const auto& v : recipe.modals) Add(v);
    for (const auto& v : recipe.plucks) Add(v);
    for (const auto& v : recipe.patches) Add(v);
}

// Finds when the last voice ends, counting its start: a tone at 0.2 lasting 0.5 and a noise at 0
// lasting 0.6 give 0.7. Negative times count as 0, as they do in ToSample.
float SoundMixer::SpanSeconds(const SoundRecipe& recipe) {
    float end = 0.0f;
    auto reach = [&end](float at, float length) {
        end = std::max(end, std::max(at, 0.0f) + std::max(length, 0.0f));
    };
    for (const auto& v : recipe.tones) reach(v.at, v.length);
    for (const auto& v : recipe.noises) reach(v.at, v.length);
    for (const auto& v : recipe.modals) reach(v.at, v.length);
    for (const auto& v : recipe.plucks) reach(v.at, v.length);
    for (const auto& v : recipe.patches) reach(v.at, SoundSynth::Length(v.patch));
    return end;
}

void SoundMixer::TrimTail() {
    float peak = 0.0f;
    for (float v : samples_) peak = std::max(peak, std::abs(v));
    // Rings decay exponentially for ever; past -48 dB of the peak nobody hears them over the
    // game, so the clip ends there, on a short fade.
    const float audible = peak * kTailLevel;
    std::size_t end = samples_.size();
    while (end > 0 && std::abs(samples_[end - 1]) < audible) --end;
    samples_.resize(end);
    // At most a quarter of the clip is faded, so a very short sound keeps its body. The last
    // sample is multiplied by 0 and the gain rises going backwards from there.
    const std::size_t fade = std::min(end / 4, static_cast<std::size_t>(kTailFade * sampleRate_));
    for (std::size_t i = 0; i < fade; ++i)
        samples_[end - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

void SoundMixer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // Silence has no level to scale from and would divide by zero, so the buffer stays as it is.
    if (loudest <= 0.0f) return;
    // Works in both directions: a mix peaking at 0.5 with a target of 0.9 is multiplied by 1.8,
    // and one peaking above the target is brought down.
    const float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
    for (float& s : samples_) s *= scale;
    // A loop keeps its exact length, since cutting its end would change the period and break the
    // join.
    if (!loop_) TrimTail();
}

}  // namespace sc

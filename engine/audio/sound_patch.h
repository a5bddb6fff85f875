#pragma once

#include <cstdint>
#include <vector>

namespace sc {

// The parameters from which SoundSynth makes a clip: layers of oscillators, each with a pitch
// sweep, an ADSR envelope and a filter, mixed together. Plain data, written by the sound
// designer in code.
struct SoundLayer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    Wave wave = Wave::Sine;
    float startFrequency = 440.0f;  // Hz
    float endFrequency = 440.0f;    // the pitch sweeps exponentially to this by the layer's end
    float volume = 1.0f;
    float delay = 0.0f;  // seconds of silence before the layer starts
    // Envelope, seconds; the sustain level holds for `hold` seconds before the release.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f;  // level 0..1
    float hold = 0.1f;
    float release = 0.1f;
    float dutyCycle = 0.5f;       // square waves
    float vibratoDepth = 0.0f;    // fraction of the frequency
    float vibratoRate = 0.0f;     // Hz
    float lowPassCutoff = 0.0f;   // Hz; 0 = off
    float highPassCutoff = 0.0f;  // Hz; 0 = off

    float Length() const { return delay + attack + decay + hold + release; }
};

struct SoundPatch {
    std::vector<SoundLayer> layers;
    float gain = 0.8f;            // of the mix; the mix is then limited to -1..1
    std::uint32_t noiseSeed = 1;  // noise layers are the same on every run
};

}  // namespace sc

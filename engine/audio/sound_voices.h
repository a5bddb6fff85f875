#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/sound_patch.h"

namespace sc {

// The voices a sound is made of, as plain data. SoundMixer renders them; the values are
// the sound designer's, tuned by ear. Times are seconds from the start of the sound, decays
// are exponential time constants (the level falls to 37 % after one), pitches are Hz.

// A pitched oscillator whose pitch glides from startHz towards endHz (reaching 63 % of the
// way after `glide` seconds), with attack, a held level, then an exponential decay.
struct ToneVoice {
    enum class Wave { Sine, Triangle, Square, Saw };
    Wave wave = Wave::Sine;
    float at = 0.0f;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float glide = 0.05f;
    float attack = 0.002f;
    float hold = 0.0f;
    float decay = 0.1f;
    float length = 0.3f;
    float gain = 1.0f;
    float vibratoDepth = 0.0f;  // fraction of the pitch
    float vibratoRate = 0.0f;   // Hz
    float lowPass = 0.0f;       // Hz; 0 = open
};

// Filtered noise: the filter's cutoff (or centre) sweeps from startCutoff to endCutoff over
// `sweep` seconds. `crackle` > 0 gates the noise into short random grains (that many a
// second), which turns a hiss into splinters, gravel or sparks.
struct NoiseVoice {
    enum class Filter { LowPass, BandPass, HighPass };
    Filter filter = Filter::LowPass;
    float at = 0.0f;
    float startCutoff = 1000.0f;
    float endCutoff = 1000.0f;
    float sweep = 0.1f;
    float resonance = 0.707f;  // filter Q
    float attack = 0.001f;
    float hold = 0.0f;
    float decay = 0.05f;
    float length = 0.2f;
    float gain = 1.0f;
    float crackle = 0.0f;
};

// One mode of a struck body, as a multiple of the voice's base pitch.
struct Partial {
    float ratio = 1.0f;
    float amplitude = 1.0f;
    float decay = 0.3f;
};

// A struck body ringing in its own (usually inharmonic) modes: metal, wood, glass, bells.
struct ModalVoice {
    float at = 0.0f;
    float baseHz = 440.0f;
    float attack = 0.0005f;
    float length = 0.5f;
    float gain = 1.0f;
    std::vector<Partial> partials{};
};

// A plucked string: harmonics that fade faster the higher they are, plucked at `position`
// along the string, with the pitch bending from startHz to endHz as the string settles.
struct PluckVoice {
    float at = 0.0f;
    float startHz = 220.0f;
    float endHz = 220.0f;
    float bend = 0.04f;
    float decay = 0.3f;
    float damping = 0.5f;     // how much faster each higher harmonic fades
    float brightness = 0.8f;  // level ratio between neighbouring harmonics
    float position = 0.15f;   // pluck point, fraction of the string
    int harmonics = 10;
    float length = 0.5f;
    float gain = 1.0f;
};

// A patch of the engine's own synthesizer, placed in time.
struct PatchVoice {
    float at = 0.0f;
    float gain = 1.0f;
    SoundPatch patch{};
};

struct SoundRecipe {
    std::vector<ToneVoice> tones{};
    std::vector<NoiseVoice> noises{};
    std::vector<ModalVoice> modals{};
    std::vector<PluckVoice> plucks{};
    std::vector<PatchVoice> patches{};
    float peak = 0.85f;      // the finished clip is scaled so its loudest sample is this
    std::uint32_t seed = 1;  // noise and crackle are the same on every build
};

}  // namespace sc

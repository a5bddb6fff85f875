/*
 * Describes each sound effect of the game as data: a builder takes a variant number and returns a
 * SoundRecipe filled with tones, noise bursts, plucks, modal rings or patches, without computing a
 * sample itself. Small helpers such as Knock, Burst and ShieldClang derive lengths and glides from
 * a few arguments, so that builders mostly state when a layer starts, how it is pitched and how
 * fast it fades. SoundEffects is the only way in: its table pairs a name and a variant count with
 * the builder to call. Builders share no mutable state, so they can run in any order, and the same
 * variant gives the same recipe again.
 */
#include "scenes/sound_patches.h"

#include <cmath>
#include <cstddef>

namespace sc {

namespace {

using Wave = ToneVoice::Wave;
using Filter = NoiseVoice::Filter;

// Equal temperament around A4: note 69 gives 440 Hz and twelve notes double it, so 81 gives 880
// and 57 gives 220. The note is a float, so steps between semitones work too.
float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Chooses a table entry for a variant. N is deduced from the array, so a table can grow or shrink
// without a size to update here.
template <typename T, std::size_t N>
const T& Pick(const T (&table)[N], int variant) {
    // The modulo keeps the index inside the table for whatever number comes in: with three
    // entries, variant 4 gives entry 1. The cast comes first, so a negative number turns into a
    // large unsigned one instead of a negative index.
    return table[static_cast<std::size_t>(variant) % N];
}

// The modes of a slightly domed round shield: inharmonic, the higher ones dying first.
// `ring` stretches every decay, `brightness` thins out the upper modes.
ModalVoice ShieldClang(float at, float baseHz, float ring, float brightness, float gain) {
    // Each row is ratio to the base pitch, amplitude and decay. The first row is 1 throughout, so
    // baseHz and ring are directly the pitch and decay of the lowest mode and the other rows are
    // relative to it.
    static constexpr Partial kModes[] = {
        {1.00f, 1.00f, 1.00f}, {1.52f, 0.70f, 0.80f}, {2.07f, 0.55f, 0.60f}, {2.63f, 0.45f, 0.50f},
        {3.19f, 0.35f, 0.40f}, {4.11f, 0.25f, 0.30f}, {5.03f, 0.18f, 0.22f}, {6.27f, 0.12f, 0.15f},
    };
    // The first mode decays slowest, in exactly `ring`, so four times that leaves room for every
    // mode to fade. A ring of 0.26 gives a length of 1.04 seconds.
    ModalVoice v{.at = at, .baseHz = baseHz, .length = ring * 4.0f, .gain = gain};
    float level = 1.0f;
    // The level is lowered after the push, so the first mode keeps its full amplitude and mode n
    // is scaled by brightness to the power n, counting from zero. With brightness 0.5 the third
    // mode gets 0.55 * 0.25 = 0.1375. Brightness has to stay below 1 for the upper modes to thin
    // out.
    for (const Partial& mode : kModes) {
        v.partials.push_back({mode.ratio, mode.amplitude * level, mode.decay * ring});
        level *= brightness;
    }
    return v;
}

// A small bell or glass chime: the classic minor-third and octave-and-a-fifth overtones.
ModalVoice Bell(float at, float baseHz, float ring, float gain) {
    // Ring is the decay of the lowest partial, and the higher ones get shrinking fractions of it,
    // so the tone grows purer as it fades. The length of four rings follows the slowest partial,
    // as in ShieldClang.
    return {.at = at,
            .baseHz = baseHz,
            .length = ring * 4.0f,
            .gain = gain,
            .partials = {{1.0f, 1.0f, ring},
                         {2.0f, 0.45f, ring * 0.6f},
                         {2.76f, 0.3f, ring * 0.45f},
                         {5.4f, 0.12f, ring * 0.25f},
                         {8.93f, 0.06f, ring * 0.15f}}};
}

// A short low knock: the body of a drum, a foot on a rung, a barrel leaving a hand.
ToneVoice Knock(float at, float fromHz, float toHz, float decay, float gain) {
    // Everything but pitch and level hangs on the decay: a decay of 0.1 gives a glide of 0.04 and
    // a length of 0.6. The pitch therefore arrives while the knock is still loud, and a longer
    // knock also falls more slowly.
    return {.at = at,
            .startHz = fromHz,
            .endHz = toHz,
            .glide = decay * 0.4f,
            .attack = 0.001f,
            .decay = decay,
            .length = decay * 6.0f,
            .gain = gain};
}

// Shorthand for a noise layer that needs no attack, hold, resonance or crackle of its own; those
// stay at the defaults of NoiseVoice. Layers that do need them are written out in the builders.
NoiseVoice Burst(Filter filter, float at, float from, float to, float sweep, float decay,
                 float gain) {
    // The length is six decays, so a click with a decay of 0.004 lasts 0.024 seconds. Callers that
    // want a fixed cutoff pass the same value for from and to and a sweep of zero.
    return {.filter = filter,
            .at = at,
            .startCutoff = from,
            .endCutoff = to,
            .sweep = sweep,
            .decay = decay,
            .length = decay * 6.0f,
            .gain = gain};
}

// A brass note: a filtered saw that swells in and holds.
ToneVoice Horn(float at, float note, float hold, float decay, float gain, float brightness) {
    // The note starts 1.5 percent flat, about a quarter of a semitone, and slides up to pitch in
    // 0.02 seconds. The length adds the attack, the hold and five decays, so the 0.015 appears
    // twice and both must change together. Vibrato is left to notes held longer than 0.2 seconds,
    // as a short one has no time to waver. Here brightness is the low-pass setting, not a factor
    // from 0 to 1 as in ShieldClang.
    return {.wave = Wave::Saw,
            .at = at,
            .startHz = Midi(note) * 0.985f,
            .endHz = Midi(note),
            .glide = 0.02f,
            .attack = 0.015f,
            .hold = hold,
            .decay = decay,
            .length = 0.015f + hold + decay * 5.0f,
            .gain = gain,
            .vibratoDepth = hold > 0.2f ? 0.006f : 0.0f,
            .vibratoRate = 5.5f,
            .lowPass = brightness};
}

SoundRecipe Start(int) {
    SoundRecipe r{.peak = 0.8f};
    // Two short calls on D5 lead to a long A5 at 0.22 with a quieter D5 a fifth below it.
    r.tones = {Horn(0.00f, 74, 0.05f, 0.03f, 0.8f, 2400), Horn(0.11f, 74, 0.05f, 0.03f, 0.8f, 2400),
               Horn(0.22f, 81, 0.32f, 0.08f, 1.0f, 3000),
               Horn(0.22f, 74, 0.32f, 0.08f, 0.5f, 2000)};
    // The noise and the knock below start at 0.22 with the long chord to give it weight, so all
    // four layers there have to move together.
    r.noises = {Burst(Filter::LowPass, 0.22f, 900, 300, 0.1f, 0.05f, 0.5f)};
    r.tones.push_back(Knock(0.22f, 140, 70, 0.08f, 0.6f));
    return r;
}

SoundRecipe Dead(int) {
    SoundRecipe r{.peak = 0.8f};
    // The line steps down A4, G4, F4 to D4 every 0.2 seconds, and each note is filtered lower than
    // the one before, from 1100 to 800, so it darkens as it falls.
    r.tones = {Horn(0.00f, 69, 0.12f, 0.04f, 0.9f, 1100), Horn(0.20f, 67, 0.12f, 0.04f, 0.9f, 1000),
               Horn(0.40f, 65, 0.12f, 0.04f, 0.9f, 900)};
    // Horn supplies the envelope and length, while its pitch slide and vibrato are replaced below.
    ToneVoice last = Horn(0.60f, 62, 0.45f, 0.15f, 1.0f, 800);
    // Horn starts a note flat and slides up, so the start is put back on pitch first; otherwise
    // the sag would begin from a note already too low.
    last.startHz = Midi(62);
    last.endHz = Midi(62) * 0.96f;  // the final note sags
    last.glide = 0.6f;
    last.vibratoDepth = 0.012f;
    last.vibratoRate = 4.5f;
    r.tones.push_back(last);
    // An octave below the last horn, with a softer attack. Its length follows the same sum as
    // Horn: 0.05 + 0.35 + five times 0.15 = 1.15.
    r.tones.push_back({.at = 0.60f,
                       .startHz = Midi(50),
                       .endHz = Midi(50),
                       .attack = 0.05f,
                       .hold = 0.35f,
                       .decay = 0.15f,
                       .length = 1.15f,
                       .gain = 0.4f});
    return r;
}

SoundRecipe Victory(int) {
    SoundRecipe r{.peak = 0.8f};
    // A rising C major arpeggio, C5, E5, G5 and C6, one note every 0.09 seconds.
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.09f * static_cast<float>(i);
        // The top note is held and rings out with vibrato, while the first three are short steps
        // towards it.
        const bool last = i == 3;
        r.tones.push_back({.wave = Wave::Square,
                           .at = at,
                           .startHz = Midi(notes[i]),
                           .endHz = Midi(notes[i]),
                           .attack = 0.003f,
                           .hold = last ? 0.25f : 0.04f,
                           .decay = last ? 0.18f : 0.05f,
                           .length = last ? 0.9f : 0.3f,
                           .gain = 0.45f,
                           .vibratoDepth = last ? 0.005f : 0.0f,
                           .vibratoRate = 6.0f,
                           .lowPass = 3200});
    }
    // The chord under the top note repeats the three notes already passed. Its 0.27 is the start
    // of the fourth arpeggio note, 3 * 0.09, and the bell below uses it too, so a change of tempo
    // has to reach all three places.
    for (float note : {72.0f, 76.0f, 79.0f})
        r.tones.push_back({.wave = Wave::Triangle,
                           .at = 0.27f,
                           .startHz = Midi(note),
                           .endHz = Midi(note),
                           .attack = 0.02f,
                           .hold = 0.25f,
                           .decay = 0.2f,
                           .length = 0.9f,
                           .gain = 0.3f});
    r.modals = {Bell(0.27f, Midi(84), 0.25f, 0.4f)};
    return r;
}

SoundRecipe Highscore(int) {
    SoundRecipe r{.peak = 0.75f, .seed = 7};
    // The same chord higher up, E6 to G7, as bells 0.065 seconds apart. The last starts at 0.26
    // and gets the longer ring, which lets it outlast the others.
    const float notes[] = {88, 91, 96, 100, 103};
    for (int i = 0; i < 5; ++i)
        r.modals.push_back(
            Bell(0.065f * static_cast<float>(i), Midi(notes[i]), i == 4 ? 0.28f : 0.15f, 0.5f));
    // A quiet high shimmer that starts with the first bell and spans the whole run, rather than
    // following single notes.
    r.noises = {{.filter = Filter::HighPass,
                 .startCutoff = 6000,
                 .endCutoff = 9000,
                 .sweep = 0.6f,
                 .attack = 0.05f,
                 .hold = 0.2f,
                 .decay = 0.2f,
                 .length = 1.1f,
                 .gain = 0.5f,
                 .crackle = 180}};
    return r;
}

// Builds the interface sounds as a SoundPatch of two layers instead of the voices used by the
// other effects: a pitched tone that slides between the two frequencies and a tick of noise at its
// front.
SoundPatch Blip(SoundLayer::Wave wave, float fromHz, float toHz, float decay) {
    // Sustain and hold are zero, so the tone is a pure decay with no level to rest on, and the
    // decay argument alone decides how long it is heard.
    SoundLayer tone{.wave = wave,
                    .startFrequency = fromHz,
                    .endFrequency = toHz,
                    .attack = 0.001f,
                    .decay = decay,
                    .sustain = 0.0f,
                    .hold = 0.0f,
                    .release = 0.005f};
    // The tick fades in 0.004 seconds whatever the decay of the tone, so every blip has the same
    // sharp edge.
    SoundLayer tick{.wave = SoundLayer::Wave::Noise,
                    .volume = 0.25f,
                    .attack = 0.0f,
                    .decay = 0.004f,
                    .sustain = 0.0f,
                    .hold = 0.0f,
                    .release = 0.002f,
                    .lowPassCutoff = 5000};
    return {.layers = {tone, tick}, .gain = 0.8f};
}

SoundRecipe ButtonClick(int) {
    SoundRecipe r{.peak = 0.6f};
    // One blip that drops from 1500 to 1100 Hz; ButtonBack is told apart by being lower, softer in
    // wave and double.
    r.patches = {{.patch = Blip(SoundLayer::Wave::Square, 1500, 1100, 0.025f)}};
    return r;
}

SoundRecipe ButtonBack(int) {
    SoundRecipe r{.peak = 0.6f};
    // Attack, decay and release of the first blip add up to 0.046 seconds, so it is over before
    // the second starts at 0.055 and the two are heard as separate falling steps.
    r.patches = {{.patch = Blip(SoundLayer::Wave::Triangle, 950, 850, 0.04f)},
                 {.at = 0.055f, .patch = Blip(SoundLayer::Wave::Triangle, 640, 560, 0.05f)}};
    return r;
}

SoundRecipe ShieldOn(int) {
    SoundRecipe r{.peak = 0.75f, .seed = 11};
    // A short upward swish leads into the clang and the knock, which both start at 0.04 so that
    // they read as one contact.
    r.noises = {{.filter = Filter::BandPass,
                 .startCutoff = 1200,
                 .endCutoff = 3600,
                 .sweep = 0.06f,
                 .resonance = 1.2f,
                 .attack = 0.02f,
                 .decay = 0.03f,
                 .length = 0.12f,
                 .gain = 0.6f}};
    r.modals = {ShieldClang(0.04f, 640, 0.09f, 0.8f, 0.55f)};
    r.tones = {Knock(0.04f, 180, 110, 0.03f, 0.5f)};
    return r;
}

SoundRecipe Move(int variant) {
    struct Step {
        float knockHz, scrapeHz;
        std::uint32_t seed;
    };
    // Two alternating steps: the second is higher in both knock and scrape and has its own seed.
    static constexpr Step kSteps[] = {{240, 2500, 21}, {285, 3100, 22}};
    const Step& s = Pick(kSteps, variant);
    SoundRecipe r{.peak = 0.55f, .seed = s.seed};
    // The knock falls to 62 percent of its start, 240 to about 149 Hz, and the scrape below falls
    // to 60 percent, so both variants keep the same shape at different pitches.
    r.tones = {Knock(0.0f, s.knockHz, s.knockHz * 0.62f, 0.025f, 0.8f)};
    r.noises = {{.filter = Filter::BandPass,
                 .startCutoff = s.scrapeHz,
                 .endCutoff = s.scrapeHz * 0.6f,
                 .sweep = 0.06f,
                 .resonance = 1.4f,
                 .attack = 0.004f,
                 .decay = 0.035f,
                 .length = 0.14f,
                 .gain = 1.6f,
                 .crackle = 1400},
                {.filter = Filter::HighPass,
                 .at = 0.01f,
                 .startCutoff = 6000,
                 .endCutoff = 6000,
                 .decay = 0.04f,
                 .length = 0.15f,
                 .gain = 0.5f,
                 .crackle = 500}};
    return r;
}

SoundRecipe EnemyKill(int) {
    SoundRecipe r{.peak = 0.85f, .seed = 31};
    // The whoosh comes first and is still sounding at 0.08, where the burst, the knock and the
    // faint clang all land. Moving the blow means changing that time in three places.
    r.noises = {{.filter = Filter::BandPass,
                 .startCutoff = 5000,
                 .endCutoff = 900,
                 .sweep = 0.1f,
                 .resonance = 2.0f,
                 .attack = 0.015f,
                 .decay = 0.05f,
                 .length = 0.16f,
                 .gain = 1.2f},
                Burst(Filter::LowPass, 0.08f, 2000, 400, 0.06f, 0.05f, 0.9f)};
    r.tones = {Knock(0.08f, 150, 50, 0.09f, 1.0f)};
    r.modals = {ShieldClang(0.08f, 1150, 0.08f, 0.7f, 0.25f)};
    return r;
}

// The blade landing on the enemy: a short swish into a dull thud with a bright tick of steel,
// under the kill's own whoosh.
SoundRecipe EnemyHit(int) {
    SoundRecipe r{.peak = 0.8f, .seed = 37};
    // The swish lasts 0.06 seconds and the blow starts at 0.05, so they overlap slightly and leave
    // no gap between them.
    r.noises = {{.filter = Filter::HighPass,
                 .startCutoff = 2500,
                 .endCutoff = 6000,
                 .sweep = 0.05f,
                 .attack = 0.01f,
                 .decay = 0.03f,
                 .length = 0.06f,
                 .gain = 0.7f},
                Burst(Filter::LowPass, 0.05f, 1200, 250, 0.05f, 0.06f, 1.0f)};
    r.tones = {Knock(0.05f, 120, 55, 0.07f, 1.0f)};
    // Brightness 0.5 halves each further mode and the ring is only 0.04, which leaves a tick of
    // 0.16 seconds instead of a ringing shield.
    r.modals = {ShieldClang(0.05f, 2300, 0.04f, 0.5f, 0.3f)};
    return r;
}

SoundRecipe ArrowFire(int variant) {
    struct Bow {
        float hz, brightness, position;
        std::uint32_t seed;
    };
    // The bows differ in pitch, brightness, pluck position and seed; envelope and lengths are
    // common to both.
    static constexpr Bow kBows[] = {{196, 0.86f, 0.12f, 41}, {224, 0.8f, 0.18f, 42}};
    const Bow& b = Pick(kBows, variant);
    SoundRecipe r{.peak = 0.85f, .seed = b.seed};
    // The string starts 5 percent sharp and settles, 205.8 to 196 Hz for the first bow, as a
    // hard-pulled string does when its tension eases.
    r.plucks = {{.startHz = b.hz * 1.05f,
                 .endHz = b.hz,
                 .bend = 0.05f,
                 .decay = 0.16f,
                 .damping = 0.6f,
                 .brightness = b.brightness,
                 .position = b.position,
                 .harmonics = 14,
                 .length = 0.45f}};
    // The first burst is the click of the release; the slower second layer sweeps upwards after it
    // as the arrow's rush of air.
    r.noises = {Burst(Filter::BandPass, 0.0f, 3500, 3500, 0.0f, 0.006f, 0.7f),
                {.filter = Filter::BandPass,
                 .at = 0.01f,
                 .startCutoff = 900,
                 .endCutoff = 2600,
                 .sweep = 0.15f,
                 .attack = 0.03f,
                 .decay = 0.05f,
                 .length = 0.25f,
                 .gain = 0.35f}};
    r.tones = {Knock(0.0f, 110, 80, 0.03f, 0.35f)};
    return r;
}

SoundRecipe BarrelFire(int variant) {
    // One factor scales every frequency of the effect and none of its times: variant 1 turns the
    // 420 cutoff into 369.6 but keeps the same rhythm.
    static constexpr float kPitch[] = {1.0f, 0.88f, 1.13f};
    const float p = Pick(kPitch, variant);
    // The seed uses the variant number itself, not the wrapped one from Pick, and gives 51, 54 and
    // 57.
    SoundRecipe r{.peak = 0.85f, .seed = 51 + static_cast<std::uint32_t>(variant) * 3};
    r.noises = {Burst(Filter::LowPass, 0.0f, 420 * p, 300 * p, 0.05f, 0.06f, 1.3f),
                {.filter = Filter::BandPass,
                 .startCutoff = 520 * p,
                 .endCutoff = 240 * p,
                 .sweep = 0.12f,
                 .attack = 0.02f,
                 .decay = 0.06f,
                 .length = 0.3f,
                 .gain = 0.6f}};
    r.tones = {Knock(0.0f, 115 * p, 68 * p, 0.09f, 1.0f)};
    r.modals = {{.baseHz = 205 * p,
                 .length = 0.25f,
                 .gain = 0.5f,
                 .partials = {{1.0f, 1.0f, 0.05f}, {2.35f, 0.5f, 0.035f}, {3.9f, 0.25f, 0.02f}}}};
    return r;
}

SoundRecipe CannonFire(int variant) {
    static constexpr float kPitch[] = {1.0f, 0.87f};
    const float p = Pick(kPitch, variant);
    SoundRecipe r{.peak = 0.9f, .seed = 61 + static_cast<std::uint32_t>(variant) * 5};
    // Three noise layers: a blast that closes from bright to dull, a crack of a few milliseconds,
    // and a slow rumble that outlasts the blast. The crack alone is not scaled by the pitch
    // factor, so both variants share it.
    r.noises = {{.startCutoff = 4200 * p,
                 .endCutoff = 170 * p,
                 .sweep = 0.25f,
                 .hold = 0.02f,
                 .decay = 0.2f,
                 .length = 1.1f,
                 .gain = 1.3f},
                Burst(Filter::HighPass, 0.0f, 2000, 2000, 0.0f, 0.008f, 0.6f),
                {.startCutoff = 130 * p,
                 .endCutoff = 90 * p,
                 .sweep = 0.8f,
                 .attack = 0.02f,
                 .decay = 0.45f,
                 .length = 1.25f,
                 .gain = 1.4f}};
    // The body of the shot falls by about an octave, 78 to 38 Hz, and lasts 1.25 seconds like the
    // rumble, so the two tails end together.
    r.tones = {{.startHz = 78 * p,
                .endHz = 38 * p,
                .glide = 0.15f,
                .attack = 0.002f,
                .decay = 0.42f,
                .length = 1.25f,
                .gain = 1.0f}};
    return r;
}

SoundRecipe ArrowHit(int variant) {
    static constexpr float kClangHz[] = {1250, 1120, 1390};
    const float hz = Pick(kClangHz, variant);
    SoundRecipe r{.peak = 0.85f, .seed = 71 + static_cast<std::uint32_t>(variant) * 2};
    r.noises = {Burst(Filter::HighPass, 0.0f, 3000, 3000, 0.0f, 0.004f, 0.8f),
                Burst(Filter::BandPass, 0.0f, 800, 600, 0.02f, 0.02f, 0.5f)};
    // Later variants keep more of their upper modes: brightness is 0.85, 0.88 and 0.91. It grows
    // with the raw variant number while the pitch wraps in Pick, and variant 5 would reach 1.0,
    // where ShieldClang no longer thins anything out.
    r.modals = {ShieldClang(0.0f, hz, 0.1f, 0.85f + 0.03f * static_cast<float>(variant), 0.7f)};
    r.tones = {Knock(0.0f, 320, 180, 0.02f, 0.45f)};
    return r;
}

SoundRecipe BarrelHit(int variant) {
    static constexpr float kClangHz[] = {420, 372};
    const float hz = Pick(kClangHz, variant);
    SoundRecipe r{.peak = 0.88f, .seed = 81 + static_cast<std::uint32_t>(variant) * 4};
    r.modals = {ShieldClang(0.0f, hz, 0.16f, 0.75f, 0.8f)};
    r.noises = {Burst(Filter::LowPass, 0.0f, 1800, 600, 0.08f, 0.07f, 1.0f),
                {.filter = Filter::BandPass,
                 .startCutoff = 2600,
                 .endCutoff = 1800,
                 .sweep = 0.2f,
                 .resonance = 0.8f,
                 .decay = 0.11f,
                 .length = 0.4f,
                 .gain = 2.2f,
                 .crackle = 260}};
    // The knock's start follows the clang's pitch, 105 Hz for the first variant and 105 * 372 /
    // 420 = 93 for the second, while both end at 60.
    r.tones = {Knock(0.0f, 105 * hz / 420, 60, 0.08f, 0.8f)};
    return r;
}

SoundRecipe CannonHit(int) {
    SoundRecipe r{.peak = 0.9f, .seed = 91};
    // The lowest and longest clang of the three shield hits: base 236 Hz against 372 and above for
    // the barrel, with a ring of 0.26 against 0.16, so the heavier shot sounds heavier.
    r.modals = {ShieldClang(0.0f, 236, 0.26f, 0.8f, 0.85f)};
    r.noises = {{.startCutoff = 2600,
                 .endCutoff = 200,
                 .sweep = 0.15f,
                 .decay = 0.12f,
                 .length = 0.6f,
                 .gain = 1.1f}};
    r.tones = {
        {.startHz = 92, .endHz = 45, .glide = 0.08f, .decay = 0.25f, .length = 0.9f, .gain = 0.9f}};
    return r;
}

SoundRecipe SpearPull(int) {
    SoundRecipe r{.peak = 0.75f, .seed = 101};
    // Two scraping layers, one high and one low, both falling in pitch and both 0.55 seconds long.
    r.noises = {{.filter = Filter::BandPass,
                 .startCutoff = 2200,
                 .endCutoff = 900,
                 .sweep = 0.45f,
                 .resonance = 2.5f,
                 .attack = 0.08f,
                 .hold = 0.2f,
                 .decay = 0.1f,
                 .length = 0.55f,
                 .gain = 2.0f,
                 .crackle = 1500},
                {.filter = Filter::BandPass,
                 .startCutoff = 420,
                 .endCutoff = 380,
                 .sweep = 0.4f,
                 .attack = 0.06f,
                 .hold = 0.25f,
                 .decay = 0.08f,
                 .length = 0.55f,
                 .gain = 0.8f,
                 .crackle = 800}};
    // The knock comes at 0.45, just as the high scrape finishes its sweep, and marks the moment
    // the spear comes free.
    r.tones = {Knock(0.45f, 180, 120, 0.03f, 0.5f)};
    return r;
}

SoundRecipe Spear(int) {
    SoundRecipe r{.peak = 0.85f, .seed = 111};
    // The rising swish reaches its top cutoff at 0.1; the metal ring at 0.08 and the thud at 0.09
    // land just before that, so the stab cuts it off at its brightest.
    r.noises = {{.filter = Filter::BandPass,
                 .startCutoff = 700,
                 .endCutoff = 3500,
                 .sweep = 0.1f,
                 .resonance = 1.5f,
                 .attack = 0.03f,
                 .decay = 0.04f,
                 .length = 0.16f,
                 .gain = 1.0f},
                Burst(Filter::LowPass, 0.09f, 900, 500, 0.02f, 0.02f, 0.6f)};
    r.modals = {{.at = 0.08f,
                 .baseHz = 2100,
                 .length = 0.35f,
                 .gain = 0.35f,
                 .partials = {{1.0f, 1.0f, 0.2f},
                              {1.34f, 0.6f, 0.15f},
                              {1.89f, 0.4f, 0.1f},
                              {2.41f, 0.25f, 0.07f}}}};
    r.tones = {Knock(0.09f, 200, 120, 0.03f, 0.6f)};
    return r;
}

SoundRecipe RollerHit(int) {
    SoundRecipe r{.peak = 0.9f, .seed = 121};
    // The deep knock carries the weight, and the filtered triangle above it keeps the hit audible
    // where 85 to 40 Hz is hard to hear.
    r.tones = {Knock(0.0f, 85, 40, 0.12f, 1.0f),
               {.wave = Wave::Triangle,
                .startHz = 220,
                .endHz = 140,
                .glide = 0.05f,
                .decay = 0.06f,
                .length = 0.3f,
                .gain = 0.3f,
                .lowPass = 800}};
    r.noises = {Burst(Filter::LowPass, 0.0f, 1500, 250, 0.2f, 0.12f, 1.0f),
                {.filter = Filter::BandPass,
                 .startCutoff = 1200,
                 .endCutoff = 900,
                 .sweep = 0.2f,
                 .decay = 0.1f,
                 .length = 0.35f,
                 .gain = 1.8f,
                 .crackle = 600}};
    return r;
}

SoundRecipe TrapDestroy(int) {
    SoundRecipe r{.peak = 0.85f, .seed = 131};
    // The crash and the first splintering layer start at once; the third layer enters at 0.1 with
    // a lower cutoff and a slower decay, as debris settling after the break.
    r.noises = {Burst(Filter::LowPass, 0.0f, 3000, 400, 0.15f, 0.08f, 0.9f),
                {.filter = Filter::BandPass,
                 .startCutoff = 3000,
                 .endCutoff = 2000,
                 .sweep = 0.3f,
                 .resonance = 0.7f,
                 .decay = 0.14f,
                 .length = 0.5f,
                 .gain = 2.2f,
                 .crackle = 420},
                {.at = 0.1f,
                 .startCutoff = 1300,
                 .endCutoff = 900,
                 .sweep = 0.3f,
                 .attack = 0.02f,
                 .decay = 0.18f,
                 .length = 0.5f,
                 .gain = 1.6f,
                 .crackle = 120}};
    r.tones = {Knock(0.0f, 120, 60, 0.08f, 0.8f)};
    r.modals = {Bell(0.05f, 1600, 0.1f, 0.2f)};
    return r;
}

SoundRecipe RouletteTick(int) {
    SoundRecipe r{.peak = 0.5f, .seed = 141};
    // Kept to 0.05 seconds in all, with the click below shorter still, so ticks spaced wider than
    // that do not overlap.
    r.modals = {{.baseHz = 2800,
                 .length = 0.05f,
                 .partials = {{1.0f, 1.0f, 0.012f}, {2.3f, 0.4f, 0.008f}}}};
    r.noises = {Burst(Filter::HighPass, 0.0f, 2000, 2000, 0.0f, 0.002f, 0.6f)};
    return r;
}

SoundRecipe RouletteChange(int) {
    SoundRecipe r{.peak = 0.8f, .seed = 151};
    // Two bells a fifth apart, C6 then G6. The shimmer below starts at 0.09 with the second one.
    r.modals = {Bell(0.0f, Midi(84), 0.18f, 0.8f), Bell(0.09f, Midi(91), 0.25f, 0.8f)};
    r.noises = {{.filter = Filter::HighPass,
                 .at = 0.09f,
                 .startCutoff = 7000,
                 .endCutoff = 7000,
                 .attack = 0.02f,
                 .decay = 0.15f,
                 .length = 0.5f,
                 .gain = 0.4f,
                 .crackle = 150}};
    return r;
}

SoundRecipe UpgradeDone(int) {
    SoundRecipe r{.peak = 0.8f, .seed = 161};
    // The clang is the hammer blow at the start. The bell at 0.26 doubles the last arpeggio note,
    // which starts at 0.05 + 3 * 0.07 = 0.26 on the same note 91, so a change to the spacing or
    // the notes has to reach both.
    r.modals = {ShieldClang(0.0f, 1800, 0.06f, 0.7f, 0.4f), Bell(0.26f, Midi(91), 0.22f, 0.5f)};
    const float notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i)
        r.tones.push_back({.wave = Wave::Square,
                           .at = 0.05f + 0.07f * static_cast<float>(i),
                           .startHz = Midi(notes[i]),
                           .endHz = Midi(notes[i]),
                           .attack = 0.002f,
                           .decay = i == 3 ? 0.15f : 0.06f,
                           .length = i == 3 ? 0.6f : 0.25f,
                           .gain = 0.35f,
                           .lowPass = 3500});
    return r;
}

SoundRecipe Firework(int variant) {
    struct Shell {
        float burstAt, boomHz, sparks;
        std::uint32_t seed;
    };
    // Only the first shell has a delay before its burst; the other two begin with the bang.
    static constexpr Shell kShells[] = {
        {0.32f, 110, 320, 171}, {0.0f, 90, 420, 172}, {0.0f, 130, 260, 173}};
    const Shell& s = Pick(kShells, variant);
    SoundRecipe r{.peak = 0.8f, .seed = s.seed};
    // A delayed burst gets a rising whistle to fill the wait. Its length runs 0.02 past the burst,
    // 0.34 for a burst at 0.32, so the whistle is covered by the bang instead of stopping before
    // it. The glide and hold are fixed, so a much different delay needs them retuned.
    if (s.burstAt > 0.0f)
        r.tones.push_back({.startHz = 900,
                           .endHz = 2600,
                           .glide = 0.2f,
                           .attack = 0.03f,
                           .hold = 0.25f,
                           .decay = 0.03f,
                           .length = s.burstAt + 0.02f,
                           .gain = 0.22f,
                           .vibratoDepth = 0.01f,
                           .vibratoRate = 18});
    // The bang, the sparks 0.05 seconds later and the boom are all placed from burstAt, so they
    // keep their spacing whether or not there is a whistle.
    r.noises = {Burst(Filter::LowPass, s.burstAt, 2000, 300, 0.1f, 0.08f, 1.0f),
                {.filter = Filter::HighPass,
                 .at = s.burstAt + 0.05f,
                 .startCutoff = 2500,
                 .endCutoff = 3500,
                 .sweep = 0.5f,
                 .attack = 0.05f,
                 .decay = 0.22f,
                 .length = 0.65f,
                 .gain = 1.8f,
                 .crackle = s.sparks}};
    r.tones.push_back(Knock(s.burstAt, s.boomHz, s.boomHz * 0.45f, 0.1f, 0.9f));
    return r;
}

SoundRecipe CoinPop(int) {
    SoundRecipe r{.peak = 0.8f};
    // Two notes a fourth apart, B5 then E6. The first is cut at 0.1, shortly after the second
    // starts at 0.07, so the ear follows the step up and the second note rings alone.
    r.modals = {
        {.baseHz = Midi(83),
         .length = 0.1f,
         .gain = 0.8f,
         .partials = {{1.0f, 1.0f, 0.09f}, {2.0f, 0.3f, 0.05f}, {2.4f, 0.15f, 0.04f}}},
        {.at = 0.07f,
         .baseHz = Midi(88),
         .length = 0.45f,
         .gain = 1.0f,
         .partials = {
             {1.0f, 1.0f, 0.1f}, {2.0f, 0.35f, 0.07f}, {2.4f, 0.2f, 0.05f}, {3.0f, 0.15f, 0.04f}}}};
    return r;
}

SoundRecipe PopulationPop(int) {
    SoundRecipe r{.peak = 0.7f, .seed = 181};
    // The pop is the fast rise from 350 to 1100 Hz in 0.02 seconds; the quiet tone at 0.03 follows
    // once that rise is done, on A6 at 1760 Hz.
    r.tones = {{.startHz = 350,
                .endHz = 1100,
                .glide = 0.02f,
                .attack = 0.002f,
                .decay = 0.04f,
                .length = 0.14f,
                .gain = 1.0f},
               {.at = 0.03f,
                .startHz = Midi(93),
                .endHz = Midi(93),
                .decay = 0.06f,
                .length = 0.25f,
                .gain = 0.3f}};
    r.noises = {Burst(Filter::BandPass, 0.0f, 2500, 2500, 0.0f, 0.003f, 0.5f)};
    return r;
}

}  // namespace

// Lists each effect as name, variant count and builder. The table is built on the first call and
// lives until the program ends, so callers may keep the reference.
const std::vector<SoundEffect>& SoundEffects() {
    // A count of 0 marks an effect without variants, and those builders ignore their argument.
    // Other counts match the size of the builder's own table: a larger one would repeat pitches
    // through Pick, a smaller one would leave the last entries unheard. Names are plain strings of
    // mixed case, so renaming one also means changing whoever asks for it.
    static const std::vector<SoundEffect> kEffects = {
        {"start", 0, Start},
        {"dead", 0, Dead},
        {"victory", 0, Victory},
        {"highscore", 0, Highscore},
        {"button_click", 0, ButtonClick},
        {"button_back", 0, ButtonBack},
        {"shield_on", 0, ShieldOn},
        {"move", 2, Move},
        {"EnemyKill", 0, EnemyKill},
        {"enemy_hit", 0, EnemyHit},
        {"arrow_fire", 2, ArrowFire},
        {"barrel_fire", 3, BarrelFire},
        {"cannon_fire", 2, CannonFire},
        {"arrow_hit", 3, ArrowHit},
        {"barrel_hit", 2, BarrelHit},
        // Played through the random pick with a count of one, so it is asked for as "_00".
        {"cannon_hit", 1, CannonHit},
        {"spear_pull", 0, SpearPull},
        {"spear", 0, Spear},
        {"roller_hit", 0, RollerHit},
        {"trap_destroy", 0, TrapDestroy},
        {"roulette_tick", 0, RouletteTick},
        {"roulette_change", 0, RouletteChange},
        {"upgrade_done", 0, UpgradeDone},
        {"firework", 3, Firework},
        {"CoinPop", 0, CoinPop},
        {"PopulationPop", 0, PopulationPop},
    };
    return kEffects;
}

}  // namespace sc

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

#include "engine/audio/sound_mixer.h"
#include "scenes/sound_bank.h"
#include "scenes/sound_patches.h"

namespace sc {

namespace {

// A jig in D dorian over a hurdy-gurdy drone, a lute picking the chords and a frame drum
// with jingles. Every voice that rings past the loop's end is folded back onto its start,
// and the drone's pitches are tuned to whole cycles of the loop, so the track has no seam.
constexpr float kEighth = 0.25f;
constexpr int kEighthsPerBar = 6;
constexpr int kBars = 16;
static_assert(kBars * kEighthsPerBar * kEighth == kMusicTrackSeconds);

// Notes as name, accidental, octave and length in eighths; "R" rests.
constexpr const char* kMelody =
    "A4:2 D5:1 D5:2 E5:1  F5:2 E5:1 D5:2 C5:1  A4:2 D5:1 D5:2 F5:1  E5:3 C5:3 "
    "A4:2 D5:1 D5:2 E5:1  F5:2 G5:1 A5:2 F5:1  G5:2 E5:1 C5:2 E5:1  D5:6 "
    "A5:2 F5:1 A5:2 F5:1  G5:2 E5:1 C5:3       F5:2 D5:1 F5:2 A5:1  G5:2 E5:1 E5:3 "
    "A5:2 F5:1 G5:2 E5:1  F5:2 D5:1 E5:2 C5:1  D5:2 E5:1 C5:2 A4:1  D5:3 R:3";

// One chord a bar: its root (a MIDI note in the lute's low octave) and whether it is minor.
constexpr std::pair<int, bool> kChords[kBars] = {
    {50, true},  {48, false}, {50, true},  {45, true},  {50, true}, {53, false},
    {48, false}, {50, true},  {53, false}, {48, false}, {50, true}, {48, false},
    {53, false}, {50, true},  {45, true},  {50, true},
};

float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

int NoteNumber(const std::string& name) {
    static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    int note = kSteps.at(name[0]);
    std::size_t i = 1;
    if (name[i] == '#') ++note, ++i;
    if (name[i] == 'b') --note, ++i;
    return note + 12 * (name[i] - '0' + 1);
}

// Renders a voice once and reuses it: the same note sounds the same on every repeat, and the
// lute's ninety-six plucks cost a dozen renders.
class VoiceCache {
  public:
    template <typename Voice>
    const std::vector<float>& Get(const std::string& key, const Voice& voice) {
        auto it = m_cache.find(key);
        if (it != m_cache.end()) return it->second;
        SoundMixer mixer;
        mixer.Add(voice);
        return m_cache.emplace(key, mixer.Take()).first->second;
    }

  private:
    std::map<std::string, std::vector<float>> m_cache;
};

SoundRecipe PipeNote(float hz, float seconds) {
    SoundRecipe r{.seed = 901};
    const bool longNote = seconds > 0.3f;
    r.tones = {{.wave = ToneVoice::Wave::Triangle,
                .startHz = hz * 0.99f,
                .endHz = hz,
                .glide = 0.015f,
                .attack = 0.02f,
                .hold = seconds - 0.06f,
                .decay = 0.05f,
                .length = seconds + 0.25f,
                .gain = 1.0f,
                .vibratoDepth = longNote ? 0.005f : 0.0f,
                .vibratoRate = 5.2f,
                .lowPass = 3200},
               {.startHz = hz * 2.0f,
                .endHz = hz * 2.0f,
                .attack = 0.03f,
                .hold = seconds - 0.07f,
                .decay = 0.05f,
                .length = seconds + 0.25f,
                .gain = 0.12f}};
    r.noises = {{.filter = NoiseVoice::Filter::BandPass,
                 .startCutoff = hz * 3.0f,
                 .endCutoff = hz * 3.0f,
                 .resonance = 2.0f,
                 .decay = 0.02f,
                 .length = 0.1f,
                 .gain = 0.5f}};
    return r;
}

PluckVoice LuteNote(float hz) {
    return {.startHz = hz * 1.004f,
            .endHz = hz,
            .bend = 0.01f,
            .decay = 0.45f,
            .damping = 0.9f,
            .brightness = 0.7f,
            .position = 0.2f,
            .harmonics = 6,
            .length = 0.7f};
}

SoundRecipe DrumHit(float hz, bool jingle) {
    SoundRecipe r{.seed = jingle ? 911u : 912u};
    if (jingle) {
        r.noises = {{.filter = NoiseVoice::Filter::HighPass,
                     .startCutoff = 7000,
                     .endCutoff = 7000,
                     .attack = 0.002f,
                     .decay = 0.05f,
                     .length = 0.2f,
                     .gain = 3.0f,
                     .crackle = 2500}};
        return r;
    }
    r.tones = {{.startHz = hz * 1.6f,
                .endHz = hz,
                .glide = 0.03f,
                .attack = 0.001f,
                .decay = 0.11f,
                .length = 0.5f,
                .gain = 1.0f}};
    r.noises = {{.startCutoff = 900,
                 .endCutoff = 500,
                 .sweep = 0.03f,
                 .decay = 0.025f,
                 .length = 0.12f,
                 .gain = 0.5f}};
    return r;
}

// The notes that start in bars [firstBar, endBar).
void AddMelody(SoundMixer& track, VoiceCache& cache, int firstBar, int endBar) {
    std::istringstream tokens(kMelody);
    std::string token;
    int eighth = 0;
    while (tokens >> token) {
        const auto colon = token.find(':');
        const std::string name = token.substr(0, colon);
        const int length = std::stoi(token.substr(colon + 1));
        const int bar = eighth / kEighthsPerBar;
        if (name != "R" && bar >= firstBar && bar < endBar) {
            const float seconds = static_cast<float>(length) * kEighth;
            const auto& pcm =
                cache.Get(token, PipeNote(Midi(static_cast<float>(NoteNumber(name))), seconds));
            track.Mix(pcm, static_cast<float>(eighth) * kEighth, 0.32f);
        }
        eighth += length;
    }
}

void AddLute(SoundMixer& track, VoiceCache& cache, int firstBar, int endBar) {
    for (int bar = firstBar; bar < endBar; ++bar) {
        const auto [root, minor] = kChords[bar];
        const int third = minor ? 3 : 4;
        const int pattern[kEighthsPerBar] = {0, 7, 12, 12 + third, 12, 7};
        for (int e = 0; e < kEighthsPerBar; ++e) {
            const int note = root + pattern[e];
            const auto& pcm =
                cache.Get("lute" + std::to_string(note), LuteNote(Midi(static_cast<float>(note))));
            const float gain = e % 3 == 0 ? 0.3f : 0.18f;
            track.Mix(pcm, static_cast<float>(bar * kEighthsPerBar + e) * kEighth, gain);
        }
    }
}

void AddDrums(SoundMixer& track, VoiceCache& cache) {
    const auto& low = cache.Get("drum", DrumHit(62.0f, false));
    const auto& jingle = cache.Get("jingle", DrumHit(0.0f, true));
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = static_cast<float>(bar * kEighthsPerBar) * kEighth;
        const bool fill = bar % 4 == 3;
        for (int e = 0; e < kEighthsPerBar; ++e) {
            const float at = barStart + static_cast<float>(e) * kEighth;
            if (e == 0) track.Mix(low, at, 0.5f);
            if (e == 3) track.Mix(low, at, 0.34f);
            if (e == 5 && (fill || bar % 2 == 1)) track.Mix(low, at, 0.2f);
            if (fill && e == 4) track.Mix(low, at, 0.24f);
            if (e != 0 && e != 3) track.Mix(jingle, at, e == 2 || e == 5 ? 0.09f : 0.05f);
        }
    }
}

// A bowed drone on D and A, built from whole harmonics of pitches that repeat a whole number
// of times in the loop, with a slow swell that does too. Rendered a stretch of samples at a
// time: the phasors carry on from one stretch to the next.
class Drone {
  public:
    explicit Drone(const SoundMixer& track) : m_dRate(track.SampleRate()) {
        const double seconds = kMusicTrackSeconds;
        const double roots[] = {std::round(Midi(38) * seconds) / seconds,
                                std::round(Midi(45) * seconds) / seconds};
        for (int r = 0; r < 2; ++r) {
            m_dStepRe[r] = std::cos(2.0 * std::numbers::pi * roots[r] / m_dRate);
            m_dStepIm[r] = std::sin(2.0 * std::numbers::pi * roots[r] / m_dRate);
        }
    }

    // Samples [from, to), given in order.
    void Render(SoundMixer& track, std::size_t from, std::size_t to) {
        const double swellHz = 4.0 / kMusicTrackSeconds;
        for (std::size_t i = from; i < to; ++i) {
            float s = 0.0f;
            for (int r = 0; r < 2; ++r) {
                // sin(k x) from sin x and cos x by the Chebyshev recurrence.
                const auto sin1 = static_cast<float>(m_dIm[r]);
                const auto twoCos = static_cast<float>(2.0 * m_dRe[r]);
                float before = 0.0f, current = sin1, amplitude = 1.0f;
                for (int k = 1; k <= 6; ++k, amplitude *= 0.55f) {
                    s += amplitude / static_cast<float>(k) * current;
                    const float next = twoCos * current - before;
                    before = current;
                    current = next;
                }
                const double nextRe = m_dRe[r] * m_dStepRe[r] - m_dIm[r] * m_dStepIm[r];
                m_dIm[r] = m_dRe[r] * m_dStepIm[r] + m_dIm[r] * m_dStepRe[r];
                m_dRe[r] = nextRe;
            }
            const double t = static_cast<double>(i) / m_dRate;
            const float swell = 1.0f + 0.2f * SoundMixer::Sine(swellHz * t);
            track.AddSample(i, 0.06f * s * swell);
        }
    }

  private:
    double m_dRate;
    // Each root turns as a unit phasor, rotated by its step every sample: exact enough over a
    // million samples in double, and far cheaper than a sine per harmonic.
    double m_dRe[2] = {1.0, 1.0}, m_dIm[2] = {0.0, 0.0}, m_dStepRe[2] = {}, m_dStepIm[2] = {};
};

// The drone in stretches of this many parts, the lute and the melody two bars a part: each
// some milliseconds of work.
constexpr int kDroneParts = 24;
constexpr int kPhraseBars = 2;
constexpr int kPhrases = kBars / kPhraseBars;
static_assert(kPhrases * kPhraseBars == kBars);

// What the track's parts share while it is made.
struct MusicWork {
    SoundMixer track = SoundMixer::Loop(kMusicTrackSeconds);
    VoiceCache cache;
    Drone drone{track};
    int next = 0;
};

}  // namespace

std::function<AudioClipPtr()> MusicTrackInParts() {
    auto work = std::make_shared<MusicWork>();
    return [work]() -> AudioClipPtr {
        const int part = work->next++;
        SoundMixer& track = work->track;
        if (part < kDroneParts) {
            const std::size_t count = track.Samples().size();
            const auto at = [count](int p) {
                return count * static_cast<std::size_t>(p) / kDroneParts;
            };
            work->drone.Render(track, at(part), at(part + 1));
            return nullptr;
        }
        const int phrase = part - kDroneParts;
        if (phrase < kPhrases) {
            AddLute(track, work->cache, phrase * kPhraseBars, (phrase + 1) * kPhraseBars);
            return nullptr;
        }
        if (phrase == kPhrases) {
            AddDrums(track, work->cache);
            return nullptr;
        }
        const int melody = phrase - kPhrases - 1;
        if (melody < kPhrases) {
            AddMelody(track, work->cache, melody * kPhraseBars, (melody + 1) * kPhraseBars);
            return nullptr;
        }
        track.Normalize(0.5f);
        const int rate = track.SampleRate();
        return std::make_shared<AudioClip>(kMusicTrackName, track.Take(), rate);
    };
}

AudioClipPtr BuildMusicTrack() {
    const std::function<AudioClipPtr()> nextPart = MusicTrackInParts();
    AudioClipPtr clip;
    while (!clip) clip = nextPart();
    return clip;
}

}  // namespace sc

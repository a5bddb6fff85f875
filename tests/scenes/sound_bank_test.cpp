/*
 * Builds the game's synthesized effects and music and checks them as data, then plays them through
 * the sound manager. kRequests is the common list: ExpectedNames turns it into clip names, the
 * variant test compares the clips behind one row, and the last test asks the manager for each row.
 * The bank and the music are built once for the suite and shared read-only by the tests, while the
 * tests of repeatable building make their own copies to compare with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "scenes/sound_bank.h"
#include "services/sound_manager.h"

namespace sc {
namespace {

// Every clip the game asks for, and how: by its name, or as one of `count` random variants.
struct Request {
    const char* name;
    int count;  // 0: PlaySound(name); n: PlayRandomSound(name, n)
};
constexpr Request kRequests[] = {
    {"start", 0},           {"dead", 0},         {"victory", 0},       {"highscore", 0},
    {"button_click", 0},    {"button_back", 0},  {"shield_on", 0},     {"move", 2},
    {"EnemyKill", 0},       {"arrow_fire", 2},   {"barrel_fire", 3},   {"cannon_fire", 2},
    {"arrow_hit", 3},       {"barrel_hit", 2},   {"cannon_hit", 1},    {"spear_pull", 0},
    {"spear", 0},           {"roller_hit", 0},   {"trap_destroy", 0},  {"roulette_tick", 0},
    {"roulette_change", 0}, {"upgrade_done", 0}, {"firework_00", 0},   {"firework_01", 0},
    {"firework_02", 0},     {"CoinPop", 0},      {"PopulationPop", 0}, {"enemy_hit", 0},
};

// Two digits at least: 3 gives "_03" and 12 gives "_12".
std::string Variant(const std::string& name, int i) {
    return name + (i < 10 ? "_0" : "_") + std::to_string(i);
}

// A row with count 0 gives its bare name; a row with count n gives n numbered names and not the
// bare one. So {"cannon_hit", 1} stands for "cannon_hit_00" alone. The table comes to 21 bare
// names and 15 variants, 36 clips.
std::vector<std::string> ExpectedNames() {
    std::vector<std::string> names;
    for (const Request& r : kRequests) {
        if (r.count == 0) names.emplace_back(r.name);
        for (int i = 0; i < r.count; ++i) names.push_back(Variant(r.name, i));
    }
    return names;
}

// Root mean square of the samples in [from, to), summed in double so that long clips keep their
// precision. An empty range gives 0 and not a division by zero. The samples 0.3 and -0.4 give
// sqrt(0.25 / 2), about 0.35.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

class SoundBankTest : public ::testing::Test {
  protected:
    // Synthesized once for all the tests here. The statics are plain pointers, so the clips are
    // made when the suite starts and freed when it ends, not at program start and exit.
    static void SetUpTestSuite() {
        bank_ = new std::vector<AudioClipPtr>(BuildSoundBank());
        music_ = new AudioClipPtr(BuildMusicTrack());
    }
    static void TearDownTestSuite() {
        delete bank_;
        delete music_;
    }
    static const std::vector<AudioClipPtr>& Bank() { return *bank_; }
    static const AudioClip& Music() { return **music_; }
    // Null when no clip has the name. The bank owns the clip, so the pointer is good until the
    // suite is torn down.
    static const AudioClip* Find(const std::string& name) {
        for (const auto& clip : Bank())
            if (clip->Name() == name) return clip.get();
        return nullptr;
    }

  private:
    static inline std::vector<AudioClipPtr>* bank_ = nullptr;
    static inline AudioClipPtr* music_ = nullptr;
};

TEST_F(SoundBankTest, EveryRequestedNameIsThereExactlyOnceAndNothingElse) {
    std::map<std::string, int> seen;
    for (const auto& clip : Bank()) ++seen[clip->Name()];
    // A missing name is added by seen[name] with count 0 and fails here, as does one that appears
    // twice. Because missing names are added, the size check below is the one that finds clips
    // nobody asks for.
    for (const std::string& name : ExpectedNames()) EXPECT_EQ(seen[name], 1) << name;
    EXPECT_EQ(seen.size(), ExpectedNames().size());
}

TEST_F(SoundBankTest, EveryEffectIsAudibleShortAndUnclipped) {
    for (const auto& clip : Bank()) {
        SCOPED_TRACE(clip->Name());
        const auto& s = clip->Samples();
        // Asserted, since front() and back() below need at least one sample.
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(clip->SampleRate(), AudioClip::kDefaultSampleRate);
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_LE(clip->Peak(), 1.0f);
        EXPECT_GT(Rms(s, 0, s.size()), 0.01f);
        EXPECT_LT(clip->Length(), 2.0f);
        EXPECT_GT(clip->Length(), 0.02f);
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
        // A clip that starts or stops on a large sample clicks.
        EXPECT_LT(std::abs(s.front()), 0.05f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
}

TEST_F(SoundBankTest, MostEffectsAreUnderSixTenthsOfASecond) {
    int shortOnes = 0;
    for (const auto& clip : Bank()) shortOnes += clip->Length() < 0.6f ? 1 : 0;
    // Doubling the count avoids a halved, rounded size: of 36 clips, 18 short ones are not enough
    // and 19 are.
    EXPECT_GT(shortOnes * 2, static_cast<int>(Bank().size()));
}

// Variants must be told apart by ear, not only by a few bits of noise: their difference is a
// sizeable part of their level.
TEST_F(SoundBankTest, VariantsOfOneEffectDiffer) {
    for (const Request& r : kRequests) {
        // Each pair is compared once; rows with count 0 or 1 have no pair and pass through.
        for (int a = 0; a < r.count; ++a) {
            for (int b = a + 1; b < r.count; ++b) {
                const AudioClip* x = Find(Variant(r.name, a));
                const AudioClip* y = Find(Variant(r.name, b));
                ASSERT_TRUE(x && y) << r.name;
                const auto& xs = x->Samples();
                const auto& ys = y->Samples();
                // Runs to the end of the longer clip and takes the shorter one as silent there, so
                // a longer tail counts as a difference.
                const std::size_t n = std::max(xs.size(), ys.size());
                double diff = 0.0, level = 0.0;
                for (std::size_t i = 0; i < n; ++i) {
                    const float u = i < xs.size() ? xs[i] : 0.0f;
                    const float v = i < ys.size() ? ys[i] : 0.0f;
                    diff += static_cast<double>(u - v) * (u - v);
                    level += static_cast<double>(u) * u;
                }
                // Both sums are of squares, so 0.2 means a difference of about 45% of the first
                // clip's amplitude. The same sound at 0.6 of its volume would give 0.4 * 0.4 =
                // 0.16 and fail.
                EXPECT_GT(diff, 0.2 * level) << x->Name() << " vs " << y->Name();
            }
        }
    }
}

// Headless runs take the bank's names and lengths without synthesizing it.
TEST_F(SoundBankTest, TheLengthsOnlyBankNamesTheSameClipsAndCoversEachOnesLength) {
    const std::vector<AudioClipPtr> lengths = BuildSoundBankLengths();
    ASSERT_EQ(lengths.size(), Bank().size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        SCOPED_TRACE(Bank()[i]->Name());
        EXPECT_EQ(lengths[i]->Name(), Bank()[i]->Name()) << "same order, same names";
        EXPECT_FALSE(lengths[i]->HasSamples());
        // The rendered clip is the voices' span less its inaudible tail.
        EXPECT_GE(lengths[i]->Length() + 1e-4f, Bank()[i]->Length());
        // The span may be longer than the clip by its cut tail, but not by more than 3 seconds.
        // The 1e-4 above allows for float rounding.
        EXPECT_LE(lengths[i]->Length(), Bank()[i]->Length() + 3.0f);
    }
}

TEST_F(SoundBankTest, MusicHasItsLengthAndAModestLevel) {
    const AudioClip& music = Music();
    EXPECT_EQ(music.Name(), kMusicTrackName);
    EXPECT_EQ(music.Samples().size(),
              static_cast<std::size_t>(kMusicTrackSeconds * AudioClip::kDefaultSampleRate));
    EXPECT_GE(music.Length(), 16.0f);
    EXPECT_LE(music.Length(), 32.0f);
    EXPECT_LE(music.Peak(), 0.6f);
    EXPECT_GT(music.Peak(), 0.2f);
    // Plays throughout: no silent second anywhere in the loop.
    const auto& s = music.Samples();
    const auto second = static_cast<std::size_t>(music.SampleRate());
    // Goes by whole seconds, so a remainder shorter than a second at the end is not measured.
    for (std::size_t from = 0; from + second <= s.size(); from += second)
        EXPECT_GT(Rms(s, from, from + second), 0.02f) << "second " << from / second;
}

TEST_F(SoundBankTest, MusicLoopsWithoutAJumpAtTheSeam) {
    const auto& s = Music().Samples();
    ASSERT_GT(s.size(), 2u);
    // When the track loops, its last sample is followed by its first, so the step between them is
    // heard like any other step.
    const float seam = std::abs(s.back() - s.front());
    EXPECT_LT(seam, 0.02f);
    // The step across the seam is no bigger than the steps inside the music around it.
    float largest = 0.0f;
    // Takes the 1999 steps after the start and the 1999 before the end, so the seam is measured
    // against the music on both sides of it.
    for (std::size_t i = 1; i < 2000; ++i) {
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        largest = std::max(largest, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    EXPECT_LE(seam, largest);
}

// The samples are compared exactly, with no tolerance: any noise in the synthesis must come out
// the same each time, and nothing may carry over from an earlier build.
TEST_F(SoundBankTest, BuildingIsDeterministic) {
    const std::vector<AudioClipPtr> again = BuildSoundBank();
    ASSERT_EQ(again.size(), Bank().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i]->Name(), Bank()[i]->Name());
        EXPECT_EQ(again[i]->Samples(), Bank()[i]->Samples()) << again[i]->Name();
    }
    EXPECT_EQ(BuildMusicTrack()->Samples(), Music().Samples());
}

// Made a part at a time (the browser's way, spread over frames), two makers taking turns give
// the same track, each the one made in one go, and the work is cut in many parts.
TEST_F(SoundBankTest, TheMusicMadeInPartsIsTheMusicMadeInOneGo) {
    const std::function<AudioClipPtr()> first = MusicTrackInParts();
    const std::function<AudioClipPtr()> second = MusicTrackInParts();
    AudioClipPtr a;
    AudioClipPtr b;
    int parts = 0;
    // A maker gives null until its track is done and is not called again after that. Taking turns
    // would show any state the two share. parts counts the rounds, so it is the number of calls of
    // the slower maker.
    while (!a || !b) {
        if (!a) a = first();
        if (!b) b = second();
        ++parts;
    }
    EXPECT_GE(parts, 20);
    EXPECT_EQ(a->Samples(), Music().Samples());
    EXPECT_EQ(b->Samples(), Music().Samples());
    EXPECT_EQ(a->Name(), Music().Name());
}

// The bank, handed to the sound manager, answers every request of the game without a miss.
TEST_F(SoundBankTest, TheSoundManagerFindsEveryRequest) {
    // The process id keeps test runs side by side out of each other's folder; a leftover from an
    // earlier run with the same id is cleared first.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("sc_sound_bank_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    DataPaths::SetDataDir(dataDir);
    Prefs::Open(dataDir);
    {
        // The engine lives in a block of its own so that it is gone before the prefs are closed
        // and their folder removed.
        Engine engine;
        GameObject* managerObject = GameObject::Create("SoundManager");
        GameObject* bgm = GameObject::Create("BGM", &managerObject->GetTransform());
        AudioSource& music = bgm->AddComponent<AudioSource>();
        music.SetClip(BuildMusicTrack());
        music.SetLoop(true);
        auto& manager = managerObject->AddComponent<SoundManager>();
        // The clips and the effects source are in place before the first tick, so the manager has
        // both from its first frame.
        manager.m_audioClips = Bank();
        auto& sfx = GameObject::Create("SFX")->AddComponent<AudioSource>();
        manager.SetSFXSource(&sfx);
        engine.Tick(1.0f / 60.0f);
        music.Play();

        LogCapture log;
        for (const Request& r : kRequests) {
            if (r.count == 0) manager.PlaySound(r.name);
            // Four times as many draws as variants makes it likely, though not certain, that each
            // variant comes up.
            for (int i = 0; i < 4 * r.count; ++i) manager.PlayRandomSound(r.name, r.count);
        }
        EXPECT_FALSE(log.Contains("is not Contained audioClipsDic"));
        SilentAudioBackend& backend = *AudioEngine::Current().Silent();
        // This row has one variant, so its 4 * 1 random draws all have to land on it and the count
        // is exact.
        EXPECT_EQ(backend.CountPlayed("cannon_hit_00"), 4);
        EXPECT_EQ(backend.CountPlayed(kMusicTrackName), 1);
        // The music was started before any effect, so it is the first entry of what the backend
        // played.
        EXPECT_TRUE(backend.Played().front().loop);
    }
    Prefs::Close();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace sc

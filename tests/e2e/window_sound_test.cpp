#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/game_mgr.h"
#include "engine/platform/prefs.h"
#include "scenes/sound_bank.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Both sides are compared at a sixteenth of the device rate: enough for the shape of a sound,
// cheap enough to slide a clip over seconds of output.
constexpr int kDeviceRate = 44100;
constexpr int kDecimation = 16;

std::vector<float> Decimate(const std::vector<float>& samples, int factor) {
    std::vector<float> out;
    out.reserve(samples.size() / static_cast<std::size_t>(factor) + 1);
    for (std::size_t i = 0; i + static_cast<std::size_t>(factor) <= samples.size(); i += factor) {
        float sum = 0.0f;
        for (int k = 0; k < factor; ++k) sum += samples[i + static_cast<std::size_t>(k)];
        out.push_back(sum / static_cast<float>(factor));
    }
    return out;
}

// The disk driver's file: 16-bit stereo frames at the device rate, mixed down to mono.
std::vector<float> ReadMix(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> mono;
    const std::size_t frames = bytes.size() / 4;
    mono.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t left, right;
        std::memcpy(&left, &bytes[4 * i], 2);
        std::memcpy(&right, &bytes[4 * i + 2], 2);
        mono[i] = (static_cast<float>(left) + static_cast<float>(right)) / 65536.0f;
    }
    return mono;
}

float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    const std::size_t end = std::min(s.size(), from + count);
    for (std::size_t i = from; i < end; ++i) sum += double(s[i]) * s[i];
    return end > from ? static_cast<float>(std::sqrt(sum / double(end - from))) : 0.0f;
}

// The best normalized correlation of `needle` with any stretch of `hay` in [from, to).
float BestMatch(const std::vector<float>& hay, const std::vector<float>& needle, std::size_t from,
                std::size_t to) {
    double needleEnergy = 0.0;
    for (float v : needle) needleEnergy += double(v) * v;
    if (needle.empty() || needleEnergy <= 0.0) return 0.0f;
    float best = 0.0f;
    to = std::min(to, hay.size() >= needle.size() ? hay.size() - needle.size() : 0);
    for (std::size_t lag = from; lag < to; ++lag) {
        double dot = 0.0, energy = 0.0;
        for (std::size_t i = 0; i < needle.size(); ++i) {
            const double h = hay[lag + i];
            dot += h * needle[i];
            energy += h * h;
        }
        if (energy > 0.0)
            best = std::max(best, static_cast<float>(dot / std::sqrt(energy * needleEnergy)));
    }
    return best;
}

std::vector<float> ClipSamples(const std::string& name) {
    for (const AudioClipPtr& clip : SharedSoundBank())
        if (clip->Name() == name) {
            EXPECT_EQ(clip->SampleRate(), kDeviceRate) << name;
            return clip->Samples();
        }
    ADD_FAILURE() << "no clip " << name;
    return {};
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class WindowSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::temp_directory_path() / ("sc_window_sound_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The window under a virtual screen, its sound written to a file by SDL's disk driver.
    std::vector<float> Record(const std::string& playArguments, double seconds) {
        const fs::path audio = dir / "mix.raw";
        // In a sanitizer build the window's video, GL and D-Bus libraries keep allocations
        // that no suppression can name (drivers loaded at run time), as in the render tests.
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "
            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
            Quoted(audio) + " xvfb-run -a -s '-screen 0 1080x1920x24' " +
            Quoted(SHIELDCLIMB_BINARY) + " --seed 3 --data-dir " + Quoted(dir / "data") + " play" +
            playArguments + " --quit-after " + std::to_string(seconds) + " > " +
            Quoted(dir / "log.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << "see " << (dir / "log.txt");
        return ReadMix(audio);
    }
    // The lobby's music, a click on the start button, then standing with the shield up while
    // the stage-four bulky throws barrels at it.
    std::vector<float> PlayAndRecord(double seconds, const std::string& stage = "4",
                                     double tapAt = 5.0) {
        const fs::path script = dir / "input.txt";
        std::ofstream(script) << tapAt << " press 270 200\n" << tapAt + 0.1 << " release 270 200\n";
        return Record(
            (stage.empty() ? std::string() : " --stage " + stage) + " --input " + Quoted(script),
            seconds);
    }

    fs::path dir;
};

TEST_F(WindowSoundTest, TheWindowPlaysTheMusicAndTheSoundOfABlock) {
    const std::vector<float> mix = PlayAndRecord(12.0);
    ASSERT_GT(mix.size(), static_cast<std::size_t>(kDeviceRate * 8))
        << "the disk driver wrote " << mix.size() << " frames";
    EXPECT_GT(Rms(mix, 0, mix.size()), 0.01f) << "the mix is silent";

    // Music: the first half second of sound (before the start press) is the track's.
    const std::size_t block = kDeviceRate / 10;
    std::size_t musicAt = 0;
    while (musicAt < mix.size() && Rms(mix, musicAt, block) < 0.003f) musicAt += block;
    ASSERT_LT(musicAt, static_cast<std::size_t>(kDeviceRate * 5)) << "no sound before the start";
    const std::vector<float> heard = Decimate(mix, kDecimation);
    const std::size_t excerptAt = (musicAt + kDeviceRate / 5) / kDecimation;
    const std::vector<float> excerpt(heard.begin() + static_cast<long>(excerptAt),
                                     heard.begin() + static_cast<long>(excerptAt + 1300));
    const std::vector<float> track = Decimate(SharedMusicTrack()->Samples(), kDecimation);
    const float music = BestMatch(track, excerpt, 0, track.size());
    EXPECT_GT(music, 0.8f) << "the lobby plays the music";

    // A block: a barrel hitting the shield sounds like one of its hit clips, far more than an
    // arrow's hit does (there are no archers on stage four).
    const std::size_t playFrom = static_cast<std::size_t>(kDeviceRate * 5.5) / kDecimation;
    float barrel = 0.0f;
    for (const char* name : {"barrel_hit_00", "barrel_hit_01"})
        barrel = std::max(barrel, BestMatch(heard, Decimate(ClipSamples(name), kDecimation),
                                            playFrom, heard.size()));
    const float arrow = BestMatch(heard, Decimate(ClipSamples("arrow_hit_00"), kDecimation),
                                  playFrom, heard.size());
    EXPECT_GT(barrel, 0.6f) << "no block heard";
    EXPECT_GT(barrel, arrow + 0.15f) << "barrel " << barrel << ", arrow " << arrow;
}

float Decibels(float rms) {
    return 20.0f * std::log10(std::max(rms, 1e-9f));
}

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

// The lobby's music and the first seconds of play, as a player hears them: a fresh player's
// first stage (its lesson holds play almost still, so the music is most of what is heard),
// and stage four with barrels landing on the shield. Neither is more than 3 dB louder or
// quieter than the lobby, and nothing reaches full scale.
class WindowLoudnessTest : public WindowSoundTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowLoudnessTest, TheLobbyAndPlayAreHeardAtASimilarLevel) {
    // The tap comes late enough for a slow start-up (a sanitizer build) to leave seconds of
    // lobby music before it; the music has settled at its play level (a 0.5 s fade) 1 s after.
    constexpr double kTapAt = 7.0;
    const std::vector<float> mix = PlayAndRecord(kTapAt + 7.0, GetParam(), kTapAt);
    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * kDeviceRate); };
    ASSERT_GT(mix.size(), at(kTapAt + 6.5)) << "the disk driver wrote " << mix.size() << " frames";
    // The window's first seconds are silent while the sound bank is made.
    const std::size_t block = kDeviceRate / 10;
    std::size_t musicAt = 0;
    while (musicAt < mix.size() && Rms(mix, musicAt, block) < 0.003f) musicAt += block;
    const std::size_t lobbyFrom = musicAt + at(0.5), lobbyTo = at(kTapAt - 0.1);
    ASSERT_LT(lobbyFrom + at(1.0), lobbyTo) << "no second of music before the tap";
    const float lobby = Decibels(Rms(mix, lobbyFrom, lobbyTo - lobbyFrom));
    const float play = Decibels(Rms(mix, at(kTapAt + 1.0), at(5.5)));
    EXPECT_NEAR(play, lobby, 3.0f) << "lobby " << lobby << " dB, play " << play << " dB";
    EXPECT_LT(Peak(mix), 32767.0f / 32768.0f) << "the mix reaches full scale";
}

INSTANTIATE_TEST_SUITE_P(Stages, WindowLoudnessTest, ::testing::Values("", "4"),
                         [](const auto& info) {
                             return std::string(*info.param ? "BlockingBarrels" : "FirstStage");
                         });

// The switch as the player left it in Options: from the first frame of the next start, through
// the splash and into the lobby, not one sample is heard.
TEST_F(WindowSoundTest, WithTheSoundSwitchedOffTheSplashAndTheLobbyAreSilent) {
    Prefs::Open(dir / "data");
    Prefs::Plain().SetInt(GameMgr::kSoundToggleKey, 0);
    Prefs::Close();
    const std::vector<float> mix = Record("", 6.0);
    ASSERT_GT(mix.size(), static_cast<std::size_t>(kDeviceRate * 4))
        << "the disk driver wrote " << mix.size() << " frames";
    EXPECT_EQ(Peak(mix), 0.0f) << "the start-up was heard, rms " << Rms(mix, 0, mix.size());
}

}  // namespace
}  // namespace sc

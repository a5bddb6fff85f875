#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/platform/sdl/sdl_audio_backend.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

AudioClipPtr Sine(const char* name, float hz, float seconds, float level) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = level * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate);
    return std::make_shared<AudioClip>(name, std::move(samples));
}

// A loud square burst, as a coin's ding or a cannon's boom at full level.
AudioClipPtr Burst(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 0.9f : -0.9f;
    return std::make_shared<AudioClip>("CoinPop", std::move(samples));
}

// The device as the window opens it, with SDL's disk driver writing what would be heard.
class SdlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = fs::temp_directory_path() / ("sc_disk_mix_" + std::to_string(::getpid()) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        backend = std::make_unique<SdlAudioBackend>();
        if (std::string(backend->DriverName()) != "disk")
            GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    void TearDown() override {
        backend.reset();
        fs::remove(file);
    }
    static void Wait(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    // The mix written so far, mono, in full-scale units.
    std::vector<float> Heard() {
        backend.reset();  // closes the device: the file is complete
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> mono(bytes.size() / 4);
        for (std::size_t i = 0; i < mono.size(); ++i) {
            std::int16_t left, right;
            std::memcpy(&left, &bytes[4 * i], 2);
            std::memcpy(&right, &bytes[4 * i + 2], 2);
            mono[i] = std::max(std::abs(left / 32768.0f), std::abs(right / 32768.0f));
        }
        return mono;
    }

    fs::path file;
    std::unique_ptr<SdlAudioBackend> backend;
};

// Forty coins landing at once after a tripled reward used to take every channel, the music's
// too: the lobby stayed silent for the rest of the session.
TEST_F(SdlAudioBackendTest, TheMusicLoopKeepsItsChannelThroughABurstOfEffects) {
    const AudioClipPtr music = Sine("bgm", 220.0f, 1.0f, 0.5f);
    const IAudioBackend::VoiceId loop = backend->Play(music, {0.6f, 1.0f, true});
    ASSERT_NE(loop, 0u);
    Wait(0.3);
    const AudioClipPtr coin = Burst(0.5f);
    for (int i = 0; i < 40; ++i) backend->Play(coin, {0.3f, 1.0f, false});
    Wait(1.2);
    EXPECT_TRUE(backend->IsPlaying(loop)) << "the burst took the music's channel";
    const std::vector<float> mix = Heard();
    ASSERT_GT(mix.size(), static_cast<std::size_t>(kRate));
    // The last 0.3 s written, after every coin has ended, is the music's.
    float level = 0.0f;
    for (std::size_t i = mix.size() - kRate * 3 / 10; i < mix.size(); ++i)
        level = std::max(level, mix[i]);
    EXPECT_GT(level, 0.15f) << "silence after the burst";
}

// However many loud voices overlap, the output stays below full scale, and one voice alone is
// heard at its own level.
TEST_F(SdlAudioBackendTest, OverlappingVoicesNeverReachFullScale) {
    const AudioClipPtr tone = Sine("tone", 440.0f, 0.4f, 0.8f);
    backend->Play(tone, {1.0f, 1.0f, false});
    Wait(0.5);
    const AudioClipPtr burst = Burst(0.4f);
    for (int i = 0; i < 12; ++i) backend->Play(burst, {1.0f, 1.0f, false});
    Wait(0.6);
    const std::vector<float> mix = Heard();
    ASSERT_GT(mix.size(), static_cast<std::size_t>(kRate / 2));
    float alone = 0.0f, peak = 0.0f;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        peak = std::max(peak, mix[i]);
        if (i < static_cast<std::size_t>(kRate * 0.35)) alone = std::max(alone, mix[i]);
    }
    EXPECT_NEAR(alone, 0.8f, 0.03f) << "a single voice keeps its level";
    EXPECT_GT(peak, 0.9f) << "the burst was heard loud";
    EXPECT_LT(peak, 32767.0f / 32768.0f) << "the mix reaches full scale";
}

// SDL converts a clip into a buffer several times its final size; what the sound keeps once
// converted is its own length in the device's format, for every pitch it is played at.
TEST_F(SdlAudioBackendTest, AConvertedClipHoldsOnlyItsLengthInTheDeviceFormat) {
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
    const auto clip = std::make_shared<const AudioClip>(
        "one_second", std::vector<float>(static_cast<std::size_t>(rate), 0.25f), rate);

    ASSERT_NE(backend->Play(clip, {0.5f, 1.0f, false}), 0u);
    const double oneSecond = static_cast<double>(rate * frameBytes);
    EXPECT_NEAR(static_cast<double>(backend->ConvertedBytes()), oneSecond, frameBytes * 4.0);

    // Played twice as fast: half a second of device samples.
    ASSERT_NE(backend->Play(clip, {0.5f, 2.0f, false}), 0u);
    EXPECT_NEAR(static_cast<double>(backend->ConvertedBytes()), oneSecond * 1.5, frameBytes * 8.0);
}

// A long loop (the music) is not held converted: it is converted as it is mixed, and what is
// heard is the clip, sample for sample, through each turn of the loop.
TEST_F(SdlAudioBackendTest, ALongLoopIsHeardSampleForSampleWithoutAConvertedCopy) {
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || rate != kRate) GTEST_SKIP() << "the device is not 16-bit";
    // 1.2 s: its turns do not fall on SDL's buffers; it starts loud, so the start is found.
    std::vector<float> samples(static_cast<std::size_t>(kRate * 1.2));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.6f * std::cos(2.0f * 3.14159265f * 3.0f * static_cast<float>(i) / kRate) +
                     0.2f * std::sin(0.37f * static_cast<float>(i));
    const auto music = std::make_shared<const AudioClip>("bgm", samples, kRate);
    ASSERT_NE(backend->Play(music, {1.0f, 1.0f, true}), 0u);
    EXPECT_EQ(backend->ConvertedBytes(), 0u);
    Wait(3.0);
    const std::vector<float> mix = Heard();
    const auto start = static_cast<std::size_t>(
        std::find_if(mix.begin(), mix.end(), [](float v) { return v > 0.0f; }) - mix.begin());
    const std::size_t heard = std::min(mix.size() - start, samples.size() * 2 + kRate / 10);
    ASSERT_GT(heard, samples.size() * 2) << "two turns of the loop were heard";
    int off = 0;
    for (std::size_t i = 0; i < heard; ++i) {
        // At half level on the channel and brought back by the output stage: within 4 steps.
        const float expected = std::abs(samples[i % samples.size()]);
        if (std::abs(mix[start + i] - expected) > 4.0f / 32768.0f) ++off;
    }
    EXPECT_EQ(off, 0) << "samples heard other than the clip's";
}

}  // namespace
}  // namespace sc

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_audio_conversion.h"

namespace sc {
namespace {

// What SDL makes of the whole clip in one in-place conversion: the reference.
std::vector<std::uint8_t> ConvertedBySdl(const std::vector<float>& samples, int sourceRate,
                                         SdlAudioConversion::Target target) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, sourceRate, target.format,
                          static_cast<Uint8>(target.channels), target.rate) < 0)
        return {};
    const std::size_t bytes = samples.size() * sizeof(float);
    std::vector<std::uint8_t> work(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), samples.data(), bytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
    work.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return work;
}

// A clip that goes past full scale at both ends (the clamping) and is not a whole number
// of slices long.
std::vector<float> Sweep(std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = 1.2f * std::sin(0.013f * static_cast<float>(i) * (1.0f + 1e-5f * i));
    return samples;
}

struct ConversionCase {
    const char* name;
    std::size_t frames;
    int sourceRate;
    SdlAudioConversion::Target target;
};

class SdlAudioConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(SdlAudioConversionTest, GivesWhatSdlGivesForTheWholeClipAtItsExactLength) {
    const ConversionCase& c = GetParam();
    const std::vector<float> samples = Sweep(c.frames);
    SdlAudioConversion::Result result;
    ASSERT_TRUE(
        SdlAudioConversion::Convert(samples.data(), samples.size(), c.sourceRate, c.target, result))
        << SDL_GetError();
    const std::vector<std::uint8_t> expected = ConvertedBySdl(samples, c.sourceRate, c.target);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(result.size, expected.size());
    EXPECT_EQ(std::memcmp(result.bytes.get(), expected.data(), expected.size()), 0);
}

constexpr std::size_t kSlice = SdlAudioConversion::kSliceFrames;

INSTANTIATE_TEST_SUITE_P(
    Clips, SdlAudioConversionTest,
    ::testing::Values(
        // The music's case: the device's rate, stereo 16-bit, several slices and a part.
        ConversionCase{"MusicAtTheDeviceRate", kSlice * 3 + 517, 44100, {AUDIO_S16SYS, 2, 44100}},
        ConversionCase{"ShorterThanASlice", 300, 44100, {AUDIO_S16SYS, 2, 44100}},
        ConversionCase{"ExactlyTwoSlices", kSlice * 2, 44100, {AUDIO_S16SYS, 2, 44100}},
        ConversionCase{
            "FloatDeviceNeedsNoFormatChange", kSlice + 9, 44100, {AUDIO_F32SYS, 1, 44100}},
        // A pitched effect is resampled as a whole.
        ConversionCase{"PitchedUp", kSlice + 40, 66150, {AUDIO_S16SYS, 2, 44100}},
        ConversionCase{"PitchedDown", 5000, 29400, {AUDIO_S16SYS, 2, 44100}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc

#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/platform/sdl/sdl_audio_backend.h"

namespace sc {
namespace {

// SDL converts a clip into a buffer several times its final size; what the sound keeps once
// converted is its own length in the device's format, for every pitch it is played at.
TEST(SdlAudioBackendTest, AConvertedClipHoldsOnlyItsLengthInTheDeviceFormat) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
    const auto clip = std::make_shared<const AudioClip>(
        "one_second", std::vector<float>(static_cast<std::size_t>(rate), 0.25f), rate);

    IAudioBackend::VoiceParams plain;
    ASSERT_NE(backend.Play(clip, plain), 0u);
    const double oneSecond = static_cast<double>(rate * frameBytes);
    EXPECT_NEAR(static_cast<double>(backend.ConvertedBytes()), oneSecond, frameBytes * 4.0);

    IAudioBackend::VoiceParams doubled;
    doubled.pitch = 2.0f;  // played twice as fast: half a second of device samples
    ASSERT_NE(backend.Play(clip, doubled), 0u);
    EXPECT_NEAR(static_cast<double>(backend.ConvertedBytes()), oneSecond * 1.5, frameBytes * 8.0);
}

}  // namespace
}  // namespace sc

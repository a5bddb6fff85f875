/*
 * Checks audio playback, sound rendering and vibration without any real device. The playback tests
 * send a generated clip through an AudioSource and read what the silent backend recorded: clip,
 * volume, time and voices still active. Voices end as engine ticks pass, so the tests run time on
 * before they expect silence. The synth tests look at raw samples, and the last test reads back
 * the recorded pulses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/platform/haptics_system.h"
#include "engine/platform/recording_haptics.h"

namespace sc {
namespace {

SoundPatch Blip(float seconds) {
    SoundLayer tone;
    tone.wave = SoundLayer::Wave::Square;
    tone.startFrequency = 880.0f;
    tone.endFrequency = 440.0f;
    tone.attack = 0.01f;
    tone.decay = 0.02f;
    // The hold takes what the other stages leave, so the tone lasts exactly the given time: 0.2 s
    // gives a hold of 0.12 s. Anything under 0.08 s would make it negative.
    tone.hold = seconds - 0.01f - 0.02f - 0.05f;
    tone.release = 0.05f;
    SoundLayer noise;
    noise.wave = SoundLayer::Wave::Noise;
    noise.volume = 0.3f;
    noise.lowPassCutoff = 2000.0f;
    noise.attack = 0.0f;
    noise.hold = 0.02f;
    noise.release = 0.02f;
    SoundPatch patch;
    patch.layers = {tone, noise};
    return patch;
}

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        source = &GameObject::Create("SFX")->AddComponent<AudioSource>();
        clip = SoundSynth::MakeClip("CoinPop", Blip(0.2f));
    }
    // Silent() is dereferenced unchecked, so these tests need the engine to be running on the
    // silent backend.
    SilentAudioBackend& Backend() { return *AudioEngine::Current().Silent(); }
    void Run(float seconds) {
        // The float sum may fall just short of the limit and cause one more tick, so times are
        // only exact to a frame; the 0.021 tolerance on the first recorded time covers that.
        for (float t = 0; t < seconds; t += 0.02f) engine.Tick(0.02f);
    }

    Engine engine;
    AudioSource* source = nullptr;
    AudioClipPtr clip;
};

TEST_F(AudioTest, OneShotsAreRecordedAndOverlap) {
    Run(0.1f);
    source->SetVolume(0.5f);
    source->PlayOneShot(clip, 0.6f);
    engine.Tick(0.02f);
    source->PlayOneShot(clip, 1.0f);
    ASSERT_EQ(Backend().Played().size(), 2u);
    EXPECT_EQ(Backend().Played()[0].clip, "CoinPop");
    // The source's volume and the one given to the call are multiplied: 0.5 x 0.6 = 0.3.
    EXPECT_FLOAT_EQ(Backend().Played()[0].volume, 0.3f);
    EXPECT_NEAR(Backend().Played()[0].time, 0.1, 0.021);
    EXPECT_GT(Backend().Played()[1].time, Backend().Played()[0].time);
    EXPECT_EQ(Backend().ActiveVoiceCount(), 2);
    EXPECT_TRUE(source->IsPlaying());

    Run(0.3f);  // both end after the clip's 0.2 s
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteReachVoicesAlreadyPlaying) {
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    const auto voice = Backend().Played().back().voice;
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Backend().VoiceVolume(voice), 0.25f);
    // Muting silences the voice but keeps the source's own volume, so 0.25 is back after unmuting.
    source->SetMute(true);
    EXPECT_FLOAT_EQ(Backend().VoiceVolume(voice), 0.0f);
    source->SetMute(false);
    Run(1.0f);  // a loop never ends by itself
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(Backend().VoiceVolume(voice), 0.25f);

    source->Play();  // restarts: one voice for the clip, not two
    EXPECT_EQ(Backend().ActiveVoiceCount(), 1);
    source->GetGameObject().SetActive(false);
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, PauseHoldsTheClipWhereItWas) {
    source->SetClip(clip);
    source->Play();
    Run(0.1f);
    source->Pause();
    // The pause alone is longer than the 0.2 s clip. That it still plays after UnPause shows that
    // paused time does not count; about 0.1 s is left.
    Run(0.5f);
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Run(0.2f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, MissingClipIsLoggedAndNothingPlays) {
    LogCapture log;
    source->PlayOneShot(nullptr);
    source->Play();
    EXPECT_TRUE(log.Contains("missing clip"));
    EXPECT_TRUE(log.Contains("no clip"));
    EXPECT_TRUE(Backend().Played().empty());
}

TEST(SoundSynthTest, RendersNonSilentPcmOfThePatchLength) {
    const SoundPatch patch = Blip(0.25f);
    const auto samples = SoundSynth::Render(patch, 22050);
    // 0.25 s at 22050 Hz is 5512.5 samples, and the part sample is rounded up to 5513.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::ceil(0.25f * 22050)));
    float peak = 0.0f, energy = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s)), energy += s * s;
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
    // The root mean square guards against a clip that has one loud sample and is otherwise almost
    // silent.
    EXPECT_GT(std::sqrt(energy / static_cast<float>(samples.size())), 0.05f);
    EXPECT_NEAR(samples.back(), 0.0f, 0.05f);              // the release ends in silence
    EXPECT_EQ(samples, SoundSynth::Render(patch, 22050));  // noise is seeded
}

TEST(SoundSynthTest, PitchSweepChangesTheFrequency) {
    SoundLayer sweep;
    sweep.startFrequency = 200.0f;
    sweep.endFrequency = 800.0f;
    // With no attack, decay or release and full sustain the level stays constant, so only the
    // pitch changes along the clip.
    sweep.attack = sweep.decay = 0.0f;
    sweep.sustain = 1.0f;
    sweep.hold = 1.0f;
    sweep.release = 0.0f;
    SoundPatch patch;
    patch.layers = {sweep};
    const auto s = SoundSynth::Render(patch, 8000);
    // Counts sign changes; a sample of exactly zero counts as positive, so it cannot be counted
    // twice. 800 samples are 0.1 s, in which a tone crossing zero twice a cycle gives about 40
    // near 200 Hz and 160 near 800 Hz.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    const int early = crossings(0, 800), late = crossings(s.size() - 800, s.size());
    EXPECT_GT(late, early * 3);
}

TEST(HapticsTest, RecordingDeviceKeepsEachVibration) {
    Engine engine;
    Haptics& device = HapticsSystem::Current();
    device.Vibrate(80, 1.0f);
    // An amplitude above 1 must arrive as 1, and the pulse of zero length that follows must not be
    // recorded.
    device.Vibrate(10, 3.0f);
    device.Vibrate(0, 1.0f);
    RecordingHaptics* recording = engine.GetSystem<HapticsSystem>().Recording();
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(recording->Pulses().size(), 2u);
    EXPECT_EQ(recording->Pulses()[0].milliseconds, 80);
    EXPECT_FLOAT_EQ(recording->Pulses()[1].amplitude, 1.0f);
}

}  // namespace
}  // namespace sc

/*
 * Plays sounds, fades music and sends vibration pulses with the game's switches on and off, then
 * reads the effect from the silent audio backend, the sources and the recording haptics. SetUp
 * builds a small scene of a manager with a BGM child, five clips and a separate effects source,
 * and ends with one tick. The switches live in GameMgr, and the tests change them while the
 * objects are running.
 */
#include <string>
#include <vector>

#include "common/game_mgr.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log_capture.h"
#include "engine/platform/haptics_system.h"
#include "engine/platform/recording_haptics.h"
#include "services/audio_source_init.h"
#include "services/sound_manager.h"
#include "services/utilities.h"
#include "services_fixture.h"

namespace sc {
namespace {

AudioClipPtr Clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(441, 0.5f));
}

class SoundManagerTest : public ServicesFixture {
  protected:
    // The BGM child exists before SoundManager is added to its parent, and the clips go in before
    // the closing tick, so they are there when the manager has its first frame.
    void SetUp() override {
        ServicesFixture::SetUp();
        GameObject* managerObject = GameObject::Create("SoundManager");
        GameObject* bgm = GameObject::Create("BGM", &managerObject->GetTransform());
        bgmSource = &bgm->AddComponent<AudioSource>();
        bgmSource->SetVolume(0.8f);
        manager = &managerObject->AddComponent<SoundManager>();
        for (const char* name :
             {"start", "arrow_hit_00", "arrow_hit_01", "arrow_hit_02", "arrow_hit_03"})
            manager->m_audioClips.push_back(Clip(name));
        sfx = &GameObject::Create("SFX")->AddComponent<AudioSource>();
        manager->SetSFXSource(sfx);
        game = GameMgr::getInstance();
        engine.Tick(1.0f / 60.0f);
    }
    SilentAudioBackend& Backend() { return *AudioEngine::Current().Silent(); }
    std::vector<std::string> PlayedNames() {
        std::vector<std::string> names;
        for (const auto& play : Backend().Played()) names.push_back(play.clip);
        return names;
    }

    SoundManager* manager = nullptr;
    AudioSource* bgmSource = nullptr;
    AudioSource* sfx = nullptr;
    GameMgr* game = nullptr;
};

TEST_F(SoundManagerTest, PlaysByNameAndLogsAMissingName) {
    LogCapture log;
    manager->PlaySound("start");
    manager->PlaySound("nope");
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"start"});
    EXPECT_TRUE(log.Contains("nope is not Contained audioClipsDic"));
}

// Count 3 allows the suffixes 00 to 02. The manager does hold "arrow_hit_03", so a draw one too
// high would really play and show up in the list. With four equally likely variants, 60 draws
// would miss it about 3 times in 100 million.
TEST_F(SoundManagerTest, RandomVariantsStayWithinTheCount) {
    for (int i = 0; i < 60; ++i) manager->PlayRandomSound("arrow_hit", 3);
    for (const std::string& name : PlayedNames()) EXPECT_NE(name, "arrow_hit_03");
    EXPECT_EQ(PlayedNames().size(), 60u);
}

// With sound off the fade is ignored too, so the music keeps the 0.8 from SetUp.
TEST_F(SoundManagerTest, SoundOffSilencesEffectsAndFades) {
    game->SetSoundOn(false);
    manager->PlaySound("start");
    manager->BGM_Fade(false);
    Step(1.0f);
    EXPECT_TRUE(PlayedNames().empty());
    EXPECT_FLOAT_EQ(bgmSource->Volume(), 0.8f);
}

// Both fades start in the same frame. Ending at 0.8 shows that the fade down no longer pulls the
// volume toward kLowMusicVolume; the last fade shows that this level is reached within a second.
TEST_F(SoundManagerTest, ALaterFadeReplacesTheFirst) {
    manager->BGM_Fade(false);
    manager->BGM_Fade(true);
    Step(1.0f);
    EXPECT_FLOAT_EQ(bgmSource->Volume(), 0.8f);
    manager->BGM_Fade(false);
    Step(1.0f);
    EXPECT_FLOAT_EQ(bgmSource->Volume(), SoundManager::kLowMusicVolume);
}

TEST_F(SoundManagerTest, AudioSourceInitFollowsTheSwitch) {
    GameObject* object = GameObject::Create("Music");
    auto& source = object->AddComponent<AudioSource>();
    object->AddComponent<AudioSourceInit>();
    game->SetSoundOn(false);
    EXPECT_TRUE(source.Mute());
    game->SetSoundOn(true);
    EXPECT_FALSE(source.Mute());
    game->SetSoundOn(false);
    GameObject* later = GameObject::Create("Later");
    auto& laterSource = later->AddComponent<AudioSource>();
    later->AddComponent<AudioSourceInit>();
    // The first object followed the switch without a tick. One created while sound is already off
    // takes up the setting on its next frame.
    EXPECT_FALSE(laterSource.Mute());
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(laterSource.Mute()) << "muted one frame after it became active";
}

TEST_F(SoundManagerTest, VibrationRespectsTheSwitch) {
    auto* haptics = engine.GetSystem<HapticsSystem>().Recording();
    ASSERT_NE(haptics, nullptr);
    game->SetVibrateOn(false);
    // This call must leave nothing behind, or the count below would be 3 instead of 2.
    Ostrel::Utilities::Vibrate(true);
    EXPECT_TRUE(haptics->Pulses().empty());
    game->SetVibrateOn(true);
    Ostrel::Utilities::Vibrate(true);
    Ostrel::Utilities::Vibrate(false);
    ASSERT_EQ(haptics->Pulses().size(), 2u);
    EXPECT_EQ(haptics->Pulses()[0].milliseconds, 80);
    EXPECT_EQ(haptics->Pulses()[1].milliseconds, 10);
}

}  // namespace
}  // namespace sc

#include <memory>

#include <gtest/gtest.h>

#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "scenes/scene_registry.h"
#include "scenes/splash_scene_builder.h"
#include "services/kit/services_kit.h"
#include "services/sound_manager.h"
#include "tests/game/game_fixture.h"
#include "tests/support/test_data_dir.h"

namespace sc::test {

namespace {

SilentAudioBackend& Heard() {
    return *AudioEngine::Current().Silent();
}

// The game from its first scene, as the window starts it: the splash, then the lobby with its
// music, with the sound switch stored as the player left it.
TEST(SoundSwitchAtStart, TheSplashAndTheLobbyObeyTheStoredSwitchFromTheFirstFrame) {
    struct Case {
        int stored;
        bool heard;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.stored ? "sound on" : "sound off");
        TestDataDir data("sc_sound_switch");
        Prefs::Plain().SetInt(GameMgr::kSoundToggleKey, c.stored);
        {
            Engine engine;
            ServicesKit::Get().Configure(AdsMode::Complete, data.String());
            RegisterGameScenes(engine.Scenes());
            engine.Scenes().LoadScene(SplashSceneBuilder::kBuildIndex);
            for (int i = 0; i < static_cast<int>(5.0f / HeadlessFrame::kSeconds); ++i)
                engine.Tick(HeadlessFrame::kSeconds);
            ASSERT_NE(GameObject::Find("MasterManager"), nullptr) << "the lobby did not load";
            if (c.heard)
                EXPECT_GT(Heard().LoudestHeard(), 0.05f) << "the lobby's music is not heard";
            else
                EXPECT_EQ(Heard().LoudestHeard(), 0.0f) << "something was heard";
            ServicesKit::Get().analytics.WaitForWorker();
        }
    }
}

class SoundSwitchInTheLobby : public GameFixture {
  protected:
    void PressSoundSwitch() {
        Open(MASTER_UI_PANEL::OPTION);
        Press(MASTER_UI_PANEL::OPTION, "Sound");
        Step(0.2f);
    }
};

// Switched off in Options, nothing is heard, neither clicks nor music nor play; switched on
// again, the music that went on silently is heard where it is.
TEST_F(SoundSwitchInTheLobby, OffSilencesEverySoundAndOnBringsTheMusicBack) {
    PressSoundSwitch();
    ASSERT_FALSE(Game().SoundOn());
    Heard().ClearRecords();
    ui->ChangePanel(MASTER_UI_PANEL::MAIN_LOBBY);
    Step(kSettleSeconds);
    StartPlay();
    Step(2.0f);
    EXPECT_GT(Heard().ActiveVoiceCount(), 0) << "the music stopped rather than fell silent";
    EXPECT_EQ(Heard().LoudestHeard(), 0.0f);

    master->ReturnLobby();
    Step(kSettleSeconds);
    PressSoundSwitch();
    EXPECT_TRUE(Game().SoundOn());
    EXPECT_GT(Heard().LoudestHeard(), 0.05f);
}

// The device may drop the music's voice (a burst of effects once took its channel after every
// tripled reward): the lobby does not stay silent for the rest of the session.
TEST_F(SoundSwitchInTheLobby, TheMusicPlaysAgainWhenTheDeviceDropsIt) {
    AudioSource& music = *SoundManager::getInstance()->BgmSource();
    ASSERT_TRUE(music.IsPlaying());
    IAudioBackend::VoiceId voice = 0;
    for (const auto& played : Heard().Played())
        if (played.loop) voice = played.voice;
    ASSERT_NE(voice, 0u) << "the music plays as a loop";
    Heard().Stop(voice);
    ASSERT_FALSE(music.IsPlaying());
    Step(0.1f);
    EXPECT_TRUE(music.IsPlaying()) << "the lobby stays silent";
}

}  // namespace

}  // namespace sc::test

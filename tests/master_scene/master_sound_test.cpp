/*
 * Checks the background music and the effect names through the SoundManager singleton, once the
 * fixture has the master scene up. The music tests read clip and volume from the one BGM source
 * and step the scene between readings, so each result depends on how much time has passed. The
 * effect test plays names instead and reads the log for a failed lookup.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log_capture.h"
#include "scenes/sound_bank.h"
#include "services/sound_manager.h"
#include "tests/support/master_scene_fixture.h"

namespace sc::test {

namespace {

using MasterSound = MasterSceneFixture;

TEST_F(MasterSound, TheMusicLoopsFromTheStart) {
    AudioSource* music = SoundManager::getInstance()->BgmSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Name(), kMusicTrackName);
    EXPECT_NEAR(music->Volume(), kMusicLobbyVolume, 1e-4f);
    // One second more than the track's length, so a source that did not loop would have stopped by
    // now.
    Step(kMusicTrackSeconds + 1.0f);
    EXPECT_TRUE(music->IsPlaying()) << "the loop goes round";
}

TEST_F(MasterSound, BgmFadeLowersTheMusicForPlayAndRaisesItAgain) {
    SoundManager& sound = *SoundManager::getInstance();
    AudioSource& music = *sound.BgmSource();
    const float start = music.Volume();
    sound.BGM_Fade(false);
    // Halfway through, the volume must lie strictly between the start and the play level, which a
    // jump straight to the target would fail.
    Step(SoundManager::kFadeSeconds * 0.5f);
    EXPECT_LT(music.Volume(), start);
    EXPECT_GT(music.Volume(), kMusicPlayVolume);
    Step(SoundManager::kFadeSeconds);
    EXPECT_NEAR(music.Volume(), kMusicPlayVolume, 1e-4f);
    sound.BGM_Fade(true);
    Step(SoundManager::kFadeSeconds + 0.1f);
    EXPECT_NEAR(music.Volume(), start, 1e-4f);
}

TEST_F(MasterSound, StartingPlayFadesTheMusicDown) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    Step(1.0f);
    EXPECT_NEAR(SoundManager::getInstance()->BgmSource()->Volume(), kMusicPlayVolume, 1e-4f);
}

TEST_F(MasterSound, EveryEffectTheGameAsksForIsInTheBank) {
    // The capture has to exist before the first PlaySound, because a name missing from the bank
    // shows up here only as a log line.
    LogCapture log;
    SoundManager& sound = *SoundManager::getInstance();
    for (const char* name :
         {"start",        "dead",          "victory",       "highscore",       "button_click",
          "button_back",  "shield_on",     "EnemyKill",     "spear_pull",      "spear",
          "roller_hit",   "trap_destroy",  "roulette_tick", "roulette_change", "upgrade_done",
          "firework_00",  "firework_01",   "firework_02",   "CoinPop",         "PopulationPop",
          "move_00",      "move_01",       "arrow_fire_01", "barrel_fire_02",  "cannon_fire_01",
          "arrow_hit_02", "barrel_hit_01", "cannon_hit_00"})
        sound.PlaySound(name);
    EXPECT_FALSE(log.Contains("is not Contained audioClipsDic"));
}

}  // namespace

}  // namespace sc::test

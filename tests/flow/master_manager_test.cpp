#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/platform/localization.h"
#include "gameplay/main_cam.h"
#include "scenes/sound_bank.h"
#include "tests/support/case_names.h"
#include "tests/support/master_fixture.h"

namespace sc::test {

namespace {

class MasterManagerTest : public MasterFixture {
  protected:
    // Silent() is dereferenced unchecked, so these helpers need the audio engine to be running on
    // its silent backend.
    SilentAudioBackend& Audio() { return *AudioEngine::Current().Silent(); }
    // The volume of the only play of `clip` since the records were cleared; -1 when absent.
    float VolumeOf(const std::string& clip) {
        float volume = -1.0f;
        int plays = 0;
        for (const auto& play : Audio().Played())
            if (play.clip == clip) {
                volume = play.volume;
                ++plays;
            }
        // Two plays of one clip also give -1, so a doubled sound fails a test just as a missing
        // one does.
        return plays == 1 ? volume : -1.0f;
    }
    MainCam& Cam() { return *Camera::Main()->GetGameObject().GetComponent<MainCam>(); }
};

// One step of a run: `what` labels a failure, `act` performs the step, and `sounds` lists the
// clips expected with their volumes before the effects scale.
struct SoundCase {
    const char* what;
    std::function<void(MasterManager&)> act;
    std::vector<std::pair<const char*, float>> sounds;
};

class MasterManagerSoundsTest : public MasterManagerTest,
                                public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MasterManagerSoundsTest, EachStepOfTheRunPlaysItsSoundsAtTheirVolumes) {
    EnterPlayPanel();
    // Cleared after the play panel is up, so sounds made on the way there are not counted as a
    // second play.
    Audio().ClearRecords();
    GetParam().act(*master);
    // The table holds unscaled volumes: "victory" at 0.8 must be recorded at 0.8 × kEffectsVolume.
    // Clips that are played but not listed go unchecked.
    for (const auto& [clip, volume] : GetParam().sounds)
        EXPECT_FLOAT_EQ(VolumeOf(clip), volume * kEffectsVolume) << GetParam().what << ": " << clip;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MasterManagerSoundsTest,
    ::testing::Values(SoundCase{"start",
                                [](MasterManager& m) {
                                    m.SetLobbyForTest(true);
                                    m.GameStart();
                                },
                                {{"start", 1.0f}}},
                      SoundCase{"clear",
                                [](MasterManager& m) { m.Clear(); },
                                {{"victory", 0.8f}, {"highscore", 1.0f}}},
                      SoundCase{"death", [](MasterManager& m) { m.GameOver(); }, {{"dead", 1.0f}}},
                      SoundCase{"back button",
                                [](MasterManager& m) { m.UIButtonSound(true); },
                                {{"button_back", 1.0f}}},
                      SoundCase{"button",
                                [](MasterManager& m) { m.UIButtonSound(false); },
                                {{"button_click", 1.0f}}}),
    [](const ::testing::TestParamInfo<SoundCase>& info) {
        const auto& p = info.param;
        return std::string(CaseName(p.what));
    });

TEST_F(MasterManagerTest, ASecondHitAfterThePanelLeftPlayOnlySoundsAgain) {
    EnterPlayPanel();
    master->GameOver();
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
    // Drops the first hit's "dead"; with both on record VolumeOf would see two plays and return
    // -1.
    Audio().ClearRecords();
    master->GameOver();
    EXPECT_FLOAT_EQ(VolumeOf("dead"), kEffectsVolume);
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::GAMEOVER);
}

TEST_F(MasterManagerTest, EveryClearFromTheSixthAsksForTheRatingWithTheNineTextsInOrder) {
    // Clears 1 to 5 ask for nothing, then the total grows by one each time: 1 after the sixth, 3
    // after the eighth.
    for (int clear = 1; clear <= 8; ++clear) {
        // The platform's own once-in-72-hours rule is not what this checks.
        Prefs::Plain().DeleteKey("RateRule_LastShown");
        Prefs::Plain().DeleteKey("RateRule_Count");
        ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
        master->Clear();
        EXPECT_EQ(RatingRequests(), clear >= 6 ? clear - 5 : 0) << "clear " << clear;
    }
    const auto& request = ServicesKit::Get().dialogs.RatingRequests().back();
    // Each field is paired with its own key, so two texts passed in the wrong order show up as two
    // mismatches.
    const std::vector<std::pair<std::string, const char*>> texts = {
        {request.title, "Rate_Title"},
        {request.message, "Rate_Message"},
        {request.lowRatingMessage, "Rate_LowRate"},
        {request.highRatingMessage, "Rate_HighRate"},
        {request.postponeButtonText, "Rate_Postpone"},
        {request.refuseButtonText, "Rate_Refuse"},
        {request.rateButtonText, "Rate_Button"},
        {request.cancelButtonText, "Rate_Cancel"},
        {request.feedbackButtonText, "Rate_Feedback"}};
    for (const auto& [text, key] : texts) EXPECT_EQ(text, Localization::Translate(key)) << key;
}

TEST_F(MasterManagerTest, TheReturnToTheLobbyPutsTheInsetCameraAwayASecondLater) {
    master->GameStart();
    Step(1.2f);
    // The inset is switched on by hand, so finding it off at the end proves that the return did
    // it.
    Cam().m_enemyCam->SetEnabled(true);
    Cam().m_objEnemyCamBorder->SetActive(true);
    master->GameOver();
    Step(2.0f);
    master->ReturnLobby();
    // The return takes one second: at 0.9 s the lobby is not reached yet, at 1.1 s it is.
    Step(0.9f);
    EXPECT_FALSE(master->InLobby());
    Step(0.2f);
    EXPECT_TRUE(master->InLobby());
    EXPECT_FALSE(Cam().m_enemyCam->Enabled());
    EXPECT_FALSE(Cam().m_objEnemyCamBorder->ActiveSelf());
}

// Assets without levels (a wrong --assets-dir, an empty folder) build a tower of no sections:
// a start would clear it at once and advance the stored stage for nothing played.
class MasterWithoutLevelsTest : public MasterFixture {
  protected:
    void BeforeMasterLoads() override {
        const std::filesystem::path empty = dataDir / "empty-assets";
        std::filesystem::create_directories(empty);
        DataPaths::SetAssetsDir(empty);
    }
    void TearDown() override {
        MasterFixture::TearDown();
        DataPaths::SetAssetsDir({});
    }
};

TEST_F(MasterWithoutLevelsTest, AStageOfNoSectionsIsNotStarted) {
    ASSERT_EQ(LevelMgr::InLevelScene()->EnemyCount(), 0);
    const int stage = Prefs::Secure().GetInt(GameMgr::kStageKey, 1);
    master->GameStart();
    Step(5.0f);
    EXPECT_TRUE(master->InLobby());
    EXPECT_FALSE(Shown(MASTER_UI_PANEL::CLEAR));
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey, 1), stage);
}

}  // namespace

}  // namespace sc::test

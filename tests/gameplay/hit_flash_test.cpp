/*
 * Plays the real game up to its first kill and checks what the player sees and hears of it: the
 * struck enemy's meshes take the flash material, one more hit sound is counted, and the flash ends
 * on time. A scripted input source drives the climb, and the run stops on the tick that counts the
 * kill, so the material checks see the flash at its start. The enemy's own materials and the sound
 * count are taken before the climb, as the values to compare with.
 */
#include "gameplay/hit_flash.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/input/input_system.h"
#include "engine/input/program_input_source.h"
#include "gameplay/enemy.h"
#include "gameplay/stage_stats.h"
#include "headless/guard_bot.h"
#include "tests/flow/master_fixture.h"

namespace sc::test {
namespace {

// The real master and level scenes; the guarding bot climbs to the first kill.
class KillFeedbackTest : public MasterFixture {
  protected:
    void BeforeMasterLoads() override { Prefs::Secure().SetInt("Stage", 3); }

    void ClimbToFirstKill() {
        engine.GetSystem<InputSystem>().AddSource(
            std::make_unique<ProgramInputSource>([](ProgramInputSource& input, double) {
                // Space is down only while there is no kill and no shot close by. Once a kill is
                // counted the key stays up, so the later steps watch the flash without a new
                // climb.
                input.SetKeyHeld(Key::Space,
                                 StageStats::Current().kills == 0 && !GuardBot::ShotIsClose());
            }));
        master->GameStart();
        for (int i = 0; i < 60 * 40 && StageStats::Current().kills == 0; ++i) engine.Tick(kFrame);
        ASSERT_EQ(StageStats::Current().kills, 1) << "the bot did not reach the first foothold";
    }
    std::vector<std::string> Materials(GameObject& enemy) {
        std::vector<std::string> names;
        for (MeshRenderer* mesh : enemy.GetComponentsInChildren<MeshRenderer>())
            names.push_back(mesh->material);
        return names;
    }
};

TEST_F(KillFeedbackTest, TheKilledEnemyFlashesForAMomentAndTheHitIsHeard) {
    GameObject* enemy = Level().EnemyObject(0);
    ASSERT_NE(enemy, nullptr);
    const std::vector<std::string> own = Materials(*enemy);
    ASSERT_FALSE(own.empty());
    SilentAudioBackend& audio = *AudioEngine::Current().Silent();
    const int hitsBefore = audio.CountPlayed("enemy_hit");

    ClimbToFirstKill();
    EXPECT_TRUE(enemy->GetComponent<Enemy>()->IsDead());
    EXPECT_EQ(audio.CountPlayed("enemy_hit"), hitsBefore + 1);
    for (const std::string& material : Materials(*enemy))
        EXPECT_EQ(material, HitFlash::kDefaultMaterial);

    // The kill's slow motion runs at a quarter speed; the flash keeps to real time.
    Step(0.1f);
    // Still on after 0.1 s and off after 0.15 s of real time. At the kill's quarter speed, 0.15 s
    // would count as just 0.0375 s and the flash would still be on.
    EXPECT_TRUE(enemy->GetComponent<HitFlash>()->IsFlashing());
    Step(0.05f);
    EXPECT_FALSE(enemy->GetComponent<HitFlash>()->IsFlashing());
    // The head went flying as a loose head, so its meshes no longer count among the model's.
    for (const std::string& material : Materials(*enemy))
        EXPECT_NE(std::find(own.begin(), own.end(), material), own.end())
            << material << " is not one of the model's own materials";
    EXPECT_EQ(Level().EnemyObject(1)->GetComponent<HitFlash>()->IsFlashing(), false)
        << "only the struck enemy flashes";
}

}  // namespace
}  // namespace sc::test

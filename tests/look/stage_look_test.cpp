#include <algorithm>
#include <filesystem>
#include <string>

#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "gameplay/player.h"
#include "headless/stage_preview.h"
#include "tests/support/look_fixture.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Real frames of a stage in play: the master scene, its level and a short scripted climb.
class StageLookTest : public LookFixture {
  protected:
    StageLookTest() : LookFixture("sc_look") {}
};

struct SkyCase {
    const char* name;
    int stage;  // the stage rule makes stage 1 a day, stage 3 a sunset, stage 12 a night
    bool (*looksRight)(const glm::ivec4& pixel);
};

bool DaySky(const glm::ivec4& p) {
    return p.z > 170 && p.z > p.x + 60;
}
bool SunsetSky(const glm::ivec4& p) {
    return p.x > 100 && p.x + 10 >= p.z && p.y < p.x;
}
bool NightSky(const glm::ivec4& p) {
    return std::max({p.x, p.y, p.z}) < 70;
}

class StageSkyTest : public StageLookTest, public ::testing::WithParamInterface<SkyCase> {};

// The corner pixel at the very top is sky in every stage (no tower, text or inset reaches
// it); each kind's colour fails the other kinds' tests, so the three tell apart.
TEST_P(StageSkyTest, TheTopOfTheSkyHasTheColourOfTheStageKind) {
    const SkyCase& c = GetParam();
    StagePreview::Script script;
    script.stage = c.stage;
    ASSERT_TRUE(StagePreview::Play(engine, script));
    const RgbaImage image = Draw();
    const glm::ivec4 top = image.At(2, 1);
    EXPECT_TRUE(c.looksRight(top))
        << c.name << " sky top is " << top.x << "," << top.y << "," << top.z;
    for (bool (*other)(const glm::ivec4&) : {DaySky, SunsetSky, NightSky})
        if (other != c.looksRight) {
            EXPECT_FALSE(other(top)) << c.name << " looks like another kind";
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StageSkyTest,
                         ::testing::Values(SkyCase{"day", 1, DaySky},
                                           SkyCase{"sunset", 3, SunsetSky},
                                           SkyCase{"night", 12, NightSky}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShieldCase {
    const char* name;
    bool letGo;
    bool shieldOverHead;
};

class KnightShieldTest : public StageLookTest, public ::testing::WithParamInterface<ShieldCase> {};

// The shield's pixels are found by drawing the frame with and without it; where they lie
// against the helmet on screen is what a player reads as "up" or "down".
TEST_P(KnightShieldTest, TheShieldIsDrawnOverTheHelmetOnlyWhileBlocking) {
    const ShieldCase& c = GetParam();
    StagePreview::Script script;
    script.stage = 1;
    script.climbSeconds = 0.8f;
    script.letGo = c.letGo;
    ASSERT_TRUE(StagePreview::Play(engine, script));
    Player* knight = StagePreview::Knight();
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(knight->ShieldTransform(), nullptr);
    auto* shield = knight->ShieldTransform()->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(shield, nullptr);
    const RgbaImage with = Draw();
    shield->visible = false;
    const RgbaImage without = Draw();
    shield->visible = true;

    int lowest = -1;
    int count = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const glm::ivec4 d = with.At(x, y) - without.At(x, y);
            if (std::abs(d.x) + std::abs(d.y) + std::abs(d.z) < 30) continue;
            lowest = std::max(lowest, y);
            ++count;
        }
    ASSERT_GT(count, 20) << "the shield covers too few pixels to be seen";
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 head = camera->WorldToScreenPoint(knight->HeadTransform()->Position() +
                                                      glm::vec3(0.0f, 0.15f, 0.0f));
    const int headRow = kHeight - static_cast<int>(head.y);
    if (c.shieldOverHead)
        EXPECT_LT(lowest, headRow) << "the raised shield reaches below the helmet";
    else
        EXPECT_GT(lowest, headRow) << "the lowered shield stays up by the helmet";
}

INSTANTIATE_TEST_SUITE_P(Poses, KnightShieldTest,
                         ::testing::Values(ShieldCase{"blocking", true, true},
                                           ShieldCase{"climbing", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc

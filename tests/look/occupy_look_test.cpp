/*
 * Draws the occupy map and reads single pixels to check the newest castle's colours and the tax
 * bubble over a castle. Each test writes a state with OccupyPreview, shows the map, draws a frame
 * and then turns a world or screen position into a place in the picture. The colour tests are
 * ranges and not exact values, so lighting may shift a shade without failing them.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/child_slots.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/ui/rect_transform.h"
#include "headless/occupy_preview.h"
#include "tests/support/look_fixture.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Real frames of the occupy map, set up as the screenshot command does.
class OccupyLookTest : public LookFixture {
  protected:
    OccupyLookTest() : LookFixture("sc_occupy_look") {}
    // The picture's pixel at a world point.
    glm::ivec4 PixelAt(const RgbaImage& image, const glm::vec3& world) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world);
        // Screen points count y from the bottom and image rows from the top, so the row is
        // flipped: y = 0 becomes row kHeight - 1.
        return image.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    }
    // The path is relative to OccupyCastles. A missing object fails the test and gives the origin,
    // so the caller goes on without a null pointer.
    glm::vec3 WorldOf(const std::string& path) {
        GameObject* castles = GameObject::Find("OccupyCastles");
        Transform* found = castles ? castles->GetTransform().Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found ? found->Position() : glm::vec3(0.0f);
    }
};

// Blue and Red cannot both hold for one pixel: Blue needs the blue channel more than 40 above red,
// Red needs red more than 60 above blue.
bool Blue(const glm::ivec4& p) {
    return p.z > p.x + 40 && p.z > p.y;
}
bool Red(const glm::ivec4& p) {
    return p.x > p.y + 60 && p.x > p.z + 60;
}
bool GreyStone(const glm::ivec4& p) {
    return std::abs(p.x - p.y) < 30 && std::abs(p.y - p.z) < 30 && p.x > 90;
}
bool Sandstone(const glm::ivec4& p) {
    return p.x > p.z + 40 && p.y > p.z + 20 && p.x > 120;
}

struct SlotLookCase {
    const char* name;
    // One entry for each castle held, so {1, 1} makes Castle1 the newest and puts it in view.
    std::vector<int> castles;
    std::string roof;  // the roof in view
    bool (*roofLooks)(const glm::ivec4&);
    bool (*keepLooks)(const glm::ivec4&);
};

class OccupySlotLook : public OccupyLookTest, public ::testing::WithParamInterface<SlotLookCase> {};

// The map opens at the newest castle; its keep is stone and its roof has the slot's colour, so
// two slots never look alike.
TEST_P(OccupySlotLook, TheNewestCastleShowsItsSlotsColours) {
    const SlotLookCase& c = GetParam();
    OccupyPreview::State state;
    state.castleLevels = c.castles;
    // The state has to be written before Show, which builds the map from it.
    ASSERT_TRUE(OccupyPreview::WriteState(engine, state));
    ASSERT_TRUE(OccupyPreview::Show(engine, {}));
    const RgbaImage image = Draw();
    const glm::ivec4 roof = PixelAt(image, WorldOf(c.roof));
    EXPECT_TRUE(c.roofLooks(roof))
        << c.name << " roof is " << roof.x << "," << roof.y << "," << roof.z;
    // The first seven characters are the slot's own name: "Castle1/Castle/Top/Roof" gives
    // "Castle1" and so "Castle1/Castle/Keep/Body". This fits slot numbers of one digit only.
    const glm::ivec4 keep = PixelAt(image, WorldOf(c.roof.substr(0, 7) + "/Castle/Keep/Body"));
    EXPECT_TRUE(c.keepLooks(keep))
        << c.name << " keep is " << keep.x << "," << keep.y << "," << keep.z;
}

INSTANTIATE_TEST_SUITE_P(
    Slots, OccupySlotLook,
    ::testing::Values(
        SlotLookCase{"grey_keep_blue_roof", {1}, "Castle0/Castle/Top/Roof", Blue, GreyStone},
        SlotLookCase{"sandstone_red_roof", {1, 1}, "Castle1/Castle/Top/Roof", Red, Sandstone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OccupyLookTest, AFullBubbleFloatsOverItsCastle) {
    OccupyPreview::State state;
    state.castleLevels = {1};
    state.taxAgeSeconds = 3600;
    ASSERT_TRUE(OccupyPreview::WriteState(engine, state));
    ASSERT_TRUE(OccupyPreview::Show(engine, {}));
    const RgbaImage image = Draw();
    // The state holds a single castle, so the first child of UICastles belongs to it.
    Transform* bubble = GameObject::Find("UICastles")
                            ->GetTransform()
                            .GetChild(0)
                            ->GetChild(CastleTaxChildren::kBubble);
    ASSERT_TRUE(bubble->GetGameObject().ActiveSelf()) << "an hour of tax is waiting";
    const UiRect rect = RectTransform::Of(bubble->GetGameObject()).ScreenRect();
    // Above the amount's digits: the bubble's paper.
    const glm::vec2 at = rect.Center() + glm::vec2(0.0f, rect.Size().y * 0.4f);
    // The point lies 0.4 of the height above the centre, which is a tenth of the height below the
    // top edge. Its row is flipped as in PixelAt.
    const glm::ivec4 paper = image.At(static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y));
    EXPECT_GT(paper.x, 220) << "the bubble's paper";
    EXPECT_GT(paper.z, 200);
}

}  // namespace
}  // namespace sc

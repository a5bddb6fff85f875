#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "occupy_scene_fixture.h"
#include "tests/support/screen_fit.h"

namespace sc::test {
namespace {

// The map's screen, and the panels a castle's seat opens (population 150: seats 0 and 1 are
// open, seat 2 asks for a higher level).
struct MapSight {
    const char* name;
    int openSlot;  // -1: the map alone
};

void PrintTo(const MapSight& s, std::ostream* os) {
    *os << s.name;
}

constexpr float kSheetTopOn9x16 = 700.0f;

// The occupy map's counters, buttons and panels lie on a phone's screen from 9:16 to 9:21, the
// window resized to it on the map as a desktop player would.
class OccupyScreenFit : public OccupySceneFixture,
                        public ::testing::WithParamInterface<std::tuple<ScreenCase, MapSight>> {
  protected:
    void TearDown() override {
        OccupySceneFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
};

TEST_P(OccupyScreenFit, EverythingShownLiesOnTheScreen) {
    const auto& [screen, sight] = GetParam();
    Prepare({1}, {}, 150, 0);
    Screen::SetSize(screen.width, screen.height);
    Step(0.5f);
    if (sight.openSlot >= 0) OpenSlot(sight.openSlot);
    const glm::vec2 size = screen.Size();
    // The upgrade sheet rises from under the bottom edge, its rounded lower corners hidden.
    ExpectOnScreen(Named("UI"), screen, {"Sheet"});
    if (Panels().CurrentPanel() == OCCUPY_UI_PANEL::UPGRADE) {
        // It rests on the bottom edge as high as on a 9:16 screen (in canvas units), leaving
        // a taller screen's extra height to the map.
        const UiRect sheet = RectTransform::Of(Named("Sheet")).ScreenRect();
        EXPECT_NEAR(sheet.max.y * 1080.0f / size.x, kSheetTopOn9x16, 1.0f) << screen.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OccupyScreenFit,
                         ::testing::Combine(::testing::ValuesIn(kPortraitScreens),
                                            ::testing::Values(MapSight{"Map", -1},
                                                              MapSight{"Upgrade", 0},
                                                              MapSight{"ReachLevel", 2})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace sc::test

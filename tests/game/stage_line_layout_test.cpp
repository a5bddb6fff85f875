/*
 * Checks on four screen sizes that the stage line sits centred in the top quarter of the screen
 * and overlaps none of its neighbours. The screen size is set first, then the master scene loads
 * and play starts. The line's rectangle is measured once and compared with the coin counter, with
 * each piece of the inset's frame and, after Escape, with the pause card. Rectangles are in screen
 * units with y growing upwards, so a larger y is nearer the top.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"

namespace sc::test {
namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

// The play screen's stage line on a phone's screen: centred, and clear of the coin counter, of
// the inset view's frame (drawn over the UI) and of the pause card.
class StageLineLayoutTest : public GameFixture, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    // The size has to be set before the base hook runs, so that the master scene comes up on this
    // case's screen.
    void BeforeMasterLoads() override {
        Screen::SetSize(GetParam().width, GetParam().height);
        GameFixture::BeforeMasterLoads();
    }
    // The screen size is static and outlives the fixture, so it goes back to 1080x1920 for
    // whichever test runs next.
    void TearDown() override {
        GameFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
    static UiRect RectOf(GameObject& object) { return RectTransform::Of(object).ScreenRect(); }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: x spans
    // of 0 to 10 and 10 to 20 ask for 10 < 10, which is false.
    static bool Overlap(const UiRect& a, const UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    GameObject& Line() { return Named(PanelObject(MASTER_UI_PANEL::IN_GAME), "Stage"); }
    // The timber, corners, rivets and banner around the inset view.
    std::vector<std::pair<std::string, UiRect>> FrameParts() {
        std::vector<std::pair<std::string, UiRect>> parts;
        for (Transform* part : Cam().m_objEnemyCamBorder->GetTransform().Children())
            parts.emplace_back(part->GetGameObject().Name(), RectOf(part->GetGameObject()));
        return parts;
    }
};

TEST_P(StageLineLayoutTest, TheStageLineIsCentredAndClearOfTheCoinsTheInsetAndThePauseCard) {
    StartPlay();
    ASSERT_TRUE(Cam().m_objEnemyCamBorder->ActiveInHierarchy()) << "stage 3 starts with the inset";
    ASSERT_TRUE(Line().ActiveInHierarchy());
    const UiRect line = RectOf(Line());
    const float width = static_cast<float>(GetParam().width);
    const float height = static_cast<float>(GetParam().height);
    EXPECT_NEAR(line.Center().x, width * 0.5f, 1.0f) << "centred";
    EXPECT_GE(line.min.x, 0.0f);
    EXPECT_LE(line.max.x, width);
    EXPECT_LE(line.max.y, height) << "on the screen";
    // The line's lower edge counts here: on a screen 1920 high it must lie above 1440.
    EXPECT_GT(line.min.y, height * 0.75f) << "in the top band";
    EXPECT_FALSE(Overlap(line, RectOf(*GameObject::Find("CoinCounter")))) << "the coins";
    for (const auto& [name, part] : FrameParts())
        EXPECT_FALSE(Overlap(line, part)) << "the inset's " << name;

    TapKey(Key::Escape);
    GameObject& pause = Named(*GameObject::Find("Pause"), "PausePanel");
    ASSERT_TRUE(pause.ActiveInHierarchy());
    EXPECT_FALSE(Overlap(line, RectOf(Named(pause, "PauseCard")))) << "the pause card";
    // The line is measured afresh, since the card was compared with the rectangle taken before the
    // pause.
    EXPECT_EQ(RectOf(Line()).Center(), line.Center()) << "the line stays where it was";
    TapKey(Key::Escape);
}

INSTANTIATE_TEST_SUITE_P(Screens, StageLineLayoutTest,
                         ::testing::Values(ScreenCase{"Phone9x16", 1080, 1920},
                                           ScreenCase{"Phone9x19_5", 1080, 2340},
                                           ScreenCase{"Phone9x21", 1080, 2520},
                                           ScreenCase{"HalfSize9x16", 540, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc::test

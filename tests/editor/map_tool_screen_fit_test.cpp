#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "map_tool_fixture.h"
#include "tests/support/screen_fit.h"

namespace sc::test {
namespace {

class MapToolScreenFit;

// A row or panel of the editor as a designer opens it.
struct EditorSight {
    const char* name;
    std::function<void(MapToolScreenFit&)> open;
};

void PrintTo(const EditorSight& s, std::ostream* os) {
    *os << s.name;
}

// The editor's rows and its panels lie on the screen from 9:16 to 9:21, the window resized to
// it in the editor.
class MapToolScreenFit : public MapToolFixture,
                         public ::testing::WithParamInterface<std::tuple<ScreenCase, EditorSight>> {
  public:
    void OpenPattern() {
        AddEnemy();
        Click("SetPattern");
        Step(0.1f);
        EXPECT_TRUE(Shown("PatternPanel"));
    }
    void OpenSave() {
        BuildTower(4);
        AddEnemy();
        Click("Save");
        Step(0.1f);
        EXPECT_TRUE(Shown("SavePanel"));
    }

  protected:
    void TearDown() override {
        MapToolFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
};

TEST_P(MapToolScreenFit, EverythingShownLiesOnTheScreen) {
    const auto& [screen, sight] = GetParam();
    Screen::SetSize(screen.width, screen.height);
    Step(0.1f);
    sight.open(*this);
    ExpectOnScreen(*GameObject::Find("MapToolCanvas"), screen);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MapToolScreenFit,
    ::testing::Combine(
        ::testing::ValuesIn(kPortraitScreens),
        ::testing::Values(EditorSight{"Tools", [](MapToolScreenFit&) {}},
                          EditorSight{"Pattern", [](MapToolScreenFit& t) { t.OpenPattern(); }},
                          EditorSight{"Save", [](MapToolScreenFit& t) { t.OpenSave(); }})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace sc::test

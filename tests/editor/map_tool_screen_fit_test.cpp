#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "map_tool_fixture.h"
#include "tests/support/screen_fit.h"

namespace sc::test {
namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class MapToolScreenFit;

// A row or panel of the editor as a designer opens it.
struct EditorSight {
    const char* name;
    std::function<void(MapToolScreenFit&)> open;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}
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
    const glm::vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    for (const std::string& off : OffScreenGraphics(*GameObject::Find("MapToolCanvas"), size))
        ADD_FAILURE() << off << " runs off the " << screen.name << " screen";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MapToolScreenFit,
    ::testing::Combine(
        ::testing::Values(ScreenCase{"Phone9x16", 1080, 1920},
                          ScreenCase{"Phone9x19_5", 1080, 2340},
                          ScreenCase{"Phone9x21", 1080, 2520},
                          ScreenCase{"HalfSize9x16", 540, 960}),
        ::testing::Values(EditorSight{"Tools", [](MapToolScreenFit&) {}},
                          EditorSight{"Pattern", [](MapToolScreenFit& t) { t.OpenPattern(); }},
                          EditorSight{"Save", [](MapToolScreenFit& t) { t.OpenSave(); }})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace sc::test

/*
 * Checks that the UI fits portrait screens by pairing five screen sizes with eleven sights, 55
 * cases in all. The size is set before the master scene loads, the sight's function then brings
 * the fixture to its screen, and ExpectOnScreen examines everything under the "UI" object.
 */
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "game_fixture.h"
#include "headless/panel_preview.h"
#include "tests/support/screen_fit.h"

namespace sc::test {
namespace {

// Declared early because Sight's function takes the fixture, while the fixture's parameter type
// contains Sight.
class ScreenFitTest;

// One screen of the master scene as a player reaches it.
struct Sight {
    const char* name;
    std::function<void(ScreenFitTest&)> reach;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Sight's namespace;
// otherwise failures print the parameter as raw bytes.
void PrintTo(const Sight& s, std::ostream* os) {
    *os << s.name;
}

// The four phones and a desktop window resized to 9:21.
const ScreenCase kScreens[] = {kPortraitScreens[0],
                               kPortraitScreens[1],
                               kPortraitScreens[2],
                               kPortraitScreens[3],
                               {"Window9x21", 540, 1260}};
// Every button, label and gauge of the lobby, of play, of pause and of each panel lies on a
// phone's screen, from 9:16 to 9:21.
class ScreenFitTest : public GameFixture,
                      public ::testing::WithParamInterface<std::tuple<ScreenCase, Sight>> {
  public:
    // Returns void because ASSERT_TRUE leaves the function without a value. These helpers are
    // public since the sights' lambdas call them from outside the class.
    void ShowPanel(MASTER_UI_PANEL panel) {
        ASSERT_TRUE(PanelPreview::Show(engine, {panel, 0, ""})) << ToString(panel);
    }
    void Play() {
        StartPlay();
        Step(1.0f);
    }
    // The settle time lets the pause panel come to rest before it is measured.
    void Pause() {
        Play();
        TapKey(Key::Escape);
        Step(kSettleSeconds);
    }

  protected:
    const ScreenCase& Case() const { return std::get<0>(GetParam()); }
    void BeforeMasterLoads() override {
        Screen::SetSize(Case().width, Case().height);
        GameFixture::BeforeMasterLoads();
    }
    // The screen size outlives the fixture, so it is put back for the tests that follow, after the
    // scene has been torn down.
    void TearDown() override {
        GameFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
};

TEST_P(ScreenFitTest, EverythingShownLiesOnTheScreen) {
    std::get<1>(GetParam()).reach(*this);
    ExpectOnScreen(*GameObject::Find("UI"), Case());
}

// Captures the panel by value, as the lambda runs long after this call has returned.
Sight PanelSight(const char* name, MASTER_UI_PANEL panel) {
    return {name, [panel](ScreenFitTest& t) { t.ShowPanel(panel); }};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitTest,
    ::testing::Combine(::testing::ValuesIn(kScreens),
                       ::testing::Values(Sight{"Lobby",
                                               [](ScreenFitTest& t) {
                                                   t.ShowPanel(MASTER_UI_PANEL::MAIN_LOBBY);
                                               }},
                                         Sight{"Play", [](ScreenFitTest& t) { t.Play(); }},
                                         Sight{"Pause", [](ScreenFitTest& t) { t.Pause(); }},
                                         PanelSight("Revive", MASTER_UI_PANEL::REVIVE),
                                         PanelSight("Clear", MASTER_UI_PANEL::CLEAR),
                                         PanelSight("GameOver", MASTER_UI_PANEL::GAMEOVER),
                                         PanelSight("Options", MASTER_UI_PANEL::OPTION),
                                         PanelSight("Skins", MASTER_UI_PANEL::SKIN),
                                         PanelSight("Roulette", MASTER_UI_PANEL::ROULETTE),
                                         PanelSight("Languages", MASTER_UI_PANEL::LOCAL),
                                         PanelSight("Credits", MASTER_UI_PANEL::CREDIT))),
    [](const auto& info) {
        // Gives names such as Window9x21_Lobby; they must be unique and hold only letters, digits
        // and underscores.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace sc::test

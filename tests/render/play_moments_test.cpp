/*
 * Plays the real game without a window loop and looks for colours in the drawn picture. Load
 * prepares the stored stage and the services, opens the Master scene and finds its managers; the
 * tests then advance time in fixed frames, hold keys and draw at chosen moments. Load must come
 * first, because Start and Hud use the pointers it sets. Places are given in canvas units and
 * scaled to the picture's size before the pixels are read.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/headless_frame.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/main_cam.h"
#include "scenes/scene_registry.h"
#include "services/kit/services_kit.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_data_dir.h"
#include "ui/ui_ingame_panel.h"

namespace sc {
namespace {

// Pixels within a little of a colour.
bool Near(glm::ivec4 p, glm::ivec3 c, int tolerance = 24) {
    // Each channel is compared on its own and alpha is ignored.
    return std::abs(p.x - c.x) <= tolerance && std::abs(p.y - c.y) <= tolerance &&
           std::abs(p.z - c.z) <= tolerance;
}

// The longest run of pixels of a colour on any row of a band of rows.
int WidestRun(const RgbaImage& image, glm::ivec3 colour, int top, int bottom) {
    // The row at bottom is not included, and the band is clipped to the picture; a band wholly
    // outside it gives 0. A single pixel of another colour ends a run, so this measures an
    // unbroken width and not a number of pixels.
    int widest = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
        int run = 0;
        for (int x = 0; x < image.width; ++x) {
            run = Near(image.At(x, y), colour) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

// Moments of play drawn from the game as `./run` builds it, checked by what the pixels show:
// no golden pictures, only what a player must be able to see at that moment.
class PlayMomentsTest : public RenderFixture {
  protected:
    static constexpr float kFrame = HeadlessFrame::kSeconds;
    static constexpr float kCanvasToPixels = static_cast<float>(kWidth) / 1080.0f;

    void Load(int stage) {
        data = std::make_unique<test::TestDataDir>("sc_moments");
        // The stage is stored before the scene is loaded, so that the game finds it when it starts
        // up.
        Prefs::Secure().SetInt("Stage", stage);
        ServicesKit::Get().Configure(AdsMode::Complete, data->String());
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene("Master");
        Step(0.1f);
        ui = GameObject::Find("UI")->GetComponent<MasterUIManager>();
        master = GameObject::Find("MasterManager")->GetComponent<MasterManager>();
    }
    void TearDown() override {
        // The services were given the data folder, so the analytics worker is waited for before
        // anything is torn down, and the folder is released last.
        ServicesKit::Get().analytics.WaitForWorker();
        RenderFixture::TearDown();
        data.reset();
    }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest number of frames, so a quotient that lands just under a
        // whole number does not lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Tick(kFrame);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is asked before each tick, so nothing runs when it already holds, and once
        // more at the end, so success on the last tick counts.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) engine.Tick(kFrame);
        return done();
    }
    void Space(bool down) {
        // The event is only queued, so a tick has to follow before the game can react to it.
        engine.GetSystem<InputSystem>().QueueEvent(down ? InputEvent::KeyDown(Key::Space)
                                                        : InputEvent::KeyUp(Key::Space));
    }
    void Start() {
        master->GameStart();
        Step(1.6f);
    }
    UIIngamePanel& Hud() { return *ui->m_UI_InGame->GetGameObject().GetComponent<UIIngamePanel>(); }
    MainCam& Cam() { return *Camera::Main()->GetGameObject().GetComponent<MainCam>(); }

    std::unique_ptr<test::TestDataDir> data;
    MasterUIManager* ui = nullptr;
    MasterManager* master = nullptr;
};

TEST_F(PlayMomentsTest, TheFeverBarsFillGrowsOnScreenWhileTheKnightClimbs) {
    Load(4);
    Start();
    const glm::ivec3 fill{255, 73, 65};
    // The bar lies 860 canvas units below the middle, which is 960 - 860 = 100 above the foot of a
    // canvas 1920 high. In a picture 540 pixels wide that would be 50 rows from the bottom.
    const int barRow = kHeight - static_cast<int>((960.0f - 860.0f) * kCanvasToPixels);
    Space(true);
    Step(0.3f);
    // Space stays down between the two pictures, so the knight goes on climbing for the 0.8
    // seconds that separate them.
    const int early = WidestRun(Draw(), fill, barRow - 4, barRow + 4);
    Step(0.8f);
    const int later = WidestRun(Draw(), fill, barRow - 4, barRow + 4);
    EXPECT_GT(early, 0) << "the fill shows after the first steps";
    EXPECT_GT(later, early + 4) << "and grows as the knight climbs";
}

TEST_F(PlayMomentsTest, TheAlertShowsOnTheLeftEdgeDuringAWindUp) {
    Load(4);
    Start();
    // The picture is drawn right after the tick on which the alert passes 0.7, with no further
    // steps in which it could fade.
    ASSERT_TRUE(StepUntil([&] { return Cam().AlertStrength() > 0.7f; }, 6.0f));
    const RgbaImage image = Draw();
    int red = 0;
    for (int y = kHeight / 4; y < 3 * kHeight / 4; ++y)
        for (int x = 0; x < kWidth / 5; ++x) {
            const glm::ivec4 p = image.At(x, y);
            if (p.x > 180 && p.y < 110 && p.z < 110) ++red;
        }
    EXPECT_GT(red, 150) << "a red warning on the left edge, middle of the screen";
}

TEST_F(PlayMomentsTest, TheTutorialCardAndItsButtonAreDrawnAtFullSize) {
    Load(1);
    master->GameStart();
    Transform* button = Hud().m_tutoConfirmBtn;
    ASSERT_TRUE(StepUntil([&] { return button->GetGameObject().ActiveInHierarchy(); }, 5.0f));
    Step(0.6f);
    const RgbaImage image = Draw();
    // Rows through the card above its picture, and through the button beside its label.
    const auto row = [](float canvasY) {
        // Canvas y is measured upwards from the middle, image rows downwards from the top: 470
        // lies above the middle row and -215 below it.
        return kHeight / 2 - static_cast<int>(canvasY * kCanvasToPixels);
    };
    // The band's end is exclusive, so two rows are read.
    const int card = WidestRun(image, {247, 240, 219}, row(470.0f) - 1, row(470.0f) + 1);
    EXPECT_NEAR(card, 780.0f * kCanvasToPixels, 4.0f) << "the card's width";
    const int ok = WidestRun(image, {245, 184, 51}, row(-215.0f) - 1, row(-215.0f) + 1);
    EXPECT_NEAR(ok, 360.0f * kCanvasToPixels, 4.0f) << "the button's width";
}

}  // namespace
}  // namespace sc

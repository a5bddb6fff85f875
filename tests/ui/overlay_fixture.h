#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/headless_frame.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "scenes/overlay_builders.h"
#include "scenes/ui_templates.h"
#include "services/external_functions.h"
#include "services/kit/services_kit.h"
#include "services/kit/system_browser.h"
#include "tests/support/test_data_dir.h"
#include "ui/ad_overlay.h"
#include "ui/native_dialog_panel.h"

namespace sc::test {

// The services bridge, the kit answering videos as asked, and (when built) the overlays,
// over a plain game canvas with one button, in a portrait screen at the reference size so
// that canvas units are pixels. Preferences live in a folder of the test's own.
class OverlayFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = HeadlessFrame::kSeconds;

    void SetUp() override {
        data = std::make_unique<TestDataDir>("sc_overlay");
        dataDir = data->Path();
        Clock::SetFixed(Clock::Parse("2026/03/01 12:00:00").value());
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        ServicesKit::Get().analytics.WaitForWorker();
        Time::SetScale(1.0f);
        Clock::UseSystem();
    }

    Ostrel::ExternalFunctions& MakeBridge(AdsMode mode) {
        ServicesKit::Get().Configure(mode, dataDir.string());
        bridge =
            &GameObject::Create("ExternalFunctions")->AddComponent<Ostrel::ExternalFunctions>();
        return *bridge;
    }
    void BuildOverlays() {
        OverlayBuilders::BuildServicesOverlays();
        engine.Tick(kFrame);
        overlay = engine.FindObjectOfType<AdOverlay>();
        dialogs = engine.FindObjectOfType<NativeDialogPanel>();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(dialogs, nullptr);
    }
    // A game panel's button in the middle of the screen, under the overlays.
    Button& MakeGameButton() {
        BuildScope scope;
        GameObject* root = GameObject::Create("GameCanvas");
        root->AddComponent<Canvas>();
        return UiTemplates::MakeButton(root->GetTransform(), "GameButton", {0.0f, 0.0f},
                                       {400.0f, 200.0f}, "UIClaim", UiTemplates::kButtonColor,
                                       [this] { ++gameClicks; });
    }

    void Step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Steps until `done` holds, at most `seconds`; says whether it did.
    template <typename Predicate>
    bool StepUntil(Predicate done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done()) return true;
            engine.Tick(kFrame);
        }
        return done();
    }
    static glm::vec2 CentreOf(const Component& c) {
        return RectTransform::Of(c.GetGameObject()).ScreenRect().Center();
    }
    // A finger tap at a point: down in one frame, up in the next, as the window feeds it.
    void Tap(glm::vec2 point) {
        EventSystem::Current().ProcessPointer(point, true, false);
        engine.Tick(kFrame);
        EventSystem::Current().ProcessPointer(point, false, true);
        engine.Tick(kFrame);
    }
    void Tap(const Component& c) { Tap(CentreOf(c)); }

    std::unique_ptr<TestDataDir> data;
    std::filesystem::path dataDir;
    Engine engine;
    Ostrel::ExternalFunctions* bridge = nullptr;
    AdOverlay* overlay = nullptr;
    NativeDialogPanel* dialogs = nullptr;
    int gameClicks = 0;
};

}  // namespace sc::test

#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "scenes/panel_builders.h"
#include "tests/support/master_fixture.h"
#include "ui/skin_manager.h"

namespace sc::test {

// The real master scene with one of its panels filled by the panel builders.
template <AdsMode M = AdsMode::Complete>
class PanelsFixture : public MasterFixture {
  protected:
    AdsMode Mode() const override { return M; }
    void BeforeMasterLoads() override {
        Prefs::Secure().SetInt("Stage", stage);
        if (unlocked >= 0) Prefs::Secure().SetInt("UnlockedSkin", unlocked);
    }
    Transform* PanelTransform(MASTER_UI_PANEL panel) { return &PanelObject(panel).GetTransform(); }
    // Activates the panel object directly, as the transition does, without its fade.
    void Show(MASTER_UI_PANEL panel) {
        PanelObject(panel).SetActive(true);
        engine.Tick(kFrame);
    }
    void Press() { Pointer(InputEvent::Type::PointerDown); }
    void Release() { Pointer(InputEvent::Type::PointerUp); }
    void Pointer(InputEvent::Type type) {
        InputEvent event;
        event.type = type;
        event.id = 0;
        event.position = {540.0f, 300.0f};
        engine.GetSystem<InputSystem>().QueueEvent(event);
    }
    // Steps frames of real time, whatever the time scale.
    void StepReal(float seconds) { Step(seconds); }

    int stage = 3;
    int unlocked = -1;
};

// The same for a player on stage `Stage` with `Unlocked` items (-1: the store's default).
template <int Stage, int Unlocked = -1>
class PanelsOnStage : public PanelsFixture<> {
  protected:
    void BeforeMasterLoads() override {
        stage = Stage;
        unlocked = Unlocked;
        PanelsFixture<>::BeforeMasterLoads();
    }
};

}  // namespace sc::test

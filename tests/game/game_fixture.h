#pragma once

#include <functional>
#include <string>

#include "common/child_slots.h"
#include "engine/camera/camera.h"
#include "engine/core/time.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "gameplay/main_cam.h"
#include "gameplay/stage_stats.h"
#include "tests/support/master_scene_fixture.h"
#include "ui/ui_ingame_panel.h"

namespace sc::test {

// The game as `./run` builds it: the master scene and its level from the real builders, with
// nothing added, played through the keyboard and the lobby's buttons as a player would.
class GameFixture : public MasterSceneFixture {
  protected:
    InputSystem& Input() { return engine.GetSystem<InputSystem>(); }
    void KeyDown(Key key) { Input().QueueEvent(InputEvent::KeyDown(key)); }
    void KeyUp(Key key) { Input().QueueEvent(InputEvent::KeyUp(key)); }
    void HoldSpace(bool bHold) { bHold ? KeyDown(Key::Space) : KeyUp(Key::Space); }
    void TapKey(Key key) {
        KeyDown(key);
        engine.Tick(kFrame);
        KeyUp(key);
        engine.Tick(kFrame);
    }

    // The lobby's start button, then the knight's start pose and the input loop's first wait.
    void StartPlay() {
        Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
        Step(1.6f);
    }
    // Frames until `done` holds, at most `seconds` of real time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.Tick(kFrame);
        }
        return done();
    }

    MainCam& Cam() { return *Camera::Main()->GetGameObject().GetComponent<MainCam>(); }
    UIIngamePanel& Ingame() {
        return *PanelObject(MASTER_UI_PANEL::IN_GAME).GetComponent<UIIngamePanel>();
    }
    GameObject& Tutorial() { return Ingame().m_objTutorial->GetGameObject(); }
    GameObject& Card() {
        return Ingame().m_objTutorial->GetChild(TutorialChildren::kCard)->GetGameObject();
    }
    StageStats& Stats() { return StageStats::Current(); }
};

}  // namespace sc::test

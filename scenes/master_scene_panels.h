#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"

namespace sc {

class GameObject;
class Transform;
class UIFX;

// What the buttons call; filled once the objects exist, read when a button is pressed.
struct Wiring {
    Handle<MasterManager> master;
    Handle<MasterUIManager> ui;

    std::function<void()> Click(std::function<void(MasterManager&)> act, bool bBack = false) {
        Handle<MasterManager> m = master;
        return [m, act, bBack] {
            if (MasterManager* mm = m.Get()) {
                mm->UIButtonSound(bBack);
                act(*mm);
            }
        };
    }
    std::function<void()> Panel(std::function<void(MasterUIManager&)> act, bool bBack = false) {
        Handle<MasterManager> m = master;
        Handle<MasterUIManager> u = ui;
        return [m, u, act, bBack] {
            if (MasterManager* mm = m.Get()) mm->UIButtonSound(bBack);
            if (MasterUIManager* ui = u.Get()) act(*ui);
        };
    }
    std::function<void()> Open(MASTER_UI_PANEL panel, bool bBack = false) {
        return Panel([panel](MasterUIManager& ui) { ui.ChangePanel(panel); }, bBack);
    }
};

// The master scene's panels, one per MASTER_UI_PANEL in its order, under `canvas`.
UIFX& BuildMasterPanels(Transform& canvas, Wiring& wiring, MasterUIManager& ui, GameObject* knight);
// Over everything of play: Escape or a lost focus pauses, and this panel says how to go on.
void BuildPausePanel(Transform& ui, Wiring& wiring);

}  // namespace sc

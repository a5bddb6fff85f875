/*
 * Drives the revive offer: activation starts the shield animation and the countdown as two
 * independent routines. The countdown spends a grace period with a full gauge, then drains the
 * gauge and switches to the game-over panel. CountdownHolds is asked on every frame of both
 * phases, and the controller and dialog found on the way are cached in handles.
 */
#include "ui/ui_revive_panel.h"

#include "common/panel_switcher.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "services/external_functions.h"
#include "ui/native_dialog_panel.h"

namespace sc {

void UIRevivePanel::OnEnable() {
    StartRoutine("AngelShieldAnimation", AngelShieldAnimation());
    StartRoutine("ReviveTimer", ReviveTimer());
}

Routine UIRevivePanel::AngelShieldAnimation() {
    SkeletonAnimation* shield = m_skeletonAngelShield.Get();
    if (!shield) co_return;
    shield->Initialize(true);
    shield->SetAnimation(0, "on", false);
    co_await WaitForAnimationComplete(*shield);
    if (SkeletonAnimation* again = m_skeletonAngelShield.Get())
        again->SetAnimation(0, "idle", true);
}

void UIRevivePanel::SetGauge(float fill) {
    if (m_reviveTimerGauge) m_reviveTimerGauge->fillAmount = fill;
}

// A failed search is not remembered, so a later call looks again.
PanelSwitcher* UIRevivePanel::PanelController() {
    if (!m_UIManager) {
        GameObject* ui = GameObject::Find("UI");
        m_UIManager = ui ? dynamic_cast<Component*>(ui->GetComponent<PanelSwitcher>()) : nullptr;
        if (!m_UIManager) Log::Error("UIRevivePanel: no \"UI\" panel controller");
    }
    return dynamic_cast<PanelSwitcher*>(m_UIManager.Get());
}

// The player who asked for the video is not timed out while it loads and plays, nor while a
// modal alert ("No video is available") waits for him to read it.
bool UIRevivePanel::CountdownHolds() {
    if (Ostrel::ExternalFunctions::VideoPending()) return true;
    NativeDialogPanel* dialog = m_dialogs.Get();
    if (!dialog) m_dialogs = dialog = Engine::Current().FindObjectOfType<NativeDialogPanel>();
    return dialog && dialog->IsShowing();
}

Routine UIRevivePanel::ReviveTimer() {
    SetGauge(1.0f);
    // The frame wait sits in the loop's step, so a held countdown still yields each frame without
    // using up grace time.
    for (float fGrace = kGraceSeconds; fGrace > 0.0f; co_await NextFrame())
        if (!CountdownHolds()) fGrace -= Time::Delta();
    float fLeft = kCountdownSeconds;
    while (fLeft > 0.0f) {
        // With 3 of the 5 seconds left the gauge shows 0.6; while held, it stays there.
        SetGauge(fLeft / kCountdownSeconds);
        if (!CountdownHolds()) fLeft -= Time::Delta();
        co_await NextFrame();
    }
    // The loop writes the gauge only while time is left, so the empty state is set here.
    SetGauge(0.0f);
    if (PanelSwitcher* ui = PanelController()) ui->ChangePanel(MASTER_UI_PANEL::GAMEOVER);
}

}  // namespace sc

#include "ui/ui_pause_panel.h"

#include "common/panel_switcher.h"
#include "common/run_controller.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "gameplay/main_cam.h"
#include "gameplay/player.h"

namespace sc {

bool UIPausePanel::CanPause() const {
    const auto* ui = dynamic_cast<const PanelSwitcher*>(m_uiManager.Get());
    const auto* master = dynamic_cast<const RunController*>(m_masterManager.Get());
    return ui && master && !master->InLobby() && ui->CurrentPanel() == MASTER_UI_PANEL::IN_GAME;
}

void UIPausePanel::Update() {
    const bool bFocused = Application::IsFocused();
    const bool bFocusLost = m_bWasFocused && !bFocused;
    m_bWasFocused = bFocused;
    if (m_bPaused) {
        if (Input::GetKeyDown(Key::Escape)) Resume();
        return;
    }
    if ((Input::GetKeyDown(Key::Escape) || bFocusLost) && CanPause()) Pause();
}

void UIPausePanel::OnDisable() {
    // A pause must never outlive its panel (a scene reload, the occupy map).
    if (m_bPaused) Resume();
}

void UIPausePanel::Pause() {
    if (m_bPaused) return;
    m_bPaused = true;
    Time::SetPaused(true);
    CoverInset(true);
    ShowPanel(true);
    Log::Info("Paused");
}

void UIPausePanel::Resume() {
    if (!m_bPaused) return;
    m_bPaused = false;
    Time::SetPaused(false);
    ShowPanel(false);
    CoverInset(false);
}

void UIPausePanel::ToLobby() {
    Resume();
    auto* master = dynamic_cast<RunController*>(m_masterManager.Get());
    if (!master) return;
    // The stage-two lesson may hold time still; the way back runs on game time.
    if (Player* player = master->GetPlayer()) player->EndArrowTutorial();
    Time::SetScale(1.0f);
    master->AbandonRun();
}

// The inset view of the enemy is drawn over the UI: while paused it would cover the card.
void UIPausePanel::CoverInset(bool bPausing) {
    Camera* camera = Camera::Main();
    MainCam* mainCam = camera ? camera->GetGameObject().GetComponent<MainCam>() : nullptr;
    if (!mainCam) return;
    if (bPausing) m_bInsetWasCovered = mainCam->IsCoveredByPanel();
    mainCam->SetCoveredByPanel(bPausing || m_bInsetWasCovered);
}

void UIPausePanel::ShowPanel(bool bShow) {
    CanvasGroup* panel = m_panel.Get();
    if (!panel) return;
    panel->alpha = bShow ? 1.0f : 0.0f;
    panel->GetGameObject().SetActive(bShow);
}

}  // namespace sc

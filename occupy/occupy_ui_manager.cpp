/*
 * Runs the occupy map's panels as a small state machine around m_currentPanel: the map (MAIN), a
 * slot's upgrade sheet, or a notice for a closed slot. Opening and closing a panel each start a
 * zoom and a camera move, with the pan controller off and the main canvas blocked until they end.
 * The blocked canvas also stops the keyboard in Update. A newly available seat is presented by a
 * routine of its own, started either when Update sees another slot open or when the upgrade panel
 * closes after a castle was built.
 */
#include "occupy/occupy_ui_manager.h"

#include <algorithm>
#include <cmath>

#include "common/analytics_seam.h"
#include "common/child_slots.h"
#include "common/scene_names.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/localization.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_group_fade.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_scene.h"
#include "occupy/ui_upgrade_panel.h"
#include "services/external_functions.h"
#include "services/sound_manager.h"

namespace sc {

namespace {

GameObject* FindLogged(const char* name) {
    GameObject* object = GameObject::Find(name);
    if (!object) Log::Error("OccupyUIManager: no \"{}\" in the scene", name);
    return object;
}

void SetActive(Transform* t, bool bActive) {
    if (t) t->GetGameObject().SetActive(bActive);
}

}  // namespace

void OccupyUIManager::Start() {
    m_camera = Camera::Main();
    m_controller =
        m_camera ? m_camera->GetGameObject().GetComponent<CameraController2D>() : nullptr;
    if (!m_camera) Log::Error("OccupyUIManager: no main camera");
    if (GameObject* canvas = FindLogged("MainCanvas"))
        m_mainCanvas = canvas->GetComponent<CanvasGroup>();
    m_uiCastles = FindLogged("UICastles");
    if (GameObject* back = FindLogged("Back")) m_back = &back->GetTransform();
    if (GameObject* castles = FindLogged("OccupyCastles"))
        m_occupyCastles = &castles->GetTransform();
}

// Rounds the pan position to the nearest slot: x = -20 gives (-20 + 110) / 50 = 1.8, so slot 2.
// The clamp keeps positions beyond either end on slots 0 to 4.
int OccupyUIManager::SlotInView() {
    const float x = PanTargetX();
    const int nearest =
        static_cast<int>(std::lround((x - OccupyScene::SlotViewX(0)) / OccupyScene::kSlotSpacing));
    return std::clamp(nearest, 0, OccupyManager::kCastleSlots - 1);
}

// The keyboard plays the map as taps and drags do: Escape is the back button, the arrows move
// a slot along, Return or Space opens the slot in view.
void OccupyUIManager::Update() {
    // The canvas is blocked during camera moves, so a key press cannot start a second transition
    // on top of a running one.
    if (m_mainCanvas && !m_mainCanvas->interactable) return;
    // A rewarded video over the game takes the keys: Escape must not leave the map under it
    // and lose what the video pays for.
    if (Ostrel::ExternalFunctions::VideoPending()) return;
    SoundManager* sound = SoundManager::getInstance();
    if (Input::GetKeyDown(Key::Escape)) {
        if (sound) sound->PlaySound("button_back", 1.0f);
        Back();
        return;
    }
    if (m_currentPanel != OCCUPY_UI_PANEL::MAIN) return;
    // Checked on the map only. A slot that opens while a panel is up is not counted until the
    // return to MAIN, so its seat is still presented then.
    if (const int opened = NewlyOpenedSeat(); opened >= 0) {
        StartRoutine("CreateCastleSeat", CreateCastleSeat(opened));
        return;
    }
    const int step = Input::GetKeyDown(Key::Right) ? 1 : (Input::GetKeyDown(Key::Left) ? -1 : 0);
    Transform* pan = m_controller ? m_controller->PanTarget() : nullptr;
    if (step != 0 && pan) {
        glm::vec3 p = pan->Position();
        // From slot 1, Right gives 50 * 2 - 110 = -10. The pan target is moved rather than the
        // camera, since SlotInView reads its position back.
        p.x = OccupyScene::SlotViewX(SlotInView() + step);
        pan->SetPosition(p);
    }
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) {
        if (sound) sound->PlaySound("button_click", 1.0f);
        ToUpgradePanel(SlotInView());
    }
}

// Tweens the orthographic size from its current value. The callbacks hold handles and test them,
// because the camera or this component may be gone before the tween ends.
void OccupyUIManager::ZoomTo(float size, bool bUnblockWhenDone) {
    if (!m_camera) return;
    Handle<Camera> cam(m_camera);
    Handle<OccupyUIManager> self(this);
    Tweens::ToFloat([cam, size] { return cam ? cam->orthographicSize : size; },
                    [cam](const float& s) {
                        if (cam) cam->orthographicSize = s;
                    },
                    size, kMoveSeconds)
        .SetEase(Ease::InOutSine)
        .SetLink(m_camera->GetGameObject())
        .OnComplete([self, bUnblockWhenDone] {
            OccupyUIManager* ui = self.Get();
            // While a seat is waiting to be presented the canvas stays blocked; CreateCastleSeat
            // releases it after its own camera moves.
            if (ui && bUnblockWhenDone && !ui->m_bIsCreateNextCastleSeat)
                ui->SetMainCanvasInteractable(true);
        });
}

void OccupyUIManager::MoveCameraTo(const glm::vec3& position) {
    if (!m_camera) return;
    Tweens::Move(m_camera->GetTransform(), position, kMoveSeconds).SetEase(Ease::InOutSine);
}

void OccupyUIManager::SetControllerOn(bool bOn) {
    if (m_controller) m_controller->SetEnabled(bOn);
}

void OccupyUIManager::SetMainCanvasInteractable(bool bOn) {
    if (m_mainCanvas) m_mainCanvas->interactable = bOn;
}

// The pan target marks where the player left the map, so it is preferred to the camera, which
// MoveCameraTo takes elsewhere for a panel or a seat.
float OccupyUIManager::PanTargetX() {
    Transform* pan = m_controller ? m_controller->PanTarget() : nullptr;
    if (pan) return pan->Position().x;
    return m_camera ? m_camera->GetTransform().Position().x : 0.0f;
}

void OccupyUIManager::ShowBackClose(bool bShow) {
    SetActive(ChildAt(m_back, OccupyBackChildren::kClose), bShow);
}

void OccupyUIManager::FadeCanvas(CanvasGroup& group, float to, float seconds, float delay) {
    // This also drops delayed calls that have the group as their target, so an older hide or hold
    // cannot act on the new fade. Callers must therefore schedule such calls after FadeCanvas, not
    // before.
    Tweens::Kill(&group);
    FadeCanvasGroup(group, to, seconds).SetEase(Ease::InOutSine).SetDelay(delay);
}

// Entry for a tap or key on a slot. The camera moves to the slot whether it is open or not; only
// then is it decided between the upgrade sheet and the notice. A slot number outside 0 to 4 is
// refused before anything moves.
void OccupyUIManager::ToUpgradePanel(int iCastleIdx) {
    if (m_currentPanel == OCCUPY_UI_PANEL::UPGRADE) return;
    if (iCastleIdx < 0 || iCastleIdx >= OccupyManager::kCastleSlots) {
        Log::Warn("OccupyUIManager: there is no castle slot {}", iCastleIdx);
        return;
    }
    ZoomTo(kUpgradeOrthoSize, true);
    SetControllerOn(false);
    MoveCameraTo({OccupyScene::SlotViewX(iCastleIdx), kUpgradeViewY, kViewZ});
    SetMainCanvasInteractable(false);
    OccupyManager* occupy = OccupyManager::getInstance();
    const int level = occupy ? occupy->GetPopLevel() : 1;
    // Levels count from 1 and slots from 0, so level 3 opens slots 0 to 2. The coming-soon slot
    // stays closed at any level.
    const bool open = iCastleIdx != OccupyManager::kComingSoonSlot && level - 1 >= iCastleIdx;
    if (!open || !m_UI_UpgradePanel) {
        ToReachLevelPanel(iCastleIdx == OccupyManager::kComingSoonSlot);
        m_currentPanel = OCCUPY_UI_PANEL::REACH_LEVEL;
        return;
    }
    m_UI_UpgradePanel->GetGameObject().SetActive(true);
    if (auto* panel = m_UI_UpgradePanel->GetGameObject().GetComponent<UIUpgradePanel>())
        panel->RefreshPanel(iCastleIdx);
    if (Transform* sheet = ChildAt(m_UI_UpgradePanel, UpgradePanelChildren::kSheet)) {
        // The sheet rests above the banner: its target height is the banner's height plus a fixed
        // offset, so a taller banner lifts it by the same amount.
        const float banner = m_UI_BannerPanel ? m_UI_BannerPanel->SizeDelta().y : 0.0f;
        // A slide-out still running would switch the panel off when it ends, so it is killed
        // before the sheet slides in.
        Tweens::Kill(sheet);
        Tweens::MoveLocalY(*sheet, banner + kSheetRestOffset, kMoveSeconds);
    }
    m_currentPanel = OCCUPY_UI_PANEL::UPGRADE;
    if (m_uiCastles)
        m_uiCastles->BroadcastMessage("HideCastleTax", MessageArg(true),
                                      SendOptions::DontRequireReceiver);
    ShowBackClose(true);
}

void OccupyUIManager::ToReachLevelPanel(bool bComingSoon) {
    Transform* panel = m_UI_ReachLevelPanel;
    if (!panel) return;
    Transform* levelNotice = ChildAt(panel, ReachLevelPanelChildren::kLevelNotice);
    Transform* comingSoon = ChildAt(panel, ReachLevelPanelChildren::kComingSoon);
    // Both messages share this panel, so both are hidden first and one is shown; otherwise the
    // message of the previous visit could remain beside the new one.
    SetActive(levelNotice, false);
    SetActive(comingSoon, false);
    if (bComingSoon) {
        SetActive(comingSoon, true);
    } else {
        SetActive(levelNotice, true);
        OccupyManager* occupy = OccupyManager::getInstance();
        const int next = (occupy ? occupy->GetPopLevel() : 1) + 1;
        if (Transform* text = ChildAt(ChildAt(levelNotice, LevelNoticeChildren::kRow),
                                      LevelNoticeRowChildren::kLevel))
            if (Text* label = text->GetGameObject().GetComponent<Text>())
                label->text = "LV." + std::to_string(next);
    }
    CanvasGroup* group = panel->GetGameObject().GetComponent<CanvasGroup>();
    // Alpha is cleared before the panel becomes active, so it does not flash at its old opacity
    // before the fade-in.
    if (group) group->alpha = 0.0f;
    panel->GetGameObject().SetActive(true);
    if (group) FadeCanvas(*group, 1.0f, kNoticeFadeSeconds);
}

// Returns to the map from the panel named by beforePanel, which decides what gets hidden. On the
// map already, it does nothing. The camera goes back to the pan target's x, so the player returns
// to the place the map was left at.
void OccupyUIManager::ToDefaultPanel(OCCUPY_UI_PANEL beforePanel) {
    if (m_currentPanel == OCCUPY_UI_PANEL::MAIN) return;
    ZoomTo(kMapOrthoSize, true);
    MoveCameraTo({PanTargetX(), kMapViewY, kViewZ});
    // Stopping first restarts the wait, so an earlier return cannot switch the controller on
    // before this move has ended.
    StopRoutine("ToDefaultPanel_Routine");
    StartRoutine("ToDefaultPanel_Routine", ToDefaultPanel_Routine());
    SetMainCanvasInteractable(false);
    if (beforePanel == OCCUPY_UI_PANEL::REACH_LEVEL && m_UI_ReachLevelPanel) {
        if (CanvasGroup* group =
                m_UI_ReachLevelPanel->GetGameObject().GetComponent<CanvasGroup>()) {
            FadeCanvas(*group, 0.0f, kNoticeFadeSeconds);
            Handle<GameObject> panel(&m_UI_ReachLevelPanel->GetGameObject());
            // Scheduled after FadeCanvas, which kills what already targets the group. Sharing that
            // target means a notice reopened during the fade cancels this hide.
            Tweens::DelayedCall(kNoticeFadeSeconds, [panel] {
                if (panel) panel->SetActive(false);
            }).SetTarget(group);
        } else {
            m_UI_ReachLevelPanel->GetGameObject().SetActive(false);
        }
    } else if (beforePanel == OCCUPY_UI_PANEL::UPGRADE && m_UI_UpgradePanel) {
        if (Transform* sheet = ChildAt(m_UI_UpgradePanel, UpgradePanelChildren::kSheet)) {
            Handle<GameObject> panel(&m_UI_UpgradePanel->GetGameObject());
            Tweens::Kill(sheet);
            // The panel is switched off only when the sheet has reached its hidden height; doing
            // it at once would cut off the slide.
            Tweens::MoveLocalY(*sheet, kSheetHiddenY, kMoveSeconds).OnComplete([panel] {
                if (panel) panel->SetActive(false);
            });
        }
        if (m_uiCastles)
            m_uiCastles->BroadcastMessage("HideCastleTax", MessageArg(false),
                                          SendOptions::DontRequireReceiver);
        ShowBackClose(false);
        // Castles fill the slots from the left, so the built count is also the index of the next
        // seat: with slots 0 and 1 built it is 2.
        if (m_bIsCreateNextCastleSeat)
            StartRoutine("CreateCastleSeat", CreateCastleSeat(BuiltCount()));
    }
    m_currentPanel = OCCUPY_UI_PANEL::MAIN;
}

// Waits as long as the camera tween lasts, so that the controller and the tween do not both steer
// the camera.
Routine OccupyUIManager::ToDefaultPanel_Routine() {
    co_await WaitForSeconds(kMoveSeconds);
    SetControllerOn(true);
}

int OccupyUIManager::BuiltCount() const {
    OccupyManager* occupy = OccupyManager::getInstance();
    int built = 0;
    if (occupy)
        for (int level : occupy->CastleLevels())
            if (level > 0) ++built;
    return built;
}

// Returns a slot whose seat should be presented now, or -1. It has a side effect: the open count
// is remembered on each call that gets past the first check, so an opening is reported once. Going
// from 2 open slots to 3 gives slot 2, provided it is unbuilt and at least 2 castles stand; with
// only 1 built the result is -1.
int OccupyUIManager::NewlyOpenedSeat() {
    OccupyManager* occupy = OccupyManager::getInstance();
    if (!occupy || !occupy->IsValueSet() || IsRoutineRunning("CreateCastleSeat")) return -1;
    int open = 0;
    while (open < OccupyManager::kCastleSlots && occupy->IsCastleOpen(open)) ++open;
    const int seen = m_iOpenSlotsSeen;
    m_iOpenSlotsSeen = open;
    // A negative seen means no baseline yet, so slots already open on arrival are not announced.
    // Past this line open is at least 1, which keeps the slot index from going negative.
    if (seen < 0 || open <= seen) return -1;
    // The newest open slot is shown when it is an empty seat the map reaches (the next one).
    const int slot = open - 1;
    return occupy->CastleLevel(slot) == 0 && slot <= BuiltCount() ? slot : -1;
}

// Chooses the text by the slot's state. For a closed slot it names the occupation level that opens
// it, one above the index: slot 3 opens at level 4.
void OccupyUIManager::ShowSeatNotice(int iSlot) {
    Text* notice = m_seatNoticeText;
    if (!notice || !m_seatNotice) return;
    OccupyManager* occupy = OccupyManager::getInstance();
    std::string text;
    if (iSlot == OccupyManager::kComingSoonSlot)
        text = Localization::Translate("UIComingSoon");
    else if (occupy && occupy->IsCastleOpen(iSlot))
        text = Localization::Translate("UISeatOpen");
    else
        text = Localization::Fill("UISeatOpensAt", {std::to_string(iSlot + 1)});
    notice->localizationKey.clear();
    notice->text = text;
    m_seatNotice->SetActive(true);
}

// Presents a seat in steps of kSeatStepSeconds: hide it, send the camera there with the notice,
// let it grow, then bring the camera back. Input stays blocked throughout and is released when the
// camera has returned.
Routine OccupyUIManager::CreateCastleSeat(int iSlot) {
    Transform* seat = ChildAt(ChildAt(m_occupyCastles, iSlot), OccupyCastleChildren::kSeat);
    // Scaled to zero before the first wait, so the seat is not seen in full before it grows in
    // front of the camera.
    if (seat) seat->SetLocalScale(glm::vec3(0.0f));
    SetMainCanvasInteractable(false);
    co_await WaitForSeconds(kSeatStepSeconds);
    // Every move of this routine keeps the controller off, including the one that closed the
    // panel and would switch it on half-way.
    StopRoutine("ToDefaultPanel_Routine");
    SetControllerOn(false);
    MoveCameraTo({OccupyScene::SlotViewX(iSlot), kMapViewY, kViewZ});
    // Named while the camera is away: the castle left behind has not gone, this is another seat.
    ShowSeatNotice(iSlot);
    co_await WaitForSeconds(kSeatStepSeconds);
    if (seat) Tweens::Scale(*seat, kSeatScale, kMoveSeconds).SetEase(Ease::InOutSine);
    co_await WaitForSeconds(kSeatStepSeconds);
    if (m_camera) {
        Handle<OccupyUIManager> self(this);
        // The pan target's x is the way back, since the trip to the seat was made by the camera's
        // transform.
        Tweens::Move(m_camera->GetTransform(), {PanTargetX(), kMapViewY, kViewZ}, kMoveSeconds)
            .SetEase(Ease::InOutSine)
            .OnComplete([self] {
                if (OccupyUIManager* ui = self.Get()) {
                    ui->SetMainCanvasInteractable(true);
                    ui->SetControllerOn(true);
                    // Back at the castle the notice is done.
                    if (ui->m_seatNotice) ui->m_seatNotice->SetActive(false);
                }
            });
    } else if (m_seatNotice) {
        m_seatNotice->SetActive(false);
    }
    m_bIsCreateNextCastleSeat = false;
    // What the appearance showed is known now; only a later opening is announced again.
    m_iOpenSlotsSeen = -1;
    NewlyOpenedSeat();
}

void OccupyUIManager::Back() {
    switch (m_currentPanel) {
        case OCCUPY_UI_PANEL::MAIN:
            Scenes().LoadScene(SceneNames::kMaster, LoadSceneMode::Single);
            break;
        case OCCUPY_UI_PANEL::UPGRADE:
        case OCCUPY_UI_PANEL::REACH_LEVEL:
            // The current panel is passed by value, so it still names the panel to hide after
            // ToDefaultPanel has set the state to MAIN.
            ToDefaultPanel(m_currentPanel);
            break;
        default:
            break;
    }
}

// Shows the popup from the start each time it is called. A hold from an earlier call is stopped
// and its tweens are killed in FadeCanvas, so repeated taps cannot make an old fade-out hide the
// new popup. The delayed call comes after FadeCanvas for the same reason as in ToDefaultPanel.
void OccupyUIManager::NeedMoreGoldPopUp() {
    CanvasGroup* group = m_cg_needMoreGold;
    if (!group) return;
    StopRoutine("NeedMoreGoldPopUpRoutine");
    group->alpha = 0.0f;
    FadeCanvas(*group, 1.0f, kGoldFadeSeconds);
    Handle<OccupyUIManager> self(this);
    // The fade-in is the only tween on the group now; its end starts the hold and fade-out.
    Tweens::DelayedCall(kGoldFadeSeconds, [self] {
        if (OccupyUIManager* ui = self.Get())
            ui->StartRoutine("NeedMoreGoldPopUpRoutine", ui->NeedMoreGoldPopUpRoutine());
    }).SetTarget(group);
}

// The wait and the fade's own delay add up, so the popup stays fully visible for twice
// kGoldHoldSeconds before it fades.
Routine OccupyUIManager::NeedMoreGoldPopUpRoutine() {
    co_await WaitForSeconds(kGoldHoldSeconds);
    if (CanvasGroup* group = m_cg_needMoreGold)
        FadeCanvas(*group, 0.0f, kGoldFadeSeconds, kGoldHoldSeconds);
}

void OccupyUIManager::LogAnalyticsEvent(const std::string& strEvent) {
    // The sc:: qualifier is required: the plain name would find this method first and call itself
    // without end.
    sc::LogAnalyticsEvent(strEvent);
}

}  // namespace sc

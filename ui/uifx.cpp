/*
 * Runs the fades that show and hide the panels, each a child of this object found by its enum
 * value. GetInFx and GetOutFX start a routine that switches the child on before the effect or off
 * after it, then runs the callback. PanelFx picks the effect: most panels use StandardFx, while
 * those that end a stage hide through DimHide, which moves the dim to a shared fade image and puts
 * the camera back at its lobby view. The tweens run on their own, so each routine waits out the
 * same number of seconds beside them.
 */
#include "ui/uifx.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "gameplay/main_cam.h"

namespace sc {

// The value becomes a child index, so it must lie from 0 up to, but not including, END.
bool UIFX::IsPanel(MASTER_UI_PANEL uiPanel) {
    const int index = static_cast<int>(uiPanel);
    return index >= 0 && index < static_cast<int>(MASTER_UI_PANEL::END);
}

// ResetLobbyCamera returns to this position, so the camera must still stand at its lobby place
// when this runs.
void UIFX::Start() {
    if (Camera* camera = Camera::Main()) m_lobbyCamPos = camera->GetTransform().Position();
}

// The callback runs once the effect is over and the panel takes input; for a value that is no
// panel it is dropped and only an error is logged.
void UIFX::GetInFx(MASTER_UI_PANEL uiPanel, Callback callback) {
    if (!IsPanel(uiPanel)) {
        Log::Error("UIFX: {} is not a panel", static_cast<int>(uiPanel));
        return;
    }
    StartRoutine("GetInFx_Routine", GetInFx_Routine(uiPanel, std::move(callback)));
}

void UIFX::GetOutFX(MASTER_UI_PANEL uiPanel, Callback callback, bool bThroughBlack) {
    if (!IsPanel(uiPanel)) {
        Log::Error("UIFX: {} is not a panel", static_cast<int>(uiPanel));
        return;
    }
    StartRoutine("GetOutFx_Routine", GetOutFx_Routine(uiPanel, std::move(callback), bThroughBlack));
}

Routine UIFX::GetInFx_Routine(MASTER_UI_PANEL uiPanel, Callback callback) {
    if (Transform* child = GetTransform().GetChild(static_cast<int>(uiPanel)))
        child->GetGameObject().SetActive(true);
    co_await RunRoutine(PanelFx(uiPanel, true));
    if (callback) callback();
}

Routine UIFX::GetOutFx_Routine(MASTER_UI_PANEL uiPanel, Callback callback, bool bThroughBlack) {
    if (bThroughBlack)
        co_await RunRoutine(DimHide(uiPanel));
    else
        co_await RunRoutine(PanelFx(uiPanel, false));
    // Only after the effect, or the fade-out would not be seen. After DimHide this comes about 1.5
    // seconds in (0.5 fade, 1.0 hold), while the fade image is still lifting, so the callback's
    // work shows through the thinning dim.
    if (Transform* child = GetTransform().GetChild(static_cast<int>(uiPanel)))
        child->GetGameObject().SetActive(false);
    if (callback) callback();
}

Routine UIFX::PanelFx(MASTER_UI_PANEL uiPanel, bool bIn) {
    switch (uiPanel) {
        case MASTER_UI_PANEL::MAIN_LOBBY:
            return MainLobbyPannel_FX(bIn);
        case MASTER_UI_PANEL::IN_GAME:
            return InGamePannel_FX(bIn);
        case MASTER_UI_PANEL::REVIVE:
            return RevivePannel_FX(bIn);
        case MASTER_UI_PANEL::CLEAR:
            return ClearPannel_FX(bIn);
        case MASTER_UI_PANEL::GAMEOVER:
            return GameOverPannel_FX(bIn);
        case MASTER_UI_PANEL::OPTION:
            return OptionPannel_FX(bIn);
        case MASTER_UI_PANEL::SKIN:
            return SkinPannel_FX(bIn);
        case MASTER_UI_PANEL::ROULETTE:
            return RoulettePannel_FX(bIn);
        case MASTER_UI_PANEL::LOCAL:
            return LocalPannel_FX(bIn);
        case MASTER_UI_PANEL::CREDIT:
            return CreditPannel_FX(bIn);
        default:
            // REVIVE_AWAIT lands here. A panel added to the enum needs its own case, or it would
            // play its effect on REVIVE_AWAIT's group.
            return ReviveAwaitPannel_FX(bIn);
    }
}

CanvasGroup* UIFX::GroupOf(MASTER_UI_PANEL uiPanel) const {
    Transform* child = GetTransform().GetChild(static_cast<int>(uiPanel));
    return child ? child->GetGameObject().GetComponent<CanvasGroup>() : nullptr;
}

// Input is cut off before a fade in either direction. The show effects give it back at their end;
// the hide effects leave it off until the next show. Null when the panel has no group: callers
// then skip the alpha but keep their waits, so the callback still comes.
CanvasGroup* UIFX::LockedGroup(MASTER_UI_PANEL uiPanel) const {
    CanvasGroup* group = GroupOf(uiPanel);
    if (group)
        group->interactable = false;
    else
        Log::Error("UIFX: panel {} has no canvas group", ToString(uiPanel));
    return group;
}

bool UIFX::Dims(MASTER_UI_PANEL uiPanel) const {
    if (!IsPanel(uiPanel)) return false;
    const Transform* child = GetTransform().GetChild(static_cast<int>(uiPanel));
    return child && child->Find(kShadeName);
}

// Starts the fade from whatever alpha the group has now and returns at once. The handle keeps the
// tween from touching a group that is gone.
void UIFX::TweenAlpha(CanvasGroup* group, float to, float seconds) {
    if (!group) return;
    Handle<CanvasGroup> handle(group);
    Tweens::ToFloat([handle] { return handle ? handle->alpha : 0.0f; },
                    [handle](const float& a) {
                        if (handle) handle->alpha = a;
                    },
                    to, seconds)
        .SetEase(Ease::InOutSine)
        .SetLink(group->GetGameObject());
}

// Only the alpha moves; the colour is rewritten from m_dimColor on each step. m_fadeImage must not
// be null here, which DimHide checks first.
void UIFX::TweenFade(float toAlpha, Callback onComplete) {
    Handle<Image> image(m_fadeImage);
    const glm::vec3 dim(m_dimColor);
    Tweens::ToFloat([image] { return image ? image->color.w : 0.0f; },
                    [image, dim](const float& a) {
                        if (image) image->color = {dim, a};
                    },
                    toAlpha, kBlackFadeSeconds)
        .SetEase(Ease::InOutSine)
        .SetLink(m_fadeImage->GetGameObject())
        .OnComplete(std::move(onComplete));
}

// Sets the starting alpha outright, so a show begins at 0 and a hide at 1 even if an earlier fade
// stopped halfway.
Routine UIFX::StandardFx(MASTER_UI_PANEL uiPanel, bool bIn) {
    CanvasGroup* group = LockedGroup(uiPanel);
    if (group) group->alpha = bIn ? 0.0f : 1.0f;
    TweenAlpha(group, bIn ? 1.0f : 0.0f, kFadeSeconds);
    co_await WaitForSeconds(kFadeSeconds);
    if (bIn && group) group->interactable = true;
    co_await NextFrame();
}

Routine UIFX::ShowWithFrame(MASTER_UI_PANEL uiPanel) {
    CanvasGroup* group = LockedGroup(uiPanel);
    if (group) group->alpha = 0.0f;
    TweenAlpha(group, 1.0f, kFadeSeconds);
    co_await WaitForSeconds(kFadeSeconds);
    if (group) group->interactable = true;
    co_await NextFrame();
}

// The panel that ends a stage hands its dim over to the fade image as its contents fade, so
// the screen never goes to full black (nor back to the bare stage) while the tower is rebuilt
// and the camera goes back to the lobby view under it; the lobby then fades in as the dim lifts.
Routine UIFX::DimHide(MASTER_UI_PANEL uiPanel) {
    CanvasGroup* group = LockedGroup(uiPanel);
    if (!m_fadeImage) {
        Log::Error("UIFX: no fade image; {} hides without the fade", ToString(uiPanel));
        // The caller still switches the panel off and runs its callback, so the camera has to be
        // back in the lobby view here too.
        ResetLobbyCamera();
        co_return;
    }
    m_fadeImage->GetGameObject().SetActive(true);
    // Starts clear and rises to m_dimColor's alpha (0.72 by default) in the same half second in
    // which the panel and its own shade fade out.
    m_fadeImage->color = {glm::vec3(m_dimColor), 0.0f};
    TweenFade(m_dimColor.w);
    TweenAlpha(group, 0.0f, kBlackFadeSeconds);
    co_await WaitForSeconds(kBlackFadeSeconds);
    co_await WaitForSeconds(kBlackHoldSeconds);
    Handle<Image> image(m_fadeImage);
    // This tween outlives the routine, which ends one frame later, so the image switches itself
    // off when the tween completes. The handle covers an image destroyed before then.
    TweenFade(0.0f, [image] {
        if (image) image->GetGameObject().SetActive(false);
    });
    ResetLobbyCamera();  // under the dim
    co_await NextFrame();
}

// Unlike StandardFx, hiding does not set the alpha to 1 first: a lobby that is half shown fades
// out from where it is.
Routine UIFX::MainLobbyPannel_FX(bool bIn) {
    CanvasGroup* group = LockedGroup(MASTER_UI_PANEL::MAIN_LOBBY);
    if (bIn && group) group->alpha = 0.0f;
    TweenAlpha(group, bIn ? 1.0f : 0.0f, kFadeSeconds);
    co_await WaitForSeconds(kFadeSeconds);
    if (bIn && group) group->interactable = true;
}

Routine UIFX::InGamePannel_FX(bool bIn) {
    if (!bIn) {
        co_await RunRoutine(StandardFx(MASTER_UI_PANEL::IN_GAME, false));
        co_return;
    }
    CanvasGroup* group = LockedGroup(MASTER_UI_PANEL::IN_GAME);
    // Hidden before the delay, since the panel is already active. It starts to appear after 0.75
    // seconds and takes input after 1.0.
    if (group) group->alpha = 0.0f;
    co_await WaitForSeconds(kInGameDelaySeconds);
    TweenAlpha(group, 1.0f, kFadeSeconds);
    co_await WaitForSeconds(kFadeSeconds);
    if (group) group->interactable = true;
    co_await NextFrame();
}

Routine UIFX::RevivePannel_FX(bool bIn) {
    return StandardFx(MASTER_UI_PANEL::REVIVE, bIn);
}

Routine UIFX::ClearPannel_FX(bool bIn) {
    // Not a coroutine itself: it hands back the chosen routine for the caller to run. Hiding goes
    // through the dim even when GetOutFX was not asked for it.
    return bIn ? ShowWithFrame(MASTER_UI_PANEL::CLEAR) : DimHide(MASTER_UI_PANEL::CLEAR);
}

Routine UIFX::GameOverPannel_FX(bool bIn) {
    return bIn ? ShowWithFrame(MASTER_UI_PANEL::GAMEOVER) : DimHide(MASTER_UI_PANEL::GAMEOVER);
}

Routine UIFX::OptionPannel_FX(bool bIn) {
    return StandardFx(MASTER_UI_PANEL::OPTION, bIn);
}

Routine UIFX::SkinPannel_FX(bool bIn) {
    return StandardFx(MASTER_UI_PANEL::SKIN, bIn);
}

Routine UIFX::RoulettePannel_FX(bool bIn) {
    return bIn ? ShowWithFrame(MASTER_UI_PANEL::ROULETTE) : DimHide(MASTER_UI_PANEL::ROULETTE);
}

Routine UIFX::LocalPannel_FX(bool bIn) {
    return StandardFx(MASTER_UI_PANEL::LOCAL, bIn);
}

Routine UIFX::CreditPannel_FX(bool bIn) {
    return StandardFx(MASTER_UI_PANEL::CREDIT, bIn);
}

Routine UIFX::ReviveAwaitPannel_FX(bool bIn) {
    return StandardFx(MASTER_UI_PANEL::REVIVE_AWAIT, bIn);
}

void UIFX::ResetLobbyCamera() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    if (auto* controller = camera->GetGameObject().GetComponent<CameraController2D>()) {
        // Horizontal following is switched off along with the move, as the lobby view has a fixed
        // x.
        controller->followHorizontal = false;
        controller->offsetY = kLobbyOffsetY;
    }
    Transform& t = camera->GetTransform();
    const glm::vec3 p = t.Position();
    // Only x and y come from the lobby; the depth stays. With a lobby at (0, 1), a camera at (5,
    // 3, -10) goes to (0, 1, -10).
    t.SetPosition({m_lobbyCamPos.x, m_lobbyCamPos.y, p.z});
    camera->orthographicSize = MainCam::kLobbyOrthoSize;
}

}  // namespace sc

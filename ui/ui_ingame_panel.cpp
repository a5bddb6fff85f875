/*
 * Runs the control lesson on the play panel. Enabling it decides whether the attack is held, then
 * starts a routine that takes one of two ways: a card that slows time until ConfirmTutorial is
 * called, or a hand hint that fades in unless the player presses first. Both live under one
 * overlay and share one fade, so a new fade replaces the last. Slowed time and the held attack end
 * with the confirm or when the panel is disabled.
 */
#include "ui/ui_ingame_panel.h"

#include <string>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "gameplay/main_cam.h"
#include "gameplay/play_button.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {
std::string LessonPassedKey(int iStage) {
    return "LessonPassed_" + std::to_string(iStage);
}
bool IsCardStage(int iStage) {
    return iStage == 1 || iStage == 2;
}
}  // namespace

bool UIIngamePanel::LessonPassed(int iStage) {
    return Prefs::Plain().GetInt(LessonPassedKey(iStage), 0) == 1;
}

void UIIngamePanel::OnEnable() {
    // Set at once rather than with the card, which comes up 1.5 s later: the attack has to wait
    // through that gap too.
    m_bHoldsAttack = LessonStage() == kHoldLessonStage && !LessonPassed(kHoldLessonStage);
    StartRoutine("TutorialCheck", TutorialCheck());
    CheckNight();
}

void UIIngamePanel::OnDisable() {
    // Leaving the panel with the card still up must not leave the whole game nearly frozen.
    if (m_bCardSlowsTime) Time::SetScale(1.0f);
    m_bCardSlowsTime = false;
    m_bHoldsAttack = false;
}

// The card stands where the inset view of the enemy is drawn: the view waits behind it.
void UIIngamePanel::CoverInset(bool bCovered) {
    Camera* camera = Camera::Main();
    if (MainCam* mainCam = camera ? camera->GetGameObject().GetComponent<MainCam>() : nullptr)
        mainCam->SetCoveredByPanel(bCovered);
}

// The level editor previews its level as a stage past the lessons, whatever stage the player
// has reached: the hand hint, never the stored stage's card nor its held attack.
int UIIngamePanel::LessonStage() {
    if (TolvekUtils::IsSceneLoaded(SceneNames::kMapTool)) return kNoLessonStage;
    GameMgr* game = GameMgr::getInstance();
    return game ? game->CurrentStage() : 1;
}

void UIIngamePanel::CheckNight() {
    if (!m_starParticle) return;
    LevelMgr* level = LevelMgr::InLevelScene();
    const bool bNight = level && level->StageCategory() == STAGE_CATEGORY::EPIC;
    // Switched off as well as on, since the panel may be shown again for a stage of another
    // category.
    m_starParticle->GetGameObject().SetActive(bNight);
    if (!bNight) return;
    if (auto* stars = m_starParticle->GetGameObject().GetComponent<ParticleSystem>()) stars->Play();
}

CanvasGroup* UIIngamePanel::OverlayGroup() const {
    return m_objTutorial ? m_objTutorial->GetGameObject().GetComponent<CanvasGroup>() : nullptr;
}

void UIIngamePanel::SetOverlayActive(bool bActive) {
    if (m_objTutorial) m_objTutorial->GetGameObject().SetActive(bActive);
}

void UIIngamePanel::SetOverlayChildActive(int iChild, bool bActive) {
    if (!m_objTutorial) return;
    if (Transform* child = m_objTutorial->GetChild(iChild))
        child->GetGameObject().SetActive(bActive);
}

void UIIngamePanel::FadeOverlay(float to, float duration, bool bUnscaled, bool bHideAtEnd) {
    CanvasGroup* group = OverlayGroup();
    // Without a canvas group there is nothing to fade, but a hide must still take place, so it
    // happens at once.
    if (!group) {
        if (bHideAtEnd) SetOverlayActive(false);
        return;
    }
    // A fade still running from the last show or hide would fight this one.
    Tweens::Kill(group);
    // An overlay on its way out takes no more taps nor keys: its OK keeps no focus frame
    // while it fades.
    group->interactable = group->blocksRaycasts = to > 0.0f;
    // The callbacks hold a handle because the group may be destroyed during the fade; a lost group
    // reads as 0 and is not written.
    Handle<CanvasGroup> handle(group);
    Tween tween = Tweens::ToFloat([handle] { return handle ? handle->alpha : 0.0f; },
                                  [handle](const float& a) {
                                      if (handle) handle->alpha = a;
                                  },
                                  to, duration)
                      .SetEase(Ease::InOutSine)
                      .SetUpdate(bUnscaled)
                      .SetTarget(group)
                      .SetLink(group->GetGameObject());
    if (bHideAtEnd)
        tween.OnComplete([handle] {
            if (handle) handle->GetGameObject().SetActive(false);
        });
}

void UIIngamePanel::FirePopUp(Transform* holder) {
    if (!holder) return;
    if (auto* animator = holder->GetGameObject().GetComponent<Animator>())
        animator->SetTrigger("PopUp");
}

void UIIngamePanel::SetCaption(Text* text, const char* key) {
    if (!text) return;
    // Kept with the text so that a language change shows the caption in the new language.
    text->localizationKey = key;
    Localization::TranslateInto(key, text->text);
}

Routine UIIngamePanel::TutorialCheck() {
    // Hidden first, so that nothing left from the last show is seen during the waits below.
    SetOverlayActive(false);
    const int iStage = LessonStage();
    if (IsCardStage(iStage) && !LessonPassed(iStage)) {
        co_await WaitForSeconds(kPopupDelaySeconds);
        PopupTutorial();
        co_return;
    }
    SetOverlayChildActive(TutorialChildren::kHand, true);
    SetOverlayChildActive(TutorialChildren::kCard, false);
    // Started before the wait, so a press within the first 3 s cancels the hint before it is ever
    // seen.
    StartRoutine("TapCheck", TapCheck());
    co_await WaitForSeconds(kHandHintDelaySeconds);
    SetOverlayActive(true);
    if (CanvasGroup* group = OverlayGroup()) group->alpha = 0.0f;
    FadeOverlay(1.0f, kHandFadeSeconds, false, false);
    StartRoutine("HandTutorialRoutine", HandTutorialRoutine());
}

// Space climbs as the pointer does, so it dismisses the hint as a touch would.
Routine UIIngamePanel::TapCheck() {
    while (!PlayButton::Held()) co_await NextFrame();
    FadeOverlay(0.0f, kHandFadeSeconds, false, true);
    // If the hint is still waiting its turn, this keeps it from coming up after the press; if it
    // is already up, the fade above takes it away.
    StopRoutine("TutorialCheck");
}

Routine UIIngamePanel::HandTutorialRoutine() {
    bool bTouch = true;
    // The loop ends by itself once the fade has hidden the overlay. The test is made between
    // gestures, so that can be up to 1.5 s later.
    while (m_objTutorial && m_objTutorial->GetGameObject().ActiveInHierarchy()) {
        if (SkeletonAnimation* hand = m_skeletonHandTuto.Get()) {
            hand->SetAnimation(0, bTouch ? "touch" : "untouch", false);
            StartRoutine("handTutorialTrackRoutine", handTutorialTrackRoutine(0, bTouch));
        }
        SetCaption(m_text_handTuto, bTouch ? kHoldKey : kReleaseKey);
        bTouch = !bTouch;
        co_await WaitForSeconds(kHandSwapSeconds);
    }
}

Routine UIIngamePanel::handTutorialTrackRoutine(int track, bool bTouch) {
    SkeletonAnimation* hand = m_skeletonHandTuto.Get();
    if (!hand) co_return;
    const SkeletonAnimation::TrackEntry* entry = hand->GetTrack(track);
    // The entry's id is taken before the wait, so that afterwards this gesture can be told from a
    // later one on the same track.
    const std::uint64_t started = entry ? entry->id : 0;
    co_await WaitForAnimationComplete(*hand, track);
    // Looked up again, as the hand may have been destroyed while the routine waited.
    hand = m_skeletonHandTuto.Get();
    if (!hand) co_return;
    // A newer gesture replaced this one: its own routine loops the idle form.
    entry = hand->GetTrack(track);
    if (!entry || entry->id != started) co_return;
    hand->SetAnimation(track, bTouch ? "touch_idle" : "untouch_idle", true);
}

void UIIngamePanel::PopupTutorial() {
    const int iStage = LessonStage();
    SkeletonAnimation* card = m_skeletonPopupTuto.Get();
    if (card) card->Initialize(true);
    // TutorialCheck comes here for stages 1 and 2 only: the first teaches holding, the second
    // releasing.
    if (iStage == 2) {
        SetCaption(m_text_popupTuto, kReleaseKey);
        if (card) card->SetAnimation(0, "untouch", true);
    } else if (iStage == 1) {
        SetCaption(m_text_popupTuto, kHoldKey);
        if (card) card->SetAnimation(0, "touch", true);
    }
    SetOverlayActive(true);
    SetOverlayChildActive(TutorialChildren::kCard, true);
    SetOverlayChildActive(TutorialChildren::kHand, false);
    if (CanvasGroup* group = OverlayGroup()) group->alpha = 0.0f;
    // Runs on unscaled time: at the card's time scale of 0.0001 this half-second fade would
    // otherwise take 5000 s.
    FadeOverlay(1.0f, kCardFadeSeconds, true, false);
    Time::SetScale(kCardTimeScale);
    // Tells OnDisable that the slow time is this card's doing, so it resets the scale in that case
    // only.
    m_bCardSlowsTime = true;
    CoverInset(true);
    FirePopUp(m_objTutorial ? m_objTutorial->GetChild(TutorialChildren::kCard) : nullptr);
    // Hidden until PopupTutorialRoutine brings it back, so the card's button cannot be pressed
    // during the first 2 s.
    if (m_tutoConfirmBtn) m_tutoConfirmBtn->GetGameObject().SetActive(false);
    StartRoutine("PopupTutorialRoutine", PopupTutorialRoutine());
}

Routine UIIngamePanel::PopupTutorialRoutine() {
    // Real time is added up frame by frame, because a scaled wait of 2 s would last 20,000 s under
    // the card.
    float fElapsed = 0.0f;
    while (fElapsed < kConfirmDelaySeconds) {
        co_await NextFrame();
        fElapsed += Time::UnscaledDelta();
    }
    if (!m_tutoConfirmBtn) co_return;
    m_tutoConfirmBtn->GetGameObject().SetActive(true);
    FirePopUp(m_tutoConfirmBtn);
}

void UIIngamePanel::ConfirmTutorial() {
    // The pass is stored under the current stage, so the next time this panel opens on that stage
    // TutorialCheck takes the hand hint instead.
    if (const int iStage = LessonStage(); IsCardStage(iStage))
        Prefs::Plain().SetInt(LessonPassedKey(iStage), 1);
    // The fade below runs on scaled time, so normal speed has to be back for it; at the card's
    // scale the overlay would stay up for over an hour.
    Time::SetScale(1.0f);
    m_bCardSlowsTime = false;
    m_bHoldsAttack = false;
    CoverInset(false);
    FadeOverlay(0.0f, kCardFadeSeconds, false, true);
}

}  // namespace sc

#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class CanvasGroup;
class SkeletonAnimation;
class Text;
class Transform;

// On the IN_GAME panel: teaches the one-touch control. Stages 1 and 2 pause the game with a
// card that explains one gesture and waits for its confirm button; later stages show a hand
// hint that alternates the two gestures when the player has not touched the screen within
// 3 s. EPIC stages also get the star particles. Everything restarts each time the panel shows.
class UIIngamePanel : public Component {
  public:
    static constexpr float kPopupDelaySeconds = 1.5f;
    static constexpr float kHandHintDelaySeconds = 3.0f;
    static constexpr float kHandFadeSeconds = 0.25f;
    static constexpr float kHandSwapSeconds = 1.5f;
    static constexpr float kCardFadeSeconds = 0.5f;
    static constexpr float kConfirmDelaySeconds = 2.0f;
    // Not 0: the game nearly stops while the card is read, but scaled waits still end.
    static constexpr float kCardTimeScale = 0.0001f;
    static constexpr const char* kHoldKey = "UIHoldToMove";
    static constexpr const char* kReleaseKey = "UIReleaseToBlock";
    // The stage whose card teaches holding: its climb must be safe to begin once the card is
    // dismissed.
    static constexpr int kHoldLessonStage = 1;
    static constexpr int kNoLessonStage = 0;

    // The hand hint and the pop-up card (with an animator trigger "PopUp"): `TutorialChildren`.
    Transform* m_objTutorial = nullptr;
    Handle<SkeletonAnimation> m_skeletonHandTuto;
    Text* m_text_handTuto = nullptr;
    Handle<SkeletonAnimation> m_skeletonPopupTuto;
    Text* m_text_popupTuto = nullptr;
    Transform* m_tutoConfirmBtn = nullptr;
    Transform* m_starParticle = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void CheckNight();
    void PopupTutorial();
    void ConfirmTutorial();
    // From the start of the hold lesson's stage until its card is dismissed: the enemies'
    // attack waits for this to end.
    bool HoldsTheAttack() const { return m_bHoldsAttack; }
    // The hold lesson's stage opens with its level's rhythm, its card shown or passed before.
    bool OpensWithThePattern() const { return LessonStage() == kHoldLessonStage; }
    // A lesson card once confirmed is not shown again on a retry (the hand hint comes instead);
    // kept in the plain store as "LessonPassed_{stage}".
    static bool LessonPassed(int iStage);

  private:
    Routine TutorialCheck();
    Routine PopupTutorialRoutine();
    Routine HandTutorialRoutine();
    Routine handTutorialTrackRoutine(int track, bool bTouch);
    Routine TapCheck();

    CanvasGroup* OverlayGroup() const;
    void SetOverlayActive(bool bActive);
    void SetOverlayChildActive(int iChild, bool bActive);
    void FadeOverlay(float to, float duration, bool bUnscaled, bool bHideAtEnd);
    void FirePopUp(Transform* holder);
    // The stored stage, or `kNoLessonStage` in the level editor's preview.
    static int LessonStage();
    static void CoverInset(bool bCovered);
    static void SetCaption(Text* text, const char* key);

    bool m_bCardSlowsTime = false;
    bool m_bHoldsAttack = false;
};

}  // namespace sc

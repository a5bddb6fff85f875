#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "common/game_types.h"
#include "engine/core/component.h"

namespace sc {

class Camera;
class CameraController2D;
class CanvasGroup;
class RectTransform;
class Text;
class Transform;

// The panel controller of the occupy scene (on "UI"): the map (MAIN), the upgrade panel of one
// slot (UPGRADE) and the notice for a slot that is not open yet (REACH_LEVEL). Every move
// zooms and slides the camera and blocks the main canvas while it runs. It also plays the
// appearance of the next castle seat, shows the need-more-gold pop-up and leads back to the
// master scene. Escape does what the back button does; the arrows and Return walk the map.
class OccupyUIManager : public Component {
  public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kUpgradeOrthoSize = 30.0f;
    static constexpr float kMapOrthoSize = 35.0f;
    static constexpr float kUpgradeViewY = 80.0f;
    static constexpr float kMapViewY = 90.0f;
    static constexpr float kViewZ = -100.0f;
    static constexpr float kSheetRestOffset = -960.0f;
    static constexpr float kSheetHiddenY = -1695.0f;
    static constexpr float kNoticeFadeSeconds = 0.25f;
    static constexpr float kSeatStepSeconds = 0.65f;
    static constexpr float kSeatScale = 3.0f;
    static constexpr float kGoldFadeSeconds = 0.3f;
    static constexpr float kGoldHoldSeconds = 0.5f;

    void Start() override;
    void Update() override;

    void ToUpgradePanel(int iCastleIdx);
    void ToReachLevelPanel(bool bComingSoon);
    void ToDefaultPanel(OCCUPY_UI_PANEL beforePanel);
    void Back();
    void NeedMoreGoldPopUp();
    void LogAnalyticsEvent(const std::string& strEvent);
    // The slot whose view the camera is nearest to on the map.
    int SlotInView();

    OCCUPY_UI_PANEL CurrentPanel() const { return m_currentPanel; }
    void SetIsCreateNextCastleSeat(bool bValue) { m_bIsCreateNextCastleSeat = bValue; }
    bool IsCreateNextCastleSeat() const { return m_bIsCreateNextCastleSeat; }

    // Scene settings.
    Transform* m_UI_UpgradePanel = nullptr;
    Transform* m_UI_ReachLevelPanel = nullptr;
    RectTransform* m_UI_BannerPanel = nullptr;
    CanvasGroup* m_cg_needMoreGold = nullptr;
    // The plate over the map that names the seat the camera shows while it appears.
    GameObject* m_seatNotice = nullptr;
    Text* m_seatNoticeText = nullptr;

  private:
    Routine ToDefaultPanel_Routine();
    // The appearance of slot `iSlot`'s seat: after a castle was built the next one, and a
    // seat that the population has just opened.
    Routine CreateCastleSeat(int iSlot);
    void ShowSeatNotice(int iSlot);
    // A slot the population opened since the map last looked, to be shown; -1 for none.
    int NewlyOpenedSeat();
    int BuiltCount() const;
    Routine NeedMoreGoldPopUpRoutine();

    void ZoomTo(float size, bool bUnblockWhenDone);
    void MoveCameraTo(const glm::vec3& position);
    void SetControllerOn(bool bOn);
    void SetMainCanvasInteractable(bool bOn);
    float PanTargetX();
    void ShowBackClose(bool bShow);
    void FadeCanvas(CanvasGroup& group, float to, float seconds, float delay = 0.0f);

    Camera* m_camera = nullptr;
    CameraController2D* m_controller = nullptr;
    CanvasGroup* m_mainCanvas = nullptr;
    GameObject* m_uiCastles = nullptr;
    Transform* m_back = nullptr;
    Transform* m_occupyCastles = nullptr;
    bool m_bIsCreateNextCastleSeat = false;
    int m_iOpenSlotsSeen = -1;
    OCCUPY_UI_PANEL m_currentPanel = OCCUPY_UI_PANEL::MAIN;
};

}  // namespace sc

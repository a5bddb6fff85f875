#pragma once

#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "common/game_types.h"
#include "engine/core/component.h"

namespace sc {

class CanvasGroup;
class Image;

// Plays the show and hide effect of every panel of the master scene and is the only place a
// panel is switched on or off. Its object has one child per panel, in MASTER_UI_PANEL order,
// each with a canvas group.
class UIFX : public Component {
  public:
    using Callback = std::function<void()>;

    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kInGameDelaySeconds = 0.75f;
    static constexpr float kBlackFadeSeconds = 0.5f;
    static constexpr float kBlackHoldSeconds = 1.0f;
    static constexpr float kLobbyOffsetY = 0.2f;
    // The child of a panel that dims the stage under it.
    static constexpr const char* kShadeName = "Shade";

    void GetInFx(MASTER_UI_PANEL uiPanel, Callback callback = {});
    // `bThroughBlack` hides any panel with the dim that ends a stage.
    void GetOutFX(MASTER_UI_PANEL uiPanel, Callback callback = {}, bool bThroughBlack = false);
    void ResetLobbyCamera();
    // Whether the panel dims the stage under it: between two such panels the change is a
    // cross-fade, so the bare stage never shows between them.
    bool Dims(MASTER_UI_PANEL uiPanel) const;

    void Start() override;

    Image* m_fadeImage = nullptr;
    // The dim the fade image holds while a stage ends (the panels' shade).
    glm::vec4 m_dimColor{0.0f, 0.0f, 0.0f, 0.72f};

    Routine MainLobbyPannel_FX(bool bIn);
    Routine InGamePannel_FX(bool bIn);
    Routine RevivePannel_FX(bool bIn);
    Routine ClearPannel_FX(bool bIn);
    Routine GameOverPannel_FX(bool bIn);
    Routine OptionPannel_FX(bool bIn);
    Routine SkinPannel_FX(bool bIn);
    Routine RoulettePannel_FX(bool bIn);
    Routine LocalPannel_FX(bool bIn);
    Routine CreditPannel_FX(bool bIn);
    Routine ReviveAwaitPannel_FX(bool bIn);

  private:
    glm::vec3 m_lobbyCamPos{0.0f};

    Routine GetInFx_Routine(MASTER_UI_PANEL uiPanel, Callback callback);
    Routine GetOutFx_Routine(MASTER_UI_PANEL uiPanel, Callback callback, bool bThroughBlack);
    Routine PanelFx(MASTER_UI_PANEL uiPanel, bool bIn);
    Routine StandardFx(MASTER_UI_PANEL uiPanel, bool bIn);
    Routine ShowWithFrame(MASTER_UI_PANEL uiPanel);
    Routine DimHide(MASTER_UI_PANEL uiPanel);

    static bool IsPanel(MASTER_UI_PANEL uiPanel);
    CanvasGroup* GroupOf(MASTER_UI_PANEL uiPanel) const;
    CanvasGroup* LockedGroup(MASTER_UI_PANEL uiPanel) const;
    void TweenAlpha(CanvasGroup* group, float to, float seconds);
    void TweenFade(float toAlpha, Callback onComplete = {});
};

}  // namespace sc

#pragma once

#include "common/run_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class AssetBundleManager;
class LevelGenerator;
class MainCam;
class MasterUIManager;
class Player;
class Transform;
class UIIngamePanel;

// On the master scene's object "MasterManager": the cycle of one run. Lobby, start, play,
// game over with one revive through a rewarded video after the first kill, clear with its
// coin reward, and the return to the lobby, which advances the stage after a clear and
// rebuilds the level scene.
class MasterManager : public Component, public RunController {
  public:
    static constexpr float kZoomSeconds = 0.5f;
    static constexpr float kAttackDelaySeconds = 1.0f;
    static constexpr float kReturnSeconds = 1.0f;
    static constexpr int kRewardMin = 26;
    static constexpr int kRewardMaxExclusive = 34;
    static constexpr int kRewardStep = 5;
    static constexpr int kRatingFromClear = 6;

    void Start() override;

    Player* GetPlayer() const override { return m_player.Get(); }
    bool InLobby() const override { return m_bLobby; }
    // Whether the run in play has cleared its stage; the return to the lobby then advances.
    bool IsCleared() const { return m_bCleared; }
    // The clears since the game started; the star rating is asked for from the sixth on.
    int ClearCount() const { return m_iClearCount; }
    MasterUIManager* UIManager() const { return m_UIManager.Get(); }

    void GameStart();
    void StartRun() override { GameStart(); }
    void GameOver() override;
    void Revive();
    // The revive video was asked for and has not answered yet.
    bool IsReviveVideoPending() const { return m_bReviveVideoPending; }
    void Clear() override;
    void ReturnLobby();
    // The pause's way out: the run ends unpaid where it stands and nothing of it, no shot, no
    // attack, no clear of an earlier stage, follows the knight into the lobby.
    void AbandonRun() override;
    void ToOccupyScene();
    void UIButtonSound(bool bBack);

    // The coin reward of a stage of `iEnemyCount` sections for the draw `r` in [26, 34).
    static int RewardFor(int iEnemyCount, int r) { return iEnemyCount * r * kRewardStep; }

    // Test hooks: the run's bookkeeping in a state without playing up to it.
    void SetLobbyForTest(bool bLobby) { m_bLobby = bLobby; }
    void SetClearedForTest(bool bCleared) { m_bCleared = bCleared; }

  private:
    static constexpr const char* kGameStartRoutine = "GameStartRoutine";

    Routine GameStartRoutine();
    bool LessonHoldsTheAttack() const;
    UIIngamePanel* Hud() const;
    Routine ReturnLobbyRoutine();
    void OnReviveVideo();
    void RequestStarRate();
    void ShowInsetCamera(bool bShow);
    static MainCam* MainCamera();
    static Transform* LevelContainer(int idx);
    static void SendToLevel(int idx, const char* message, bool bArg, bool bHasArg,
                            bool bRequireReceiver);
    static void DespawnProjectiles();
    static bool MasterIsActive();
    static void TellTheEditorPreview(bool bCleared);

    bool m_bLobby = true;
    bool m_bCleared = false;
    bool m_bReviveVideoPending = false;
    int m_iClearCount = 0;
    Handle<Player> m_player;
    Handle<LevelGenerator> m_lvlGenerator;
    AssetBundleManager* m_assetBundleMgr = nullptr;
    Handle<MasterUIManager> m_UIManager;
};

}  // namespace sc

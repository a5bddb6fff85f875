#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class SkeletonAnimation;
class Transform;

// On the ROULETTE panel that an EPIC stage's clear shows: four prize slots on a ring (three
// coin prizes and the next skin, shuffled). Each spin, paid for with a rewarded video, runs a
// light around the ring that slows down and stops on a slot not won before, whose prize is
// paid at once. Up to three spins; a new skin ends the roulette. After stage 12 the roulette
// is scripted: no videos, and the first spin lands on the skin.
class UIRoulette : public Component {
  public:
    enum class PRIZE { TIER1 = 0, TIER2 = 1, TIER3 = 2, SKIN = 3 };

    static constexpr int kSlotCount = 4;
    static constexpr int kMaxTries = 3;
    static constexpr int kScriptedStage = 12;
    static constexpr int kAllSkinsCoins = 1500;
    static constexpr float kScriptedRollSeconds = 1.2f;
    static constexpr float kMinRollSeconds = 1.0f;
    static constexpr float kMaxRollSeconds = 1.5f;

    static int CoinsOf(PRIZE prize);

    std::vector<PRIZE> m_prizeList;
    // Each slot: highlight, prize content (picture, amount text) and taken (`PrizeSlotChildren`).
    std::array<Transform*, kSlotCount> m_prizeTransform{};
    std::string m_sprite_coin;
    // Entry n - 1 pictures skin number n as GetNextSkinIdx answers it.
    std::vector<std::string> m_sprite_skins;
    // The spin button with its video badge (`RouletteButtonsChildren`, `SpinButtonChildren`).
    Transform* m_transform_buttons = nullptr;
    Transform* m_transform_nextButton = nullptr;
    Handle<SkeletonAnimation> m_skeleton_twinkle;
    // The spin button's picture by the number of spins made.
    std::vector<std::string> m_sprites_button;

    void OnEnable() override;

    void SetRoulette();
    void RouletteGo();
    void GetPrize(PRIZE prize, int iPrizeIdx);

    bool IsSpinning() const { return m_bSpinning; }
    // Every spin taken, or a skin won: the roulette takes no more spins until it is shown anew.
    bool IsOver() const { return m_bOver || m_iTryCount >= kMaxTries; }
    int TryCount() const { return m_iTryCount; }
    // The slot the light is on or stopped at; -1 before the first spin.
    int SelectedIdx() const { return m_iSelectedIdx; }
    // The slots won so far, in the order they were won.
    const std::vector<int>& EmptyPrizeIdx() const { return m_listEmptyPrizeIdx; }
    // After stage 12: no videos, and the first spin lands on the skin.
    bool IsForceGetPrize() const { return m_bForceGetPrize; }

  private:
    Routine RouletteGo_Routine();
    Routine PopingPrizes();
    Routine TwinkleAnimation();

    void StartSpin();
    void OnSpinVideo(RewardAdResult result);
    void ShowSlot(int iSlot);
    void SetHighlight(int iSlot, bool bOn);
    void SetTaken(int iSlot, bool bTaken);
    int NextFreeSlot(int iSlot) const;
    bool IsTaken(int iSlot) const;
    void ShowSpinButton(bool bVideoBadge);
    void ShowTwinkleAt(int iSlot);
    static Transform* ChildOf(Transform* parent, int iChild);
    static void SetActive(Transform* t, bool bActive);
    static void PlaySound(const char* name);

    int m_iTryCount = 0;
    int m_iSelectedIdx = -1;
    std::vector<int> m_listEmptyPrizeIdx;
    bool m_bForceGetPrize = false;
    bool m_bSpinning = false;
    bool m_bOver = false;
};

}  // namespace sc

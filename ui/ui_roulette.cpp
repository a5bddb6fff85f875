/*
 * Runs a roulette over a fixed set of prize slots: activation rebuilds it, a press starts a roll,
 * and the slot where the highlight stops pays coins or unlocks a skin. SetRoulette must fill
 * m_prizeList first, since drawing and paying both read it by slot index. RouletteGo starts the
 * roll directly on the scripted stage and otherwise through OnSpinVideo; the roll's routine then
 * pays and offers another spin or the next button. m_iSelectedIdx carries the last winner into the
 * following spin, where that slot drops out.
 */
#include "ui/ui_roulette.h"

#include <algorithm>
#include <string>

#include <glm/vec3.hpp>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "common/tolvek_utils.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/external_functions.h"
#include "services/sound_manager.h"
#include "ui/skin_manager.h"

namespace sc {

namespace {
constexpr float kTick = 0.1f;
constexpr float kSlowdownSeconds = 2.0f;
constexpr float kPopingPauseSeconds = 0.75f;
constexpr float kPopingGapSeconds = 0.1f;
constexpr float kPunchSeconds = 0.2f;
constexpr float kPunch = 0.1f;
}  // namespace

// The amount for SKIN is a substitute, paid when no skin is left to unlock. A value outside the
// enum gives 0, which GetPrize treats as nothing to pay.
int UIRoulette::CoinsOf(PRIZE prize) {
    switch (prize) {
        case PRIZE::TIER1:
            return 300;
        case PRIZE::TIER2:
            return 600;
        case PRIZE::TIER3:
            return 1000;
        case PRIZE::SKIN:
            return kAllSkinsCoins;
    }
    return 0;
}

// A null parent or an index past the last child gives null, so lookups can be nested and the
// result handed to SetActive without checks in between.
Transform* UIRoulette::ChildOf(Transform* parent, int iChild) {
    return parent && iChild < parent->ChildCount() ? parent->GetChild(iChild) : nullptr;
}

void UIRoulette::SetActive(Transform* t, bool bActive) {
    if (t) t->GetGameObject().SetActive(bActive);
}

void UIRoulette::PlaySound(const char* name) {
    if (SoundManager* sound = SoundManager::getInstance()) sound->PlaySound(name, 1.0f);
}

void UIRoulette::OnEnable() {
    SetRoulette();
}

void UIRoulette::SetRoulette() {
    // A roll cut short by leaving the panel must not go on over the new prizes, so its routine is
    // stopped before the state it works on is cleared.
    StopRoutine("RouletteGo_Routine");
    StopRoutine("TwinkleAnimation");
    m_bSpinning = false;
    m_bOver = false;
    m_prizeList.clear();
    m_listEmptyPrizeIdx.clear();
    GameMgr* game = GameMgr::getInstance();
    m_bForceGetPrize = game && game->CurrentStage() == kScriptedStage;

    if (m_skeleton_twinkle) m_skeleton_twinkle->GetGameObject().SetActive(false);
    SetActive(m_transform_nextButton, false);
    ShowSpinButton(!m_bForceGetPrize);
    m_iTryCount = 0;
    m_iSelectedIdx = -1;
    // ShowSpinButton above still saw the previous try count, so the button's first picture is put
    // back here.
    if (m_transform_buttons) {
        if (Transform* spin = ChildOf(m_transform_buttons, RouletteButtonsChildren::kSpin))
            if (auto* image = spin->GetGameObject().GetComponent<Image>();
                image && !m_sprites_button.empty())
                image->sprite = m_sprites_button[0];
    }

    if (m_bForceGetPrize) {
        // The order matters: the first roll starts at slot 0 and lasts a fixed time, so the place
        // of a prize in this list decides whether it is won.
        m_prizeList = {PRIZE::TIER2, PRIZE::TIER3, PRIZE::SKIN, PRIZE::TIER1};
    } else {
        // The numbers are cast straight to PRIZE, so the enum's values must match the range asked
        // for here. ShowSlot then needs one entry for every slot.
        for (int v : TolvekUtils::GetRandomInt(kSlotCount, 0, kSlotCount))
            m_prizeList.push_back(static_cast<PRIZE>(v));
    }
    for (int i = 0; i < kSlotCount; ++i) ShowSlot(i);
    StopRoutine("PopingPrizes");
    StartRoutine("PopingPrizes", PopingPrizes());
}

void UIRoulette::ShowSpinButton(bool bVideoBadge) {
    SetActive(m_transform_buttons, true);
    Transform* spin = ChildOf(m_transform_buttons, RouletteButtonsChildren::kSpin);
    if (auto* image = spin ? spin->GetGameObject().GetComponent<Image>() : nullptr) {
        // The last picture serves all further tries: with two pictures, try counts 0, 1 and 2 give
        // entries 0, 1 and 1. An empty list gives -1 and leaves the picture alone.
        const int idx = std::min(m_iTryCount, static_cast<int>(m_sprites_button.size()) - 1);
        if (idx >= 0) image->sprite = m_sprites_button[static_cast<std::size_t>(idx)];
    }
    SetActive(ChildOf(spin, SpinButtonChildren::kVideoBadge), bVideoBadge);
}

void UIRoulette::ShowSlot(int iSlot) {
    Transform* slot = m_prizeTransform[static_cast<std::size_t>(iSlot)];
    if (!slot) {
        Log::Error("UIRoulette: prize slot {} is not set", iSlot);
        return;
    }
    SetHighlight(iSlot, false);
    SetActive(ChildOf(slot, PrizeSlotChildren::kContent), true);
    SetTaken(iSlot, false);
    Transform* content = ChildOf(slot, PrizeSlotChildren::kContent);
    Transform* pictureT = ChildOf(content, PrizeContentChildren::kPicture);
    Transform* amountT = ChildOf(content, PrizeContentChildren::kAmount);
    Image* picture = pictureT ? pictureT->GetGameObject().GetComponent<Image>() : nullptr;
    Text* amount = amountT ? amountT->GetGameObject().GetComponent<Text>() : nullptr;

    const PRIZE prize = m_prizeList[static_cast<std::size_t>(iSlot)];
    std::string sprite = m_sprite_coin;
    std::string text = std::to_string(CoinsOf(prize));
    if (prize == PRIZE::SKIN) {
        SkinManager* skins = SkinManager::getInstance();
        const int iNext = skins ? skins->GetNextSkinIdx() : -1;
        // Skin numbers run one ahead of the picture list, so skin 1 uses entry 0. With no skin
        // left, the slot keeps the coin picture and the substitute amount, matching what GetPrize
        // pays.
        if (iNext != -1) {
            text.clear();
            if (iNext - 1 < static_cast<int>(m_sprite_skins.size()))
                sprite = m_sprite_skins[static_cast<std::size_t>(iNext - 1)];
            else
                Log::Error("UIRoulette: no picture for skin {}", iNext);
        }
    }
    if (picture) picture->sprite = sprite;
    if (amount) {
        amount->text = text;
        amount->GetGameObject().SetActive(!text.empty());
    }
}

void UIRoulette::SetHighlight(int iSlot, bool bOn) {
    SetActive(
        ChildOf(m_prizeTransform[static_cast<std::size_t>(iSlot)], PrizeSlotChildren::kHighlight),
        bOn);
}

void UIRoulette::SetTaken(int iSlot, bool bTaken) {
    SetActive(ChildOf(m_prizeTransform[static_cast<std::size_t>(iSlot)], PrizeSlotChildren::kTaken),
              bTaken);
}

// Reads the list of won slots, not the taken mark on screen; the roll updates both together.
bool UIRoulette::IsTaken(int iSlot) const {
    return std::find(m_listEmptyPrizeIdx.begin(), m_listEmptyPrizeIdx.end(), iSlot) !=
           m_listEmptyPrizeIdx.end();
}

// Moves on at least one slot and wraps around: with four slots and slot 2 taken, 1 leads to 3 and
// 3 leads to 0. The starting slot is tried last, so it comes back if no other is free.
int UIRoulette::NextFreeSlot(int iSlot) const {
    int next = iSlot;
    // At most three slots are ever taken, so one is always free.
    for (int i = 0; i < kSlotCount; ++i) {
        next = (next + 1) % kSlotCount;
        if (!IsTaken(next)) return next;
    }
    return next;
}

// Runs until stopped. A punch lasts 0.2 seconds and the next slot starts after 0.1, so neighbours
// overlap and the movement passes along the slots like a wave.
Routine UIRoulette::PopingPrizes() {
    while (true) {
        co_await WaitForSeconds(kPopingPauseSeconds);
        for (int i = 0; i < kSlotCount; ++i) {
            if (Transform* slot = m_prizeTransform[static_cast<std::size_t>(i)])
                Tweens::PunchScale(*slot, glm::vec3(kPunch), kPunchSeconds, 10, 1.0f);
            co_await WaitForSeconds(kPopingGapSeconds);
        }
    }
}

void UIRoulette::RouletteGo() {
    // The holder is hidden while a spin runs; a late second press must not spin twice.
    if (m_bSpinning || IsOver()) return;
    if (m_bForceGetPrize) {
        StartSpin();
        return;
    }
    Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
    if (!bridge) {
        Log::Error("UIRoulette: no services bridge to show the spin's video");
        return;
    }
    // The callback can come long after the press, so it holds a handle and does nothing if the
    // roulette is gone by then.
    Handle<UIRoulette> self(this);
    bridge->ShowVideo([self](RewardAdResult result) {
        if (UIRoulette* roulette = self.Get()) roulette->OnSpinVideo(result);
    });
}

// m_bSpinning is set when a roll starts, not when a video is requested, so the state is tested
// again here: a second completed video must not start a roll over a running one.
void UIRoulette::OnSpinVideo(RewardAdResult result) {
    if (result != RewardAdResult::Complete) return;
    // The video may end after the panel was left; the next activation starts a new roulette.
    if (!IsActiveAndEnabled() || m_bSpinning || IsOver()) return;
    StartSpin();
    if (auto* bridge = Ostrel::ExternalFunctions::Instance())
        bridge->LogEvent("WatchVideo_RouletteSpin");
}

void UIRoulette::StartSpin() {
    // The idle punches would otherwise continue during the roll; SetRoulette is what starts them
    // again.
    StopRoutine("PopingPrizes");
    ++m_iTryCount;
    m_bSpinning = true;
    StartRoutine("RouletteGo_Routine", RouletteGo_Routine());
}

Routine UIRoulette::RouletteGo_Routine() {
    SetActive(m_transform_buttons, false);
    if (SkeletonAnimation* twinkle = m_skeleton_twinkle.Get())
        twinkle->SetAnimation(0, "off", false);

    float t = 0.0f;
    const float R = m_bForceGetPrize ? kScriptedRollSeconds
                                     : Random::Shared().Range(kMinRollSeconds, kMaxRollSeconds);
    float slow = 0.0f;
    int before = 0;
    // -1 marks the first spin, which begins at slot 0. Later spins first retire the previous
    // winner, so its prize cannot be won twice, and begin at the next free slot.
    if (m_iSelectedIdx == -1) {
        m_iSelectedIdx = 0;
    } else {
        SetHighlight(m_iSelectedIdx, false);
        SetTaken(m_iSelectedIdx, true);
        m_listEmptyPrizeIdx.push_back(m_iSelectedIdx);
        if (IsTaken(m_iSelectedIdx)) m_iSelectedIdx = NextFreeSlot(m_iSelectedIdx);
    }

    while (true) {
        if (!(t < R + kSlowdownSeconds)) {
            // The last lit slot is held one step longer before the highlight makes its final move.
            co_await WaitForSeconds(slow + kTick);
            break;
        }
        PlaySound("roulette_tick");
        SetHighlight(before, false);
        SetHighlight(m_iSelectedIdx, true);
        before = m_iSelectedIdx;
        // The index now runs one slot ahead of the lit one; when the loop ends it already names
        // the winner.
        m_iSelectedIdx = NextFreeSlot(m_iSelectedIdx);
        if (t < R) {
            co_await WaitForSeconds(kTick);
            // t adds up the requested waits, not measured time, so the number of ticks depends on
            // R alone and not on the frame rate.
            t += kTick;
        } else {
            // Each wait is 0.1 seconds longer than the one before: 0.1, 0.2 and so on to 0.6.
            // These add up to 2.1, which passes the 2 seconds of slowdown after six ticks; the
            // closing wait is then 0.7.
            co_await WaitForSeconds(slow + kTick);
            t += slow + kTick;
            slow += kTick;
        }
    }

    SetHighlight(before, false);
    SetHighlight(m_iSelectedIdx, true);
    PlaySound("roulette_change");
    ShowTwinkleAt(m_iSelectedIdx);

    const PRIZE prize = m_prizeList[static_cast<std::size_t>(m_iSelectedIdx)];
    GetPrize(prize, m_iSelectedIdx);
    // Cleared before the spin button returns, as RouletteGo ignores presses while it is set.
    m_bSpinning = false;

    SkinManager* skins = SkinManager::getInstance();
    const bool bNewSkinLeft = prize == PRIZE::SKIN && skins && skins->GetNextSkinIdx() != -1;
    // A won skin ends the roulette as the last spin does: only the next button is left.
    if (bNewSkinLeft || m_iTryCount >= kMaxTries) {
        m_bOver = true;
        // The spin button's holder, hidden when the roll began, stays hidden on this path.
        SetActive(m_transform_nextButton, true);
    } else
        ShowSpinButton(!m_bForceGetPrize);
}

void UIRoulette::ShowTwinkleAt(int iSlot) {
    SkeletonAnimation* twinkle = m_skeleton_twinkle.Get();
    Transform* slot = m_prizeTransform[static_cast<std::size_t>(iSlot)];
    if (!twinkle || !slot) return;
    twinkle->GetGameObject().SetActive(true);
    twinkle->GetTransform().SetPosition(slot->Position());
    // One twinkle object serves all slots, so a routine left from an earlier win is stopped before
    // it can switch the new animation to idle.
    StopRoutine("TwinkleAnimation");
    StartRoutine("TwinkleAnimation", TwinkleAnimation());
}

Routine UIRoulette::TwinkleAnimation() {
    SkeletonAnimation* twinkle = m_skeleton_twinkle.Get();
    if (!twinkle) co_return;
    twinkle->SetAnimation(0, "get_twinkle", false);
    co_await WaitForAnimationComplete(*twinkle);
    // The handle is read again because the object may have been destroyed during the wait.
    if (SkeletonAnimation* again = m_skeleton_twinkle.Get()) again->SetAnimation(0, "idle", true);
}

void UIRoulette::GetPrize(PRIZE prize, int iPrizeIdx) {
    int iCoins = CoinsOf(prize);
    if (prize == PRIZE::SKIN) {
        SkinManager* skins = SkinManager::getInstance();
        // Whether a skin is left is decided at the moment of winning. Unlocking one sets the coins
        // to zero, so the prize is a skin or coins, not both.
        if (skins && skins->GetNextSkinIdx() != -1) {
            skins->UnlockNewSkin();
            iCoins = 0;
        }
    }
    if (iCoins <= 0) return;
    GameMgr* game = GameMgr::getInstance();
    if (!game) {
        Log::Error("UIRoulette: no GameMgr to pay {} coins", iCoins);
        return;
    }
    Transform* slot = m_prizeTransform[static_cast<std::size_t>(iPrizeIdx)];
    Transform* picture =
        ChildOf(ChildOf(slot, PrizeSlotChildren::kContent), PrizeContentChildren::kPicture);
    // The coins start from the prize's picture, or from the slot if it has no picture; without
    // either, the origin is used and the coins are still paid.
    const glm::vec3 from =
        picture ? picture->Position() : (slot ? slot->Position() : glm::vec3(0.0f));
    game->AddCoinEffect(iCoins, from);
}

}  // namespace sc

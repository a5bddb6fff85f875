/*
 * Makes an object's AudioSource follow the game's sound switch. While enabled, the component
 * listens to GameMgr's muted and unmuted events, and one frame after enabling it also reads the
 * switch itself, since the events report only later changes.
 */
#include "services/audio_source_init.h"

#include "common/game_mgr.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace sc {

void AudioSourceInit::OnEnable() {
    // One frame later, so that GameMgr has read the stored switch first.
    StartRoutine("ApplySwitch", ApplySwitchNextFrame());
    if (GameMgr* game = GameMgr::getInstance()) {
        m_iMutedToken = game->OnSoundMuted().Subscribe([this] { SetMuted(true); });
        m_iUnmutedToken = game->OnSoundUnmuted().Subscribe([this] { SetMuted(false); });
    }
}

void AudioSourceInit::OnDisable() {
    if (GameMgr* game = GameMgr::FindInstance()) {
        game->OnSoundMuted().Unsubscribe(m_iMutedToken);
        game->OnSoundUnmuted().Unsubscribe(m_iUnmutedToken);
    }
    m_iMutedToken = m_iUnmutedToken = 0;
}

Routine AudioSourceInit::ApplySwitchNextFrame() {
    co_await NextFrame();
    GameMgr* game = GameMgr::getInstance();
    // Without a GameMgr this gives false, so the source plays unmuted.
    SetMuted(game && !game->SoundOn());
}

void AudioSourceInit::SetMuted(bool muted) {
    if (auto* source = GetGameObject().GetComponent<AudioSource>()) source->SetMute(muted);
}

}  // namespace sc

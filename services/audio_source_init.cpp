/*
 * Mutes or unmutes the audio source on its own object: once, a frame after being enabled, from the
 * stored switch, and from then on whenever GameMgr raises its muted or unmuted event.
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
        mutedToken_ = game->OnSoundMuted().Subscribe([this] { SetMuted(true); });
        unmutedToken_ = game->OnSoundUnmuted().Subscribe([this] { SetMuted(false); });
    }
}

void AudioSourceInit::OnDisable() {
    // The callbacks capture this component, so they are dropped while it is disabled.
    if (GameMgr* game = GameMgr::FindInstance()) {
        game->OnSoundMuted().Unsubscribe(mutedToken_);
        game->OnSoundUnmuted().Unsubscribe(unmutedToken_);
    }
    mutedToken_ = unmutedToken_ = 0;
}

Routine AudioSourceInit::ApplySwitchNextFrame() {
    co_await NextFrame();
    GameMgr* game = GameMgr::getInstance();
    // Without a GameMgr the source is left unmuted.
    SetMuted(game && !game->SoundOn());
}

void AudioSourceInit::SetMuted(bool muted) {
    if (auto* source = GetGameObject().GetComponent<AudioSource>()) source->SetMute(muted);
}

}  // namespace sc

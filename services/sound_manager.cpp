#include "services/sound_manager.h"

#include <fmt/core.h>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"

namespace sc {

namespace {
constexpr const char* kFadeId = "BGM_Fade";
}  // namespace

bool SoundManager::SoundOn() {
    GameMgr* game = GameMgr::getInstance();
    // Without a GameMgr the sound counts as on.
    return !game || game->SoundOn();
}

void SoundManager::Start() {
    // When two clips share a name, emplace keeps the first.
    for (const AudioClipPtr& clip : m_audioClips)
        if (clip) m_audioClipsDic.emplace(clip->Name(), clip);
    if (Transform* bgm = GetTransform().GetChild(SoundManagerChildren::kBgm))
        m_bgmSource = bgm->GetGameObject().GetComponent<AudioSource>();
    if (m_bgmSource) m_fOriginBGMVolume = m_bgmSource->Volume();
}

void SoundManager::Update() {
    KeepMusicPlaying();
}

// The music loops for as long as the game runs. A device that lost its voice (a burst of
// effects took its channel, a driver hiccup) would leave the rest of the session silent, and
// nothing the player can do brings it back: once started, it starts again at once.
void SoundManager::KeepMusicPlaying() {
    AudioSource* music = m_bgmSource;
    if (!music || !music->Clip() || !music->Loop() || music->IsPaused()) return;
    if (!music->IsActiveAndEnabled()) return;
    if (music->IsPlaying()) {
        m_bMusicStarted = true;
        return;
    }
    if (!m_bMusicStarted) return;
    Log::Warn("SoundManager: the music had stopped; it plays again");
    music->Play();
}

void SoundManager::PlaySound(const std::string& a_name, float a_volume, AudioSource* source) {
    if (!SoundOn()) return;
    auto it = m_audioClipsDic.find(a_name);
    if (it == m_audioClipsDic.end()) {
        Log::Info("{} is not Contained audioClipsDic", a_name);
        return;
    }
    AudioSource* target = source ? source : m_sfxSource;
    if (!target) {
        Log::Warn("PlaySound {}: no audio source to play on", a_name);
        return;
    }
    target->PlayOneShot(it->second, a_volume * m_fEffectsVolume);
}

void SoundManager::PlayRandomSound(const std::string& a_nameArray, int iCount, float a_volume) {
    if (!SoundOn()) return;
    const int n = Random::Shared().Range(0, iCount);
    // Clip names end in a number of at least two digits: 3 gives _03.
    PlaySound(fmt::format("{}_{:02}", a_nameArray, n), a_volume);
}

void SoundManager::BGM_Fade(bool bIn) {
    if (!SoundOn() || !m_bgmSource) return;
    // A fade still running is killed first, or two tweens would set the volume against each other;
    // the new one starts from the current volume.
    Tweens::Kill(kFadeId);
    AudioSource* source = m_bgmSource;
    Tweens::ToFloat([source] { return source->Volume(); },
                    [source](const float& v) { source->SetVolume(v); },
                    bIn ? m_fOriginBGMVolume : m_fLowBGMVolume, kFadeSeconds)
        .SetEase(Ease::InOutSine)
        .SetId(kFadeId)
        .SetLink(source->GetGameObject());
}

}  // namespace sc

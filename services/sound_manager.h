#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "common/singleton.h"
#include "engine/audio/audio_clip.h"

namespace sc {

class AudioSource;

// Plays the game's short effects by clip name and fades the music down during play and back
// up in the lobby. The sound switch of GameMgr silences everything.
class SoundManager : public Singleton<SoundManager> {
  public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kLowMusicVolume = 0.1f;

    void SetSFXSource(AudioSource* source) { m_sfxSource = source; }
    void PlaySound(const std::string& a_name, float a_volume = 1.0f, AudioSource* source = nullptr);
    void PlayRandomSound(const std::string& a_nameArray, int iCount, float a_volume = 1.0f);
    void BGM_Fade(bool bIn);

    void Start() override;
    void Update() override;

    // Every effect clip of the game, set by the scene.
    std::vector<AudioClipPtr> m_audioClips;
    // The music's volume while a stage plays, and the level every effect is played at (times
    // the volume its caller asks for), set by the scene.
    float m_fLowBGMVolume = kLowMusicVolume;
    float m_fEffectsVolume = 1.0f;

    AudioSource* BgmSource() const { return m_bgmSource; }
    float OriginBgmVolume() const { return m_fOriginBGMVolume; }

  private:
    static bool SoundOn();
    void KeepMusicPlaying();

    AudioSource* m_sfxSource = nullptr;
    AudioSource* m_bgmSource = nullptr;
    float m_fOriginBGMVolume = 1.0f;
    bool m_bMusicStarted = false;
    std::unordered_map<std::string, AudioClipPtr> m_audioClipsDic;
};

}  // namespace sc

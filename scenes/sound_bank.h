#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sc {

// The length of the music loop: 16 bars of 6/8 at 40 bars a minute.
inline constexpr float kMusicTrackSeconds = 24.0f;
inline constexpr const char* kMusicTrackName = "bgm";
// The mix: the music's volume on its source in the lobby and while a stage plays, and the
// level of every effect. The lobby and play (the music under the effects) are heard within
// 3 dB of each other, and the loudest moments of play stay clear of full scale (docs/sound.md).
inline constexpr float kMusicLobbyVolume = 0.6f;
inline constexpr float kMusicPlayVolume = 0.45f;
inline constexpr float kEffectsVolume = 0.75f;

// Every effect clip of the game, synthesized now, named as the game asks for them (variants
// of one effect as name_00, name_01, ...). The list SoundManager's clip list is given.
std::vector<AudioClipPtr> BuildSoundBank();

// The lobby and play music: a seamless loop of kMusicTrackSeconds, for the music source's
// SetClip / SetLoop(true) / Play().
AudioClipPtr BuildMusicTrack();
// The same track a part at a time: each call makes one part (some milliseconds of work) and
// returns null, the last returns the clip. In a row they give BuildMusicTrack()'s samples.
std::function<AudioClipPtr()> MusicTrackInParts();

// The same names with lengths only (AudioClip::LengthOnly), made without synthesizing.
std::vector<AudioClipPtr> BuildSoundBankLengths();

// The bank and the music made once per process and shared afterwards: clips never change once
// made, and every load of the master scene would otherwise synthesize them again.
const std::vector<AudioClipPtr>& SharedSoundBank();
const AudioClipPtr& SharedMusicTrack();

// How the shared bank is made; set before its first use. A headless run never plays a sample,
// so it takes clips with their lengths only and starts some hundred milliseconds sooner.
enum class SharedSoundDetail { Samples, LengthsOnly };
void SetSharedSoundDetail(SharedSoundDetail detail);
// Starts synthesizing the shared bank and music on a worker thread, so that a window's start-up
// goes on meanwhile; the first SharedSoundBank() or SharedMusicTrack() waits for what is left.
// Where there are no worker threads it is only queued, for ContinueSharedSound to make.
void PrepareSharedSoundInBackground();
// Makes queued parts of the shared bank and music for about `budget` (at least one part) and
// says whether anything is left; the first SharedSoundBank() or SharedMusicTrack() makes what
// is left at once. For a host without threads that spreads the work over its idle moments.
bool ContinueSharedSound(std::chrono::microseconds budget);

}  // namespace sc

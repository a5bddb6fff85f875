#include "scenes/sound_bank.h"

#include <future>
#include <mutex>

#include <fmt/core.h>

#include "engine/audio/sound_mixer.h"
#include "engine/platform/background_work.h"
#include "scenes/sound_patches.h"

namespace sc {

namespace {

AudioClipPtr Render(const std::string& name, const SoundRecipe& recipe) {
    SoundMixer mixer;
    mixer.Add(recipe);
    mixer.Normalize(recipe.peak);
    const int rate = mixer.SampleRate();
    return std::make_shared<AudioClip>(name, mixer.Take(), rate);
}

}  // namespace

std::vector<AudioClipPtr> BuildSoundBank() {
    std::vector<AudioClipPtr> bank;
    for (const SoundEffect& effect : SoundEffects()) {
        if (effect.variants <= 0) {
            bank.push_back(Render(effect.name, effect.recipe(0)));
            continue;
        }
        for (int v = 0; v < effect.variants; ++v)
            bank.push_back(Render(fmt::format("{}_{:02}", effect.name, v), effect.recipe(v)));
    }
    return bank;
}

std::vector<AudioClipPtr> BuildSoundBankLengths() {
    std::vector<AudioClipPtr> bank;
    for (const SoundEffect& effect : SoundEffects()) {
        if (effect.variants <= 0) {
            bank.push_back(
                AudioClip::LengthOnly(effect.name, SoundMixer::SpanSeconds(effect.recipe(0))));
            continue;
        }
        for (int v = 0; v < effect.variants; ++v)
            bank.push_back(AudioClip::LengthOnly(fmt::format("{}_{:02}", effect.name, v),
                                                 SoundMixer::SpanSeconds(effect.recipe(v))));
    }
    return bank;
}

namespace {

struct SharedSound {
    std::vector<AudioClipPtr> bank;
    AudioClipPtr music;
};

std::mutex g_sharedMutex;
SharedSoundDetail g_detail = SharedSoundDetail::Samples;
std::future<SharedSound> g_pending;

SharedSound MakeSharedSound(SharedSoundDetail detail) {
    if (detail == SharedSoundDetail::LengthsOnly)
        return {BuildSoundBankLengths(),
                AudioClip::LengthOnly(kMusicTrackName, kMusicTrackSeconds)};
    return {BuildSoundBank(), BuildMusicTrack()};
}

// Made once: by the worker when one was started, else here and now.
const SharedSound& Shared() {
    static const SharedSound sound = [] {
        std::future<SharedSound> pending;
        SharedSoundDetail detail;
        {
            std::lock_guard lock(g_sharedMutex);
            pending = std::move(g_pending);
            detail = g_detail;
        }
        // Moved out of the worker's result, not copied: the music alone is some 4 MB.
        return pending.valid() ? pending.get() : MakeSharedSound(detail);
    }();
    return sound;
}

}  // namespace

void SetSharedSoundDetail(SharedSoundDetail detail) {
    std::lock_guard lock(g_sharedMutex);
    g_detail = detail;
}

void PrepareSharedSoundInBackground() {
    std::lock_guard lock(g_sharedMutex);
    if (g_pending.valid()) return;
    g_pending = BackgroundWork::Async([detail = g_detail] { return MakeSharedSound(detail); });
}

const std::vector<AudioClipPtr>& SharedSoundBank() {
    return Shared().bank;
}

const AudioClipPtr& SharedMusicTrack() {
    return Shared().music;
}

}  // namespace sc

#include "scenes/sound_bank.h"

#include <fmt/core.h>

#include "scenes/sound_bank_mixer.h"
#include "scenes/sound_patches.h"

namespace sc {

namespace {

AudioClipPtr Render(const std::string& name, const SoundRecipe& recipe) {
    SoundBankMixer mixer;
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

const std::vector<AudioClipPtr>& SharedSoundBank() {
    static const std::vector<AudioClipPtr> bank = BuildSoundBank();
    return bank;
}

const AudioClipPtr& SharedMusicTrack() {
    static const AudioClipPtr music = BuildMusicTrack();
    return music;
}

}  // namespace sc

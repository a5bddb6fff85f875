#include "scenes/master_scene_art.h"

#include <fmt/format.h>

#include "engine/audio/sound_patch.h"
#include "engine/audio/sound_synth.h"
#include "engine/graphics/mesh_library.h"
#include "scenes/knight_art.h"

namespace sc::MasterSceneArt {

namespace {

std::string SkinMesh(const char* part, int idx) {
    return fmt::format("skin_{}_{:02}", part, idx);
}

std::vector<std::string> SkinMeshes(const char* part, int count) {
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) names.push_back(SkinMesh(part, n));
    return names;
}

// Outfits differ in build (slim to stocky) and helmet (round, tall, flat-topped).
void RegisterOutfit(int n) {
    const float girth = 0.38f + 0.02f * static_cast<float>(n % 5);
    const float height = 0.48f + 0.015f * static_cast<float>(n % 3);
    MeshLibrary::Register(SkinMesh("body", n),
                          [girth, height] { return KnightArt::Body(girth, height); });
    const int helmet = n % 3;
    MeshLibrary::Register(SkinMesh("head", n), [helmet] { return KnightArt::Helmet(helmet); });
}

// Shields: square, round, tall, kite, and the same in larger sizes.
void RegisterShield(int n) {
    const float size = 0.8f + 0.05f * static_cast<float>(n / 4);
    const int shape = n % 4;
    MeshLibrary::Register(SkinMesh("shield", n),
                          [size, shape] { return KnightArt::Shield(shape, size); });
}

SoundLayer Tone(SoundLayer::Wave wave, float from, float to, float hold, float volume = 1.0f,
                float delay = 0.0f) {
    SoundLayer layer;
    layer.wave = wave;
    layer.startFrequency = from;
    layer.endFrequency = to;
    layer.hold = hold;
    layer.volume = volume;
    layer.delay = delay;
    return layer;
}

AudioClipPtr Clip(const std::string& name, std::vector<SoundLayer> layers) {
    SoundPatch patch;
    patch.layers = std::move(layers);
    return SoundSynth::MakeClip(name, patch);
}

}  // namespace

void RegisterSkinMeshes() {
    if (MeshLibrary::Has(SkinMesh("shield", kShieldCount - 1))) return;
    for (int n = 0; n < kOutfitCount; ++n) RegisterOutfit(n);
    for (int n = 0; n < kShieldCount; ++n) RegisterShield(n);
}

std::vector<std::string> BodyMeshes() {
    return SkinMeshes("body", kOutfitCount);
}
std::vector<std::string> HeadMeshes() {
    return SkinMeshes("head", kOutfitCount);
}
std::vector<std::string> ShieldMeshes() {
    return SkinMeshes("shield", kShieldCount);
}

std::vector<AudioClipPtr> EffectClips() {
    using W = SoundLayer::Wave;
    return {
        Clip("start", {Tone(W::Square, 392, 392, 0.08f, 0.6f),
                       Tone(W::Square, 523, 784, 0.15f, 0.6f, 0.1f)}),
        Clip("dead", {Tone(W::Saw, 330, 80, 0.4f, 0.7f), Tone(W::Noise, 1, 1, 0.15f, 0.3f)}),
        Clip("victory",
             {Tone(W::Square, 523, 523, 0.1f, 0.5f), Tone(W::Square, 659, 659, 0.1f, 0.5f, 0.15f),
              Tone(W::Square, 784, 1046, 0.3f, 0.5f, 0.3f)}),
        Clip("highscore", {Tone(W::Triangle, 880, 1760, 0.25f, 0.6f)}),
        Clip("button_click", {Tone(W::Sine, 900, 1200, 0.02f, 0.5f)}),
        Clip("button_back", {Tone(W::Sine, 900, 600, 0.03f, 0.5f)}),
        Clip("CoinPop", {Tone(W::Square, 1318, 1760, 0.03f, 0.4f)}),
        Clip("PopulationPop", {Tone(W::Triangle, 660, 990, 0.05f, 0.5f)}),
        Clip("shield_on",
             {Tone(W::Noise, 1, 1, 0.03f, 0.4f), Tone(W::Square, 220, 180, 0.05f, 0.3f)}),
        Clip("EnemyKill", {Tone(W::Saw, 600, 150, 0.2f, 0.6f), Tone(W::Noise, 1, 1, 0.1f, 0.3f)}),
        Clip("move_00", {Tone(W::Noise, 1, 1, 0.02f, 0.25f)}),
        Clip("move_01", {Tone(W::Triangle, 180, 140, 0.03f, 0.25f)}),
        Clip("block_arrow", {Tone(W::Square, 1200, 700, 0.04f, 0.4f)}),
        Clip("block_barrel", {Tone(W::Noise, 1, 1, 0.08f, 0.5f), Tone(W::Sine, 120, 80, 0.1f)}),
        Clip("block_cannon", {Tone(W::Noise, 1, 1, 0.15f, 0.6f), Tone(W::Sine, 90, 50, 0.2f)}),
    };
}

AudioClipPtr LobbyMusic() {
    using W = SoundLayer::Wave;
    std::vector<SoundLayer> notes;
    const float melody[] = {392, 440, 523, 440, 392, 330, 349, 392};
    for (int i = 0; i < 8; ++i)
        notes.push_back(Tone(W::Triangle, melody[i], melody[i], 0.3f, 0.4f, 0.5f * i));
    return Clip("bgm_lobby", std::move(notes));
}

}  // namespace sc::MasterSceneArt

/*
 * Runs the whole splash as one coroutine started by Start: the logo's grey rises, holds and falls
 * while the next scene is prepared, then the cover takes the logo's place, the scene is loaded and
 * the cover fades away. The object is kept across the load first, since the coroutine lives on it
 * and has to finish the cover's fade in the new scene. Images are fetched from their handles at
 * each use, so a missing one skips its own effect and the timing goes on.
 */
#include "flow/splash_scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace sc {

double SplashScene::Now() {
    return Time::FixedSeconds();
}

void SplashScene::Start() {
    Scenes().DontDestroyOnLoad(GetGameObject());
    if (Image* cover = black.Get()) cover->GetGameObject().SetActive(false);
    StartRoutine("SplashRoutine", SplashRoutine());
}

void SplashScene::SetLogoGrey(float fGrey) {
    if (Image* image = logo.Get()) image->color = {fGrey, fGrey, fGrey, image->color.w};
}

void SplashScene::PrepareNextScene() {
    // Several physics steps can fall in one rendered frame; the frame number stops them from each
    // running a slice.
    if (!prepareStep || preparedFrame_ == Time::FrameCount()) return;
    preparedFrame_ = Time::FrameCount();
    if (!prepareStep()) prepareStep = nullptr;
}

Routine SplashScene::SplashRoutine() {
    if (Image* image = logo.Get()) image->color = {0.0f, 0.0f, 0.0f, 1.0f};
    double t0 = Now();
    while (Now() - t0 < fadeInDuration) {
        SetLogoGrey(static_cast<float>(Now() - t0) / fadeInDuration);
        PrepareNextScene();
        co_await WaitForFixedUpdate();
    }
    t0 = Now();
    while (Now() - t0 < showLogoDuration) {
        PrepareNextScene();
        co_await WaitForFixedUpdate();
    }

    t0 = Now();
    // Declared outside the loop because the cover takes over the last grey shown. A last pass at
    // 0.38 s of 0.4 leaves 0.05, and a pure black cover would jump from that.
    float fGrey = 1.0f;
    while (Now() - t0 < fadeOutDuration) {
        fGrey = 1.0f - static_cast<float>(Now() - t0) / fadeOutDuration;
        SetLogoGrey(fGrey);
        PrepareNextScene();
        co_await WaitForFixedUpdate();
    }

    if (Image* cover = black.Get()) {
        cover->GetGameObject().SetActive(true);
        cover->color = {fGrey, fGrey, fGrey, 1.0f};
    }
    if (Image* image = logo.Get()) image->GetGameObject().SetActive(false);
    if (Scenes().NameOfBuildIndex(nextBuildIndex).empty()) {
        Log::Error("Splash: there is no scene at build position {} to start", nextBuildIndex);
        co_return;
    }
    auto load = Scenes().LoadScene(nextBuildIndex);
    // Named first: g++ 12 destroys a capturing lambda written inside co_await twice.
    auto loaded = [load] { return load->IsDone(); };
    co_await WaitUntil(loaded);

    t0 = Now();
    while (Now() - t0 < fadeOutDuration) {
        if (Image* cover = black.Get())
            cover->color = {fGrey, fGrey, fGrey,
                            1.0f - static_cast<float>(Now() - t0) / fadeOutDuration};
        co_await WaitForFixedUpdate();
    }
    Destroy(&GetGameObject());
}

}  // namespace sc

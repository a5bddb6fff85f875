/*
 * Turns the list of sound effects into audio clips and keeps one shared set of them, with the
 * music, for the whole process. The shared set can be made by a worker, in parts between other
 * work, or on first use; Shared picks whichever was started and stores the result in a static. The
 * choice of detail and any work in progress are passed through globals under one mutex, so
 * preparation has to come before the first access to have an effect.
 */
#include "scenes/sound_bank.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>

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
    // Read in its own statement, since the order in which call arguments are evaluated is
    // unspecified and Take must not run first.
    const int rate = mixer.SampleRate();
    return std::make_shared<AudioClip>(name, mixer.Take(), rate);
}

}  // namespace

std::vector<AudioClipPtr> BuildSoundBank() {
    std::vector<AudioClipPtr> bank;
    for (const SoundEffect& effect : SoundEffects()) {
        // No variants means one clip under the plain name. A count of 3 gives name_00 to name_02,
        // and a count of 1 still gives name_00.
        if (effect.variants <= 0) {
            bank.push_back(Render(effect.name, effect.recipe(0)));
            continue;
        }
        for (int v = 0; v < effect.variants; ++v)
            bank.push_back(Render(fmt::format("{}_{:02}", effect.name, v), effect.recipe(v)));
    }
    return bank;
}

// Must follow BuildSoundBank in names and order, so that either bank can stand in for the other.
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

// The shared sound made a part at a time on the calling thread: the effects one clip a part in
// the bank's order, then the music's parts.
class SoundInParts {
  public:
    SoundInParts() : m_nextMusicPart(MusicTrackInParts()) {
        // Flattens the effects into one entry per clip. The entries point into the SoundEffects()
        // list, which therefore has to outlive this object.
        for (const SoundEffect& effect : SoundEffects()) {
            if (effect.variants <= 0) m_listEffects.push_back({effect.name, &effect, 0});
            for (int v = 0; v < effect.variants; ++v)
                m_listEffects.push_back({fmt::format("{}_{:02}", effect.name, v), &effect, v});
        }
    }

    // The music comes last and stays null until its final part, so a clip there means the bank is
    // complete too.
    bool Done() const { return m_made.music != nullptr; }

    void MakeNext() {
        // The bank's size doubles as the cursor: with 10 clips made, entry 10 is next.
        if (m_made.bank.size() < m_listEffects.size()) {
            const Effect& next = m_listEffects[m_made.bank.size()];
            m_made.bank.push_back(Render(next.name, next.effect->recipe(next.variant)));
            return;
        }
        m_made.music = m_nextMusicPart();
    }

    SharedSound Take() {
        while (!Done()) MakeNext();
        return std::move(m_made);
    }

  private:
    struct Effect {
        std::string name;
        const SoundEffect* effect;
        int variant;
    };
    std::vector<Effect> m_listEffects;
    std::function<AudioClipPtr()> m_nextMusicPart;
    SharedSound m_made;
};

// Guards the three variables below.
std::mutex g_sharedMutex;
SharedSoundDetail g_detail = SharedSoundDetail::Samples;
std::future<SharedSound> g_pending;
std::unique_ptr<SoundInParts> g_inParts;

SharedSound MakeSharedSound(SharedSoundDetail detail) {
    if (detail == SharedSoundDetail::LengthsOnly)
        return {BuildSoundBankLengths(),
                AudioClip::LengthOnly(kMusicTrackName, kMusicTrackSeconds)};
    return {BuildSoundBank(), BuildMusicTrack()};
}

// Made once: by the worker when one was started, from the parts when they were queued, else
// here and now.
const SharedSound& Shared() {
    static const SharedSound sound = [] {
        std::future<SharedSound> pending;
        std::unique_ptr<SoundInParts> inParts;
        SharedSoundDetail detail;
        {
            // The lock covers only the hand-over. Waiting for the worker or synthesizing under it
            // would block the other functions for as long as that takes.
            std::lock_guard lock(g_sharedMutex);
            pending = std::move(g_pending);
            inParts = std::move(g_inParts);
            detail = g_detail;
        }
        // Moved out of the worker's result, not copied: the music alone is some 4 MB.
        if (pending.valid()) return pending.get();
        // Parts already made are kept; only the rest is made here.
        if (inParts) return inParts->Take();
        return MakeSharedSound(detail);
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
    // Work already started or queued is left alone, so a repeated call does nothing.
    if (g_pending.valid() || g_inParts) return;
    if (!BackgroundWork::HasThreads() && g_detail == SharedSoundDetail::Samples) {
        g_inParts = std::make_unique<SoundInParts>();
        return;
    }
    // The detail is copied into the task because the worker runs without the lock.
    g_pending = BackgroundWork::Async([detail = g_detail] { return MakeSharedSound(detail); });
}

bool ContinueSharedSound(std::chrono::microseconds budget) {
    std::lock_guard lock(g_sharedMutex);
    if (!g_inParts) return false;
    const auto end = std::chrono::steady_clock::now() + budget;
    // The clock is checked only between parts, so a call can overrun by up to one part: with a
    // budget of 5 ms and parts of 3 ms it makes two and returns after 6 ms.
    do {
        g_inParts->MakeNext();
    } while (!g_inParts->Done() && std::chrono::steady_clock::now() < end);
    return !g_inParts->Done();
}

// The first call to this or SharedMusicTrack makes both the bank and the music; the reference
// stays valid until the program's statics are destroyed.
const std::vector<AudioClipPtr>& SharedSoundBank() {
    return Shared().bank;
}

const AudioClipPtr& SharedMusicTrack() {
    return Shared().music;
}

}  // namespace sc

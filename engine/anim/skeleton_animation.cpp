/*
 * Plays named animations on numbered tracks by counting time only: SetAnimation puts a fresh entry
 * on a track, Update scales the frame's delta, and Advance moves the entries on and raises
 * onComplete for finished passes. An entry with an empty name marks a free track, and GetTrack
 * turns both a free and an out-of-range track into nullptr for the other readers. The entry id and
 * its completion count are the shared facts by which Advance and WaitForAnimationComplete notice
 * that an entry was replaced or has finished a pass.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sc {

SkeletonAnimation& SkeletonAnimation::AddAnimation(const std::string& name, float length) {
    for (auto& a : animations)
        if (a.name == name) {
            // Changes the list only. An entry already playing keeps the length that SetAnimation
            // copied into it.
            a.length = length;
            return *this;
        }
    animations.push_back({name, length});
    return *this;
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const {
    return std::any_of(animations.begin(), animations.end(),
                       [&](const Animation& a) { return a.name == name; });
}

float SkeletonAnimation::LengthOf(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return a.length;
    return 0.0f;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) {
        Log::Warn("SkeletonAnimation on {}: track {} does not exist", Name(), track);
        return false;
    }
    if (!HasAnimation(name)) {
        Log::Warn("SkeletonAnimation on {}: no animation \"{}\"", Name(), name);
        return false;
    }
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    TrackEntry& entry = tracks_[static_cast<std::size_t>(track)];
    entry = {};
    // A new id is given even when the same animation is set again, so a restart counts as a
    // replacement. Ids start at 1, which leaves 0 to mean "no entry".
    entry.id = ++lastEntryId_;
    entry.animation = name;
    entry.length = LengthOf(name);
    entry.loop = loop;
    return true;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < tracks_.size())
        tracks_[static_cast<std::size_t>(track)] = {};
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    initialized_ = true;
    // lastEntryId_ is kept, so entries made after a reset never match an id that a waiter
    // remembered before it.
    tracks_.clear();
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::GetTrack(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    const TrackEntry& entry = tracks_[static_cast<std::size_t>(track)];
    return entry.animation.empty() ? nullptr : &entry;
}

const std::string& SkeletonAnimation::CurrentAnimation(int track) const {
    static const std::string none;
    const TrackEntry* entry = GetTrack(track);
    return entry ? entry->animation : none;
}

float SkeletonAnimation::CurrentTime(int track) const {
    const TrackEntry* entry = GetTrack(track);
    return entry ? entry->time : 0.0f;
}

void SkeletonAnimation::Update() {
    Advance((unscaledTime ? Time::UnscaledDelta() : Time::Delta()) * timeScale);
}

void SkeletonAnimation::Advance(float dt) {
    // Written as a negated test so that a NaN delta is rejected along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].animation.empty()) continue;
        // Copy the facts first: a completion handler may set another animation on this track.
        TrackEntry& entry = tracks_[i];
        const std::uint64_t id = entry.id;
        const std::string name = entry.animation;
        int finished = 0;
        // A zero length must stay out of the loop below, which would never end. Such an entry
        // completes once, or once per Advance when looping.
        if (entry.length <= 0.0f) {
            if (entry.completions == 0 || entry.loop) finished = 1;
        } else if (entry.loop) {
            entry.time += dt;
            // One long step can finish several passes: length 0.5, time 0.4 and dt 1.2 give 1.6,
            // so three passes finish and 0.1 remains.
            while (entry.time >= entry.length) {
                entry.time -= entry.length;
                ++finished;
            }
        } else if (entry.time < entry.length) {
            // Time stops exactly at the length, which keeps this branch from being entered again,
            // so a non-looping entry completes once.
            entry.time = std::min(entry.time + dt, entry.length);
            if (entry.time >= entry.length) finished = 1;
        }
        for (int k = 0; k < finished; ++k) {
            // Looks the track up again instead of using `entry`: a handler may have resized or
            // cleared tracks_, which leaves that reference dangling. A changed id drops the
            // remaining passes.
            if (i >= tracks_.size() || tracks_[i].id != id) break;
            ++tracks_[i].completions;
            onComplete.Invoke(name);
        }
    }
}

detail::WaitAwaiter WaitForAnimationComplete(SkeletonAnimation& animation, int track) {
    const SkeletonAnimation::TrackEntry* entry = animation.GetTrack(track);
    // With nothing on the track the id is 0, and the wait ends at its first check, whether the
    // track is still empty or has been given an animation since.
    const std::uint64_t id = entry ? entry->id : 0;
    const int completions = entry ? entry->completions : 0;
    Handle<SkeletonAnimation> handle(&animation);
    return WaitUntil([handle, track, id, completions] {
        const SkeletonAnimation* a = handle.Get();
        if (!a) return true;
        const SkeletonAnimation::TrackEntry* now = a->GetTrack(track);
        return !now || now->id != id || now->completions > completions;
    });
}

}  // namespace sc

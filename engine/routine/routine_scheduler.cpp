/*
 * Keeps coroutines in one list, each with an owner and a name, and resumes those whose wait has
 * ended. Start runs a routine at once up to its first suspension; later ticks ask WaitEnded and go
 * through Resume. Stopping only marks a routine that is executing, and Resume destroys it once
 * control returns. passDepth_ counts the resumes and ticks in progress, and stopped entries are
 * erased only when it is back at zero, so indices stay valid until then.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/core/time.h"

namespace sc {

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// An empty routine gives id 0. Any other id may belong to a routine that has already ended, since
// one that never suspends finishes inside this call.
RoutineId RoutineScheduler::Start(Component* owner, const std::string& name, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    const RoutineId id = ++lastId_;
    entries_.push_back({id, owner, name, handle, false, false});
    Resume(entries_.size() - 1);
    if (passDepth_ == 0) Sweep();
    return id;
}

void RoutineScheduler::Resume(std::size_t index) {
    // The vector may grow while the routine runs, but nothing is erased during a pass, so
    // the index stays valid where a reference would not.
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    ++passDepth_;
    handle.resume();
    --passDepth_;
    Entry& entry = entries_[index];
    entry.running = false;
    // A routine stopped during its own run was only marked, because its frame cannot be destroyed
    // while it executes. Here it is suspended or done, so it can be.
    if (entry.stopped || handle.done()) Finish(entry);
}

// Clearing the handle makes a second call on the same entry harmless; StopEverything relies on
// this, as it does not skip stopped entries.
void RoutineScheduler::Finish(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
    entry.stopped = true;
}

void RoutineScheduler::Stop(const Component* owner, const std::string& name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.owner != owner || e.name != name || e.stopped) continue;
        e.stopped = true;
        if (!e.running) Finish(e);
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& e : entries_) {
        if (e.id != id || e.stopped) continue;
        e.stopped = true;
        if (!e.running) Finish(e);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.owner != owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running) Finish(e);
    }
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.stopped = true;
        if (!e.running) Finish(e);
    }
    if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(const Component* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.stopped && e.owner == owner && e.name == name;
    });
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.stopped && e.id == id; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::WaitEnded(const RoutineWait& wait, bool fixedStep) const {
    using Kind = RoutineWait::Kind;
    if (fixedStep) {
        return wait.kind == Kind::FixedUpdate && wait.setAtFixedStep < Time::FixedStepCount();
    }
    // A wait set in frame 10 is refused until the count reaches 11, even one of zero seconds, so a
    // routine that waits in a loop runs once per frame.
    if (wait.kind == Kind::FixedUpdate || wait.setAtFrame >= Time::FrameCount()) return false;
    switch (wait.kind) {
        case Kind::Seconds:
            return Time::Seconds() >= wait.resumeAt;
        case Kind::RealtimeSeconds:
            return Time::UnscaledSeconds() >= wait.resumeAt;
        case Kind::Until:
            return !wait.predicate || wait.predicate();
        case Kind::While:
            return !wait.predicate || !wait.predicate();
        default:
            return true;
    }
}

void RoutineScheduler::TickFixedStep() {
    ++passDepth_;
    // Taken before the loop: routines started during this pass have already run to their first
    // wait and are left for the next tick.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // The stopped test comes before WaitEnded because a finished entry has a null handle and
        // no promise to read.
        if (e.stopped || e.running || !WaitEnded(e.handle.promise().wait, true)) continue;
        Resume(i);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::TickFrame() {
    ++passDepth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.running || !WaitEnded(e.handle.promise().wait, false)) continue;
        Resume(i);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace sc

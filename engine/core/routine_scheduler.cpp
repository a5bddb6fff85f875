/*
 * Drives routines from first step to destruction over one vector of entries. Start, StartNested
 * and the two ticks call Resume, which runs a coroutine to its next suspension, then destroys it
 * if it was stopped or has finished, and in the second case wakes its parent. A running routine
 * may start or stop others, so passDepth_ counts the passes in progress and entries are erased
 * only when it is zero. Until then an ended entry stays as a stopped slot with an empty handle.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/time.h"

namespace sc {

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

std::string_view RoutineScheduler::Intern(std::string_view name) {
    auto it = names_.find(name);
    // The set's nodes stay put and no name is removed, so views held by entries remain valid as
    // others are added.
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

RoutineId RoutineScheduler::Start(Component* owner, std::string_view name, Routine routine) {
    Routine::Handle handle = routine.Release();
    // An empty routine gets 0, an id no entry has, as numbering starts at 1.
    if (!handle) return 0;
    const RoutineId id = ++lastId_;
    entries_.push_back({id, owner, Intern(name), handle, 0, false, false});
    Resume(entries_.size() - 1);
    // The first step has already run, so the routine may have ended; inside another routine's step
    // the slot is left for the outer pass.
    if (passDepth_ == 0) Sweep();
    return id;
}

bool RoutineScheduler::StartNested(Routine::Handle parent, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return false;
    std::size_t parentIndex = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle == parent) parentIndex = i;
    if (parentIndex == entries_.size()) {
        // Not one of ours (should not happen): run the child to its first wait and go on.
        handle.destroy();
        return false;
    }
    const RoutineId id = ++lastId_;
    const RoutineId parentId = entries_[parentIndex].id;
    entries_.push_back({id, entries_[parentIndex].owner, entries_[parentIndex].name, handle,
                        parentId, false, false});
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Child;
    wait.child = id;
    parent.promise().wait = std::move(wait);
    const std::size_t childIndex = entries_.size() - 1;
    // The child must not wake the parent while the parent is still inside this call.
    entries_[childIndex].parent = 0;
    Resume(childIndex);
    Entry& child = entries_[childIndex];
    // The child ended in its first step, so false lets the parent go on without suspending. The
    // slot is still readable because the parent's own pass holds back the sweep.
    if (child.stopped) return false;
    child.parent = parentId;
    return true;
}

void RoutineScheduler::ResumeParentOf(std::size_t index) {
    const RoutineId parentId = entries_[index].parent;
    if (parentId == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& parent = entries_[i];
        if (parent.id != parentId) continue;
        if (!parent.stopped && !parent.running) Resume(i);
        return;
    }
}

void RoutineScheduler::StopChildren(RoutineId parent) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.parent != parent || e.stopped) continue;
        e.stopped = true;
        const RoutineId childId = e.id;
        if (!e.running) Finish(e);
        // With 2 nested in 1 and 3 nested in 2, stopping 1 reaches 2, then 3.
        StopChildren(childId);
    }
}

void RoutineScheduler::Resume(std::size_t index) {
    // The vector may grow while the routine runs, but nothing is erased during a pass, so
    // the index stays valid where a reference would not.
    Routine::Handle handle = entries_[index].handle;
    // While this is set, the stop methods only mark the entry, because a coroutine's frame must
    // not be destroyed while it executes.
    entries_[index].running = true;
    ++passDepth_;
    handle.resume();
    --passDepth_;
    Entry& entry = entries_[index];
    entry.running = false;
    if (entry.stopped) {
        Finish(entry);
        return;
    }
    if (handle.done()) {
        Finish(entry);
        ResumeParentOf(index);
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    // StopEverything also passes entries that have already finished; the cleared handle keeps a
    // frame from being destroyed twice.
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
    entry.stopped = true;
}

void RoutineScheduler::Stop(const Component* owner, std::string_view name) {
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
    // Nested routines have ids of their own, so they are found by parent link; the owner and name
    // versions match them directly, as children inherit both.
    StopChildren(id);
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

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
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
    if (wait.kind == Kind::Child) return false;  // woken by the child when it ends
    if (fixedStep) {
        return wait.kind == Kind::FixedUpdate && wait.setAtFixedStep < Time::FixedStepCount();
    }
    if (wait.kind == Kind::FixedUpdate || wait.setAtFrame >= Time::FrameCount()) return false;
    switch (wait.kind) {
        case Kind::Seconds:
            return Time::Seconds() >= wait.resumeAt;
        case Kind::RealtimeSeconds:
            return Time::UnscaledSeconds() >= wait.resumeAt;
        case Kind::Until:
            // A missing predicate ends the wait, for Until and While alike.
            return !wait.predicate || wait.predicate();
        case Kind::While:
            return !wait.predicate || !wait.predicate();
        default:
            return true;
    }
}

void RoutineScheduler::TickFixedStep() {
    ++passDepth_;
    // Entries added during the loop are left out, since their first step runs as they are started.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // The stopped test comes first because a finished entry has an empty handle and no promise
        // to read.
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
    // Erasing shifts later entries down and would break the indexes held by Resume and the tick
    // loops, so callers check passDepth_ first.
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace sc

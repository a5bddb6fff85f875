#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace sc {

class Component;

// Owns every running routine, keyed by owner and name. Stopping only marks a routine that is
// running; its frame is destroyed when it next suspends. Entries are swept after each pass.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId Start(Component* owner, std::string_view name, Routine routine);
    // Starts `routine` as a child of the running routine `parent`; true while the child runs
    // (the parent then waits for it and resumes the moment it ends).
    bool StartNested(Routine::Handle parent, Routine routine);
    void Stop(const Component* owner, std::string_view name);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(const Component* owner, std::string_view name) const;
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // Resumes the routines whose wait has ended: after each physics step, and after Update.
    void TickFixedStep();
    void TickFrame();

  private:
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        std::string_view name;  // kept in names_
        Routine::Handle handle;
        RoutineId parent = 0;
        bool running = false;
        bool stopped = false;
    };

    void Resume(std::size_t index);
    void Finish(Entry& entry);
    void StopChildren(RoutineId parent);
    void ResumeParentOf(std::size_t index);
    bool WaitEnded(const RoutineWait& wait, bool fixedStep) const;
    void Sweep();
    // The one copy of a routine name: a name seen before starts its routine without allocating.
    std::string_view Intern(std::string_view name);

    std::set<std::string, std::less<>> names_;
    std::vector<Entry> entries_;
    RoutineId lastId_ = 0;
    int passDepth_ = 0;
};

}  // namespace sc

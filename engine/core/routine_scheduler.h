#pragma once

#include <string>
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

    RoutineId Start(Component* owner, const std::string& name, Routine routine);
    // Starts `routine` as a child of the running routine `parent`; true while the child runs
    // (the parent then waits for it and resumes the moment it ends).
    bool StartNested(Routine::Handle parent, Routine routine);
    void Stop(const Component* owner, const std::string& name);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(const Component* owner, const std::string& name) const;
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // Resumes the routines whose wait has ended: after each physics step, and after Update.
    void TickFixedStep();
    void TickFrame();

  private:
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        std::string name;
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

    std::vector<Entry> entries_;
    RoutineId lastId_ = 0;
    int passDepth_ = 0;
};

}  // namespace sc

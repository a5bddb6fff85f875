#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sc {

// Plays many independent runs in forked worker processes. The workers are forked once, after
// what this process has loaded (the sound bank, the shipped levels), so each inherits it; each
// then takes the next task not yet taken until none is left, so a worker that drew short runs
// is not left idle while another plays long ones. A worker keeps one data folder for the runs
// it plays: a run sets what it depends on (the stage, the seed) and no run's play reads what
// an earlier one left there (coins, events), so an answer does not depend on which worker
// played it — `levels prove` gives the same answers on 1 job as on 64. (An empty folder for
// every run would cost each one a new key and database, some ten disk syncs.) Fork only from
// a process with no engine and no threads running.
class WorkerPool {
  public:
    // Plays task `task` with preferences in `dataDir`; its answer is one line of text.
    using Task = std::function<std::string(std::size_t task, const std::filesystem::path& dataDir)>;

    // Every task's answer, by task, from `jobs` workers whose files go under `scratch`; an
    // answer a worker did not give (it died) is left empty, with a log line. With one job
    // or none, or when no worker can be started, the tasks are played in this process.
    static std::vector<std::string> Run(std::size_t count, int jobs,
                                        const std::filesystem::path& scratch, const Task& task);

    // Where runs keep data thrown away after them: a folder in memory where the system has
    // one (/dev/shm), so that the preference store's syncs of every run wait on no disk; else
    // the system's temporary folder.
    static std::filesystem::path ScratchBase();
};

}  // namespace sc

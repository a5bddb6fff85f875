/*
 * Hands out numbered tasks to forked processes and collects their text answers through files. Run
 * forks the workers, each of which loops in Work, taking numbers from one atomic counter in shared
 * memory and writing a line per answer into its own file. The parent waits for the workers before
 * it reads the files back into a vector indexed by task. Without a shared counter, the same Work
 * and ReadAnswers run in this process with a local one.
 */
#include "headless/worker_pool.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace sc {

namespace {

using Counter = std::atomic<std::size_t>;
static_assert(Counter::is_always_lock_free, "the task counter is shared between processes");

std::filesystem::path WorkerFile(const std::filesystem::path& scratch, int worker) {
    return scratch / ("worker-" + std::to_string(worker) + ".txt");
}

// Takes the next task from `next` until none is left, one line per task into `out`.
void Work(std::size_t count, Counter& next, const std::filesystem::path& dataDir,
          const std::filesystem::path& out, const WorkerPool::Task& task) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    // Opening empties the file, so lines left there by an earlier run are gone. The counter runs
    // past count: a worker stops at its first number out of range.
    std::ofstream file(out);
    // Each answer reaches the file as it is given: a worker that dies loses only its last task.
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
        file << i << ' ' << task(i, dataDir) << std::endl;
}

// A counter in memory shared with the processes forked after it is made; null when the
// system gives none.
Counter* SharedCounter() {
    void* memory =
        mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : new (memory) Counter(0);
}

// A line "12 some text" sets answers[12] to "some text"; one with a number but no text is reported
// and not stored.
void ReadAnswers(const std::filesystem::path& file, int worker, std::vector<std::string>& answers) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::size_t i = 0;
        std::string answer;
        if (!(fields >> i) || i >= answers.size() || !std::getline(fields >> std::ws, answer)) {
            Log::Error("worker pool: unreadable result line '{}' from worker {}", line, worker);
            continue;
        }
        answers[i] = answer;
    }
}

}  // namespace

std::vector<std::string> WorkerPool::Run(std::size_t count, int jobs,
                                         const std::filesystem::path& scratch, const Task& task) {
    std::filesystem::create_directories(scratch);
    // With 8 jobs and 3 tasks this gives 3 workers; with no tasks it gives 0, which takes the path
    // without forking.
    const int workers = static_cast<int>(std::min<std::size_t>(std::max(jobs, 1), count));
    Counter* next = workers > 1 ? SharedCounter() : nullptr;
    std::vector<std::string> answers(count);
    if (!next) {
        if (workers > 1) Log::Error("worker pool: no shared memory for the workers; all run here");
        Counter here(0);
        Work(count, here, scratch / "data-0", WorkerFile(scratch, 0), task);
        ReadAnswers(WorkerFile(scratch, 0), 0, answers);
        return answers;
    }
    std::vector<pid_t> started;
    for (int w = 0; w < workers; ++w) {
        // Text still buffered here would be copied into the child and written twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            Work(count, *next, scratch / ("data-" + std::to_string(w)), WorkerFile(scratch, w),
                 task);
            std::fflush(nullptr);
            // _exit skips the exit handlers and static destructors inherited from the parent, and
            // stdio's flushing with them, hence the fflush before it.
            _exit(0);
        }
        if (pid < 0) {
            // The workers already started take every task; with none, this process does.
            Log::Error("worker pool: cannot start worker {}", w);
            if (started.empty())
                Work(count, *next, scratch / "data-0", WorkerFile(scratch, 0), task);
            break;
        }
        started.push_back(pid);
    }
    for (pid_t pid : started) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Log::Error("worker pool: a worker ended abnormally (status {})", status);
    }
    munmap(next, sizeof(Counter));
    // With no worker started, this process wrote the answers to worker 0's file itself, so at
    // least one file is read.
    for (int w = 0; w < std::max<int>(static_cast<int>(started.size()), 1); ++w)
        ReadAnswers(WorkerFile(scratch, w), w, answers);
    for (std::size_t i = 0; i < count; ++i)
        if (answers[i].empty()) Log::Error("worker pool: task {} was not played to its end", i);
    return answers;
}

std::filesystem::path WorkerPool::ScratchBase() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code error;
    if (std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0)
        return memory;
    return std::filesystem::temp_directory_path();
}

}  // namespace sc

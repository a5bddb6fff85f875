/*
 * Checks that WorkerPool::Run returns the answer of task i at index i with one worker, idle
 * workers, busy workers and no task at all, and that a worker's death costs a single answer. Each
 * answer is built from its task's index, so a lost or misplaced one shows as a wrong string.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/scratch_dir.h"
#include "headless/worker_pool.h"

namespace sc::test {

namespace {

struct PoolCase {
    const char* name;
    std::size_t tasks;
    int jobs;
};

class WorkerPoolTest : public ::testing::TestWithParam<PoolCase> {};

}  // namespace

// Every task is played once, wherever it was played, and its answer lands at its own place.
TEST_P(WorkerPoolTest, EveryTaskIsAnsweredOnceInItsPlace) {
    const PoolCase& c = GetParam();
    ScratchDir scratch("worker-pool-test");
    const std::vector<std::string> answers = WorkerPool::Run(
        c.tasks, c.jobs, scratch.Path(), [](std::size_t task, const std::filesystem::path& dir) {
            // A missing folder comes back as a wrong answer, since an assertion failing inside a
            // forked worker would not reach the test process.
            return std::filesystem::is_directory(dir) ? "task " + std::to_string(task)
                                                      : "no folder";
        });
    ASSERT_EQ(answers.size(), c.tasks);
    for (std::size_t i = 0; i < c.tasks; ++i) EXPECT_EQ(answers[i], "task " + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Pools, WorkerPoolTest,
                         ::testing::Values(PoolCase{"HereAlone", 7, 1},
                                           PoolCase{"FewerTasksThanWorkers", 3, 8},
                                           PoolCase{"ManyTasksPerWorker", 200, 6},
                                           PoolCase{"NoTask", 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A worker that dies takes only the task it was playing with it: the others take the rest.
TEST(WorkerPoolLossTest, AWorkerThatDiesLosesOnlyItsOwnTask) {
    ScratchDir scratch("worker-pool-test");
    const pid_t parent = getpid();
    const std::vector<std::string> answers =
        WorkerPool::Run(20, 3, scratch.Path(), [parent](std::size_t task, const auto&) {
            // The pid check keeps task 5 from ending the test process itself; _exit leaves without
            // running the exit handlers copied from the parent.
            if (task == 5 && getpid() != parent) _exit(3);
            return std::to_string(task * task);
        });
    ASSERT_EQ(answers.size(), 20u);
    // The lost task leaves an empty string at index 5, while index 6 still holds 36.
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i], i == 5 ? "" : std::to_string(i * i)) << "task " << i;
}

}  // namespace sc::test

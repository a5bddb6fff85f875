#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace sc {

// Work the game hands to a worker thread where the platform has them. Without threads (the
// browser build) the work runs at once on the calling thread and its future is ready on return,
// so callers that poll for it see it done on their next look.
class BackgroundWork {
  public:
    static bool HasThreads();

    template <typename F>
    static std::future<std::invoke_result_t<F>> Async(F&& work) {
        using Result = std::invoke_result_t<F>;
        if (HasThreads()) return std::async(std::launch::async, std::forward<F>(work));
        std::promise<Result> done;
        if constexpr (std::is_void_v<Result>) {
            work();
            done.set_value();
        } else {
            done.set_value(work());
        }
        return done.get_future();
    }
};

}  // namespace sc

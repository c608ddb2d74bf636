// Runs an asynchronous function to its end from synchronous code: on a worker
// thread, blocking the caller. For tests and tools; never call it on the main
// thread for work that needs the main thread to finish.
#pragma once

#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/async/task.h"

namespace Mirelo::Utility {

class VeloTestUtils {
  public:
    // `function` returns a Task<T>; its failure is rethrown here.
    template <class F>
    static auto RunAsyncMethodSync(F function) {
        using TaskType = std::invoke_result_t<F&>;
        using T = typename TaskType::ValueType;
        std::exception_ptr error;
        if constexpr (std::is_void_v<T>) {
            std::thread worker([&] {
                try {
                    TaskType task = function();
                    task.Wait();
                    task.Result();
                } catch (...) {
                    error = std::current_exception();
                }
            });
            worker.join();
            if (error) std::rethrow_exception(error);
        } else {
            std::optional<T> result;
            std::thread worker([&] {
                try {
                    TaskType task = function();
                    task.Wait();
                    result.emplace(task.Result());
                } catch (...) {
                    error = std::current_exception();
                }
            });
            worker.join();
            if (error) std::rethrow_exception(error);
            return std::move(*result);
        }
    }
};

}  // namespace Mirelo::Utility

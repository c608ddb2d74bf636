// Forward declarations of platform/async, for headers that only name these types.
#pragma once

#include <cstdint>

namespace Async {

template <class T>
class Task;
template <class T>
class TaskCompletionSource;
class Routine;
class RoutineRunner;
struct RoutineHandle;

}  // namespace Async

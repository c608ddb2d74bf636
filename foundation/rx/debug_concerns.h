// Which stream events RxObservable::Debug writes to its sink; flags combine
// with | and & .
#pragma once

namespace Mirelo::Utility::Rx {

enum class DebugConcerns : unsigned {
    Next = 1,
    Subscribe = 2,
    Completed = 4,
    Error = 8,
    Terminate = 16,
    Cancel = 32,
    // Every flag but Terminate.
    Default = 47,
};

constexpr DebugConcerns operator|(DebugConcerns a, DebugConcerns b) {
    return static_cast<DebugConcerns>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr DebugConcerns operator&(DebugConcerns a, DebugConcerns b) {
    return static_cast<DebugConcerns>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(DebugConcerns value, DebugConcerns flag) {
    return (static_cast<unsigned>(value) & static_cast<unsigned>(flag)) != 0;
}

}  // namespace Mirelo::Utility::Rx

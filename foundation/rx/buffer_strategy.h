// What the bounded SelectMany does with a value that arrives while its buffer
// is full.
#pragma once

namespace Mirelo::Utility::Rx {

enum class BufferStrategy : int {
    // The oldest entry, taken or waiting, makes room.
    DropOldest = 0,
    // The new value is refused.
    IgnoreNewest = 1,
    // Every value is kept.
    Unlimited = 2,
};

}  // namespace Mirelo::Utility::Rx

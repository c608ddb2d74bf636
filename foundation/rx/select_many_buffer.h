// SelectManyBuffer<T>: the bounded buffer behind RxObservable's bounded
// SelectMany. Entries are appended sealed (waiting) and unsealed when taken
// for processing; the oldest waiting entry is always taken first, so the
// taken entries form the head of the queue and the waiting ones its tail.
// When a taken entry's stream ends, the head entry is removed, unless Add
// dropped entries since it was taken (the version stamp changed), in which
// case the count is already right and nothing is removed.
//
// Thread-safe: Add, Peek and the end-of-stream removal each hold the buffer's
// lock for their whole step. Make it with std::make_shared (Dequeue's streams
// keep the buffer alive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/rx/buffer_strategy.h"
#include "platform/rx/observable.h"

namespace Mirelo::Utility::Rx {

namespace Detail {
// Null values (pointers, handles, empty functions) are never buffered.
template <class T>
bool IsNullValue(const T& value) {
    if constexpr (requires { value == nullptr; })
        return static_cast<bool>(value == nullptr);
    else
        return false;
}
}  // namespace Detail

template <class T>
class SelectManyBuffer : public std::enable_shared_from_this<SelectManyBuffer<T>> {
  public:
    // One entry: waiting while sealed, taken once unsealed.
    struct Box {
        bool isSealed = true;
        T value;
        T Unseal() {
            isSealed = false;
            return value;
        }
    };

    SelectManyBuffer(int size, BufferStrategy strategy) : strategy(strategy), bufferSize(size) {}

    // Offers an item: false when refused (a null item, or a full buffer under
    // IgnoreNewest). Under DropOldest a full buffer loses its head entry.
    bool Add(T item) {
        if (Detail::IsNullValue(item)) return false;
        std::lock_guard lock(_mutex);
        bool dropped = false;
        for (int i = 0; i <= static_cast<int>(_buffer.size()) - bufferSize; ++i) {
            if (strategy == BufferStrategy::IgnoreNewest) return false;
            if (strategy != BufferStrategy::DropOldest || _buffer.empty()) break;
            _buffer.pop_front();
            dropped = true;
        }
        _buffer.push_back(Box{true, std::move(item)});
        if (dropped) _version = ++_versions;
        return true;
    }

    // Takes the oldest waiting entry and runs callback(entry), or gives
    // failure() when none waits. When the callback throws, or its stream
    // fails, the taken entry is removed (same version rule as an end) and the
    // error is passed on, so a failing run never keeps its slot.
    template <class R>
    ::Rx::Observable<R> Dequeue(const std::function<::Rx::Observable<R>(const T&)>& callback,
                                const std::function<::Rx::Observable<R>()>& failure) {
        std::optional<T> value;
        uint64_t version = 0;
        if (!Peek(value, version)) return failure();
        ::Rx::Observable<R> stream;
        try {
            stream = callback(*value);
        } catch (...) {
            Release(version);
            return ::Rx::Throw<R>(std::current_exception());
        }
        auto self = this->shared_from_this();
        return stream.Do(
            nullptr, [self, version](const ::Rx::Error&) { self->Release(version); },
            [self, version] { self->Release(version); });
    }

    // The taking step of Dequeue: unseals the first sealed entry and gives its
    // value. `version` receives the current version either way. False when
    // nothing waits or the walk fails.
    bool Peek(std::optional<T>& value, uint64_t& version) {
        std::lock_guard lock(_mutex);
        version = _version;
        try {
            for (Box& box : _buffer) {
                if (box.isSealed) {
                    // Copied before unsealing, so a failed copy leaves it waiting.
                    value.emplace(box.value);
                    box.Unseal();
                    return true;
                }
            }
        } catch (...) {
        }
        return false;
    }

    // Entries held, taken and waiting.
    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _buffer.size();
    }
    size_t WaitingCount() const {
        std::lock_guard lock(_mutex);
        size_t n = 0;
        for (const Box& box : _buffer)
            n += box.isSealed ? 1 : 0;
        return n;
    }

    const BufferStrategy strategy;
    // The most entries held after an Add under DropOldest or IgnoreNewest.
    const int bufferSize;

  private:
    // Removes the head entry when no drop happened since `version` was read.
    void Release(uint64_t version) noexcept {
        try {
            std::lock_guard lock(_mutex);
            if (_version == version && !_buffer.empty()) _buffer.pop_front();
        } catch (...) {
        }
    }

    mutable std::mutex _mutex;
    uint64_t _versions = 0;
    uint64_t _version = 0;
    std::deque<Box> _buffer;
};

}  // namespace Mirelo::Utility::Rx

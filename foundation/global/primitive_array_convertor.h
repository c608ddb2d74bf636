// PrimitiveArrayConvertor<T>: copies an array of plain records (T trivially
// copyable) into unmanaged memory, or wraps memory someone else owns, and
// reads it back as an array. Memory it allocated is freed when it goes away;
// wrapped memory never is. Not copyable, so owned memory is freed once.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class PrimitiveArrayConvertor {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                  "PrimitiveArrayConvertor<T> needs a plain record T");

  public:
    // Wraps `length` elements at `pointer`, which it does not own. A null
    // pointer with a non-zero length throws std::invalid_argument.
    PrimitiveArrayConvertor(void* pointer, size_t length)
        : _pointer(static_cast<std::byte*>(pointer)), _length(length), _willFree(false) {
        if (!pointer && length > 0)
            throw std::invalid_argument("PrimitiveArrayConvertor: null pointer with a length");
    }

    // Copies the elements, in order, into memory it allocates.
    explicit PrimitiveArrayConvertor(const std::vector<T>& array)
        : _length(array.size()), _willFree(true) {
        if (_length == 0) return;
        if (_length > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        _pointer = static_cast<std::byte*>(std::malloc(_length * sizeof(T)));
        if (!_pointer) throw std::bad_alloc();
        for (size_t i = 0; i < _length; ++i)
            std::memcpy(_pointer + i * sizeof(T), &array[i], sizeof(T));
    }

    PrimitiveArrayConvertor(PrimitiveArrayConvertor&& other) noexcept
        : _pointer(std::exchange(other._pointer, nullptr)),
          _length(std::exchange(other._length, 0)),
          _willFree(std::exchange(other._willFree, false)) {}
    PrimitiveArrayConvertor& operator=(PrimitiveArrayConvertor&& other) noexcept {
        if (this != &other) {
            Free();
            _pointer = std::exchange(other._pointer, nullptr);
            _length = std::exchange(other._length, 0);
            _willFree = std::exchange(other._willFree, false);
        }
        return *this;
    }
    PrimitiveArrayConvertor(const PrimitiveArrayConvertor&) = delete;
    PrimitiveArrayConvertor& operator=(const PrimitiveArrayConvertor&) = delete;
    ~PrimitiveArrayConvertor() { Free(); }

    // A new array of `length` elements read back from the memory.
    std::vector<T> ToPrimitiveArray() const {
        std::vector<T> array(_length);
        for (size_t i = 0; i < _length; ++i)
            std::memcpy(&array[i], _pointer + i * sizeof(T), sizeof(T));
        return array;
    }

    void* pointer() const { return _pointer; }
    size_t length() const { return _length; }
    bool willFree() const { return _willFree; }

  private:
    void Free() {
        if (_willFree) std::free(_pointer);
        _pointer = nullptr;
        _willFree = false;
    }

    std::byte* _pointer = nullptr;
    size_t _length = 0;
    bool _willFree = false;
};

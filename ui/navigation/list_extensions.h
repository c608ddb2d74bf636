// ListExtensions: a vector used as a stack whose top is its last entry.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

namespace Mirelo::Navigation::ListExtensions {

template <class T, class U>
void Push(std::vector<T>& list, U&& element) {
    list.push_back(std::forward<U>(element));
}

// Throws std::out_of_range on an empty list.
template <class T>
T& Peek(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Peek on an empty list");
    return list.back();
}

// Throws std::out_of_range on an empty list.
template <class T>
T Pop(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Pop on an empty list");
    T top = std::move(list.back());
    list.pop_back();
    return top;
}

template <class T>
bool IsEmpty(const std::vector<T>& list) {
    return list.empty();
}

}  // namespace Mirelo::Navigation::ListExtensions

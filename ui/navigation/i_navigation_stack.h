// INavigationStack<T>: the operations both stack classes share. T is how an
// entry is passed in and handed back (an element handle or a stack).
#pragma once

namespace Mirelo::Navigation {

template <class T>
class INavigationStack {
  public:
    virtual ~INavigationStack() = default;

    virtual void Push(T element) = 0;
    // False when nothing was removed.
    virtual bool Pop() = 0;
    virtual bool IsEmpty() = 0;
    // Pop() until it answers false.
    virtual void Clear() = 0;
    virtual int Count() = 0;
    // The top entry, or an empty one.
    virtual T Peek() = 0;
};

}  // namespace Mirelo::Navigation

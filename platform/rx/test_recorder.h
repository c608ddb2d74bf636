// Test helper: records what a subscriber receives as short strings ("1", "C"
// for completion, "E:<message>" for an error), so expectations read as tables.
#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/rx/observable.h"

namespace Rx::Testing {

// The fallback for types that can be streamed. A bool comes out as "1" or "0".
template <class T>
std::string Describe(const T& value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

template <class A, class B>
std::string Describe(const std::pair<A, B>& p) {
    std::string s = Describe(p.first);
    s += ',';
    s += Describe(p.second);
    return s;
}

// Must stay below the pair overload: for standard types, the call inside finds only overloads
// declared above it. Elements are joined without brackets, so the pairs (1,2) and (3,4) give
// "1,2,3,4".
template <class A>
std::string Describe(const std::vector<A>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ',';
        s += Describe(v[i]);
    }
    return s;
}

inline std::string DescribeError(const Error& e) {
    std::string s = "E:";
    s += Engine::Log::Describe(e);
    return s;
}

// The handlers capture this, so a recorder must outlive any delivery to it. The mutex also makes
// it impossible to copy or move.
template <class T>
class Recorder {
  public:
    Disposable SubscribeTo(const Observable<T>& stream) {
        return stream.Subscribe([this](const T& v) { Add(Describe(v)); },
                                [this](const Error& e) { Add(DescribeError(e)); },
                                [this] { Add("C"); });
    }
    // Returns a copy made under the lock, so a caller can compare it while other threads still add
    // events.
    std::vector<std::string> events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _events.clear();
    }
    // The text is built before the lock is taken, so events from several threads stand in the
    // order in which they got the lock.
    void Add(std::string s) {
        std::lock_guard lock(_mutex);
        _events.push_back(std::move(s));
    }

  private:
    mutable std::mutex _mutex;
    std::vector<std::string> _events;
};

// Everything a stream gives a fresh subscriber synchronously.
template <class T>
std::vector<std::string> Collect(const Observable<T>& stream) {
    Recorder<T> r;
    r.SubscribeTo(stream);
    return r.events();
}

using Events = std::vector<std::string>;

}  // namespace Rx::Testing

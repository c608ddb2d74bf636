/*
 * Carries calls from the Java side to C++ handlers and decides until when they may run. Invoke
 * registers the call, looks the handler up under the mutex, runs it with the mutex free and turns
 * whatever it throws into a logged error Outcome. Detach sets a flag under that mutex, then waits
 * on the condition variable until the registered calls of other threads have ended.
 */
#include "platform/java/proxy.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/java/backend.h"

namespace Java {

// Counts a call under way on this thread; refuses calls once detached.
class ProxyCore::ActiveCall {
  public:
    explicit ActiveCall(ProxyCore& core) : _core(core), _thread(std::this_thread::get_id()) {
        std::lock_guard lock(_core._mutex);
        if (_core._detached)
            throw JavaException("java.lang.IllegalStateException",
                                "the proxy of " + _core._interfaceName + " has been released");
        // Counted per thread, so a handler that calls back into its own proxy raises its thread's
        // count to 2 and still fills one map entry.
        ++_core._active[_thread];
    }
    ~ActiveCall() {
        std::lock_guard lock(_core._mutex);
        auto it = _core._active.find(_thread);
        // The entry must go at zero, because Detach judges by the number of entries, not by their
        // counts.
        if (--it->second == 0) _core._active.erase(it);
        _core._idle.notify_all();
    }
    ActiveCall(const ActiveCall&) = delete;
    ActiveCall& operator=(const ActiveCall&) = delete;

  private:
    ProxyCore& _core;
    std::thread::id _thread;
};

ProxyCore::Outcome ProxyCore::Invoke(std::string_view method, std::string_view signature,
                                     std::span<const Value> args) noexcept {
    std::exception_ptr failure;
    JavaError error;
    try {
        // Declared first, so it is destroyed last: the local handler reference is gone before
        // Detach can see this call as finished.
        ActiveCall active(*this);
        std::vector<std::string> others;
        std::shared_ptr<const MethodTable::Handler> handler;
        {
            // The lock covers the lookup alone. A handler may therefore call EditTable or Detach,
            // which take the same non-recursive mutex, and handlers can overlap.
            std::lock_guard lock(_mutex);
            handler = _table.Find(method, signature, &others);
        }
        if (!handler)
            Detail::ThrowNoSuchMethod(CallInfo{_interfaceName, method, signature, false}, others);
        return Outcome{(*handler)(args), std::nullopt};
    } catch (const JavaException& e) {
        failure = std::current_exception();
        error = e.error();
    } catch (const std::exception& e) {
        failure = std::current_exception();
        error = JavaError{"java.lang.RuntimeException", e.what()};
    } catch (...) {
        failure = std::current_exception();
        error = JavaError{"java.lang.RuntimeException", "unknown exception"};
    }
    try {
        std::string context = "[Java] " + _interfaceName + "." + std::string(method) +
                              std::string(signature) + " called from Java failed";
        Engine::Log::Exception(failure, context);
    } catch (...) {
        // Logging must not turn the answer into a C++ exception either.
    }
    return Outcome{Value(), std::move(error)};
}

void ProxyCore::Detach() {
    std::unique_lock lock(_mutex);
    _detached = true;
    const auto self = std::this_thread::get_id();
    // A handler may detach its own proxy; its thread's entry is still present then, and waiting
    // for that to vanish would never end.
    _idle.wait(
        lock, [&] { return _active.empty() || (_active.size() == 1 && _active.count(self) == 1); });
}

Proxy::Proxy(std::string interfaceName) : Proxy(std::move(interfaceName), Backend::Current()) {}

Proxy::Proxy(std::string interfaceName, const std::shared_ptr<Backend>& backend)
    : _core(std::make_shared<ProxyCore>(DottedName(interfaceName))) {
    if (!backend) throw JavaException("java.lang.IllegalStateException", "no Java backend");
    _object = Object::Adopt(backend, backend->NewProxy(_core), _core->interfaceName());
}

Proxy::~Proxy() {
    _core->Detach();
}

Proxy& Proxy::OnRaw(std::string name, std::string signature, MethodTable::Handler handler) {
    _core->EditTable([&](MethodTable& t) {
        t.AddRaw(std::move(name), std::move(signature), std::move(handler));
    });
    return *this;
}

}  // namespace Java

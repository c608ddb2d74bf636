// A C++ object that implements a Java interface: a table of method name +
// signature -> handler behind a Java-side object, which can be passed to
// Java like any other object and which the Java side calls from its own
// threads.
//
//   Java::Proxy client("com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi");
//   client.On<void(std::string, bool, int32_t)>(
//       "setTasks", [&](std::string json, bool animate, int32_t session) { ... });
//   client.On<bool()>("onBackButtonClick", [&] { return Pop(); });
//   holder.CallStatic<void>("setVeloClient", client.object());  // (Lcom/.../VeloApi;)V
//
// No C++ exception goes back into Java: a handler that throws is logged
// (Engine::Log) and the Java caller gets a Java exception instead
// (java.lang.RuntimeException, or the JavaException's own class). So does a
// call of a method the table lacks, and a call after the Proxy is gone.
// Handlers run concurrently when the Java side calls concurrently.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/java/java_exception.h"
#include "platform/java/method_table.h"
#include "platform/java/object.h"

namespace Java {

// The part a backend calls; shared by the Proxy and the Java-side object,
// which may outlive the Proxy.
class ProxyCore {
  public:
    struct Outcome {
        Value value;
        std::optional<JavaError> error;
    };

    explicit ProxyCore(std::string interfaceName) : _interfaceName(std::move(interfaceName)) {}

    const std::string& interfaceName() const { return _interfaceName; }

    // Never throws: every failure is logged and comes back as an error.
    Outcome Invoke(std::string_view method, std::string_view signature,
                   std::span<const Value> args) noexcept;

    template <class Edit>
    void EditTable(Edit edit) {
        std::lock_guard lock(_mutex);
        edit(_table);
    }

    // From now on calls fail; waits for the calls under way on other
    // threads to finish.
    void Detach();

  private:
    class ActiveCall;

    const std::string _interfaceName;
    std::mutex _mutex;
    std::condition_variable _idle;
    MethodTable _table;
    bool _detached = false;
    std::unordered_map<std::thread::id, int> _active;
};

class Proxy {
  public:
    // Makes the Java-side object through Backend::Current().
    explicit Proxy(std::string interfaceName);
    Proxy(std::string interfaceName, const std::shared_ptr<Backend>& backend);
    // Detaches (see Detach).
    virtual ~Proxy();
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // Later calls from the Java side get java.lang.IllegalStateException, and
    // calls under way on other threads finish first (so a handler must not
    // wait for the thread that detaches). A class that derives from Proxy
    // calls this first in its destructor, so no handler sees it half
    // destroyed.
    void Detach() { _core->Detach(); }

    const std::string& interfaceName() const { return _core->interfaceName(); }
    // The Java-side object, typed as the interface.
    const Object& object() const { return _object; }

    // Handlers as in MethodTable; they may be added at any time.
    template <class Sig, class F>
    Proxy& On(std::string name, F fn) {
        _core->EditTable([&](MethodTable& t) { t.Add<Sig>(std::move(name), std::move(fn)); });
        return *this;
    }
    template <class Sig, class F>
    Proxy& On(std::string name, std::string signature, F fn) {
        _core->EditTable([&](MethodTable& t) {
            t.Add<Sig>(std::move(name), std::move(signature), std::move(fn));
        });
        return *this;
    }
    Proxy& OnRaw(std::string name, std::string signature, MethodTable::Handler handler);

  private:
    std::shared_ptr<ProxyCore> _core;
    Object _object;
};

}  // namespace Java

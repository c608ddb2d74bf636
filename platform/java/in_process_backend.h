// The backend in which C++ code plays the Java side: a registry of fake
// Java classes (static methods) and objects (instance methods), each
// answered by a Dispatcher (a MethodTable, a RecordingObject, ...). Proxies
// made here are called as the Java side would call them, by calling their
// Object from any thread. Thread-safe; dispatchers run outside its lock.
//
//   auto backend = std::make_shared<Java::InProcessBackend>();
//   Java::ScopedBackend active(backend);
//   Java::Object host = backend->NewObject("com.a.Host", hostMethods);
//   backend->DefineClass("com.a.Holder", Java::MethodTable().Add<Java::Object()>(
//       "getAndroidHost", [=] { return host; }));
//
// Made with std::make_shared (it hands out references to itself). A fake
// object lives while a reference to it does; a dispatcher that keeps a
// reference to its own object keeps it alive for good.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/java/backend.h"
#include "platform/java/method_table.h"

namespace Java {

class InProcessBackend final : public Backend {
  public:
    InProcessBackend() = default;
    ~InProcessBackend() override;

    // Registers a class, or replaces its statics. A replaced or removed
    // class's dispatcher is dropped; Class handles to a removed class then
    // fail with java.lang.NoClassDefFoundError.
    void DefineClass(std::string className, std::shared_ptr<Dispatcher> statics);
    void DefineClass(std::string className, MethodTable statics);
    bool RemoveClass(std::string_view className);

    // A new fake object of that class.
    Object NewObject(std::string className, std::shared_ptr<Dispatcher> methods);
    Object NewObject(std::string className, MethodTable methods);

    // Objects (fakes and proxies) that some reference still holds, and the
    // references themselves (class references included): both 0 once
    // everything handed out has been released.
    size_t LiveObjectCount() const;
    size_t LiveReferenceCount() const;

    std::string_view name() const override { return "in-process"; }
    RefHandle FindClass(std::string_view className) override;
    Value CallStatic(RefHandle cls, std::string_view method, std::string_view signature,
                     std::span<const Value> args) override;
    Value CallMethod(RefHandle object, std::string_view method, std::string_view signature,
                     std::span<const Value> args) override;
    RefHandle NewProxy(std::shared_ptr<ProxyCore> core) override;
    void Release(RefHandle ref) noexcept override;
    bool IsSameObject(RefHandle a, RefHandle b) override;

  private:
    struct ObjectEntry {
        std::string className;
        std::shared_ptr<Dispatcher> dispatcher;
        size_t references = 0;
    };
    struct RefEntry {
        bool isClass = false;
        std::string className;  // classes
        uint64_t objectId = 0;  // objects
    };

    RefHandle NewObjectRef(std::string className, std::shared_ptr<Dispatcher> dispatcher);

    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<Dispatcher>, std::less<>> _classes;
    std::unordered_map<uint64_t, ObjectEntry> _objects;
    std::unordered_map<RefHandle, RefEntry> _refs;
    uint64_t _nextObjectId = 1;
    RefHandle _nextRef = 1;
};

}  // namespace Java

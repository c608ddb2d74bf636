// The seam between the bridge's portable types (Class, Object, Proxy) and
// what actually runs the Java side: the in-process registry (tests, the
// development host) or a JVM through JNI. A backend sees only references,
// method names, signature texts and values; argument checks, signature
// writing and result checks happen before and after it, in the portable
// layer.
//
// The active backend is one process-wide setting; the in-process backend is
// the default. References made by a backend hold it weakly, so dropping a
// backend makes its references dead instead of keeping it alive.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/java/fwd.h"
#include "platform/java/object.h"
#include "platform/java/value.h"

namespace Java {

class Backend : public std::enable_shared_from_this<Backend> {
  public:
    virtual ~Backend() = default;

    virtual std::string_view name() const = 0;

    // A new reference to the class with this dotted name. Throws
    // JavaException (java.lang.ClassNotFoundException).
    virtual RefHandle FindClass(std::string_view className) = 0;

    // The calls. Any failure, including one raised by Java code, is a
    // JavaException; an object in the result is a new reference (Object::Adopt).
    virtual Value CallStatic(RefHandle cls, std::string_view method, std::string_view signature,
                             std::span<const Value> args) = 0;
    virtual Value CallMethod(RefHandle object, std::string_view method, std::string_view signature,
                             std::span<const Value> args) = 0;

    // A new reference to a Java object that implements core's interface and
    // passes each call to core->Invoke, from whatever thread the Java side
    // calls on.
    virtual RefHandle NewProxy(std::shared_ptr<ProxyCore> core) = 0;

    virtual void Release(RefHandle ref) noexcept = 0;
    virtual bool IsSameObject(RefHandle a, RefHandle b) = 0;

    // The active backend (made on first use when none was set).
    static std::shared_ptr<Backend> Current();
    // Makes `backend` the active one and returns the one before; null
    // restores the default in-process backend.
    static std::shared_ptr<Backend> SetCurrent(std::shared_ptr<Backend> backend);
};

// Makes a backend the active one for its lifetime (tests).
class ScopedBackend {
  public:
    explicit ScopedBackend(std::shared_ptr<Backend> backend)
        : _previous(Backend::SetCurrent(std::move(backend))) {}
    ~ScopedBackend() { Backend::SetCurrent(std::move(_previous)); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

  private:
    std::shared_ptr<Backend> _previous;
};

}  // namespace Java

/*
 * Keeps classes by name, objects by id and references by handle, all under one mutex. A call
 * resolves its handle to a dispatcher under the lock, then runs that dispatcher after unlocking,
 * so a handler may call back into the backend. Errors leave as JavaException, whatever the handler
 * threw. Releasing an object's last reference erases the object and drops its dispatcher.
 */
#include "platform/java/in_process_backend.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/java/java_exception.h"
#include "platform/java/proxy.h"

namespace Java {

namespace {

// The Java side of a proxy: a proxy's error becomes the Java exception the
// caller sees.
class ProxyDispatcher final : public Dispatcher {
  public:
    explicit ProxyDispatcher(std::shared_ptr<ProxyCore> core) : _core(std::move(core)) {}
    Value Invoke(const CallInfo& call, std::span<const Value> args) override {
        auto outcome = _core->Invoke(call.method, call.signature, args);
        if (outcome.error) throw JavaException(std::move(*outcome.error));
        return std::move(outcome.value);
    }

  private:
    // Shared ownership keeps the core alive as long as this dispatcher, even when the C++ holder
    // of the proxy has gone.
    std::shared_ptr<ProxyCore> _core;
};

// C++ code playing Java may throw anything; the caller sees a Java exception.
Value Dispatch(Dispatcher& dispatcher, const CallInfo& call, std::span<const Value> args) {
    try {
        return dispatcher.Invoke(call, args);
    } catch (const JavaException&) {
        // Rethrown unchanged so the Java class name and message survive; the handler below would
        // turn it into a RuntimeException.
        throw;
    } catch (const std::exception& e) {
        throw JavaException("java.lang.RuntimeException", e.what());
    } catch (...) {
        throw JavaException("java.lang.RuntimeException", "unknown exception");
    }
}

[[noreturn]] void ThrowStaleReference(RefHandle ref) {
    throw JavaException("java.lang.IllegalStateException",
                        "stale reference " + std::to_string(ref));
}

}  // namespace

InProcessBackend::~InProcessBackend() {
    // Dispatchers may hold references of their own; they find this backend
    // gone and release nothing.
    std::map<std::string, std::shared_ptr<Dispatcher>, std::less<>> classes;
    std::unordered_map<uint64_t, ObjectEntry> objects;
    {
        std::lock_guard lock(_mutex);
        // Swapping moves the entries into the locals, so the dispatchers' destructors run after
        // the inner block has unlocked the mutex.
        classes.swap(_classes);
        objects.swap(_objects);
        _refs.clear();
    }
}

void InProcessBackend::DefineClass(std::string className, std::shared_ptr<Dispatcher> statics) {
    if (!statics) throw std::invalid_argument(className + ": no dispatcher");
    std::shared_ptr<Dispatcher> old;
    std::lock_guard lock(_mutex);
    // RemoveClass and FindClass also pass their names through DottedName, so all three agree on
    // the key.
    auto& slot = _classes[DottedName(className)];
    old = std::exchange(slot, std::move(statics));
    // `old` goes after the lock: declared before it.
}

void InProcessBackend::DefineClass(std::string className, MethodTable statics) {
    DefineClass(std::move(className), std::make_shared<MethodTable>(std::move(statics)));
}

bool InProcessBackend::RemoveClass(std::string_view className) {
    // Declared before the lock so it is destroyed after it. A dispatcher may hold Objects of this
    // backend, and letting them go calls Release, which would block on the same non-recursive
    // mutex.
    std::shared_ptr<Dispatcher> old;
    std::lock_guard lock(_mutex);
    auto it = _classes.find(DottedName(className));
    if (it == _classes.end()) return false;
    old = std::move(it->second);
    _classes.erase(it);
    return true;
}

RefHandle InProcessBackend::NewObjectRef(std::string className,
                                         std::shared_ptr<Dispatcher> dispatcher) {
    std::lock_guard lock(_mutex);
    // Ids and handles only count up, so a released handle does not come to mean a newer object.
    // Both start at 1, which leaves 0 free for no reference.
    const uint64_t id = _nextObjectId++;
    _objects.emplace(id, ObjectEntry{DottedName(className), std::move(dispatcher), 1});
    const RefHandle ref = _nextRef++;
    _refs.emplace(ref, RefEntry{false, {}, id});
    return ref;
}

Object InProcessBackend::NewObject(std::string className, std::shared_ptr<Dispatcher> methods) {
    // Refused here because CallMethod dereferences the dispatcher without a check.
    if (!methods) throw std::invalid_argument(className + ": no dispatcher");
    std::string name = DottedName(className);
    RefHandle ref = NewObjectRef(name, std::move(methods));
    return Object::Adopt(shared_from_this(), ref, std::move(name));
}

Object InProcessBackend::NewObject(std::string className, MethodTable methods) {
    return NewObject(std::move(className), std::make_shared<MethodTable>(std::move(methods)));
}

RefHandle InProcessBackend::NewProxy(std::shared_ptr<ProxyCore> core) {
    // Copied out first, because the next line moves core away and the order in which arguments are
    // evaluated is not fixed.
    std::string name = core->interfaceName();
    return NewObjectRef(std::move(name), std::make_shared<ProxyDispatcher>(std::move(core)));
}

size_t InProcessBackend::LiveObjectCount() const {
    std::lock_guard lock(_mutex);
    return _objects.size();
}

size_t InProcessBackend::LiveReferenceCount() const {
    std::lock_guard lock(_mutex);
    return _refs.size();
}

RefHandle InProcessBackend::FindClass(std::string_view className) {
    std::string name = DottedName(className);
    std::lock_guard lock(_mutex);
    if (name.empty() || _classes.find(name) == _classes.end())
        throw JavaException("java.lang.ClassNotFoundException", name);
    // Each lookup makes a new handle, even for the same class, and each one needs its own Release.
    const RefHandle ref = _nextRef++;
    _refs.emplace(ref, RefEntry{true, std::move(name), 0});
    return ref;
}

Value InProcessBackend::CallStatic(RefHandle cls, std::string_view method,
                                   std::string_view signature, std::span<const Value> args) {
    std::shared_ptr<Dispatcher> dispatcher;
    std::string owner;
    {
        std::lock_guard lock(_mutex);
        auto ref = _refs.find(cls);
        if (ref == _refs.end() || !ref->second.isClass) ThrowStaleReference(cls);
        owner = ref->second.className;
        // Looked up by name at each call rather than stored with the handle, so handles made
        // earlier see statics that were replaced since.
        auto it = _classes.find(owner);
        if (it == _classes.end()) throw JavaException("java.lang.NoClassDefFoundError", owner);
        // The copied pointer keeps the dispatcher alive if another thread removes the class during
        // the call.
        dispatcher = it->second;
    }
    return Dispatch(*dispatcher, CallInfo{owner, method, signature, true}, args);
}

Value InProcessBackend::CallMethod(RefHandle object, std::string_view method,
                                   std::string_view signature, std::span<const Value> args) {
    std::shared_ptr<Dispatcher> dispatcher;
    std::string owner;
    {
        std::lock_guard lock(_mutex);
        auto ref = _refs.find(object);
        if (ref == _refs.end() || ref->second.isClass) ThrowStaleReference(object);
        // The entry is there, since an object is erased only together with its last reference.
        const auto& entry = _objects.at(ref->second.objectId);
        owner = entry.className;
        dispatcher = entry.dispatcher;
    }
    return Dispatch(*dispatcher, CallInfo{owner, method, signature, false}, args);
}

void InProcessBackend::Release(RefHandle ref) noexcept {
    std::shared_ptr<Dispatcher> dropped;
    std::lock_guard lock(_mutex);
    auto it = _refs.find(ref);
    // An unknown handle, 0 or one already released, is ignored.
    if (it == _refs.end()) return;
    if (!it->second.isClass) {
        auto object = _objects.find(it->second.objectId);
        if (object != _objects.end() && --object->second.references == 0) {
            // Moved out so that the dispatcher's destructor runs after the unlock; it may release
            // further references.
            dropped = std::move(object->second.dispatcher);
            _objects.erase(object);
        }
    }
    _refs.erase(it);
}

bool InProcessBackend::IsSameObject(RefHandle a, RefHandle b) {
    std::lock_guard lock(_mutex);
    auto ra = _refs.find(a), rb = _refs.find(b);
    // A dead handle equals nothing, not even itself: 0 and 0 give false.
    if (ra == _refs.end() || rb == _refs.end()) return false;
    if (ra->second.isClass != rb->second.isClass) return false;
    // Class handles compare by name, so two FindClass results for one class are the same.
    return ra->second.isClass ? ra->second.className == rb->second.className
                              : ra->second.objectId == rb->second.objectId;
}

}  // namespace Java

/*
 * Carries instance calls from an Object to the backend that issued its reference. Each reference
 * holds its backend weakly, so an Object never keeps a backend alive and every use has to lock it
 * first and cope with it being gone.
 */
#include "platform/java/object.h"

#include "platform/java/backend.h"
#include "platform/java/call_check.h"
#include "platform/java/java_exception.h"

namespace Java {

namespace Detail {

ObjectRef::~ObjectRef() {
    if (auto owner = backend.lock()) owner->Release(handle);
}

}  // namespace Detail

namespace {
// className() returns a reference, so a null Object needs an empty string that outlives it.
const std::string kNoName;
}

const std::string& Object::className() const {
    return _ref ? _ref->className : kNoName;
}

RefHandle Object::handle() const {
    return _ref ? _ref->handle : 0;
}

std::shared_ptr<Backend> Object::backend() const {
    return _ref ? _ref->backend.lock() : nullptr;
}

Object Object::Adopt(const std::shared_ptr<Backend>& backend, RefHandle handle,
                     std::string className) {
    if (handle == 0) return Object();
    return Object(
        std::make_shared<const Detail::ObjectRef>(backend, handle, DottedName(className)));
}

Value Object::Invoke(std::string_view method, std::string_view signature,
                     std::span<const Value> args) const {
    if (!_ref)
        throw JavaException("java.lang.NullPointerException",
                            "Attempt to invoke " + std::string(method) + std::string(signature) +
                                " on a null object reference");
    // The locked pointer also keeps the backend alive until the call has returned and its result
    // is checked.
    auto owner = _ref->backend.lock();
    if (!owner)
        throw JavaException("java.lang.IllegalStateException",
                            "the Java backend of " + _ref->className + " is gone");
    Signature parsed = Detail::CheckCall(*owner, _ref->className, method, signature, args);
    return Detail::CheckResult(owner->CallMethod(_ref->handle, method, signature, args), parsed,
                               _ref->className, method);
}

bool Object::IsSameObject(const Object& other) const {
    if (!_ref || !other._ref) return !_ref && !other._ref;
    // Copies share one ObjectRef, so they stay equal even after their backend is gone; separate
    // references then compare unequal, since nobody is left to ask.
    if (_ref == other._ref) return true;
    auto owner = _ref->backend.lock();
    if (!owner || owner != other._ref->backend.lock()) return false;
    return owner->IsSameObject(_ref->handle, other._ref->handle);
}

}  // namespace Java

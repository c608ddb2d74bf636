/*
 * Looks up a Java class through a backend and sends static calls to it. The constructor stores the
 * found handle in a shared ObjectRef, so copies of a Class share one reference. A call checks the
 * arguments against the signature, runs on the backend and checks the result.
 */
#include "platform/java/java_class.h"

#include "platform/java/backend.h"
#include "platform/java/call_check.h"
#include "platform/java/java_exception.h"

namespace Java {

Class::Class(std::string_view name) : Class(name, Backend::Current()) {}

Class::Class(std::string_view name, const std::shared_ptr<Backend>& backend)
    : _name(DottedName(name)) {
    if (!backend) throw JavaException("java.lang.IllegalStateException", "no Java backend");
    RefHandle handle = backend->FindClass(_name);
    _ref = std::make_shared<const Detail::ObjectRef>(backend, handle, _name);
}

Value Class::InvokeStatic(std::string_view method, std::string_view signature,
                          std::span<const Value> args) const {
    if (!_ref)
        throw JavaException("java.lang.NullPointerException",
                            "Attempt to invoke static " + std::string(method) +
                                std::string(signature) + " on a null class reference");
    // The ObjectRef holds its backend weakly, so a Class may outlive it; the locked pointer keeps
    // it alive until the call returns.
    auto owner = _ref->backend.lock();
    if (!owner)
        throw JavaException("java.lang.IllegalStateException",
                            "the Java backend of " + _name + " is gone");
    Signature parsed = Detail::CheckCall(*owner, _name, method, signature, args);
    return Detail::CheckResult(owner->CallStatic(_ref->handle, method, signature, args), parsed,
                               _name, method);
}

}  // namespace Java

/*
 * Guards both ends of a bridge call and reports a mismatch as a Java exception that names the
 * method, signature and owner. CheckCall turns the signature text into a parsed Signature, which
 * is the form CheckResult takes once the backend has answered. Neither function keeps state.
 */
#include "platform/java/call_check.h"

#include <string>

#include "platform/java/backend.h"
#include "platform/java/java_exception.h"
#include "platform/java/object.h"

namespace Java::Detail {

namespace {

// For getUserId, ()J and com.a.B this gives "getUserId()J on com.a.B".
std::string Where(std::string_view owner, std::string_view method, std::string_view signature) {
    std::string out(method);
    out += signature;
    out += " on ";
    out += owner;
    return out;
}

}  // namespace

Signature CheckCall(const Backend& backend, std::string_view owner, std::string_view method,
                    std::string_view signature, std::span<const Value> args) {
    // Throws on every path, so the code after a failed check never runs and parsed may be
    // dereferenced below.
    auto illegal = [&](const std::string& why) {
        throw JavaException("java.lang.IllegalArgumentException",
                            why + " in " + Where(owner, method, signature));
    };
    if (method.empty()) illegal("empty method name");
    auto parsed = ParseSignature(signature);
    if (!parsed) illegal("malformed signature");
    // The counts must agree before the loop, which indexes the parameters by argument position.
    if (parsed->parameters.size() != args.size())
        illegal(std::to_string(args.size()) + " arguments for " +
                std::to_string(parsed->parameters.size()) + " parameters");
    for (size_t i = 0; i < args.size(); ++i) {
        const Value& arg = args[i];
        if (arg.isVoid() || !Fits(arg, parsed->parameters[i]))
            illegal("argument " + std::to_string(i) + " (" + TypeName(arg.type()) + " " +
                    arg.ToString() + ") does not fit " + parsed->parameters[i]);
        if (const auto* ref = arg.objectRef()) {
            // A backend that is gone locks to null, which also differs from &backend. This owner
            // hides the parameter only here; the message still names the callee.
            auto owner = (*ref)->backend.lock();
            if (owner.get() != &backend)
                illegal("argument " + std::to_string(i) + " is an object of another backend");
        }
    }
    return *parsed;
}

Value CheckResult(Value result, const Signature& signature, std::string_view owner,
                  std::string_view method) {
    if (signature.result == "V") return Value();
    if (!result.isVoid() && Fits(result, signature.result)) {
        // A null keeps the declared type, so it reads back as the caller asked.
        if (result.isNull()) {
            if (signature.result == "Ljava/lang/String;") return Value::Null(Type::String);
            if (signature.result == "[Ljava/lang/String;") return Value::Null(Type::StringArray);
            // Strips the leading L and the final semicolon: "Lcom/a/B;" has 9 characters, so
            // substr(1, 7) gives "com/a/B".
            if (signature.result.front() == 'L')
                return Value::Null(Type::Object,
                                   signature.result.substr(1, signature.result.size() - 2));
        }
        return result;
    }
    throw JavaException("java.lang.ClassCastException", Where(owner, method, signature.Text()) +
                                                            " returned " + TypeName(result.type()) +
                                                            " " + result.ToString());
}

}  // namespace Java::Detail

/*
 * Stores C++ handlers under a method name and its parameter types, and picks the one that answers
 * a call. Signatures are parsed when a handler is added, so malformed ones are refused then and
 * not at call time. Invoke resolves through Find and turns a miss into a Java NoSuchMethodError
 * listing the overloads that exist. Nothing here locks, so adding handlers must not overlap with
 * calls on other threads.
 */
#include "platform/java/method_table.h"

#include <stdexcept>

namespace Java {

namespace Detail {

void ThrowNoSuchMethod(const CallInfo& call, const std::vector<std::string>& others) {
    std::string message = call.isStatic ? "static " : "";
    message += call.method;
    message += call.signature;
    message += " on ";
    message += call.owner;
    if (!others.empty()) {
        message += " (it has ";
        for (size_t i = 0; i < others.size(); ++i) {
            if (i) message += ", ";
            message += call.method;
            message += others[i];
        }
        message += ")";
    }
    throw JavaException("java.lang.NoSuchMethodError", message);
}

void ThrowIllegalArgument(std::string message) {
    throw JavaException("java.lang.IllegalArgumentException", std::move(message));
}

}  // namespace Detail

MethodTable& MethodTable::AddRaw(std::string name, std::string signature, Handler handler) {
    auto parsed = ParseSignature(signature);
    if (!parsed) throw std::invalid_argument(name + ": malformed signature \"" + signature + "\"");
    if (name.empty()) throw std::invalid_argument("a method needs a name");
    if (!handler) throw std::invalid_argument(name + signature + ": no handler");
    Entry entry{signature, parsed->ParameterText(), parsed->result,
                std::make_shared<const Handler>(std::move(handler))};
    auto& overloads = _methods[std::move(name)];
    for (auto& e : overloads) {
        if (e.parameters == entry.parameters) {
            e = std::move(entry);
            return *this;
        }
    }
    overloads.push_back(std::move(entry));
    return *this;
}

void MethodTable::CheckAgrees(const std::string& name, const std::string& signature,
                              const std::vector<std::string>& parameters,
                              const std::string& result) {
    auto parsed = ParseSignature(signature);
    if (!parsed) throw std::invalid_argument(name + ": malformed signature \"" + signature + "\"");
    // The counts are compared first; the loop stops at once when they differ, so it cannot index
    // past the parsed parameters.
    bool agrees =
        parsed->parameters.size() == parameters.size() && Compatible(result, parsed->result);
    for (size_t i = 0; agrees && i < parameters.size(); ++i)
        agrees = Compatible(parameters[i], parsed->parameters[i]);
    if (!agrees)
        throw std::invalid_argument(name + signature + " does not agree with the handler's types");
}

std::shared_ptr<const MethodTable::Handler> MethodTable::Find(
    std::string_view name, std::string_view signature, std::vector<std::string>* others) const {
    auto it = _methods.find(name);
    if (it == _methods.end()) return nullptr;
    auto parsed = ParseSignature(signature);
    if (parsed) {
        const std::string parameters = parsed->ParameterText();
        for (const auto& e : it->second)
            if (e.parameters == parameters && ResultMatches(parsed->result, e.result))
                return e.handler;
    }
    // Filled only when the name exists but no overload fits, which includes a call whose signature
    // does not parse. An unknown name leaves the list untouched.
    if (others)
        for (const auto& e : it->second)
            others->push_back(e.signature);
    return nullptr;
}

size_t MethodTable::size() const {
    size_t n = 0;
    for (const auto& [name, overloads] : _methods)
        n += overloads.size();
    return n;
}

Value MethodTable::Invoke(const CallInfo& call, std::span<const Value> args) {
    std::vector<std::string> others;
    // The shared pointer keeps the handler alive while it runs, even if it replaces its own entry
    // in the table.
    auto handler = Find(call.method, call.signature, &others);
    if (!handler) Detail::ThrowNoSuchMethod(call, others);
    return (*handler)(args);
}

}  // namespace Java

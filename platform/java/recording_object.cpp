/*
 * Records calls and plays back prepared results in place of a real Java object. Invoke stores the
 * call first, then asks the responder, then the table by name and signature, then by name alone;
 * with none of these, a void call succeeds and any other throws. One mutex guards the calls, the
 * answers and the responder, and Invoke copies what it needs so that it can answer with the mutex
 * free.
 */
#include "platform/java/recording_object.h"

#include "platform/java/signature.h"

namespace Java {

std::string RecordedCall::ToString() const {
    std::string out = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i].ToString();
    }
    return out + ")";
}

RecordingObject& RecordingObject::Answer(std::string method, Value result) {
    std::lock_guard lock(_mutex);
    // Answer and Fail share one map, so the last one set for a key replaces the earlier, whether
    // that was a value or an error.
    _answers.insert_or_assign(std::move(method), std::move(result));
    return *this;
}

RecordingObject& RecordingObject::Answer(std::string method, std::string signature, Value result) {
    std::lock_guard lock(_mutex);
    // The key is plain concatenation, such as "getUserId()J", and Invoke builds it the same way.
    _answers.insert_or_assign(method + signature, std::move(result));
    return *this;
}

RecordingObject& RecordingObject::Fail(std::string method, std::string className,
                                       std::string message) {
    std::lock_guard lock(_mutex);
    _answers.insert_or_assign(std::move(method),
                              JavaError{std::move(className), std::move(message)});
    return *this;
}

RecordingObject& RecordingObject::Respond(Responder responder) {
    // An empty function is stored as a null pointer, which removes the responder; otherwise Invoke
    // would call an empty std::function.
    auto shared = responder ? std::make_shared<const Responder>(std::move(responder)) : nullptr;
    std::lock_guard lock(_mutex);
    _responder = std::move(shared);
    return *this;
}

std::vector<RecordedCall> RecordingObject::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<RecordedCall> RecordingObject::CallsTo(std::string_view method) const {
    std::lock_guard lock(_mutex);
    std::vector<RecordedCall> out;
    for (const auto& c : _calls)
        if (c.method == method) out.push_back(c);
    return out;
}

size_t RecordingObject::Count(std::string_view method) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (const auto& c : _calls)
        n += c.method == method;
    return n;
}

void RecordingObject::Clear() {
    // Declared before the lock so that it is destroyed after the unlock: the recorded arguments
    // release their references without the mutex held.
    std::vector<RecordedCall> dropped;
    std::lock_guard lock(_mutex);
    dropped.swap(_calls);
}

Value RecordingObject::Invoke(const CallInfo& call, std::span<const Value> args) {
    RecordedCall record{std::string(call.owner),
                        std::string(call.method),
                        std::string(call.signature),
                        {args.begin(), args.end()},
                        call.isStatic};
    std::shared_ptr<const Responder> responder;
    std::optional<Answered> answer;
    {
        std::lock_guard lock(_mutex);
        // Recorded before an answer is chosen, so calls that end in an exception are kept too.
        _calls.push_back(record);
        responder = _responder;
        auto it = _answers.find(record.method + record.signature);
        if (it == _answers.end()) it = _answers.find(record.method);
        if (it != _answers.end()) answer = it->second;
    }
    if (responder) {
        // Runs unlocked, so a responder may itself use this recorder, for example Count or Answer.
        // The answer was already copied, so a change made here takes effect from the next call.
        if (auto result = (*responder)(record)) return std::move(*result);
    }
    if (answer) {
        if (auto* error = std::get_if<JavaError>(&*answer)) throw JavaException(*error);
        return std::get<Value>(std::move(*answer));
    }
    // A signature that doesn't parse is treated like one with a result and fails.
    auto parsed = ParseSignature(call.signature);
    if (parsed && parsed->result == "V") return Value();
    throw JavaException(
        "java.lang.UnsupportedOperationException",
        "no answer for " + record.method + record.signature + " on " + record.owner);
}

}  // namespace Java

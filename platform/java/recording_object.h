// A fake Java object (or class) for tests and the development host: it
// records every call (owner, method, signature, arguments) and answers from
// a table (by method name, or name and signature), a responder callback, or
// a Java exception it is told to throw.
//
//   auto host = std::make_shared<Java::RecordingObject>();
//   host->Answer("getUserId", int64_t{42});
//   host->Fail("getText", "java.lang.IllegalStateException", "no text");
//   Java::Object hostObject = backend->NewObject("com.a.Host", host);
//
// A call with a result that nothing answers fails with
// java.lang.UnsupportedOperationException; a void call needs no answer.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/java/java_exception.h"
#include "platform/java/method_table.h"
#include "platform/java/value.h"

namespace Java {

struct RecordedCall {
    std::string owner;
    std::string method;
    std::string signature;
    std::vector<Value> args;
    bool isStatic = false;

    // getText("key", "[1]")
    std::string ToString() const;
};

class RecordingObject : public Dispatcher {
  public:
    // Asked first; nullopt passes the call on to the table. It may throw a
    // JavaException to play a Java exception.
    using Responder = std::function<std::optional<Value>(const RecordedCall& call)>;

    RecordingObject& Answer(std::string method, Value result);
    RecordingObject& Answer(std::string method, std::string signature, Value result);
    RecordingObject& Fail(std::string method, std::string className, std::string message);
    RecordingObject& Respond(Responder responder);

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsTo(std::string_view method) const;
    size_t Count(std::string_view method) const;
    // Forgets the calls (and the references their arguments held).
    void Clear();

    Value Invoke(const CallInfo& call, std::span<const Value> args) override;

  private:
    using Answered = std::variant<Value, JavaError>;

    mutable std::mutex _mutex;
    std::vector<RecordedCall> _calls;
    // Keyed by method name, or by name + signature.
    std::map<std::string, Answered, std::less<>> _answers;
    std::shared_ptr<const Responder> _responder;
};

}  // namespace Java

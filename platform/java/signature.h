// JNI-style method signatures, "(ILjava/lang/String;)V": written from the
// argument values and the caller's result type, parsed, and matched the way
// the Java side resolves a method (by name and parameter types; the result
// must fit).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/fwd.h"

namespace Java {

// "com.a.B" (or "com/a/B") -> "Lcom/a/B;".
std::string ClassDescriptor(std::string_view className);
// "com/a/B" -> "com.a.B".
std::string DottedName(std::string_view className);

struct Signature {
    std::vector<std::string> parameters;  // one descriptor each
    std::string result;                   // "V" for none

    // "(ILjava/lang/String;)", the part that identifies an overload.
    std::string ParameterText() const;
    std::string Text() const { return ParameterText() + result; }
};

// nullopt when the text is not a well-formed method signature.
std::optional<Signature> ParseSignature(std::string_view text);
// Whether a text is one well-formed field descriptor (not "V").
bool IsFieldDescriptor(std::string_view descriptor);

std::string MakeSignature(std::span<const Value> args, std::string_view resultDescriptor);

// Whether a value can stand where the descriptor is declared: primitives by
// exact type, String and String[] by kind, any object (or a null reference)
// for a class descriptor. Class hierarchies are the Java side's business.
bool Fits(const Value& value, std::string_view descriptor);

// Whether a method declared with result `declared` answers a caller that
// expects `expected`: equal, or the caller takes any object
// ("Ljava/lang/Object;") and the method returns a reference.
bool ResultMatches(std::string_view expected, std::string_view declared);

// For typed handlers: whether the descriptor written from a C++ type can
// stand for a declared one. "*" (a Value) stands for anything and
// "Ljava/lang/Object;" (a Java::Object) for any class.
bool Compatible(std::string_view cppDescriptor, std::string_view declared);

}  // namespace Java

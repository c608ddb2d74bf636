/*
 * Parses, writes and compares JNI-style descriptors as plain text. FieldLength is the one scanner
 * of field descriptors: IsFieldDescriptor demands that it cover the whole text, and ParseSignature
 * applies it repeatedly to split the parameters. Fits, ResultMatches and Compatible each apply
 * their own rule for references and otherwise want equal descriptors.
 */
#include "platform/java/signature.h"

#include <algorithm>

#include "platform/java/value.h"

namespace Java {

namespace {

constexpr std::string_view kObject = "Ljava/lang/Object;";
constexpr std::string_view kString = "Ljava/lang/String;";
constexpr std::string_view kStringArray = "[Ljava/lang/String;";

// Length of the field descriptor at the start of text, or 0.
size_t FieldLength(std::string_view text) {
    // For "[Ljava/lang/String;I" this counts one bracket, finds the semicolon and returns 19,
    // leaving "I" for the next round. Brackets with no element type after them give 0.
    size_t i = 0;
    while (i < text.size() && text[i] == '[')
        ++i;
    if (i == text.size()) return 0;
    switch (text[i]) {
        case 'Z':
        case 'B':
        case 'C':
        case 'S':
        case 'I':
        case 'J':
        case 'F':
        case 'D':
            return i + 1;
        case 'L': {
            size_t end = text.find(';', i);
            // An empty class name, as in "L;", is refused here, so front() and back() below have a
            // character to read.
            if (end == std::string_view::npos || end == i + 1) return 0;
            std::string_view name = text.substr(i + 1, end - i - 1);
            // Dots mean the name wasn't converted to slashes; a bracket or parenthesis suggests
            // that the search ran past a missing semicolon.
            if (name.find_first_of(".[()") != std::string_view::npos) return 0;
            if (name.front() == '/' || name.back() == '/' ||
                name.find("//") != std::string_view::npos)
                return 0;
            return end + 1;
        }
        default:
            return 0;
    }
}

// Looks at the shape alone and doesn't check the name between the L and the semicolon.
bool IsClassDescriptor(std::string_view d) {
    return d.size() > 2 && d.front() == 'L' && d.back() == ';';
}

}  // namespace

std::string DottedName(std::string_view className) {
    std::string out(className);
    std::replace(out.begin(), out.end(), '/', '.');
    return out;
}

std::string ClassDescriptor(std::string_view className) {
    std::string out = "L";
    out += className;
    std::replace(out.begin(), out.end(), '.', '/');
    return out + ";";
}

std::string Signature::ParameterText() const {
    std::string out = "(";
    for (const auto& p : parameters)
        out += p;
    return out + ")";
}

bool IsFieldDescriptor(std::string_view descriptor) {
    // The length must match in full: "II" scans as 1 of 2 and fails. Empty text needs its own
    // test, as 0 would equal 0.
    return !descriptor.empty() && FieldLength(descriptor) == descriptor.size();
}

std::optional<Signature> ParseSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    size_t close = text.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    Signature sig;
    std::string_view params = text.substr(1, close - 1);
    while (!params.empty()) {
        size_t n = FieldLength(params);
        // Zero must end the loop, since removing nothing from the text would repeat forever.
        if (n == 0) return std::nullopt;
        sig.parameters.emplace_back(params.substr(0, n));
        params.remove_prefix(n);
    }
    std::string_view result = text.substr(close + 1);
    // V is accepted here alone; as a parameter it fails in FieldLength.
    if (result != "V" && !IsFieldDescriptor(result)) return std::nullopt;
    sig.result = std::string(result);
    return sig;
}

std::string MakeSignature(std::span<const Value> args, std::string_view resultDescriptor) {
    std::string out = "(";
    for (const auto& a : args)
        out += a.Descriptor();
    out += ")";
    out += resultDescriptor;
    return out;
}

bool Fits(const Value& value, std::string_view descriptor) {
    const bool reference = IsReference(value.type());
    // The order matters: Object and String are class descriptors too, so the general class rule
    // further down would turn away a String value for either.
    if (descriptor == kObject) return reference;
    if (descriptor == kString) return value.type() == Type::String || (reference && value.isNull());
    if (descriptor == kStringArray)
        return value.type() == Type::StringArray || (reference && value.isNull());
    if (IsClassDescriptor(descriptor))
        return value.type() == Type::Object || (reference && value.isNull());
    if (descriptor.size() != 1 || value.isNull() || reference) return false;
    return value.Descriptor() == descriptor;
}

bool ResultMatches(std::string_view expected, std::string_view declared) {
    if (expected == declared) return true;
    // Arrays count as references here, so a caller expecting Object accepts "[I", but neither "I"
    // nor "V".
    return expected == kObject && !declared.empty() &&
           (IsClassDescriptor(declared) || declared.front() == '[');
}

bool Compatible(std::string_view cppDescriptor, std::string_view declared) {
    if (cppDescriptor == "*" || cppDescriptor == declared) return true;
    // Narrower than ResultMatches: String and arrays are excluded, so a handler typed with Object
    // can't stand for them.
    return cppDescriptor == kObject && IsClassDescriptor(declared) && declared != kString;
}

}  // namespace Java

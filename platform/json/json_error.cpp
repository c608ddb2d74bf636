/*
 * Composes the messages of the JSON errors and builds a mapping error's path from the innermost
 * member outwards.
 */
#include "platform/json/json_error.h"

#include <utility>

namespace Json {
namespace {

std::string MappingMessage(const std::string& path, const std::string& detail) {
    if (path.empty()) return "JSON does not fit: " + detail;
    return "JSON member '" + path + "' does not fit: " + detail;
}

}  // namespace

JsonSyntaxError::JsonSyntaxError(const std::string& detail, std::size_t position)
    : JsonError("JSON syntax error at byte " + std::to_string(position) + ": " + detail),
      _detail(detail),
      _position(position) {}

// The base is initialised before the members, so the message is built before path and detail are
// moved from.
JsonMappingError::JsonMappingError(std::string path, std::string detail)
    : JsonError(MappingMessage(path, detail)), _path(std::move(path)), _detail(std::move(detail)) {}

JsonMappingError JsonMappingError::WithOuter(const std::string& segment) const {
    std::string path = segment;
    if (!_path.empty()) {
        // "level" wrapped in "[1]" becomes "[1].level"; wrapped in "parts" it becomes
        // "parts[1].level", with no dot before a bracket.
        if (_path.front() != '[') path += '.';
        path += _path;
    }
    return JsonMappingError(std::move(path), _detail);
}

}  // namespace Json

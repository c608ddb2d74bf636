// The errors of the JSON layer: a syntax error (the text is not JSON) and a
// mapping error (the text is JSON but does not fit the record), both under
// JsonError so callers that do not care can catch one type.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Json {

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The text is not well-formed JSON. `position` is the byte offset where the
// parser gave up.
class JsonSyntaxError : public JsonError {
  public:
    JsonSyntaxError(const std::string& detail, std::size_t position);

    const std::string& detail() const { return _detail; }
    std::size_t position() const { return _position; }

  private:
    std::string _detail;
    std::size_t _position;
};

// The JSON does not fit the target: a wrong type, a number out of range, a
// missing required member. `path` names the member, e.g. "buildingStates[1].level";
// it is empty for the top-level value.
class JsonMappingError : public JsonError {
  public:
    JsonMappingError(std::string path, std::string detail);

    const std::string& path() const { return _path; }
    const std::string& detail() const { return _detail; }

    // The same error one level further out: `segment` is a member name or "[i]".
    JsonMappingError WithOuter(const std::string& segment) const;

  private:
    std::string _path;
    std::string _detail;
};

}  // namespace Json

// Mock::Request: one server call as the mock's controllers see it, parsed
// from the method, uri and body of a "NETWORK" request.
//
//   "/islands/unlocked?with_created_at=true"
//     uri        the text as sent (some routes compare it whole)
//     components {"", "islands", "unlocked"}: the path split at "/"
//     resource   "islands"
//     urlParams  {"with_created_at": "true"}
//
// Query names and values are percent-decoded and "+" reads as a space; an
// escape that is not two hexadecimal digits stays as written. A parameter
// without "=" has the empty value; of repeated names the last wins.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_link/api/method.h"

namespace Mirelo::Utility::API::Mock {

// A uri the mock cannot route: empty, or not starting with "/".
class InvalidUri : public std::invalid_argument {
  public:
    explicit InvalidUri(const std::string& uri);
};

class Request {
  public:
    using Method = ApiDetail::Method;

    // Throws InvalidUri.
    Request(Method method, std::string uri, std::optional<std::string> body = std::nullopt);

    Method method;
    std::string uri;
    std::vector<std::string> components;
    std::map<std::string, std::string> urlParams;
    std::optional<std::string> body;
    std::string resource;

    // components[index], or empty past the end.
    const std::string& Component(size_t index) const;
    // The query parameter, or nullopt when absent.
    std::optional<std::string> UrlParam(const std::string& name) const;
};

// The whole text as a 32-bit decimal integer (an optional "-", then digits);
// nullopt for anything else, overflow included.
std::optional<int> ParseInt(const std::string& text);
std::optional<int64_t> ParseInt64(const std::string& text);

}  // namespace Mirelo::Utility::API::Mock

// One game-server call as a value: its method, path and query, and request
// body. IEndpoint<> is a call whose caller takes the answer's body text;
// IEndpoint<T> one whose 2xx body is read as T. Reach both as
// APIProviderTypes::IEndpoint (APIProvider::IEndpoint in the client).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host_link/api/method.h"

namespace Mirelo::Utility::ApiDetail {

template <class T = void>
class IEndpoint;

template <>
class IEndpoint<void> {
  public:
    virtual ~IEndpoint() = default;

    virtual Method method() const = 0;
    // Path and query, starting with "/"; the host puts its server address in front.
    virtual std::string uri() const = 0;
    // JSON text, or none.
    virtual std::optional<std::string> body() const = 0;

    // The record's full type name as the server client keys its name cache,
    // e.g. "Mirelo.Utility.Endpoints+OpenChestEndpoint".
    virtual std::string_view fullTypeName() const = 0;
    // Whether the call may be sent again after a timeout or an unreadable
    // answer: false for calls that spend or grant something on the server.
    virtual bool IsIdempotent() const = 0;

    // The part of the full type name after the last "." and then the last
    // "+": the record's own name, sent with each request ("OpenChestEndpoint").
    std::string_view shortName() const { return ShortName(fullTypeName()); }
    static std::string_view ShortName(std::string_view fullTypeName);
};

template <class T>
class IEndpoint : public IEndpoint<void> {
  public:
    using Result = T;
};

}  // namespace Mirelo::Utility::ApiDetail

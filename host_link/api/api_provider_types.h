// The server client's own types: its config, the call interfaces, the
// host's answer envelope and the error family. APIProvider derives from
// this class, so the names read APIProvider::Config,
// APIProvider::NetworkUnavailable, APIProvider::IEndpoint<T> and so on.
//
// Every error's message is "API Error while calling " + uri + ": " + detail.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host_link/api/i_endpoint.h"
#include "host_link/api/method.h"
#include "platform/json/record.h"

namespace Mirelo::Utility {

class APIProviderTypes {
  public:
    using Method = ApiDetail::Method;
    template <class T = void>
    using IEndpoint = ApiDetail::IEndpoint<T>;

    struct Config {
        double timeout = 30.0;  // seconds of game time, for each attempt
        int retry = 3;          // attempts in all, the first one included

        static const Config defaultValue;
    };

    // The member names of the host's answer to a "NETWORK" request.
    struct PayloadKey {
        static constexpr std::string_view statusCode = "statusCode";
        static constexpr std::string_view responseBody = "responseBody";
    };

    // The host's answer to a "NETWORK" request. statusCode must be present
    // and not null; 0 means the host did not reach the server.
    struct Payload {
        int statusCode = 0;
        std::optional<std::string> responseBody;

        static auto JsonFields() {
            return Json::Fields(Json::RequiredField(PayloadKey::statusCode, &Payload::statusCode),
                                Json::Field(PayloadKey::responseBody, &Payload::responseBody));
        }
    };

    class APIError : public std::runtime_error {
      public:
        const std::string& uri() const { return _uri; }

      protected:
        APIError(std::string uri, const std::string& detail);

      private:
        std::string _uri;
    };

    // No answer within the attempt's timeout, or an answer with status 0.
    class NetworkUnavailable : public APIError {
      public:
        explicit NetworkUnavailable(std::string uri);
    };

    // An answer with a status outside 200..299, other than 0.
    class IllegalStatusCode : public APIError {
      public:
        IllegalStatusCode(std::string uri, int statusCode, std::optional<std::string> responseBody);

        int statusCode() const { return _statusCode; }
        const std::optional<std::string>& responseBody() const { return _responseBody; }

      private:
        int _statusCode;
        std::optional<std::string> _responseBody;
    };

    // An answer that is JSON but not the envelope.
    class InternalError : public APIError {
      public:
        InternalError(std::string uri, std::exception_ptr underlyingException);

        const std::exception_ptr& underlyingException() const { return _underlyingException; }

      private:
        std::exception_ptr _underlyingException;
    };

    // A 2xx body that cannot be read as the call's result type.
    class UnproccessableResponseBody : public APIError {
      public:
        UnproccessableResponseBody(std::string uri, std::exception_ptr underlyingException);

        const std::exception_ptr& underlyingException() const { return _underlyingException; }

      private:
        std::exception_ptr _underlyingException;
    };
};

inline constexpr APIProviderTypes::Config APIProviderTypes::Config::defaultValue{};

}  // namespace Mirelo::Utility

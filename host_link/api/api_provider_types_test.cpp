/*
 * Pins the texts and stored values of the API errors, the default config, the method names and the
 * reading of the answer envelope. The error tests build the exceptions directly, with no host or
 * network involved, and the envelope tests feed literal JSON through Json::FromJson. Most messages
 * are compared whole, so rewording one in a constructor fails here.
 */
#include "host_link/api/api_provider_types.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/json/json.h"

namespace Mirelo::Utility {
namespace {

using T = APIProviderTypes;

TEST(APIErrors, MessagesNameTheUriAndTheDetail) {
    const T::NetworkUnavailable offline("/islands/current");
    EXPECT_STREQ(offline.what(), "API Error while calling /islands/current: No network connection");
    EXPECT_EQ(offline.uri(), "/islands/current");

    const T::IllegalStatusCode notFound("/islands/9/status", 404, std::string("{\"error\":1}"));
    EXPECT_STREQ(notFound.what(),
                 "API Error while calling /islands/9/status: Expect 2XX status code, got 404");
    EXPECT_EQ(notFound.statusCode(), 404);
    EXPECT_EQ(notFound.responseBody(), "{\"error\":1}");
    // The constructor does no range check, so -1 is accepted, and an absent body stays absent
    // instead of becoming an empty string.
    EXPECT_FALSE(T::IllegalStatusCode("/x", -1, std::nullopt).responseBody().has_value());

    const T::InternalError internal("/x", std::make_exception_ptr(Json::JsonMappingError(
                                              "statusCode", "required member is missing")));
    // With a start position of 0, rfind can match only at index 0, so this tests for a prefix. The
    // text in the parentheses comes from Describe and is only searched for the member name.
    EXPECT_EQ(
        std::string(internal.what())
            .rfind("API Error while calling /x: Internal error raised, this must be fixed ASAP (",
                   0),
        0u);
    EXPECT_NE(std::string(internal.what()).find("statusCode"), std::string::npos);
    EXPECT_THROW(std::rethrow_exception(internal.underlyingException()), Json::JsonMappingError);

    const T::UnproccessableResponseBody unreadable(
        "/gaming_constants", std::make_exception_ptr(std::runtime_error("bad body")));
    // For a std::runtime_error, Describe is expected to give just its what() text.
    EXPECT_STREQ(unreadable.what(),
                 "API Error while calling /gaming_constants: Parsing response body with error, "
                 "bad body");
}

TEST(APIErrors, AllAreCaughtAsAPIError) {
    // The auto parameter keeps the concrete type, and throw uses that type, so each call throws
    // the derived class itself.
    const auto caughtAsAPIError = [](auto error) {
        try {
            throw error;
        } catch (const T::APIError& e) {
            return e.uri() == "/u";
        } catch (...) {
            return false;
        }
    };
    EXPECT_TRUE(caughtAsAPIError(T::NetworkUnavailable("/u")));
    EXPECT_TRUE(caughtAsAPIError(T::IllegalStatusCode("/u", 500, std::nullopt)));
    // The constructor passes the null pointer to Describe, so this also needs Describe to return
    // normally for null.
    EXPECT_TRUE(caughtAsAPIError(T::InternalError("/u", nullptr)));
    EXPECT_TRUE(caughtAsAPIError(T::UnproccessableResponseBody("/u", nullptr)));
}

TEST(APIProviderConfig, DefaultsToThirtySecondsAndThreeAttempts) {
    EXPECT_EQ(T::Config::defaultValue.timeout, 30.0);
    EXPECT_EQ(T::Config::defaultValue.retry, 3);
}

TEST(APIProviderMethod, TextsAndUnknownValues) {
    EXPECT_EQ(MethodExtensions::GetValue(T::Method::GET), "GET");
    EXPECT_EQ(MethodExtensions::GetValue(T::Method::PUT), "PUT");
    EXPECT_EQ(MethodExtensions::GetValue(T::Method::POST), "POST");
    EXPECT_EQ(MethodExtensions::GetValue(T::Method::DELETE), "DELETE");
    try {
        // Reached only if GetValue returns; without it a missing exception would pass unnoticed.
        MethodExtensions::GetValue(static_cast<T::Method>(7));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown method: 7");
    }
}

TEST(APIProviderPayload, StatusCodeIsRequiredAndTheBodyMayBeAbsent) {
    // The body is a JSON string holding JSON text: one level of escapes is removed and the inner
    // object stays unparsed.
    const auto ok =
        Json::FromJson<T::Payload>(R"({"statusCode":200,"responseBody":"{\"gem\":5}"})");
    EXPECT_EQ(ok.statusCode, 200);
    EXPECT_EQ(ok.responseBody, "{\"gem\":5}");
    EXPECT_FALSE(Json::FromJson<T::Payload>(R"({"statusCode":204})").responseBody.has_value());
    EXPECT_FALSE(
        Json::FromJson<T::Payload>(R"({"statusCode":204,"responseBody":null})").responseBody);

    // Answers that are JSON but not the envelope are mapping errors, so the
    // client can tell them from text that is not JSON at all.
    for (const char* text : {"{}", R"({"statusCode":null})", R"({"responseBody":"x"})", "[200]",
                             R"({"statusCode":"200"})"}) {
        // Adds the current text to a failure message, since all inputs share one EXPECT line.
        SCOPED_TRACE(text);
        EXPECT_THROW(Json::FromJson<T::Payload>(text), Json::JsonMappingError);
    }
    EXPECT_THROW(Json::FromJson<T::Payload>("<html>"), Json::JsonSyntaxError);
}

}  // namespace
}  // namespace Mirelo::Utility

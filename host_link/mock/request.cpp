/*
 * Turns a request's uri text into a split path and a query map, and offers the strict integer
 * parsing that handlers apply to ids. The constructor does all the parsing, so the accessors only
 * look up finished results. The query is cut at "&" and "=" first and decoded afterwards, piece by
 * piece. Path components are stored exactly as sent, without decoding.
 */
#include "host_link/mock/request.h"

#include <charconv>
#include <cstdint>

namespace Mirelo::Utility::API::Mock {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in one pass, so decoded characters are not read again: "%2B" gives 2 * 16 + 11 = 43, a
// "+" that stays a plus.
std::string DecodeQueryText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Keeps empty pieces and returns at least one element: "/islands/" gives "", "islands", "".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

template <class I>
std::optional<I> ParseInteger(const std::string& text) {
    if (text.empty() || text[0] == '+') return std::nullopt;
    I value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so the end check is what rejects "1a".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

InvalidUri::InvalidUri(const std::string& uri)
    : std::invalid_argument("invalid uri '" + uri + "': it must start with \"/\"") {}

Request::Request(Method method, std::string uri, std::optional<std::string> body)
    : method(method), uri(std::move(uri)), body(std::move(body)) {
    if (this->uri.empty() || this->uri[0] != '/') throw InvalidUri(this->uri);

    // Views the member, because the parameter of the same name has been moved from.
    std::string_view whole = this->uri;
    size_t queryStart = whole.find('?');
    // Without a "?" queryStart is npos, and substr then takes the whole text.
    std::string_view path = whole.substr(0, queryStart);
    components = Split(path, '/');
    // Index 0 is the empty piece before the leading slash.
    resource = Component(1);

    if (queryStart == std::string_view::npos) return;
    for (const std::string& pair : Split(whole.substr(queryStart + 1), '&')) {
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        std::string_view name = std::string_view(pair).substr(0, equals);
        std::string_view value = equals == std::string::npos
                                     ? std::string_view()
                                     : std::string_view(pair).substr(equals + 1);
        urlParams[DecodeQueryText(name)] = DecodeQueryText(value);
    }
}

const std::string& Request::Component(size_t index) const {
    // Static, so the returned reference stays valid for an index past the end.
    static const std::string none;
    return index < components.size() ? components[index] : none;
}

std::optional<std::string> Request::UrlParam(const std::string& name) const {
    auto it = urlParams.find(name);
    if (it == urlParams.end()) return std::nullopt;
    return it->second;
}

std::optional<int> ParseInt(const std::string& text) {
    return ParseInteger<int>(text);
}

std::optional<int64_t> ParseInt64(const std::string& text) {
    return ParseInteger<int64_t>(text);
}

}  // namespace Mirelo::Utility::API::Mock

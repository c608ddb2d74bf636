/*
 * Makes, reads, prints and hashes 16-byte identifiers. The bytes are kept in text order, so parser
 * and printer both walk them from first to last, with hyphens before bytes 4, 6, 8 and 10. Parse
 * wraps TryParse and turns its empty result into an exception.
 */
#include "platform/json/guid.h"

#include <random>
#include <stdexcept>

namespace Json {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The lambda runs once per thread, on the first call, so no lock is needed; the returned reference
// belongs to the calling thread and must not be handed to another.
std::mt19937_64& ThreadGenerator() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(),
                           device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

}  // namespace

Guid Guid::NewGuid() {
    std::mt19937_64& generator = ThreadGenerator();
    uint64_t high = generator();
    uint64_t low = generator();
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uint8_t(high >> (56 - 8 * i));
        bytes[8 + i] = uint8_t(low >> (56 - 8 * i));
    }
    // The masks keep the low bits and force the high ones: 0xAB in byte 6 becomes 0x4B, and 0xFF
    // in byte 8 becomes 0xBF.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // 38 is the hyphenated form plus two brackets; 32 bare digits in braces make 34 characters and
    // fail below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') ||
                              (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) return std::nullopt;

    std::array<uint8_t, 16> bytes{};
    size_t pos = 0;
    // The length check keeps these reads in bounds: 16 pairs use 32 characters, and four hyphens
    // make 36.
    for (int i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        int high = HexValue(text[pos]);
        int low = HexValue(text[pos + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = uint8_t(high << 4 | low);
        pos += 2;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw std::invalid_argument("Guid: '" + std::string(text) + "' is not a guid");
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kDigits[_bytes[i] >> 4];
        out += kDigits[_bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace Json

std::size_t std::hash<Json::Guid>::operator()(const Json::Guid& guid) const noexcept {
    uint64_t h = 1469598103934665603ull;
    // The product wraps modulo 2^64, which is defined for unsigned values.
    for (uint8_t b : guid.Bytes())
        h = (h ^ b) * 1099511628211ull;
    return std::size_t(h);
}

// 128-bit identifiers: random (version 4) generation that is safe from any
// thread, parsing of the usual text forms and the 36-character lower-case text
// the host receives.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Json {

class Guid {
  public:
    // The all-zero guid.
    constexpr Guid() = default;
    // The bytes in text order: bytes[0] is the first two hexadecimal digits.
    explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : _bytes(bytes) {}

    // A random version-4 guid; each thread draws from its own generator.
    static Guid NewGuid();

    // Accepts 32 digits ("N"), 8-4-4-4-12 with hyphens ("D"), and "D" inside
    // braces ("B") or parentheses ("P"); hexadecimal digits in either case,
    // surrounding whitespace ignored. nullopt for anything else.
    static std::optional<Guid> TryParse(std::string_view text);
    // As TryParse; std::invalid_argument naming the text otherwise.
    static Guid Parse(std::string_view text);

    // "0f8fad5b-d9cb-469f-a165-70867728950e".
    std::string ToString() const;

    const std::array<uint8_t, 16>& Bytes() const { return _bytes; }
    bool IsEmpty() const { return *this == Guid(); }

    auto operator<=>(const Guid&) const = default;

  private:
    std::array<uint8_t, 16> _bytes{};
};

}  // namespace Json

template <>
struct std::hash<Json::Guid> {
    std::size_t operator()(const Json::Guid& guid) const noexcept;
};

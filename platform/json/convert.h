// The conversions between member types and JSON trees behind Json::FromJson,
// Json::ToJson and the strict reader. Not for direct use.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/date_time.h"
#include "platform/json/guid.h"
#include "platform/json/json_error.h"
#include "platform/json/record.h"

namespace Json::Detail {

// Travels down through nested reads. ReadRecord passes strict on unchanged but replaces nulls with
// the policy of the record being read.
struct ReadContext {
    bool strict = false;  // every member of every record must be present
    NullPolicy nulls = NullPolicy::Error;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
// Matches std::map with std::string keys, as JSON member names are strings; a map with another key
// type falls through to the static_assert in Read and Write.
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

// Tells entries that hold a member pointer from the getter entries, which can be written but not
// read.
template <class E>
struct IsFieldEntry : std::false_type {};
template <class T, class M>
struct IsFieldEntry<FieldEntry<T, M>> : std::true_type {};

[[noreturn]] void ThrowMismatch(const Value& value, const char* expected);
[[noreturn]] void ThrowOutOfRange(const Value& value, int bits, bool isSigned);
Value FloatToValue(float value);
Value DoubleToValue(double value);
double ReadDouble(const Value& value, bool isFloat);
DateTime ReadDateTime(const Value& value);
Guid ReadGuid(const Value& value);
// Name matching: exact first, then ignoring ASCII case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

template <class I>
void ReadInteger(const Value& value, I& out) {
    static_assert(!std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
                      !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> &&
                      !std::is_same_v<I, char32_t> && !std::is_same_v<I, wchar_t>,
                  "character members have no JSON form; use a std::string or an integer type");
    // Unsigned numbers are taken first, through uint64_t, so values above the int64_t maximum can
    // reach an unsigned member intact.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        // std::in_range compares by value without sign conversion, so 300 is rejected for uint8_t
        // and -1 for an unsigned type. The reported width adds the sign bit to digits: 7 + 1 = 8
        // for int8_t.
        if (!std::in_range<I>(u))
            ThrowOutOfRange(value, std::numeric_limits<I>::digits + std::is_signed_v<I>,
                            std::is_signed_v<I>);
        out = I(u);
    } else if (value.is_number_integer()) {
        auto s = value.get<int64_t>();
        if (!std::in_range<I>(s))
            ThrowOutOfRange(value, std::numeric_limits<I>::digits + std::is_signed_v<I>,
                            std::is_signed_v<I>);
        out = I(s);
    } else {
        // A number stored as floating point ends up here as well; it is not rounded or truncated
        // to fit an integer member.
        ThrowMismatch(value, "an integer");
    }
}

template <class T>
void Read(const Value& value, T& out, const ReadContext& context);
template <class T>
Value Write(const T& value);

// A record's member list, its JSON names after the naming policy and one
// reader and writer per entry, built once per record type.
template <Record T>
class RecordTable {
  public:
    using Entries = decltype(T::JsonFields());
    static constexpr std::size_t Count = std::tuple_size_v<Entries>;
    using Reader = void (*)(const Value&, T&, const ReadContext&);

    // A record type without a JsonOptions member gets the default options.
    static constexpr RecordOptions Options() {
        if constexpr (requires { T::JsonOptions; })
            return T::JsonOptions;
        else
            return RecordOptions{};
    }

    // The function-local static makes the first use thread-safe. If the constructor throws, the
    // table stays uninitialized and the next call tries again.
    static const RecordTable& Get() {
        static const RecordTable table;
        return table;
    }

    const Entries& entries() const { return _entries; }
    const std::string& Name(std::size_t i) const { return _names[i]; }
    // ReadAt calls the reader without checking it, so callers test this first; getter entries have
    // a null reader.
    bool Readable(std::size_t i) const { return _readers[i] != nullptr; }
    bool Required(std::size_t i) const { return _required[i]; }
    void ReadAt(std::size_t i, const Value& value, T& out, const ReadContext& context) const {
        _readers[i](value, out, context);
    }

    // The entry for a JSON member name, or Count. `hint` is where the search
    // starts: members usually arrive in declaration order.
    std::size_t Find(std::string_view key, std::size_t hint) const {
        // The exact search starts at the hint and wraps: with three members and hint 2 it tries 2,
        // 0, 1. A hint equal to Count wraps to 0, and an empty record skips the loop, so there is
        // no modulo by zero.
        for (std::size_t n = 0; n < Count; ++n) {
            std::size_t i = (hint + n) % Count;
            if (_names[i] == key) return i;
        }
        // The slower search that ignores case runs after the exact one has failed for the whole
        // table. Names are unique under this comparison, so at most one entry can match.
        for (std::size_t i = 0; i < Count; ++i)
            if (EqualsIgnoreCase(_names[i], key)) return i;
        return Count;
    }

  private:
    RecordTable() : _entries(T::JsonFields()) {
        // The names have to be filled in before the duplicate check below can compare them.
        Build(std::make_index_sequence<Count>());
        // Members are appended without a lookup when writing, and a name that
        // two members share could never be read back.
        for (std::size_t i = 0; i < Count; ++i)
            for (std::size_t j = i + 1; j < Count; ++j)
                if (EqualsIgnoreCase(_names[i], _names[j]))
                    throw std::logic_error("JSON member name '" + _names[j] +
                                           "' is declared twice");
    }

    template <std::size_t... I>
    void Build(std::index_sequence<I...>) {
        (Init<I>(), ...);
    }

    template <std::size_t I>
    void Init() {
        const auto& entry = std::get<I>(_entries);
        std::string_view declared = entry.name;
        // The naming policy is applied once here, so lookups, written names and error paths share
        // the same spelling.
        _names[I] =
            Options().naming == Naming::SnakeCase ? ToSnakeCase(declared) : std::string(declared);
        if constexpr (IsFieldEntry<std::decay_t<decltype(entry)>>::value) {
            // Stores just the address of ReadEntry. That function calls Get(), which must not be
            // re-entered while the table is still being constructed, so it may run only once
            // construction is finished.
            _readers[I] = &ReadEntry<I>;
            _required[I] = entry.required;
        } else {
            _readers[I] = nullptr;
            _required[I] = false;
        }
    }

    template <std::size_t I>
    static void ReadEntry(const Value& value, T& out, const ReadContext& context) {
        // The member pointer comes from the finished table and selects the field of out, which
        // hides the field's type behind the common Reader signature.
        Read(value, out.*(std::get<I>(Get()._entries).member), context);
    }

    Entries _entries;
    // The arrays run parallel to the entries: index i means the same member in each of them.
    std::array<std::string, Count> _names;
    std::array<Reader, Count> _readers{};
    std::array<bool, Count> _required{};
};

// Walks the JSON members rather than the record's, marks what it found, then checks for missing
// members. Values are read straight into out, so members absent from the JSON keep their current
// contents, and members read before an error stay changed.
template <Record T>
void ReadRecord(const Value& value, T& out, const ReadContext& outer) {
    if (!value.is_object()) ThrowMismatch(value, "an object");
    using Table = RecordTable<T>;
    const Table& table = Table::Get();
    // The null policy belongs to the record that declares the members, so the outer record's
    // policy stops here while strict carries on inward.
    const ReadContext context{outer.strict, Table::Options().nulls};
    std::array<bool, Table::Count> seen{};
    std::size_t hint = 0;
    for (auto it = value.begin(); it != value.end(); ++it) {
        std::size_t i = table.Find(it.key(), hint);
        // Unknown member names are ignored, in strict mode too.
        if (i == Table::Count) continue;
        // Moving the hint past the match makes the next exact lookup succeed at its first try when
        // the JSON follows declaration order. It moves for getter entries as well, as they also
        // appear in written JSON.
        hint = i + 1;
        if (!table.Readable(i)) continue;
        // An explicit null counts as present, so the missing-member check passes and the member's
        // type decides whether null is acceptable. Names differing in case can reach the same
        // member, and the later one is then read over the earlier.
        seen[i] = true;
        try {
            table.ReadAt(i, *it, out, context);
        } catch (const JsonMappingError& error) {
            // Each level adds its own name while the error travels outward, so the final error
            // carries the path from the outermost record to the failing value.
            throw error.WithOuter(table.Name(i));
        }
    }
    for (std::size_t i = 0; i < Table::Count; ++i) {
        // Strict mode demands every readable member, otherwise just those marked required. Getter
        // entries are exempt because nothing could be read into them.
        if (table.Readable(i) && !seen[i] && (context.strict || table.Required(i)))
            throw JsonMappingError(table.Name(i), "required member is missing");
    }
    // The optional hook runs last, when members are read and presence is checked; hooks of nested
    // records have run by then.
    if constexpr (requires { out.AfterJsonRead(); }) out.AfterJsonRead();
}

template <Record T>
Value WriteRecord(const T& record) {
    using Table = RecordTable<T>;
    const Table& table = Table::Get();
    Value result = Value::object();
    // Names are unique per table, so members are appended without a lookup.
    auto& members = static_cast<Value::object_t::Container&>(result.get_ref<Value::object_t&>());
    members.reserve(Table::Count);
    // The comma fold runs the lambdas from left to right, so members are written in declaration
    // order.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                const auto& entry = std::get<I>(table.entries());
                if constexpr (IsFieldEntry<std::decay_t<decltype(entry)>>::value)
                    members.emplace_back(table.Name(I), Write(record.*(entry.member)));
                else
                    members.emplace_back(table.Name(I), Write((record.*(entry.getter))()));
            }(),
            ...);
    }
    (std::make_index_sequence<Table::Count>());
    return result;
}

template <class T>
void Read(const Value& value, T& out, const ReadContext& context) {
    if constexpr (IsOptional<T>::value) {
        // Optionals handle null themselves, whatever the null policy says. A value already present
        // is reused, so an inner record is updated in place rather than rebuilt.
        if (value.is_null()) {
            out.reset();
        } else {
            if (!out) out.emplace();
            Read(value, *out, context);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool has to be tested before the integral branch because std::is_integral_v is true for
        // it.
        if (!value.is_boolean()) ThrowMismatch(value, "a boolean");
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(value, out);
    } else if constexpr (std::is_enum_v<T>) {
        // The range check uses the underlying type. A number that fits but matches no enumerator
        // is still accepted.
        std::underlying_type_t<T> number{};
        ReadInteger(value, number);
        out = T(number);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = T(ReadDouble(value, std::is_same_v<T, float>));
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A null string becomes empty under either policy, unlike vectors, maps and records, which
        // need NullPolicy::Empty.
        if (value.is_null())
            out.clear();
        else if (value.is_string())
            out = value.get_ref<const std::string&>();
        else
            ThrowMismatch(value, "a string");
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = ReadDateTime(value);
    } else if constexpr (std::is_same_v<T, Guid>) {
        out = ReadGuid(value);
    } else if constexpr (std::is_same_v<T, Value>) {
        out = value;
    } else if constexpr (IsVector<T>::value) {
        if (value.is_null() && context.nulls == NullPolicy::Empty) {
            out.clear();
            return;
        }
        if (!value.is_array()) ThrowMismatch(value, "an array");
        // Elements are collected aside, so a failure leaves the old vector untouched and new
        // elements do not mix with old ones.
        T items;
        items.reserve(value.size());
        std::size_t index = 0;
        for (const Value& element : value) {
            typename T::value_type item{};
            try {
                Read(element, item, context);
            } catch (const JsonMappingError& error) {
                // The index becomes a path part; a bad third element is reported under "[2]".
                throw error.WithOuter("[" + std::to_string(index) + "]");
            }
            items.push_back(std::move(item));
            ++index;
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (value.is_null() && context.nulls == NullPolicy::Empty) {
            out.clear();
            return;
        }
        if (!value.is_object()) ThrowMismatch(value, "an object");
        T items;
        for (auto it = value.begin(); it != value.end(); ++it) {
            typename T::mapped_type item{};
            try {
                Read(*it, item, context);
            } catch (const JsonMappingError& error) {
                throw error.WithOuter(it.key());
            }
            items[it.key()] = std::move(item);
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        if (value.is_null() && context.nulls == NullPolicy::Empty) {
            // Resets the whole record to its defaults and returns before ReadRecord, so the
            // required-member check and AfterJsonRead do not run for a null.
            out = T();
            return;
        }
        ReadRecord(value, out, context);
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(T) == 0, "this member type has no JSON form");
    }
}

template <class T>
Value Write(const T& value) {
    if constexpr (IsOptional<T>::value) {
        // An empty optional is written as an explicit null; the member is not left out.
        return value ? Write(*value) : Value(nullptr);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        // Integers are widened to 64 bits by signedness, so the reader sees one signed and one
        // unsigned kind.
        return Value(int64_t(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Value(uint64_t(value));
    } else if constexpr (std::is_enum_v<T>) {
        return Write(std::underlying_type_t<T>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToValue(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return DoubleToValue(double(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Value(value.ToIsoString());
    } else if constexpr (std::is_same_v<T, Guid>) {
        return Value(value.ToString());
    } else if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        Value result = Value::array();
        auto& items = result.get_ref<Value::array_t&>();
        items.reserve(value.size());
        // The element type is named explicitly because iterating a std::vector<bool> may yield a
        // proxy that would not deduce as bool.
        for (const auto& item : value)
            items.push_back(Write<typename T::value_type>(item));
        return result;
    } else if constexpr (IsStringMap<T>::value) {
        Value result = Value::object();
        auto& members =
            static_cast<Value::object_t::Container&>(result.get_ref<Value::object_t&>());
        // Map keys are already unique, so they can be appended without a lookup, in the map's own
        // order.
        for (const auto& [key, item] : value)
            members.emplace_back(key, Write(item));
        return result;
    } else if constexpr (Record<T>) {
        return WriteRecord(value);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON form");
    }
}

}  // namespace Json::Detail

/*
 * Converts values to Primitive with FromPrimitiveValue and reads them back with
 * PrimitiveExtensions::Value, comparing tags, values and error texts. One table-driven test walks
 * the kinds that carry a value; the others cover the tag numbers, the ownership of a String's
 * text, and the exceptions for refused values, mismatched types and unknown tags. Both directions
 * go by exact type, so the literals are spelled with the type they are meant to have.
 */
#include "host_link/generic/primitive.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host_link/generic/generic_errors.h"
#include "host_link/generic/primitive_extensions.h"

namespace Mirelo::Generic {
namespace {

using PrimitiveExtensions::Value;
using Type = Primitive::Type;

struct Opaque {};

// One row of the conversion table: the value given, the kind it gets and a
// check that the value reads back.
struct Kind {
    const char* name;
    std::any value;
    Type type;
    std::function<void(const Primitive&)> readsBack;
};

// Builds the check for one row. T is deduced from the argument and selects Value<T>, so it has to
// match the kind: ReadsBack(uint8_t{250}) reads a Byte, while ReadsBack(250) would ask for int and
// end in InvalidCastException. Text rows pass a std::string because a literal would make T const
// char*.
template <class T>
std::function<void(const Primitive&)> ReadsBack(T expected) {
    return [expected](const Primitive& p) { EXPECT_EQ(Value<T>(p), expected); };
}

TEST(Primitive, EachKindIsTaggedAndReadsBack) {
    int marker = 0;
    // The string_view row covers "bcd" inside "abcdef", with no NUL after the d, so the copy must
    // go by the view's length; reading on to the next NUL would give "bcdef". The pointer row has
    // its own check because Value throws for Ptr.
    const std::vector<Kind> kinds{
        {"bool", true, Type::Bool, ReadsBack(true)},
        {"byte", uint8_t{250}, Type::Byte, ReadsBack(uint8_t{250})},
        {"char", char16_t{0x4e2d}, Type::Char, ReadsBack(char16_t{0x4e2d})},
        {"short", int16_t{-30000}, Type::Short, ReadsBack(int16_t{-30000})},
        {"int", int32_t{-2000000000}, Type::Int, ReadsBack(int32_t{-2000000000})},
        {"long", int64_t{1} << 40, Type::Long, ReadsBack(int64_t{1} << 40)},
        {"float", 1.5f, Type::Float, ReadsBack(1.5f)},
        {"double", -2.25, Type::Double, ReadsBack(-2.25)},
        {"std::string", std::string("h\xc3\xa9llo"), Type::String,
         ReadsBack(std::string("h\xc3\xa9llo"))},
        {"string literal", "island", Type::String, ReadsBack(std::string("island"))},
        {"string_view", std::string_view("abcdef").substr(1, 3), Type::String,
         ReadsBack(std::string("bcd"))},
        {"empty string", std::string(), Type::String, ReadsBack(std::string())},
        {"pointer", static_cast<void*>(&marker), Type::Ptr,
         [&marker](const Primitive& p) { EXPECT_EQ(p.ptrValue, &marker); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Primitive p = Primitive::FromPrimitiveValue(kind.value);
        EXPECT_EQ(p.type, kind.type);
        kind.readsBack(p);
    }
}

TEST(Primitive, TheTypeNumbersAreFixed) {
    // The numbers are written out so that reordering the enumeration or inserting a kind in the
    // middle fails here.
    const std::vector<std::pair<Type, int32_t>> numbers{
        {Type::String, 0}, {Type::Bool, 1}, {Type::Byte, 2}, {Type::Char, 3},
        {Type::Short, 4},  {Type::Int, 5},  {Type::Long, 6}, {Type::Float, 7},
        {Type::Double, 8}, {Type::Void, 9}, {Type::Ptr, 10},
    };
    for (const auto& [type, number] : numbers)
        EXPECT_EQ(static_cast<int32_t>(type), number);
    EXPECT_EQ(sizeof(Type), 4u);
}

TEST(Primitive, TheTextIsANulTerminatedCopyThatOutlivesTheSourceAndIsSharedByCopies) {
    std::string source = "chest";
    Primitive copy;
    {
        const Primitive p = Primitive::FromPrimitiveValue(source);
        ASSERT_NE(p.ptrValue, nullptr);
        EXPECT_NE(p.ptrValue, static_cast<const void*>(source.data()));
        EXPECT_STREQ(static_cast<const char*>(p.ptrValue), "chest");
        copy = p;
        EXPECT_EQ(copy.ptrValue, p.ptrValue);
    }
    // Were the text still read from source, the check below would see "changed".
    source = "changed";
    // The original is gone; the copy still holds the text (ASan checks the read).
    EXPECT_EQ(Value<std::string>(copy), "chest");
}

TEST(Primitive, ANullCStringIsAStringWithoutText) {
    // The cast matters: a bare nullptr would be stored in the any as std::nullptr_t, which is not
    // a row of the table.
    const Primitive p = Primitive::FromPrimitiveValue(static_cast<const char*>(nullptr));
    EXPECT_EQ(p.type, Type::String);
    EXPECT_EQ(p.ptrValue, nullptr);
    EXPECT_EQ(Value<std::string>(p), "");
}

TEST(Primitive, OtherValuesAreRefusedWithTheirTypeName) {
    // int8_t, uint32_t and char are refused although kinds of the same width exist, since no
    // conversion is tried. An empty any has type void, hence the last name.
    const std::vector<std::pair<std::any, std::string>> refused{
        {int8_t{1}, "int8_t"},
        {uint32_t{1}, "uint32_t"},
        {'c', "char"},
        {std::vector<int>{1}, "std::vector<int, std::allocator<int> >"},
        {Opaque{}, "Mirelo::Generic::(anonymous namespace)::Opaque"},
        {std::any(), "void"},
    };
    for (const auto& [value, name] : refused) {
        try {
            Primitive::FromPrimitiveValue(value);
            ADD_FAILURE() << name << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Unsupported type " + name);
        }
    }
}

TEST(Primitive, PointersAndVoidCannotBeReadBack) {
    int marker = 0;
    const Primitive pointer = Primitive::FromPrimitiveValue(static_cast<void*>(&marker));
    const Primitive none;
    EXPECT_EQ(none.type, Type::Void);
    for (const Primitive* p : {&pointer, &none}) {
        try {
            Value<int32_t>(*p);
            ADD_FAILURE() << "read";
        } catch (const NotSupportedException& e) {
            EXPECT_STREQ(e.what(), "Unsupported type int32_t");
        }
        try {
            // The stored pointer's own type is refused as well: the Ptr and Void cases throw
            // without comparing T, and the message names the type asked for.
            Value<void*>(*p);
            ADD_FAILURE() << "read";
        } catch (const NotSupportedException& e) {
            EXPECT_STREQ(e.what(), "Unsupported type void*");
        }
    }
}

TEST(Primitive, ReadingAsAnotherTypeIsAnInvalidCast) {
    const Primitive integer = Primitive::FromPrimitiveValue(int32_t{7});
    const Primitive text = Primitive::FromPrimitiveValue(std::string("7"));
    // Widening from int32_t to int64_t would lose nothing and is still refused.
    EXPECT_THROW(Value<int64_t>(integer), InvalidCastException);
    EXPECT_THROW(Value<std::string>(integer), InvalidCastException);
    EXPECT_THROW(Value<bool>(Primitive::FromPrimitiveValue(uint8_t{1})), InvalidCastException);
    try {
        Value<int32_t>(text);
        ADD_FAILURE() << "read";
    } catch (const InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Unable to cast object of type 'std::string' to type 'int32_t'.");
    }
}

TEST(Primitive, ATypeOutsideTheEnumerationIsRefused) {
    Primitive p = Primitive::FromPrimitiveValue(int32_t{7});
    // The enumeration has a fixed int32_t base, so 42 is a valid value of it; it matches no case
    // in Value's switch and reaches the throw behind it.
    p.type = static_cast<Type>(42);
    EXPECT_THROW(Value<int32_t>(p), std::invalid_argument);
}

TEST(Primitive, RetaggingAStringStillFreesOnlyItsOwnCopy) {
    int foreign = 0;
    Primitive p = Primitive::FromPrimitiveValue(std::string("text"));
    // Overwriting the fields must neither leak the copy nor free the new pointer.
    p.type = Type::Ptr;
    // The text is owned through the private _text, not through ptrValue, so this address of a
    // stack variable is never passed to a deleter.
    p.ptrValue = &foreign;
    EXPECT_EQ(p.ptrValue, &foreign);
}

}  // namespace
}  // namespace Mirelo::Generic

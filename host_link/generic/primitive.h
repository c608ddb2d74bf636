// Primitive: a plain value tagged with its kind, for passing values across a
// native boundary: `type` says which of the value fields, which share one
// storage place, is meant.
//
//   value given            type    stored in
//   std::string, const     String  ptrValue: a NUL-terminated UTF-8 copy
//     char*, string_view
//   bool                   Bool    boolValue
//   uint8_t                Byte    byteValue
//   char16_t               Char    charValue
//   int16_t                Short   shortValue
//   int32_t                Int     intValue
//   int64_t                Long    longValue
//   float                  Float   floatValue
//   double                 Double  doubleValue
//   void*                  Ptr     ptrValue
// Anything else is std::invalid_argument "Unsupported type " + its name. Read
// the value back with PrimitiveExtensions::Value<T>.
//
// The text copy belongs to the Primitive: copies share it, and it is freed
// when the last copy goes. Native code that keeps the text copies it. Text is
// read up to its first NUL, so a string with an embedded NUL comes back cut.
#pragma once

#include <any>
#include <cstdint>
#include <memory>

namespace Mirelo::Generic {

struct Primitive {
    enum class Type : int32_t {
        String = 0,
        Bool = 1,
        Byte = 2,
        Char = 3,
        Short = 4,
        Int = 5,
        Long = 6,
        Float = 7,
        Double = 8,
        Void = 9,
        Ptr = 10,
    };

    // No value: Void, all value bytes zero.
    Primitive() : longValue(0) {}

    // Tags a value (table above).
    static Primitive FromPrimitiveValue(const std::any& value);

    Type type = Type::Void;
    union {
        bool boolValue;
        uint8_t byteValue;
        char16_t charValue;
        int16_t shortValue;
        int32_t intValue;
        int64_t longValue;
        float floatValue;
        double doubleValue;
        void* ptrValue;
    };

  private:
    // Owns the text ptrValue points at for a String made here.
    std::shared_ptr<char[]> _text;
};

}  // namespace Mirelo::Generic

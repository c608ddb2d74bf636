// Readable names of C++ types for the generic call layer's error messages:
// fixed-width spellings for the plain kinds ("int32_t", "uint8_t",
// "std::string", "void*") and the demangled name for anything else.
#pragma once

#include <string>
#include <typeinfo>

namespace Mirelo::Generic {

// typeid(void) (the type of an empty std::any) reads "void".
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Mirelo::Generic

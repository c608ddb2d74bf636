// Full type names in the dotted form that messages show, such as
// "Mirelo.GameManager": the demangled C++ name with "::" written as ".".
#pragma once

#include <string>
#include <typeinfo>

// The dotted full name of a type; the raw compiler name when it cannot be
// demangled.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

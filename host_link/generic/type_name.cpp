/*
 * Turns a std::type_info into the name shown in error messages: first by a lookup in a fixed
 * table, then by the C++ ABI demangler, and as a last resort as the raw name().
 */
#include "host_link/generic/type_name.h"

#include <cxxabi.h>

#include <any>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Mirelo::Generic {

namespace {

// Entries are needed where the demangler would say something else: int32_t is an alias and would
// come out as "int", uint8_t as "unsigned char", std::string as its basic_string template. The map
// is built on the first call and then shared.
const std::unordered_map<std::type_index, const char*>& KnownNames() {
    static const std::unordered_map<std::type_index, const char*> names{
        {typeid(void), "void"},
        {typeid(bool), "bool"},
        {typeid(char), "char"},
        {typeid(int8_t), "int8_t"},
        {typeid(uint8_t), "uint8_t"},
        {typeid(char16_t), "char16_t"},
        {typeid(char32_t), "char32_t"},
        {typeid(int16_t), "int16_t"},
        {typeid(uint16_t), "uint16_t"},
        {typeid(int32_t), "int32_t"},
        {typeid(uint32_t), "uint32_t"},
        {typeid(int64_t), "int64_t"},
        {typeid(uint64_t), "uint64_t"},
        {typeid(float), "float"},
        {typeid(double), "double"},
        {typeid(long double), "long double"},
        {typeid(std::string), "std::string"},
        {typeid(std::string_view), "std::string_view"},
        {typeid(const char*), "const char*"},
        {typeid(char*), "char*"},
        {typeid(void*), "void*"},
        {typeid(const void*), "const void*"},
        {typeid(std::any), "std::any"},
    };
    return names;
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    const auto& names = KnownNames();
    if (auto it = names.find(type); it != names.end()) return it->second;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Mirelo::Generic

// Forward declarations of the Java bridge, for headers that only pass its
// types by pointer or reference.
#pragma once

#include <cstdint>

namespace Java {

// A backend's reference to a Java class or object (a JNI global reference,
// or an in-process registry id); 0 is no reference.
using RefHandle = std::uintptr_t;

enum class Type : uint8_t;
class Value;
class Object;
class Class;
class Backend;
class InProcessBackend;
class Dispatcher;
class MethodTable;
class ProxyCore;
class Proxy;
class RecordingObject;
class JavaException;
struct JavaError;

template <class T>
struct Convert;

}  // namespace Java

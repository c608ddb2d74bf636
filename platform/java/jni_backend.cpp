/*
 * Runs Java calls from C++ over JNI and answers calls that Java makes on C++ proxies. Handles are
 * global references recorded in _refs: Keep adds them, Resolve looks them up and Release drops
 * them. An outgoing call finds its method, converts the arguments with ToJava, and turns the
 * result into a Value and a pending Java exception into a JavaException. An incoming proxy call
 * enters at InvokeProxy, which finds the backend and core by id in a process-wide registry,
 * converts with FromJava and hands errors back to Java. Init must succeed before anything else is
 * used, as it fills the loader, handler and method ids the rest relies on.
 */
#include "platform/java/jni_backend.h"

#include <atomic>
#include <exception>
#include <map>
#include <utility>

#include "platform/java/java_exception.h"
#include "platform/java/object.h"
#include "platform/java/proxy.h"
#include "platform/java/signature.h"
#include "platform/text/utf16.h"

namespace Java {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Detaches, when it ends, a native thread that a backend attached.
struct AttachedThread {
    // Stays null on threads that were already attached, so those are never detached from here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

// Gives the calling thread's JNIEnv, attaching the thread first if the VM does not know it. A
// JNIEnv is valid only on its own thread, so each entry point asks again instead of storing one.
JNIEnv* EnvOf(JavaVM* vm) {
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED)
        throw JavaException("java.lang.InternalError", "JNI GetEnv failed: " + std::to_string(rc));
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("mirelo-native"), nullptr};
    // A daemon thread does not hold up the shutdown of the VM.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw JavaException("java.lang.InternalError", "could not attach a native thread");
    // Set only after a successful attach; from here on the thread detaches itself when it ends,
    // which a VM expects of native threads before they exit.
    tAttached.vm = vm;
    return env;
}

// Pops the local reference frame of one call however it ends.
class LocalFrame {
  public:
    // If the push fails the constructor throws, so the destructor does not run and no frame is
    // popped that was never pushed.
    LocalFrame(JNIEnv* env, jint capacity) : _env(env) {
        if (env->PushLocalFrame(capacity) != 0) {
            env->ExceptionClear();
            throw JavaException("java.lang.OutOfMemoryError", "no room for local references");
        }
    }
    // Frees every local reference made since the push. Anything that must outlive the call has to
    // be copied or made a global reference before this runs.
    ~LocalFrame() { _env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

  private:
    JNIEnv* _env;
};

// Reads the text as UTF-16 and converts it, because JNI's own UTF functions use a modified UTF-8
// that differs for NUL and for characters beyond U+FFFF.
std::string ToStdString(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        throw JavaException("java.lang.OutOfMemoryError", "string of " + std::to_string(length));
    }
    // The characters are not NUL-terminated, so the length is passed, and they are copied before
    // the buffer is released on the next line.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return Text::ToUtf8(units);
}

// The class name and message of the pending exception, which is cleared.
JavaError TakePending(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before anything else, since most JNI functions must not be called while an exception
    // is pending.
    env->ExceptionClear();
    // The fallback if the exception cannot be examined; each part below replaces its own field
    // only when its Java call succeeds.
    JavaError error{"java.lang.Throwable", ""};
    if (!thrown) return error;
    jclass objectClass = env->FindClass("java/lang/Object");
    jclass classClass = env->FindClass("java/lang/Class");
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    if (!objectClass || !classClass || !throwableClass) {
        env->ExceptionClear();
        return error;
    }
    jobject cls = env->CallObjectMethod(
        thrown, env->GetMethodID(objectClass, "getClass", "()Ljava/lang/Class;"));
    if (cls && !env->ExceptionCheck()) {
        auto name = static_cast<jstring>(env->CallObjectMethod(
            cls, env->GetMethodID(classClass, "getName", "()Ljava/lang/String;")));
        if (name && !env->ExceptionCheck()) error.className = ToStdString(env, name);
    }
    // getName may itself have thrown; clearing here lets the message still be read.
    env->ExceptionClear();
    auto message = static_cast<jstring>(env->CallObjectMethod(
        thrown, env->GetMethodID(throwableClass, "getMessage", "()Ljava/lang/String;")));
    if (message && !env->ExceptionCheck()) error.message = ToStdString(env, message);
    env->ExceptionClear();
    return error;
}

// Must follow any JNI call that can run Java code or allocate, before the next one is made. The
// Java exception is cleared and continues as a C++ one.
void ThrowIfPending(JNIEnv* env) {
    if (env->ExceptionCheck()) throw JavaException(TakePending(env));
}

jstring NewJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = Text::ToUtf16(text);
    jstring out = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                 static_cast<jsize>(units.size()));
    ThrowIfPending(env);
    return out;
}

// Gives the runtime class of a non-null object, which may be a subclass of the type a signature
// declared.
std::string ClassNameOf(JNIEnv* env, jobject object) {
    jclass cls = env->GetObjectClass(object);
    jclass classClass = env->FindClass("java/lang/Class");
    ThrowIfPending(env);
    auto name = static_cast<jstring>(env->CallObjectMethod(
        cls, env->GetMethodID(classClass, "getName", "()Ljava/lang/String;")));
    ThrowIfPending(env);
    return name ? ToStdString(env, name) : std::string("java.lang.Object");
}

// Strips the L and the semicolon: for "Ljava/util/List;", 16 characters long, it takes 14 from
// index 1, "java/util/List", and returns "java.util.List". Arrays such as "[I" count as
// java.lang.Object.
std::string ClassOfDescriptor(std::string_view descriptor) {
    if (descriptor.size() > 2 && descriptor.front() == 'L' && descriptor.back() == ';')
        return DottedName(descriptor.substr(1, descriptor.size() - 2));
    return "java.lang.Object";
}

// The box of each primitive descriptor: class, valueOf and the unboxing method.
struct Box {
    char descriptor;
    const char* className;
    const char* unboxName;
};
// The signatures are built from these rows: the row for 'I' gives "(I)Ljava/lang/Integer;" for
// valueOf and "()I" for intValue.
constexpr Box kBoxes[] = {
    {'Z', "java/lang/Boolean", "booleanValue"}, {'B', "java/lang/Byte", "byteValue"},
    {'C', "java/lang/Character", "charValue"},  {'S', "java/lang/Short", "shortValue"},
    {'I', "java/lang/Integer", "intValue"},     {'J', "java/lang/Long", "longValue"},
    {'F', "java/lang/Float", "floatValue"},     {'D', "java/lang/Double", "doubleValue"},
};

// Null means the descriptor is not a primitive. "V" has no row, so void also gives null.
const Box* BoxOf(std::string_view descriptor) {
    if (descriptor.size() != 1) return nullptr;
    for (const Box& box : kBoxes)
        if (box.descriptor == descriptor[0]) return &box;
    return nullptr;
}

// Proxies the Java side can still call, by the id their handler carries.
// Never destroyed: Java threads may call in while the process exits.
struct ProxyRegistry {
    // The backend is held weakly so that a registered proxy does not keep it alive, while the core
    // is owned here until its entry is erased.
    struct Entry {
        std::weak_ptr<JniBackend> backend;
        std::shared_ptr<ProxyCore> core;
    };
    std::mutex mutex;
    std::map<jlong, Entry> entries;
    // Starts at 1 because Release uses 0 for a reference that is not a proxy.
    jlong nextId = 1;

    static ProxyRegistry& Get() {
        static auto* registry = new ProxyRegistry();
        return *registry;
    }
};

// Leaves an exception pending in Java, to be raised once the native method returns. The caller
// must return at once and make no further JNI calls that need a clear state.
void ThrowToJava(JNIEnv* env, JniBackend* backend, const JavaError& error) {
    jclass cls = nullptr;
    if (backend) {
        // The lookup goes through the backend so that the app's own exception classes are found
        // too. If it fails, the error is still reported, as a RuntimeException.
        try {
            RefHandle found = backend->FindClass(error.className);
            // A local reference for ThrowNew; the global one goes at once.
            cls = static_cast<jclass>(env->NewLocalRef(reinterpret_cast<jobject>(found)));
            backend->Release(found);
        } catch (...) {
            cls = nullptr;
        }
    }
    if (!cls) cls = env->FindClass("java/lang/RuntimeException");
    if (env->ThrowNew(cls, error.message.c_str()) != 0) {
        // The class has no (String) constructor: say so in a RuntimeException.
        env->ExceptionClear();
        env->ThrowNew(env->FindClass("java/lang/RuntimeException"),
                      (error.className + ": " + error.message).c_str());
    }
}

// mirelo.bridge.NativeProxyHandler.invoke0: one interface call from Java.
jobject JNICALL InvokeProxy(JNIEnv* env, jclass, jlong id, jstring methodName, jstring signature,
                            jobjectArray args) {
    std::shared_ptr<JniBackend> backend;
    std::shared_ptr<ProxyCore> core;
    {
        auto& registry = ProxyRegistry::Get();
        // The lock covers only the copying of the two pointers. The call below runs without it,
        // since C++ code behind the proxy may create or release proxies, which takes this same
        // mutex. The copies also keep backend and core alive if the proxy is released meanwhile.
        std::lock_guard lock(registry.mutex);
        auto it = registry.entries.find(id);
        if (it != registry.entries.end()) {
            backend = it->second.backend.lock();
            core = it->second.core;
        }
    }
    if (!backend || !core) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"),
                      "the native side of this proxy is gone");
        return nullptr;
    }
    // No C++ exception may pass through the JNI frame into Java, so each one is caught below and
    // thrown again as a Java exception.
    try {
        const std::string method = ToStdString(env, methodName);
        const std::string text = ToStdString(env, signature);
        auto parsed = ParseSignature(text);
        // Java passes a null array for a method without parameters, which counts as zero and fits
        // a signature such as "()V".
        const jsize count = args ? env->GetArrayLength(args) : 0;
        if (!parsed || parsed->parameters.size() != static_cast<size_t>(count))
            throw JavaException("java.lang.IllegalArgumentException",
                                "unusable signature " + text + " for " + method);
        std::vector<Value> values;
        values.reserve(parsed->parameters.size());
        for (jsize i = 0; i < count; ++i) {
            jobject arg = env->GetObjectArrayElement(args, i);
            // Arguments arrive boxed in an Object array; the descriptor tells which box to open.
            // For "(ILjava/lang/String;)Z" the first is unwrapped from an Integer and the second
            // read as a String.
            values.push_back(backend->FromJava(env, arg, parsed->parameters[i]));
            // FromJava has copied the value or taken its own global reference by now, so the local
            // one can go and long argument lists do not pile them up.
            env->DeleteLocalRef(arg);
        }
        auto outcome = core->Invoke(method, text, values);
        if (outcome.error) {
            ThrowToJava(env, backend.get(), *outcome.error);
            return nullptr;
        }
        // A primitive result goes back boxed, because invoke0 returns Object; a void result is
        // null.
        return backend->ToJava(env, outcome.value, parsed->result);
    } catch (const JavaException& e) {
        ThrowToJava(env, backend.get(), e.error());
    } catch (const std::exception& e) {
        ThrowToJava(env, backend.get(), {"java.lang.RuntimeException", e.what()});
    } catch (...) {
        ThrowToJava(env, backend.get(), {"java.lang.RuntimeException", "unknown exception"});
    }
    return nullptr;
}

}  // namespace

JniBackend::JniBackend(Key, JavaVM* vm) : _vm(vm) {}

// Init runs after construction, not inside the constructor, so that if it throws the finished
// object is destroyed through its destructor.
std::shared_ptr<JniBackend> JniBackend::Make(JavaVM* vm) {
    auto backend = std::make_shared<JniBackend>(Key{}, vm);
    backend->Init();
    return backend;
}

std::shared_ptr<JniBackend> JniBackend::Create(const std::vector<std::string>& options) {
    JavaVM* vm = nullptr;
    jsize count = 0;
    // A process can hold only one JVM, so a running one is reused; the options then have no
    // effect.
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0) return Make(vm);

    std::vector<JavaVMOption> vmOptions;
    for (const auto& option : options)
        vmOptions.push_back(JavaVMOption{const_cast<char*>(option.c_str()), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // The thread that creates the VM is attached by this call, so EnvOf in Init finds it ready.
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK)
        throw JavaException("java.lang.InternalError",
                            "the JVM could not be started (JNI error " + std::to_string(rc) + ")");
    return Make(vm);
}

std::shared_ptr<JniBackend> JniBackend::FromVM(JavaVM* vm) {
    if (!vm) throw JavaException("java.lang.NullPointerException", "no JavaVM");
    return Make(vm);
}

// Resolves what the other methods need: the app's class loader, the handler class and its static
// methods, and the native entry point. All of it is found through local references that end with
// the frame.
void JniBackend::Init() {
    JNIEnv* env = EnvOf(_vm);
    LocalFrame frame(env, 16);
    // The handler's own loader is the app's, whichever thread made us.
    std::string slashed(kProxyHandlerClass);
    // JNI's FindClass wants slashes where Java names have dots: "a.b.C" becomes "a/b/C".
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass handler = env->FindClass(slashed.c_str());
    // Keeps the class of the Java error but puts the handler's name in front of the message, as
    // every backend depends on that class being present.
    if (!handler) {
        JavaError error = TakePending(env);
        throw JavaException(error.className, std::string(kProxyHandlerClass) +
                                                 " is not on the class path: " + error.message);
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jobject loader = env->CallObjectMethod(
        handler, env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
    ThrowIfPending(env);
    // getClassLoader returns null for a class of the bootstrap loader; the system loader takes its
    // place, since LoadClass needs an object to call.
    if (!loader) {
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        loader = env->CallStaticObjectMethod(
            loaderClass, env->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                "()Ljava/lang/ClassLoader;"));
        ThrowIfPending(env);
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    // Method ids are not references and need no release, but hold only while their class stays
    // loaded; the global references made below see to that.
    _loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    ThrowIfPending(env);
    _proxyHandlerMake = env->GetStaticMethodID(
        handler, "make", "(JLjava/lang/Class;Ljava/lang/ClassLoader;)Ljava/lang/Object;");
    ThrowIfPending(env);
    _findSignature = env->GetStaticMethodID(
        handler, "findSignature",
        "(Ljava/lang/Class;Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;Z)"
        "Ljava/lang/String;");
    ThrowIfPending(env);
    // The descriptor has to match InvokeProxy parameter by parameter: J is the id, then two
    // strings and the argument array, with an Object returned. The JNIEnv and the jclass in front
    // of them are not part of it.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("invoke0"),
         const_cast<char*>(
             "(JLjava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&InvokeProxy)},
    };
    if (env->RegisterNatives(handler, natives, 1) != 0) ThrowIfPending(env);
    jclass stringClass = env->FindClass("java/lang/String");
    ThrowIfPending(env);

    // Made last, after the steps that can throw, so that a failed Init leaves no global references
    // behind.
    _classLoader = env->NewGlobalRef(loader);
    _proxyHandler = static_cast<jclass>(env->NewGlobalRef(handler));
    _stringClass = static_cast<jclass>(env->NewGlobalRef(stringClass));
}

// An InvokeProxy call in progress holds a shared_ptr to its backend, so this cannot run underneath
// one.
JniBackend::~JniBackend() {
    std::unordered_map<RefHandle, jobject> refs;
    std::unordered_map<RefHandle, jlong> proxies;
    {
        // The maps are emptied into locals so that neither the registry lock nor the JNI calls
        // below happen while _mutex is held.
        std::lock_guard lock(_mutex);
        refs.swap(_refs);
        proxies.swap(_proxyIds);
    }
    {
        auto& registry = ProxyRegistry::Get();
        std::lock_guard lock(registry.mutex);
        // Java may still hold these proxy objects; with the entry gone, a later call on one gets
        // an IllegalStateException.
        for (const auto& [ref, id] : proxies)
            registry.entries.erase(id);
    }
    // EnvOf can throw when the thread cannot be attached, and a destructor must not let that out.
    try {
        JNIEnv* env = EnvOf(_vm);
        for (const auto& [ref, global] : refs)
            env->DeleteGlobalRef(global);
        if (_classLoader) env->DeleteGlobalRef(_classLoader);
        if (_proxyHandler) env->DeleteGlobalRef(_proxyHandler);
        if (_stringClass) env->DeleteGlobalRef(_stringClass);
    } catch (...) {
        // The VM is going away too; its references go with it.
    }
}

// Counts handles given out and not yet released, classes and proxies included. The three
// references Init makes for the backend itself are not among them.
size_t JniBackend::LiveReferenceCount() const {
    std::lock_guard lock(_mutex);
    return _refs.size();
}

// Turns a local reference into a handle that is valid on all threads until Release. Each call
// makes a new global reference, so one Java object kept twice has two handles, to be released
// separately. The local reference stays with the caller.
RefHandle JniBackend::Keep(JNIEnv* env, jobject local) {
    jobject global = env->NewGlobalRef(local);
    if (!global)
        throw JavaException("java.lang.OutOfMemoryError", "no room for a global reference");
    const auto handle = reinterpret_cast<RefHandle>(global);
    std::lock_guard lock(_mutex);
    _refs.emplace(handle, global);
    return handle;
}

// The result is borrowed: it is the stored global reference, valid until its handle is released,
// and must not be deleted by the caller. A handle that is not recorded throws here instead of
// reaching JNI.
jobject JniBackend::Resolve(RefHandle ref) const {
    std::lock_guard lock(_mutex);
    auto it = _refs.find(ref);
    if (it == _refs.end())
        throw JavaException("java.lang.IllegalStateException",
                            "stale reference " + std::to_string(ref));
    return it->second;
}

// Uses the loader found by Init, because FindClass on a thread attached from native code sees only
// the system loader and would miss the app's classes. Returns a local reference, so the caller
// needs a LocalFrame.
jclass JniBackend::LoadClass(JNIEnv* env, std::string_view dottedName) {
    const std::string name = DottedName(dottedName);
    if (name.empty()) throw JavaException("java.lang.ClassNotFoundException", name);
    jstring text = NewJavaString(env, name);
    auto cls = static_cast<jclass>(env->CallObjectMethod(_classLoader, _loadClass, text));
    // Deleting a local reference is allowed while an exception is pending, so it can come before
    // the check and happens on both paths.
    env->DeleteLocalRef(text);
    ThrowIfPending(env);
    if (!cls) throw JavaException("java.lang.ClassNotFoundException", name);
    return cls;
}

RefHandle JniBackend::FindClass(std::string_view className) {
    JNIEnv* env = EnvOf(_vm);
    LocalFrame frame(env, 8);
    // Keep makes the global reference before the frame ends and drops the local one.
    return Keep(env, LoadClass(env, className));
}

// Null becomes an empty Object. Otherwise the Object takes over a new handle along with the
// runtime class name, and the local reference stays with the caller.
Object JniBackend::AdoptLocal(JNIEnv* env, jobject local) {
    if (!local) return Object();
    std::string className = ClassNameOf(env, local);
    return Object::Adopt(shared_from_this(), Keep(env, local), std::move(className));
}

// The common path of static and instance calls; target is a class handle for the first and an
// object handle for the second. Expects one argument for each parameter of the signature, in
// order.
Value JniBackend::Call(RefHandle target, bool isStatic, std::string_view method,
                       std::string_view signature, std::span<const Value> args) {
    auto parsed = ParseSignature(signature);
    if (!parsed)
        throw JavaException("java.lang.IllegalArgumentException",
                            "malformed signature " + std::string(signature));
    JNIEnv* env = EnvOf(_vm);
    // Room for one local reference per argument, plus 16 for the class, the method search and the
    // result.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 16);

    const jobject self = Resolve(target);
    const std::string name(method);
    const std::string sig(signature);
    // Looking in the object's runtime class also finds methods that its declared type does not
    // have.
    jclass cls = isStatic ? static_cast<jclass>(self) : env->GetObjectClass(self);
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name.c_str(), sig.c_str())
                            : env->GetMethodID(cls, name.c_str(), sig.c_str());
    if (!id) {
        // Taking the exception clears it, which the search below needs for its own JNI calls. It
        // is kept so that the caller sees the first error if nothing fits.
        JavaError missing = env->ExceptionCheck()
                                ? TakePending(env)
                                : JavaError{"java.lang.NoSuchMethodError", name + sig};
        // Java resolves by assignable types, JNI only by the exact signature.
        id = FindFittingMethod(env, cls, name, *parsed, args, isStatic);
        if (!id) throw JavaException(std::move(missing));
    }

    // A jvalue is a union, so each argument must be written to the member that matches its type.
    // An int goes in directly, while strings, arrays and objects become local references that live
    // until the frame ends.
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const Value& arg = args[i];
        jvalue& v = values[i];
        switch (arg.type()) {
            case Type::Boolean:
                v.z = arg.Get<bool>() ? JNI_TRUE : JNI_FALSE;
                break;
            case Type::Byte:
                v.b = arg.Get<int8_t>();
                break;
            case Type::Char:
                v.c = arg.Get<char16_t>();
                break;
            case Type::Short:
                v.s = arg.Get<int16_t>();
                break;
            case Type::Int:
                v.i = arg.Get<int32_t>();
                break;
            case Type::Long:
                v.j = arg.Get<int64_t>();
                break;
            case Type::Float:
                v.f = arg.Get<float>();
                break;
            case Type::Double:
                v.d = arg.Get<double>();
                break;
            case Type::String:
            case Type::StringArray:
            case Type::Object:
                v.l = ToJava(env, arg, parsed->parameters[i]);
                break;
            case Type::Void:
                throw JavaException("java.lang.IllegalArgumentException", "a void argument");
        }
    }
    const jvalue* a = values.data();
    // The first character picks the JNI call: "I" selects CallIntMethodA, while
    // "Ljava/lang/String;" and "[I" start with L and [ and go to the default case.
    const char kind = parsed->result.front();

// JNI has a separate function for each return type; the macro pastes the name together, so Int
// gives CallStaticIntMethodA or CallIntMethodA.
#define MIRELO_JNI_CALL(Kind) \
    (isStatic ? env->CallStatic##Kind##MethodA(cls, id, a) : env->Call##Kind##MethodA(self, id, a))
    Value result;
    switch (kind) {
        case 'V':
            MIRELO_JNI_CALL(Void);
            break;
        case 'Z':
            result = Value(MIRELO_JNI_CALL(Boolean) != JNI_FALSE);
            break;
        case 'B':
            result = Value(static_cast<int8_t>(MIRELO_JNI_CALL(Byte)));
            break;
        case 'C':
            result = Value(static_cast<char16_t>(MIRELO_JNI_CALL(Char)));
            break;
        case 'S':
            result = Value(static_cast<int16_t>(MIRELO_JNI_CALL(Short)));
            break;
        case 'I':
            result = Value(static_cast<int32_t>(MIRELO_JNI_CALL(Int)));
            break;
        case 'J':
            result = Value(static_cast<int64_t>(MIRELO_JNI_CALL(Long)));
            break;
        case 'F':
            result = Value(static_cast<float>(MIRELO_JNI_CALL(Float)));
            break;
        case 'D':
            result = Value(static_cast<double>(MIRELO_JNI_CALL(Double)));
            break;
        default: {
            jobject out = MIRELO_JNI_CALL(Object);
            // Has to come before FromJava, which makes JNI calls of its own and would otherwise
            // work on the result of a failed call.
            ThrowIfPending(env);
            result = FromJava(env, out, parsed->result);
            break;
        }
    }
#undef MIRELO_JNI_CALL
    // Covers the void and primitive cases: after a Java exception their returned value means
    // nothing, and it is dropped by the throw.
    ThrowIfPending(env);
    return result;
}

// Asks the Java handler for the signature of a method that takes these arguments, then looks that
// one up exactly. Null means there is none. Its local references belong to the frame of Call.
jmethodID JniBackend::FindFittingMethod(JNIEnv* env, jclass cls, const std::string& name,
                                        const Signature& signature, std::span<const Value> args,
                                        bool isStatic) {
    // A null reference is written "*": it fits any reference parameter.
    std::vector<std::string> parameters = signature.parameters;
    for (size_t i = 0; i < args.size() && i < parameters.size(); ++i)
        if (args[i].isNull()) parameters[i] = "*";
    jobject parameterArray = ToJava(env, Value(std::move(parameters)), "[Ljava/lang/String;");
    jstring methodName = NewJavaString(env, name);
    jstring result = NewJavaString(env, signature.result);
    auto found = static_cast<jstring>(
        env->CallStaticObjectMethod(_proxyHandler, _findSignature, cls, methodName, parameterArray,
                                    result, isStatic ? JNI_TRUE : JNI_FALSE));
    ThrowIfPending(env);
    // No exception here: Call then throws the error of its first lookup.
    if (!found) return nullptr;
    const std::string fitting = ToStdString(env, found);
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name.c_str(), fitting.c_str())
                            : env->GetMethodID(cls, name.c_str(), fitting.c_str());
    ThrowIfPending(env);
    return id;
}

Value JniBackend::CallStatic(RefHandle cls, std::string_view method, std::string_view signature,
                             std::span<const Value> args) {
    return Call(cls, true, method, signature, args);
}

Value JniBackend::CallMethod(RefHandle object, std::string_view method, std::string_view signature,
                             std::span<const Value> args) {
    return Call(object, false, method, signature, args);
}

// The descriptor, not the object's class, decides the type of the Value. Call comes here only for
// reference results; InvokeProxy also passes boxed primitives.
Value JniBackend::FromJava(JNIEnv* env, jobject object, std::string_view descriptor) {
    if (const Box* box = BoxOf(descriptor)) {
        // A primitive has no null, so there is nothing to unbox.
        if (!object)
            throw JavaException("java.lang.NullPointerException",
                                std::string("null for a ") + box->className);
        jclass cls = env->FindClass(box->className);
        ThrowIfPending(env);
        const std::string unboxSignature = std::string("()") + box->descriptor;
        jmethodID unbox = env->GetMethodID(cls, box->unboxName, unboxSignature.c_str());
        ThrowIfPending(env);
        Value value;
        switch (box->descriptor) {
            case 'Z':
                value = Value(env->CallBooleanMethod(object, unbox) != JNI_FALSE);
                break;
            case 'B':
                value = Value(static_cast<int8_t>(env->CallByteMethod(object, unbox)));
                break;
            case 'C':
                value = Value(static_cast<char16_t>(env->CallCharMethod(object, unbox)));
                break;
            case 'S':
                value = Value(static_cast<int16_t>(env->CallShortMethod(object, unbox)));
                break;
            case 'I':
                value = Value(static_cast<int32_t>(env->CallIntMethod(object, unbox)));
                break;
            case 'J':
                value = Value(static_cast<int64_t>(env->CallLongMethod(object, unbox)));
                break;
            case 'F':
                value = Value(static_cast<float>(env->CallFloatMethod(object, unbox)));
                break;
            // Only 'D' is left, the last of the eight rows in kBoxes.
            default:
                value = Value(static_cast<double>(env->CallDoubleMethod(object, unbox)));
                break;
        }
        ThrowIfPending(env);
        return value;
    }
    if (descriptor == "Ljava/lang/String;") {
        // The null keeps its type, so a missing string stays distinct from an empty one.
        if (!object) return Value::Null(Type::String);
        return Value(ToStdString(env, static_cast<jstring>(object)));
    }
    if (descriptor == "[Ljava/lang/String;") {
        if (!object) return Value::Null(Type::StringArray);
        auto array = static_cast<jobjectArray>(object);
        const jsize count = env->GetArrayLength(array);
        std::vector<std::string> items;
        items.reserve(static_cast<size_t>(count));
        for (jsize i = 0; i < count; ++i) {
            auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            ThrowIfPending(env);
            // A null element has no place in a std::string list: it reads as "".
            items.push_back(item ? ToStdString(env, item) : std::string());
            // Frees each element at once, so that the number of local references does not grow
            // with the length of the array.
            env->DeleteLocalRef(item);
        }
        return Value(std::move(items));
    }
    // Every other reference type stays in Java and is passed as an Object handle, including arrays
    // such as "[I".
    if (descriptor.size() > 1 && (descriptor.front() == 'L' || descriptor.front() == '[')) {
        if (!object) return Value::Null(Type::Object, ClassOfDescriptor(descriptor));
        return Value(AdoptLocal(env, object));
    }
    // "V" ends up here, as do an empty descriptor and a lone L or [.
    throw JavaException("java.lang.IllegalArgumentException",
                        "no bridge type for " + std::string(descriptor));
}

// Returns a local reference that belongs to the caller's frame, or null for a void or null value.
// A primitive descriptor gives a box, so "I" with 5 returns an Integer of 5.
jobject JniBackend::ToJava(JNIEnv* env, const Value& value, std::string_view descriptor) {
    if (descriptor == "V" || value.isVoid()) return nullptr;
    if (const Box* box = BoxOf(descriptor)) {
        jclass cls = env->FindClass(box->className);
        ThrowIfPending(env);
        const std::string valueOf =
            std::string("(") + box->descriptor + ")L" + box->className + ";";
        jmethodID make = env->GetStaticMethodID(cls, "valueOf", valueOf.c_str());
        ThrowIfPending(env);
        jvalue v{};
        switch (box->descriptor) {
            case 'Z':
                v.z = value.Get<bool>() ? JNI_TRUE : JNI_FALSE;
                break;
            case 'B':
                v.b = value.Get<int8_t>();
                break;
            case 'C':
                v.c = value.Get<char16_t>();
                break;
            case 'S':
                v.s = value.Get<int16_t>();
                break;
            case 'I':
                v.i = value.Get<int32_t>();
                break;
            case 'J':
                v.j = value.Get<int64_t>();
                break;
            case 'F':
                v.f = value.Get<float>();
                break;
            default:
                v.d = value.Get<double>();
                break;
        }
        // valueOf takes a single parameter, so the address of one jvalue serves as the argument
        // array.
        jobject boxed = env->CallStaticObjectMethodA(cls, make, &v);
        ThrowIfPending(env);
        return boxed;
    }
    if (value.isNull()) return nullptr;
    switch (value.type()) {
        case Type::String:
            return NewJavaString(env, *value.TryGet<std::string>());
        case Type::StringArray: {
            const auto& items = *value.TryGet<std::vector<std::string>>();
            // The elements start as null and are filled below. An empty list gives an array of
            // length 0, not null.
            jobjectArray array =
                env->NewObjectArray(static_cast<jsize>(items.size()), _stringClass, nullptr);
            ThrowIfPending(env);
            for (size_t i = 0; i < items.size(); ++i) {
                jstring item = NewJavaString(env, items[i]);
                env->SetObjectArrayElement(array, static_cast<jsize>(i), item);
                // Keeps one element reference alive at a time; the array itself holds on to the
                // strings.
                env->DeleteLocalRef(item);
                ThrowIfPending(env);
            }
            return array;
        }
        case Type::Object: {
            const auto* ref = value.objectRef();
            if (!ref) return nullptr;
            auto owner = (*ref)->backend.lock();
            // A handle means something only to the backend that recorded it. If the owner is gone,
            // the lock gives null, which differs from this and is refused as well.
            if (owner.get() != this)
                throw JavaException("java.lang.IllegalArgumentException",
                                    "an object of another backend");
            // A fresh local reference gives this branch the same ownership as the others, and the
            // stored global one stays untouched.
            return env->NewLocalRef(Resolve((*ref)->handle));
        }
        // A primitive Value is not boxed for a reference parameter: an int for
        // "Ljava/lang/Object;" throws.
        default:
            throw JavaException(
                "java.lang.ClassCastException",
                std::string(TypeName(value.type())) + " for " + std::string(descriptor));
    }
}

RefHandle JniBackend::NewProxy(std::shared_ptr<ProxyCore> core) {
    JNIEnv* env = EnvOf(_vm);
    LocalFrame frame(env, 8);
    // Loaded before anything is registered, so an unknown interface leaves no entry behind; the
    // name is also read before core is moved away.
    jclass iface = LoadClass(env, core->interfaceName());
    jlong id = 0;
    {
        auto& registry = ProxyRegistry::Get();
        std::lock_guard lock(registry.mutex);
        id = registry.nextId++;
        // Registered before the Java object is made, so that its id can be answered from the first
        // moment it can be called.
        registry.entries.emplace(
            id, ProxyRegistry::Entry{std::static_pointer_cast<JniBackend>(shared_from_this()),
                                     std::move(core)});
    }
    jobject proxy =
        env->CallStaticObjectMethod(_proxyHandler, _proxyHandlerMake, id, iface, _classLoader);
    // Without a proxy nobody could release the id, so the entry is withdrawn before the error is
    // thrown.
    if (env->ExceptionCheck() || !proxy) {
        {
            auto& registry = ProxyRegistry::Get();
            std::lock_guard lock(registry.mutex);
            registry.entries.erase(id);
        }
        ThrowIfPending(env);
        throw JavaException("java.lang.IllegalArgumentException", "no proxy was made");
    }
    const RefHandle handle = Keep(env, proxy);
    // Taken only after Keep has returned, since Keep locks _mutex itself. The stored pair lets
    // Release find the registry entry from the handle.
    std::lock_guard lock(_mutex);
    _proxyIds.emplace(handle, id);
    return handle;
}

// Forgets the handle first and deletes the global reference last. The two mutexes are taken one
// after the other, never nested, and no JNI call is made under either.
void JniBackend::Release(RefHandle ref) noexcept {
    jobject global = nullptr;
    jlong proxyId = 0;
    {
        std::lock_guard lock(_mutex);
        auto it = _refs.find(ref);
        // An unknown handle, or one already released, is ignored.
        if (it == _refs.end()) return;
        global = it->second;
        _refs.erase(it);
        if (auto proxy = _proxyIds.find(ref); proxy != _proxyIds.end()) {
            proxyId = proxy->second;
            _proxyIds.erase(proxy);
        }
    }
    if (proxyId != 0) {
        // The Proxy that owned this reference is gone: later Java calls fail.
        auto& registry = ProxyRegistry::Get();
        std::lock_guard lock(registry.mutex);
        registry.entries.erase(proxyId);
    }
    try {
        EnvOf(_vm)->DeleteGlobalRef(global);
    } catch (...) {
        // A thread that cannot attach any more (the VM is ending) leaks one reference.
    }
}

// Handles cannot be compared directly, as two of them may stand for one object; both must still be
// live, or Resolve throws.
bool JniBackend::IsSameObject(RefHandle a, RefHandle b) {
    JNIEnv* env = EnvOf(_vm);
    return env->IsSameObject(Resolve(a), Resolve(b)) != JNI_FALSE;
}

}  // namespace Java

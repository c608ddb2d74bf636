// The backend that runs the Java side in a real JVM through JNI: the app's
// VM on Android (handed over by JNI_OnLoad), or one this process starts
// (Linux, tests).
//
//   auto backend = Java::JniBackend::Create({"-Djava.class.path=/opt/app/classes"});
//   Java::ScopedBackend active(backend);
//
// References are JNI global references. Classes are loaded through the class
// loader that was current when the backend was made, so threads the JVM did
// not start (which JNI attaches with the system loader) still find the app's
// classes. Native threads are attached on their first call and detached when
// they end.
//
// Proxies are java.lang.reflect.Proxy objects whose handler is the
// "mirelo.bridge.NativeProxyHandler" class (platform/java/jni/); it must be
// on the class path, as it is on the app's.
#pragma once

#include <jni.h>

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/java/backend.h"
#include "platform/java/signature.h"

namespace Java {

class JniBackend final : public Backend {
  public:
    static constexpr const char* kProxyHandlerClass = "mirelo.bridge.NativeProxyHandler";

    // Starts a JVM in this process with these options ("-Djava.class.path=...").
    // A process has at most one JVM: a second Create returns a backend on the
    // one already running, ignoring the options. Throws JavaException when the
    // VM cannot be made or the proxy handler class is missing.
    static std::shared_ptr<JniBackend> Create(const std::vector<std::string>& options);
    // A backend on a VM someone else started (Android's JNI_OnLoad).
    static std::shared_ptr<JniBackend> FromVM(JavaVM* vm);

    ~JniBackend() override;

    JavaVM* vm() const { return _vm; }
    // Global references still held (classes, objects and proxies).
    size_t LiveReferenceCount() const;

    std::string_view name() const override { return "jni"; }
    RefHandle FindClass(std::string_view className) override;
    Value CallStatic(RefHandle cls, std::string_view method, std::string_view signature,
                     std::span<const Value> args) override;
    Value CallMethod(RefHandle object, std::string_view method, std::string_view signature,
                     std::span<const Value> args) override;
    RefHandle NewProxy(std::shared_ptr<ProxyCore> core) override;
    void Release(RefHandle ref) noexcept override;
    bool IsSameObject(RefHandle a, RefHandle b) override;

    // For the proxy handler's native method: values to and from the JVM.
    Value FromJava(JNIEnv* env, jobject object, std::string_view descriptor);
    jobject ToJava(JNIEnv* env, const Value& value, std::string_view descriptor);

  private:
    struct Key {};

  public:
    JniBackend(Key, JavaVM* vm);

  private:
    static std::shared_ptr<JniBackend> Make(JavaVM* vm);
    void Init();
    RefHandle Keep(JNIEnv* env, jobject local);
    jobject Resolve(RefHandle ref) const;
    jclass LoadClass(JNIEnv* env, std::string_view dottedName);
    Value Call(RefHandle target, bool isStatic, std::string_view method, std::string_view signature,
               std::span<const Value> args);
    Object AdoptLocal(JNIEnv* env, jobject local);
    jmethodID FindFittingMethod(JNIEnv* env, jclass cls, const std::string& name,
                                const Signature& signature, std::span<const Value> args,
                                bool isStatic);

    JavaVM* _vm;
    jobject _classLoader = nullptr;  // global
    jmethodID _loadClass = nullptr;
    jclass _proxyHandler = nullptr;  // global
    jmethodID _proxyHandlerMake = nullptr;
    jmethodID _findSignature = nullptr;
    jclass _stringClass = nullptr;  // global

    mutable std::mutex _mutex;
    // Handle -> global reference; proxies also name their entry in the
    // handler registry so releasing them ends their Java-side calls.
    std::unordered_map<RefHandle, jobject> _refs;
    std::unordered_map<RefHandle, jlong> _proxyIds;
};

}  // namespace Java

// The entry point Android calls when the app loads the module's library:
// from then on the bridge speaks to the app's own JVM.
#include <jni.h>

#include <exception>

#include "platform/engine/log.h"
#include "platform/java/jni_backend.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    try {
        Java::Backend::SetCurrent(Java::JniBackend::FromVM(vm));
    } catch (...) {
        // The library still loads; every bridge call then fails with the reason.
        Engine::Log::Exception(std::current_exception(),
                               "[JavaBridge] the JNI backend could not start");
    }
    return JNI_VERSION_1_6;
}

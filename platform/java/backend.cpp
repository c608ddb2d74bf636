#include "platform/java/backend.h"

#include <mutex>

#include "platform/java/in_process_backend.h"

namespace Java {

namespace {

struct ActiveBackend {
    std::mutex mutex;
    std::shared_ptr<Backend> backend;
};

ActiveBackend& Active() {
    static auto* active = new ActiveBackend();  // never destroyed: references may die at exit
    return *active;
}

}  // namespace

std::shared_ptr<Backend> Backend::Current() {
    auto& a = Active();
    std::lock_guard lock(a.mutex);
    // On a device JNI_OnLoad has made the JNI backend the active one.
    if (!a.backend) a.backend = std::make_shared<InProcessBackend>();
    return a.backend;
}

std::shared_ptr<Backend> Backend::SetCurrent(std::shared_ptr<Backend> backend) {
    auto& a = Active();
    std::lock_guard lock(a.mutex);
    std::swap(a.backend, backend);
    return backend;
}

}  // namespace Java

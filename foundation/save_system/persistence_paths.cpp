/*
 * Keeps three optional folder paths in one process-wide struct guarded by a single mutex. The
 * public setters and getters go through Store and Read, which pick the slot by pointer to member,
 * so locking and fallback are written once. A getter prefers the stored path, then asks the
 * running engine, and throws when there is neither.
 */
#include "foundation/save_system/persistence_paths.h"

#include <mutex>
#include <utility>

#include "platform/engine/runtime.h"

namespace Mirelo::SaveSystem {

namespace {

struct Paths {
    std::mutex mutex;
    std::optional<std::string> persistentData, streamingAssets, temporaryCache;
};

Paths& Stored() {
    // Built on first use, which C++ makes thread-safe, so callers need no set-up order.
    static Paths paths;
    return paths;
}

void Store(std::optional<std::string> Paths::*slot, std::string path) {
    auto& paths = Stored();
    std::lock_guard lock(paths.mutex);
    paths.*slot = std::move(path);
}

std::string Read(std::optional<std::string> Paths::*slot,
                 const std::string& (Engine::Application::*fallback)() const, const char* what) {
    {
        // This scope releases the mutex before the engine is asked, so no lock is held during that
        // call.
        auto& paths = Stored();
        std::lock_guard lock(paths.mutex);
        // Tests for presence, not content: a stored empty string is returned and blocks the
        // fallback.
        if (paths.*slot) return *(paths.*slot);
    }
    // The engine's answer is not stored, so a later setter call still takes effect.
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent())
        return (runtime->application().*fallback)();
    throw std::logic_error(std::string("PersistencePaths: no ") + what +
                           " path was stored and no engine Runtime exists");
}

}  // namespace

void PersistencePaths::SetPersistentDataPath(std::string path) {
    Store(&Paths::persistentData, std::move(path));
}
void PersistencePaths::SetStreamingAssetsPath(std::string path) {
    Store(&Paths::streamingAssets, std::move(path));
}
void PersistencePaths::SetTemporaryCachePath(std::string path) {
    Store(&Paths::temporaryCache, std::move(path));
}

std::string PersistencePaths::PersistentDataPath() {
    return Read(&Paths::persistentData, &Engine::Application::persistentDataPath,
                "persistent-data");
}
std::string PersistencePaths::StreamingAssetsPath() {
    return Read(&Paths::streamingAssets, &Engine::Application::streamingAssetsPath,
                "streaming-assets");
}
std::string PersistencePaths::TemporaryCachePath() {
    return Read(&Paths::temporaryCache, &Engine::Application::temporaryCachePath,
                "temporary-cache");
}

void PersistencePaths::Reset() {
    auto& paths = Stored();
    std::lock_guard lock(paths.mutex);
    paths.persistentData.reset();
    paths.streamingAssets.reset();
    paths.temporaryCache.reset();
}

}  // namespace Mirelo::SaveSystem

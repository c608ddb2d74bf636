/*
 * Builds and tears down the single running engine. Application settles the folders first, the
 * preferences then open a file under them unless given a path, and the finished runtime publishes
 * itself in g_current for Current() to find. Teardown runs the other way: services, preferences,
 * and last the global pointer.
 */
#include "platform/engine/runtime.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/engine/file_util.h"

namespace Engine {

namespace {
std::atomic<Runtime*> g_current{nullptr};

// The temporary root is made only when the first empty path needs it, and later empty paths share
// it.
std::string OrTemp(const std::string& path, std::string& tempRoot, const char* leaf) {
    if (!path.empty()) {
        EnsureDirectory(path);
        return path;
    }
    if (tempRoot.empty()) tempRoot = MakeTempDirectory("mirelo-runtime");
    std::string p = tempRoot + "/" + leaf;
    EnsureDirectory(p);
    return p;
}
}  // namespace

Application::Application(const RuntimeOptions& options) : _version(options.version) {
    _persistentDataPath = OrTemp(options.persistentDataPath, _ownedTempRoot, "persistent");
    _streamingAssetsPath = OrTemp(options.streamingAssetsPath, _ownedTempRoot, "streaming");
    _temporaryCachePath = OrTemp(options.temporaryCachePath, _ownedTempRoot, "cache");
    _dataPath = OrTemp(options.dataPath, _ownedTempRoot, "data");
}

Application::~Application() {
    if (_ownedTempRoot.empty()) return;
    std::error_code error;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(_ownedTempRoot, error);
}

Runtime::Runtime(RuntimeOptions options)
    : _loop(options.clock),
      _application(options),
      _prefs(std::make_unique<PlayerPrefs>(options.playerPrefsPath.empty()
                                               ? _application.persistentDataPath() + "/player_prefs.json"
                                               : options.playerPrefsPath)),
      _random(options.randomSeed) {
    Runtime* expected = nullptr;
    // Succeeds only while the pointer is null. When it throws, ~Runtime does not run, so the first
    // runtime stays registered.
    if (!g_current.compare_exchange_strong(expected, this))
        throw std::logic_error("an engine Runtime already exists");
}

Runtime::~Runtime() {
    // Newest first: later module state may use earlier state while it goes.
    for (;;) {
        std::unique_ptr<HolderBase> last;
        {
            std::lock_guard lock(_servicesMutex);
            // Asked again on each pass, so a service created while another is being destroyed is
            // also taken down.
            if (_services.empty()) break;
            _serviceIndex.erase(_services.back().first);
            last = std::move(_services.back().second);
            _services.pop_back();
        }
        // Runs outside the lock, so a destructor that waits for another thread does not block that
        // thread's service lookups.
        last.reset();
    }
    // Comes after the services, so preferences they set while going are still written.
    _prefs->Save();
    g_current.store(nullptr);
}

Runtime& Runtime::Current() {
    Runtime* rt = g_current.load();
    if (!rt) throw NoRuntimeError();
    return *rt;
}

Runtime* Runtime::TryCurrent() { return g_current.load(); }

}  // namespace Engine

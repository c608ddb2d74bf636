// The running engine: frame loop, application facts, player preferences,
// random numbers and per-runtime module state. One Runtime exists at a time;
// scene code reaches it through Runtime::Current(). Tests make one per test.
#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/random.h"

namespace Engine {

struct RuntimeOptions {
    // Real time; a SystemClock when null. Not owned.
    IClock* clock = nullptr;
    // Empty paths are made under a fresh temporary folder, removed with the
    // runtime; given paths are kept.
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string temporaryCachePath;
    // The application's own data folder (read by development tools).
    std::string dataPath;
    std::string version = "1.0.0";
    // Empty: "<persistentDataPath>/player_prefs.json".
    std::string playerPrefsPath;
    uint32_t randomSeed = 0x5eed1234u;
};

class Application {
public:
    explicit Application(const RuntimeOptions& options);
    // Removes the temporary folder it made for the paths it was not given.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    const std::string& persistentDataPath() const { return _persistentDataPath; }
    const std::string& streamingAssetsPath() const { return _streamingAssetsPath; }
    const std::string& temporaryCachePath() const { return _temporaryCachePath; }
    const std::string& dataPath() const { return _dataPath; }
    const std::string& version() const { return _version; }

private:
    std::string _persistentDataPath, _streamingAssetsPath, _temporaryCachePath, _dataPath,
        _version;
    std::string _ownedTempRoot;
};

class NoRuntimeError : public std::logic_error {
public:
    NoRuntimeError() : std::logic_error("no engine Runtime exists") {}
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Throws NoRuntimeError when none exists.
    static Runtime& Current();
    static Runtime* TryCurrent();

    FrameLoop& loop() { return _loop; }
    Application& application() { return _application; }
    PlayerPrefs& prefs() { return *_prefs; }
    Random& random() { return _random; }

    // Module state that lives as long as this runtime: built on first use as
    // T(Runtime&) and destroyed in reverse order of creation, before the frame
    // loop goes away. Any thread.
    template <class T>
    T& Service() {
        std::lock_guard lock(_servicesMutex);
        auto it = _serviceIndex.find(std::type_index(typeid(T)));
        if (it != _serviceIndex.end()) return *static_cast<T*>(it->second);
        auto holder = std::make_unique<Holder<T>>(*this);
        T* raw = &holder->value;
        _services.emplace_back(std::type_index(typeid(T)), std::move(holder));
        _serviceIndex.emplace(std::type_index(typeid(T)), raw);
        return *raw;
    }

    template <class T>
    T* FindService() {
        std::lock_guard lock(_servicesMutex);
        auto it = _serviceIndex.find(std::type_index(typeid(T)));
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(Runtime& rt) : value(rt) {}
        T value;
    };

    std::unique_ptr<IClock> _ownedClock;
    FrameLoop _loop;
    Application _application;
    std::unique_ptr<PlayerPrefs> _prefs;
    Random _random;

    std::recursive_mutex _servicesMutex;
    std::vector<std::pair<std::type_index, std::unique_ptr<HolderBase>>> _services;
    std::unordered_map<std::type_index, void*> _serviceIndex;
};

// Time of the current runtime's frame loop, for scene code.
namespace Time {
inline double time() { return Runtime::Current().loop().time(); }
inline double deltaTime() { return Runtime::Current().loop().deltaTime(); }
inline double unscaledTime() { return Runtime::Current().loop().unscaledTime(); }
inline double unscaledDeltaTime() { return Runtime::Current().loop().unscaledDeltaTime(); }
inline double realtimeSinceStartup() { return Runtime::Current().loop().realtimeSinceStartup(); }
inline double fixedDeltaTime() { return Runtime::Current().loop().fixedDeltaTime(); }
inline float timeScale() { return Runtime::Current().loop().timeScale(); }
inline void SetTimeScale(float s) { Runtime::Current().loop().SetTimeScale(s); }
inline int64_t frameCount() { return Runtime::Current().loop().frameCount(); }
}  // namespace Time

}  // namespace Engine

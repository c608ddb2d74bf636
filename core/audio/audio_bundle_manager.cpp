/*
 * Starts asset loads by key, hands their tasks to a coroutine that awaits them and moves the sets
 * into the manager, and returns that coroutine to the caller as a stream. The chest and island
 * loads split their state between two methods: the load method raises a flag and may keep a
 * pending stream, and its store coroutine drops the stream and, on failure, lowers the flag. Each
 * coroutine checks a shared alive flag after its awaits, before it touches the manager.
 */
#include "core/audio/audio_bundle_manager.h"

#include <exception>
#include <string>
#include <utility>

#include "core/container/di_container.h"
#include "platform/assets/catalog.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[AudioBundleManager] ";

// The new handle is stored before its task is taken, so the manager holds the load while it runs.
// A retry or a second Init assigns over the old handle, which keeps one handle per set.
template <class T>
Async::Task<Assets::AssetRef<T>> Load(Assets::AssetHandle<T>& handle, const char* key) {
    handle = Assets::LoadAssetAsync<T>(key);
    return handle.ToTask();
}

}  // namespace

AudioBundleManager::AudioBundleManager() = default;

AudioBundleManager::~AudioBundleManager() {
    *_alive = false;
}

// The second factory looks the manager up when it runs, through a reference to the container, so
// the container must still exist then.
void AudioBundleManager::Register(DIContainer& container) {
    container.Register<AudioBundleManager>([] { return std::make_shared<AudioBundleManager>(); });
    container.Register<IAudioBundleManager>([&container] {
        // Not owned: the container keeps the instance under its own type.
        return std::shared_ptr<IAudioBundleManager>(std::shared_ptr<void>(),
                                                    container.GetObject<AudioBundleManager>());
    });
}

// Both loads start before either is awaited. An exception thrown while starting becomes a failing
// stream, so callers handle errors in one place.
Rx::Observable<Rx::Unit> AudioBundleManager::Init() {
    try {
        auto general = Load(_generalHandle, GENERAL_AUDIO_SETS_ADDRESS);
        auto home = Load(_homeHandle, HOME_AUDIO_SETS_ADDRESS);
        return Rx::FromTask(StoreInitSets(std::move(general), std::move(home)));
    } catch (...) {
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

Rx::Observable<Rx::Unit> AudioBundleManager::LoadChestAudio() {
    // Must come before the flag test: the flag is already true while the load runs, and testing it
    // first would emit at once with the sets still null.
    if (_pendingChestLoad) return *_pendingChestLoad;
    if (_hasLoadChestAudio || chestRewardAudioSets()) return Rx::Return(Rx::unit);
    // Raised before the coroutine starts, because a load that fails inside this call lowers it
    // again; raising it afterwards would block the retry.
    _hasLoadChestAudio = true;
    try {
        auto reward = Load(_chestRewardHandle, CHEST_REWARD_AUDIO_SETS_ADDRESS);
        auto music = Load(_chestMusicPlayerHandle, CHEST_MUSIC_PLAYER_AUDIO_SETS_ADDRESS);
        Async::Task<> stored = StoreChestSets(std::move(reward), std::move(music));
        // A task that has already ended has also done its reset of the pending stream. Keeping the
        // stream now would hand this old result, even a failure, to later callers.
        if (stored.IsCompleted()) return Rx::FromTask(stored);
        _pendingChestLoad = Rx::FromTask(stored);
        return *_pendingChestLoad;
    } catch (...) {
        _hasLoadChestAudio = false;
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

Rx::Observable<Rx::Unit> AudioBundleManager::LoadIslandAudio() {
    if (_pendingIslandLoad) return *_pendingIslandLoad;
    if (_hasLoadIslandAudioSets || islandAudioSets()) return Rx::Return(Rx::unit);
    _hasLoadIslandAudioSets = true;
    try {
        // Follows the same order as the chest load: flag first, then the coroutine, then the
        // pending stream only if the task is still running.
        Async::Task<> stored = StoreIslandSet(Load(_islandHandle, ISLNAD_AUDIO_SETS_ADDRESS));
        if (stored.IsCompleted()) return Rx::FromTask(stored);
        _pendingIslandLoad = Rx::FromTask(stored);
        return *_pendingIslandLoad;
    } catch (...) {
        _hasLoadIslandAudioSets = false;
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

Async::Task<> AudioBundleManager::StoreInitSets(
    Async::Task<Assets::AssetRef<GeneralAudioSets>> general,
    Async::Task<Assets::AssetRef<HomeAudioSets>> home) {
    // Copied before the first await, since afterwards the manager may be gone and its member could
    // not be read.
    std::shared_ptr<bool> alive = _alive;
    // Both results wait in locals, so a failure of either load leaves both members as they were.
    Assets::AssetRef<GeneralAudioSets> generalSets = co_await general;
    Assets::AssetRef<HomeAudioSets> homeSets = co_await home;
    if (!*alive) co_return;
    _generalAudioSets = std::move(generalSets);
    _homeAudioSets = std::move(homeSets);
}

Async::Task<> AudioBundleManager::StoreChestSets(
    Async::Task<Assets::AssetRef<ChestRewardAudioSets>> reward,
    Async::Task<Assets::AssetRef<ChestMusicPlayerAudioSets>> music) {
    std::shared_ptr<bool> alive = _alive;
    std::exception_ptr error;
    Assets::AssetRef<ChestRewardAudioSets> rewardSets;
    Assets::AssetRef<ChestMusicPlayerAudioSets> musicSets;
    // Caught here so that the flag and the pending stream are reset before the error goes on to
    // the subscribers.
    try {
        rewardSets = co_await reward;
        musicSets = co_await music;
    } catch (...) {
        error = std::current_exception();
    }
    if (!*alive) co_return;
    // Dropped on success and failure alike, before the task ends, so a call made from a
    // subscriber's callback does not get the finished stream.
    _pendingChestLoad.reset();
    if (error) {
        // Not stored: the next visit tries again.
        _hasLoadChestAudio = false;
        Engine::Log::Exception(error, std::string(kPrefix) + "the chest audio sets did not load");
        std::rethrow_exception(error);
    }
    _chestRewardAudioSets = std::move(rewardSets);
    _chestMusicPlayerAudioSets = std::move(musicSets);
}

Async::Task<> AudioBundleManager::StoreIslandSet(
    Async::Task<Assets::AssetRef<IslandAudioSets>> island) {
    std::shared_ptr<bool> alive = _alive;
    std::exception_ptr error;
    Assets::AssetRef<IslandAudioSets> islandSets;
    try {
        islandSets = co_await island;
    } catch (...) {
        error = std::current_exception();
    }
    if (!*alive) co_return;
    _pendingIslandLoad.reset();
    if (error) {
        _hasLoadIslandAudioSets = false;
        Engine::Log::Exception(error, std::string(kPrefix) + "the island audio set did not load");
        std::rethrow_exception(error);
    }
    _islandAudioSets = std::move(islandSets);
}

}  // namespace Mirelo

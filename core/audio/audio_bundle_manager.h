// AudioBundleManager: loads the five audio sets by asset key and keeps their
// handles for the life of the process. The general and home sets load at
// start-up (Init), the chest sets on the first chest visit and the island set
// on the first island load; none is unloaded while the manager lives.
//
// The chest and island loads run once: a call made while its load runs gets
// the same pending stream, a call after it has stored its sets gets a stream
// that emits at once, and a failed load (logged) may be tried again by the
// next call. Every returned stream emits once on the main thread, after its
// sets are stored, and completes; it fails with the load's error.
//
// Main thread only (the asset catalog loads there).
#pragma once

#include <memory>
#include <optional>

#include "core/audio/chest_music_player_audio_sets.h"
#include "core/audio/chest_reward_audio_sets.h"
#include "core/audio/general_audio_sets.h"
#include "core/audio/home_audio_sets.h"
#include "core/audio/island_audio_sets.h"
#include "core/startup/i_audio_bundle_manager.h"
#include "platform/assets/asset_handle.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"

namespace Mirelo {

class DIContainer;

class AudioBundleManager : public IAudioBundleManager {
  public:
    static constexpr const char* GENERAL_AUDIO_SETS_ADDRESS = "general/audio_sets";
    static constexpr const char* ISLNAD_AUDIO_SETS_ADDRESS = "island/audio_sets";
    static constexpr const char* HOME_AUDIO_SETS_ADDRESS = "home/audio_sets";
    static constexpr const char* CHEST_REWARD_AUDIO_SETS_ADDRESS = "chest_reward/audio_sets";
    static constexpr const char* CHEST_MUSIC_PLAYER_AUDIO_SETS_ADDRESS =
        "chest_music_player/audio_sets";

    AudioBundleManager();
    // Releases the five handles.
    ~AudioBundleManager() override;
    AudioBundleManager(const AudioBundleManager&) = delete;
    AudioBundleManager& operator=(const AudioBundleManager&) = delete;

    // Registers the manager and its start-up interface (the same instance).
    static void Register(DIContainer& container);

    // Null until loaded.
    GeneralAudioSets* generalAudioSets() const { return _generalAudioSets.Get(); }
    HomeAudioSets* homeAudioSets() const { return _homeAudioSets.Get(); }
    IslandAudioSets* islandAudioSets() const { return _islandAudioSets.Get(); }
    ChestMusicPlayerAudioSets* chestMusicPlayerAudioSets() const {
        return _chestMusicPlayerAudioSets.Get();
    }
    ChestRewardAudioSets* chestRewardAudioSets() const { return _chestRewardAudioSets.Get(); }

    // Loads the general and the home set together; each call starts both
    // loads again and replaces their handles.
    Rx::Observable<Rx::Unit> Init() override;
    // The chest reward and chest music sets, together.
    Rx::Observable<Rx::Unit> LoadChestAudio();
    Rx::Observable<Rx::Unit> LoadIslandAudio();

  private:
    Async::Task<> StoreInitSets(Async::Task<Assets::AssetRef<GeneralAudioSets>> general,
                                Async::Task<Assets::AssetRef<HomeAudioSets>> home);
    Async::Task<> StoreChestSets(Async::Task<Assets::AssetRef<ChestRewardAudioSets>> reward,
                                 Async::Task<Assets::AssetRef<ChestMusicPlayerAudioSets>> music);
    Async::Task<> StoreIslandSet(Async::Task<Assets::AssetRef<IslandAudioSets>> island);

    Assets::AssetRef<GeneralAudioSets> _generalAudioSets;
    Assets::AssetRef<HomeAudioSets> _homeAudioSets;
    Assets::AssetRef<IslandAudioSets> _islandAudioSets;
    Assets::AssetRef<ChestMusicPlayerAudioSets> _chestMusicPlayerAudioSets;
    Assets::AssetRef<ChestRewardAudioSets> _chestRewardAudioSets;

    Assets::AssetHandle<GeneralAudioSets> _generalHandle;
    Assets::AssetHandle<HomeAudioSets> _homeHandle;
    Assets::AssetHandle<IslandAudioSets> _islandHandle;
    Assets::AssetHandle<ChestRewardAudioSets> _chestRewardHandle;
    Assets::AssetHandle<ChestMusicPlayerAudioSets> _chestMusicPlayerHandle;

    bool _hasLoadChestAudio = false;
    bool _hasLoadIslandAudioSets = false;
    // The running once-only loads, handed to every caller until they end.
    std::optional<Rx::Observable<Rx::Unit>> _pendingChestLoad;
    std::optional<Rx::Observable<Rx::Unit>> _pendingIslandLoad;
    // Cleared when the manager goes, so a load that ends later touches nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirelo

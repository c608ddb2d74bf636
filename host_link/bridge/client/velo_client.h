// VeloClient: every host event as a reactive stream. Each IClient call
// publishes on its stream at once, on the host's calling thread; subscribers
// that touch scene objects move to the main thread themselves. Streams that
// carry a current value (device info, switches, language, ...) replay it to
// each new subscriber, starting from the defaults below; the others deliver
// only to those subscribed at the moment. No stream ever ends.
//
// Two calls are not streams: ReceiveResponse hands the host's answer to the
// request channel (resolved on the first answer through the lazy reference
// given to the constructor), and PopNavigationStack answers the back key.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host_link/bridge/client/daily_review_time_range.h"
#include "host_link/bridge/client/device_info.h"
#include "host_link/bridge/client/i_client.h"
#include "platform/rx/behavior_subject.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

namespace Mirelo::Bridge::Client {

class VeloClient : public IClient {
  public:
    enum class ThemeStyle : uint8_t { Default = 0, Winter = 1 };

    struct SetTasksArgs {
        std::vector<Task> tasks;
        bool withCompleteAnimation = false;
        int32_t sessionId = 0;
    };
    struct AddGemsArgs {
        int32_t current = 0;
        int32_t target = 0;
    };
    struct AddCharityEnergyArgs {
        int32_t current = 0;
        int32_t target = 0;
        int32_t max = 0;
    };
    struct TutorialScriptArgs {
        std::string name;
        bool isFinished = false;
    };

    // Produces the request channel; asked once, on the first answer, from
    // whichever thread delivers it.
    using LazyResponseReceiver = std::function<Utility::IAsyncResponseReceiver&()>;

    // Real seconds the host thread waits for the back key's pop.
    static constexpr double kBackKeyTimeoutSeconds = 5.0;

    explicit VeloClient(LazyResponseReceiver asyncRequestManager = {});
    ~VeloClient() override;
    VeloClient(const VeloClient&) = delete;
    VeloClient& operator=(const VeloClient&) = delete;

    // What the back key pops (the default navigation stack, registered by the
    // UI layer); true when something was popped. Runs on the main thread.
    // Without one the back key answers false.
    void SetNavigationStackPop(std::function<bool()> pop);

    // ---- streams (read-only views)
    Rx::Observable<Rx::Unit> ResumeEvent() const { return _resume; }
    Rx::Observable<Rx::Unit> PauseEvent() const { return _pause; }
    Rx::Observable<Rx::Unit> AppWillEnterForegroundEvent() const { return _willEnterForeground; }
    Rx::Observable<Rx::Unit> AppDidEnterForegroundEvent() const { return _didEnterForeground; }
    Rx::Observable<Rx::Unit> AppWillEnterBackgroundEvent() const { return _willEnterBackground; }
    Rx::Observable<Rx::Unit> AppDidEnterBackgroundEvent() const { return _didEnterBackground; }
    // Replays; DeviceInfo::Initial() until the host tells.
    Rx::Observable<DeviceInfo> SetDeviceInfoEvent() const { return _deviceInfo; }
    Rx::Observable<SetTasksArgs> SetTasksEvent() const { return _setTasks; }
    Rx::Observable<std::vector<Task>> ConvertToEnergyEvent() const { return _convertToEnergy; }
    // Home 0, Island 1, History 2.
    Rx::Observable<int32_t> SwitchSceneEvent() const { return _switchScene; }
    Rx::Observable<Rx::Unit> StartHomeTutorialEvent() const { return _startHomeTutorial; }
    // Replays; all zero and false at first.
    Rx::Observable<DailyReviewTimeRange> SetDailyReviewTimeRangeEvent() const {
        return _dailyReviewTimeRange;
    }
    // A new property on each read: the current flag (false at first), then changes only.
    Rx::ReadOnlyReactiveProperty<bool> IsCaptureIdeaRequired() const {
        return _isCaptureIdeaRequired.AsReadOnly();
    }
    Rx::Observable<AddGemsArgs> AddGemsEvent() const { return _addGems; }
    Rx::Observable<AddCharityEnergyArgs> AddCharityEnergyEvent() const { return _addCharityEnergy; }
    Rx::Observable<Rx::Unit> SyncAllEvent() const { return _syncAll; }
    // Replays; Default at first. Every call publishes, changed or not.
    Rx::Observable<ThemeStyle> onThemeStyleChanged() const { return _themeStyle; }
    // Replays; true at first.
    Rx::Observable<bool> SoundEnabledSubject() const { return _soundEnabled; }
    // Replays; true at first.
    Rx::Observable<bool> MusicEnabledSubject() const { return _musicEnabled; }
    // Replays; "en" at first.
    Rx::Observable<std::string> SetLanguageCodeEvent() const { return _languageCode; }
    // Replays; 1 at first.
    Rx::Observable<int32_t> SetFirstDayOfWeekSubjectEvent() const { return _firstDayOfWeek; }
    Rx::Observable<TutorialScriptArgs> SetTutorialScriptIsFinishedEvent() const {
        return _tutorialScriptIsFinished;
    }
    // Replays; false at first.
    Rx::Observable<bool> SetMascotTutorialModeEvent() const { return _mascotTutorialMode; }
    Rx::Observable<Rx::Unit> CleanUserDataEvent() const { return _cleanUserData; }
    Rx::Observable<Rx::Unit> NotifyCreateNewTaskEvent() const { return _notifyCreateNewTask; }
    // Replays; false at first.
    Rx::Observable<bool> SetIsStageEvent() const { return _isStage; }
    // Replays; 2022 at first.
    Rx::Observable<int32_t> SetHistoryViewYearEvent() const { return _historyViewYear; }
    // Replays; none until the host sends a list.
    Rx::Observable<std::optional<std::vector<Outfits::Outfit>>> SetOutfitsEvent() const {
        return _outfits;
    }

    // ---- IClient
    void Pause() override;
    void Resume() override;
    void AppWillEnterForeground() override;
    void AppDidEnterForeground() override;
    void AppWillEnterBackground() override;
    void AppDidEnterBackground() override;
    void SwitchScene(int32_t sceneId) override;
    void SetTasks(const std::vector<Task>& tasks, bool withCompleteAnimation,
                  int32_t sessionId) override;
    void StartHomeTutorial() override;
    void ConvertToEnergy(const std::vector<Task>& tasks) override;
    void SetDeviceInfo(const DeviceInfo& info) override;
    void SetDailyReviewTimeRange(int64_t from, int64_t to, bool isInMorning) override;
    void SetIsCaptureIdeaRequired(bool isRequired) override;
    void SyncAll() override;
    // On the main thread the pop runs at once. From another thread it is sent
    // to the main-thread queue and this thread waits for it, at most
    // kBackKeyTimeoutSeconds of the runtime's real time; a timeout answers
    // false and the pop, when it comes round, is skipped. A pop that throws
    // answers false. Both are logged as warnings.
    bool PopNavigationStack() override;
    void AddGems(int32_t current, int32_t target) override;
    void AddCharityEnergy(int32_t current, int32_t target, int32_t max) override;
    void SetSound(bool enabled) override;
    void SetMusic(bool enabled) override;
    void SetLanguageCode(const std::string& isoCode) override;
    void SetFirstDayOfWeek(int32_t theDay) override;
    void SetTutorialScriptIsFinished(const std::string& name, bool isFinished) override;
    void SetMascotTutorialMode(bool enabled) override;
    void CleanUserData() override;
    void NotifyCreateNewTask() override;
    void SetWinterTheme(bool enabled) override;
    void SetIsStage(bool isStage) override;
    void SetHistoryViewYear(int32_t year) override;
    void SetOutfits(const std::vector<Outfits::Outfit>& outfits) override;

    // Passes the answer to the request channel on this thread. Without a
    // channel the answer is dropped with a warning.
    void ReceiveResponse(const Json::Guid& guid, const std::string& payload) override;

  private:
    Utility::IAsyncResponseReceiver* AsyncRequestManager();
    std::function<bool()> NavigationStackPop() const;

    LazyResponseReceiver _lazyAsyncRequestManager;
    std::once_flag _asyncRequestManagerOnce;
    Utility::IAsyncResponseReceiver* _asyncRequestManager = nullptr;

    mutable std::mutex _popMutex;
    std::function<bool()> _navigationStackPop;

    Rx::Subject<Rx::Unit> _resume;
    Rx::Subject<Rx::Unit> _pause;
    Rx::Subject<Rx::Unit> _willEnterForeground;
    Rx::Subject<Rx::Unit> _didEnterForeground;
    Rx::Subject<Rx::Unit> _willEnterBackground;
    Rx::Subject<Rx::Unit> _didEnterBackground;
    Rx::BehaviorSubject<DeviceInfo> _deviceInfo{DeviceInfo::Initial()};
    Rx::Subject<SetTasksArgs> _setTasks;
    Rx::Subject<std::vector<Task>> _convertToEnergy;
    Rx::Subject<int32_t> _switchScene;
    Rx::Subject<Rx::Unit> _startHomeTutorial;
    Rx::BehaviorSubject<DailyReviewTimeRange> _dailyReviewTimeRange{DailyReviewTimeRange{}};
    // A property rather than a subject: every view shares its value, so a
    // subscriber need not keep the view it subscribed through.
    Rx::ReactiveProperty<bool> _isCaptureIdeaRequired{false};
    Rx::Subject<AddGemsArgs> _addGems;
    Rx::Subject<AddCharityEnergyArgs> _addCharityEnergy;
    Rx::Subject<Rx::Unit> _syncAll;
    Rx::BehaviorSubject<ThemeStyle> _themeStyle{ThemeStyle::Default};
    Rx::BehaviorSubject<bool> _soundEnabled{true};
    Rx::BehaviorSubject<bool> _musicEnabled{true};
    Rx::BehaviorSubject<std::string> _languageCode{"en"};
    Rx::BehaviorSubject<int32_t> _firstDayOfWeek{1};
    Rx::Subject<TutorialScriptArgs> _tutorialScriptIsFinished;
    Rx::BehaviorSubject<bool> _mascotTutorialMode{false};
    Rx::Subject<Rx::Unit> _cleanUserData;
    Rx::Subject<Rx::Unit> _notifyCreateNewTask;
    Rx::BehaviorSubject<bool> _isStage{false};
    Rx::BehaviorSubject<int32_t> _historyViewYear{2022};
    Rx::BehaviorSubject<std::optional<std::vector<Outfits::Outfit>>> _outfits{std::nullopt};
};

}  // namespace Mirelo::Bridge::Client
